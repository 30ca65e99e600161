// Helpers every reader calls: mode range, linearity, atom count, page-header skip.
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

// Publishes a mode count: first := 1, "Last mode" := count (and so LastMode), spinner limits
// 1..count and value count, last := count, "cm-1" := Freq[count] with 2 decimals. Throws
// LoadError when count is beyond the allocated length of Freq (or below 1).
void SetModeRange(LoadContext& ctx, int count, int32_t& first, int32_t& last);
// True when every atom lies within 0.1 A of one coordinate axis (sums of squares below 0.01, or
// not a number); then shows the "Linear" label.
bool CheckLinear(LoadContext& ctx);
// Shows "<n> atoms" in the atom-count label.
void ShowAtomCount(TForm2State& form, int n);
// The wave vector the user chooses of `count` (CASTEP, phonopy): asks "COUNT wave vectors found",
// default 1; an answer that is not a whole number in 1..count is refused at the input's last line.
// A file of one wave vector is not asked about.
int32_t AskWaveVector(TextInput& in, LoadContext& ctx, int32_t count);
// Reads one character; a "1" (line-printer form feed mark) skips the rest of its line.
void SkipFormFeedLine(TextInput& in);
// Marks the IR intensity (km/mol) of every allocated mode unknown (NaN): what a reader leaves
// when its file gives none, or before it fills the modes the file does give.
void SetIrIntensityUnknown(MoleculeModel& m);
// Tells the user that an element has no short type code ("unknown atom N what"); the reader
// itself stores code 0 and label "X ".
void ReportUnknownAtom(LoadContext& ctx, int atom, const std::string& what);

}  // namespace nmv
