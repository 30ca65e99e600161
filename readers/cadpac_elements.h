// Element names of Cadpac mode blocks mapped onto the short type codes and atomic numbers.
#pragma once

#include <string>

#include "readers/load_context.h"

namespace nmv {

// Sets AtomType, AtomSymbol and AtomicNumber of `atom` from the element field of its x line,
// `width` columns holding exactly the element name padded with blanks and then the axis letter
// "x" ("CARBON    x" in the 11 columns of Cadpac 4, "CARBON   x" in the 10 of Cadpac 5). A name
// of the short-code table gets its code; another element's name ("COPPER", at most eight letters
// as Cadpac prints them) code 0 with its own symbol ("Cu") and atomic number. With
// `oneLetterFallback` (Cadpac 5) a name that is no element is tried by its first letter alone:
// C, O, H or N. An atom still without an element gets 0 and "X ", and the user the message
// "unknown atom <atom> <field>".
void MapCadpacElement(LoadContext& ctx, int atom, const std::string& field, int width,
                      bool oneLetterFallback);

}  // namespace nmv
