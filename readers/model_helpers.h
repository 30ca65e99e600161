// Helpers every reader calls: mode range, linearity, elements, wave vector, page-header skip.
#pragma once

#include "readers/load_context.h"
#include "readers/text_input.h"

namespace nmv {

// The budget of a count read on `line` (1-based) of `in`: the bytes after the read position,
// and the shortest text of one atom and of one atom in one mode that must still follow.
InputBudget BudgetAt(const TextInput& in, int line, double bytesPerAtom, double bytesPerAtomMode);
// The budget of counts taken from lines already read (atoms counted, sections held in memory):
// nothing more must follow; sizing errors name the line last read.
InputBudget CountedBudget(const TextInput& in);

// Publishes a mode count: first := 1, last := LastMode := count, and notes for the form
// ("Last mode" count, spinner limits 1..count and value count, "cm-1" Freq[count] as it is now).
// Throws LoadError when count is beyond the allocated length of Freq (or below 1).
void SetModeRange(LoadContext& ctx, int count, int32_t& first, int32_t& last);
// True when every atom lies within 0.1 A of one coordinate axis (sums of squares below 0.01, or
// not a number); then notes the "Linear" label for the form.
bool CheckLinear(LoadContext& ctx);
// The wave vector to read of `count` (CASTEP, phonopy): the options' answer, else the chooser's,
// else 1; an answer that is not a whole number in 1..count is refused at the input's last line.
// A file of one wave vector needs no choice.
int32_t AskWaveVector(TextInput& in, LoadContext& ctx, int32_t count);
// Reads one character; a "1" (line-printer form feed mark) skips the rest of its line.
void SkipFormFeedLine(TextInput& in);
// Marks the IR intensity (km/mol) of every allocated mode unknown (NaN): what a reader leaves
// when its file gives none, or before it fills the modes the file does give.
void SetIrIntensityUnknown(MoleculeModel& m);
// Sets the element of `atom` from its atomic number z for the readers of short type codes:
// AtomicNumber z, AtomType the element's short code, AtomSymbol its label ("C "); an element
// without a code keeps its own symbol, left-aligned ("Cu", "K "), with code 0, so it is drawn
// and weighed as itself. Returns false for a z that is no element (0 or outside 1..89): the atom
// is then unknown, code 0 and "X ".
bool SetElement(MoleculeModel& m, int atom, int z);
// The second half of SetElement for a reader that chose the short code itself: AtomicNumber z
// and, on an atom of code 0, the element's own symbol. False for a z that is no element.
bool KeepElement(MoleculeModel& m, int atom, int z);
// Notes for the user that an atom's element is not known ("unknown atom N what"); the reader
// itself stores code 0 and label "X ".
void ReportUnknownAtom(LoadContext& ctx, int atom, const std::string& what);

}  // namespace nmv
