// Element names of Cadpac mode blocks mapped onto the short type codes.
#pragma once

#include <string>

#include "readers/load_context.h"

namespace nmv {

// Sets AtomType and AtomSymbol of `atom` from the element field of its x line, `width` columns
// holding exactly the element name padded with blanks and then the axis letter "x"
// ("CARBON    x" in the 11 columns of Cadpac 4, "CARBON   x" in the 10 of Cadpac 5). With
// `oneLetterFallback` (Cadpac 5) a name not in the table is tried by its first letter alone: C, O,
// H or N. An atom still without a code gets 0 and "X ", and the user the message "unknown atom
// <atom> <field>".
void MapCadpacElement(LoadContext& ctx, int atom, const std::string& field, int width,
                      bool oneLetterFallback);

}  // namespace nmv
