// Helpers every reader calls.
#include "readers/model_helpers.h"

#include <cmath>
#include <string>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace nmv {

// Fills in and checks the parts of a MoleculeModel and LoadContext that readers set after parsing:
// output paths, size budgets, mode ranges, linearity, element codes and labels, and the
// wave-vector choice. SetElement writes the short code and label, then passes to KeepElement,
// which writes the atomic number and replaces the label only on code 0. SetModeRange needs the
// model allocated and Freq stored first, since it checks ModeCapacity and reads Freq[count].
std::string OutputPath(const LoadContext& ctx, const std::string& name) {
  if (ctx.outputDir.empty() || ctx.outputDir == ".") return name;
  return ctx.outputDir + "/" + name;
}

InputBudget BudgetAt(const TextInput& in, int line, double bytesPerAtom, double bytesPerAtomMode) {
  InputBudget b;
  b.where = PositionPrefix(in.Path(), line);
  // The bytes from the read position to the end: a size of 1000 at position 400 leaves 600.
  b.bytesLeft = static_cast<double>(in.Size() - in.Position());
  b.bytesPerAtom = bytesPerAtom;
  b.bytesPerAtomMode = bytesPerAtomMode;
  return b;
}

InputBudget CountedBudget(const TextInput& in) {
  // Zero sizes per atom and per mode mean nothing more has to follow the last line read.
  return BudgetAt(in, in.LastLine(), 0, 0);
}

void SetIrIntensityUnknown(MoleculeModel& m) {
  // Starts at 1 because the arrays are 1-based; index 0 is left as it is.
  for (int k = 1; k < static_cast<int>(m.IrIntensity.size()); ++k) m.IrIntensity[k] = kUnknownValue;
}

void SetModeRange(LoadContext& ctx, int count, int32_t& first, int32_t& last) {
  MoleculeModel& m = ctx.model;
  if (count < 1 || count > m.ModeCapacity())
    throw LoadError(ctx.path + ": mode count " + std::to_string(count) +
                    " is outside the modes allocated (1.." + std::to_string(m.ModeCapacity()) +
                    ")");
  first = 1;
  m.LastMode = count;  // through the "Last mode" change handler
  last = count;
  ctx.form.modeCount = count;
  ctx.form.modeFrequency = m.Freq[count];
}

bool CheckLinear(LoadContext& ctx) {
  const MoleculeModel& m = ctx.model;
  bool linear = false;
  for (int a = 1; a <= 3; ++a) {
    // b and c are the two axes other than a (a=1 gives 2,3; a=2 gives 3,1; a=3 gives 1,2), so sum
    // is every atom's squared distance from axis a.
    const int b = a % 3 + 1;
    const int c = b % 3 + 1;
    float sum = 0.0f;
    for (int i = 1; i <= m.AtomCount; ++i)
      sum += m.Coords[i][b] * m.Coords[i][b] + m.Coords[i][c] * m.Coords[i][c];
    // Negated so that a NaN sum also counts as linear.
    if (!(sum >= 0.01f)) linear = true;
  }
  if (linear) ctx.form.linear = true;
  return linear;
}

bool SetElement(MoleculeModel& m, int atom, int z) {
  const int code = ShortCodeOfAtomicNumber(z);
  // A non-positive code stores code 0 and label index 0, which KeepElement then replaces with the
  // element's own symbol.
  m.AtomType[atom] = code > 0 ? code : 0;
  m.AtomSymbol[atom] = ShortTypeLabels[code > 0 ? code : 0];
  return KeepElement(m, atom, z);
}

bool KeepElement(MoleculeModel& m, int atom, int z) {
  const bool element = z >= 1 && z <= kMaxAtomicNumber;
  m.AtomicNumber[atom] = element ? z : 0;
  if (element && m.AtomType[atom] == 0) {
    // The element tables right-align one-letter symbols; these readers' labels are left-aligned.
    std::string symbol(ElementSymbols[z]);
    if (symbol[0] == ' ') symbol = symbol.substr(1) + " ";
    m.AtomSymbol[atom] = symbol;
  }
  return element;
}

void SkipFormFeedLine(TextInput& in) {
  // The character is consumed even when it is not '1'.
  if (in.ReadChar() == '1') in.SkipLine();
}

void ReportUnknownAtom(LoadContext& ctx, int atom, const std::string& what) {
  ctx.messages.push_back("unknown atom " + std::to_string(atom) + " " + what);
}

int32_t AskWaveVector(TextInput& in, LoadContext& ctx, int32_t count) {
  if (count == 1) return 1;  // nothing to choose
  std::string answer = ctx.options.waveVector;
  // The options' answer wins; otherwise the chooser, or "1" when no chooser is set.
  if (answer.empty())
    answer = ctx.options.chooseWaveVector ? ctx.options.chooseWaveVector(count) : "1";
  const auto v = ParseIntTrimmed(answer);
  if (!v)
    in.FailOnLastLine("the wave vector chosen must be a whole number, found " +
                      QuoteForMessage(answer));
  if (*v < 1 || *v > count)
    in.FailOnLastLine("wave vector " + std::to_string(*v) + " is not in the file, which has " +
                      std::to_string(count) + " wave vectors (1.." + std::to_string(count) + ")");
  return *v;
}

}  // namespace nmv
