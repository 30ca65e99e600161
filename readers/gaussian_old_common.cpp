// Shared pieces of the Gaussian 90, 94, 98 and short g94 readers.
#include "readers/gaussian_old_common.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "model/elements.h"
#include "model/errors.h"
#include "model/molecule_model.h"
#include "readers/blanks.h"
#include "readers/model_helpers.h"
#include "readers/record.h"
#include "readers/scratch_file.h"

namespace nmv::gaussian_old {

namespace {

// A rule line of Gaussian's tables: hyphens after optional blanks.
bool isRule(std::string_view line) {
  // A line of blanks only is not a rule: trimming must leave at least one character, and every
  // character must be a hyphen.
  const std::string_view t = TrimBlanks(line);
  return !t.empty() && t.find_first_not_of('-') == std::string_view::npos;
}

}  // namespace

void FailFileEnds(const TextInput& in, std::string_view section) {
  in.Fail("the file ends inside " + std::string(section));
}

// Checks for the end before reading, so a cut file gives a message naming `section` rather than an
// empty view.
std::string_view NextLine(TextInput& in, std::string_view section) {
  if (in.AtEnd()) FailFileEnds(in, section);
  return in.ReadLineView();
}

// Fails with the same wording as FailFileEnds, so a section cut while skipping reads like one cut
// while being read.
void SkipLines(TextInput& in, int count, std::string_view section) {
  for (int k = 0; k < count; ++k) {
    if (in.AtEnd()) in.Fail("the file ends inside " + std::string(section));
    in.SkipLine();
  }
}

// Tries a number first; only a token that fails to read and consists solely of asterisks, signs,
// digits and dots is taken as an overflow. For example "********" or "-1.2***" becomes NaN with a
// warning, while "abc" ends the load.
double Intensity(Record& row, LoadContext& ctx, int mode, std::string_view rowName) {
  const std::string_view tok = row.Next();
  if (auto v = ParseReal(tok)) return *v;
  if (!tok.empty() && tok.find('*') != std::string_view::npos &&
      tok.find_first_not_of("*+-.0123456789") == std::string_view::npos) {
    ctx.warnings.push_back(row.Where() + "mode " + std::to_string(mode) + ", row " +
                           QuoteForMessage(rowName) + ": the field " + QuoteForMessage(tok) +
                           " overflowed Gaussian's format; the value is unknown");
    return std::numeric_limits<double>::quiet_NaN();
  }
  // An empty token means the row ran out of fields, which gets its own message instead of quoting
  // an empty string.
  if (tok.empty())
    row.Fail("expected a number for the " + std::string(rowName) + " of mode " +
             std::to_string(mode) + ", found the end of the line");
  row.Fail("expected a number for the " + std::string(rowName) + " of mode " +
           std::to_string(mode) + ", found " + QuoteForMessage(tok));
}

void ReadOrientationBlock(TextInput& in, LoadContext& ctx, const OrientationLayout& layout,
                          Geometry& geo) {
  MoleculeModel& m = ctx.model;
  // The header was the last line taken, so its number is recorded before the four lines below it
  // are skipped.
  const int headerLine = in.LastLine();
  const std::string section =
      "the orientation block that starts on line " + std::to_string(headerLine);
  SkipLines(in, 4, section);

  // The atom count is only known at the closing rule, so atoms are parked in the scratch file and
  // the model is sized afterwards.
  ScratchFile scratch(ctx);
  std::string badAtomicNumber;
  for (;;) {
    if (in.AtEnd())
      in.Fail("the file ends inside " + section + ", after " + std::to_string(scratch.Count()) +
              " atom lines and before its closing rule");
    Record row(in, in.ReadLineView());
    // Room for up to three leading integers; the layout uses two or three, and the atomic number
    // is always the second.
    std::optional<int32_t> ints[3];
    bool ok = true;
    // Stops at the first field that does not read, so `ok` tells whether this line is a full atom
    // line.
    for (int k = 0; k < layout.leadingInts && ok; ++k) ok = (ints[k] = row.TryInt()).has_value();
    double xyz[3] = {0, 0, 0};
    for (int a = 0; a < 3 && ok; ++a) {
      const auto v = row.TryReal();
      ok = v.has_value();
      if (ok) xyz[a] = *v;
    }
    if (!ok) {
      // The block ends at the first line that is not an atom line; Gaussian closes it with a
      // rule, so anything else is a damaged block rather than its end.
      if (isRule(row.Text())) break;
      row.FailOnLine("expected an atom line (" + std::to_string(layout.leadingInts) +
                     " integers, then x y z) or the closing rule of " + section + ", found " +
                     QuoteForMessage(row.Text()));
    }
    const int32_t z = *ints[1];
    // Only the first bad atomic number is recorded, and nothing is thrown here; RequireGeometry
    // throws it if this block turns out to be the one kept.
    if ((z < 0 || z > kMaxAtomicNumber) && badAtomicNumber.empty())
      badAtomicNumber = PositionPrefix(in.Path(), row.Line()) + "atom " +
                        std::to_string(scratch.Count() + 1) + " of " + section +
                        " has atomic number " + std::to_string(z) + ", outside 0.." +
                        std::to_string(kMaxAtomicNumber);
    scratch.Add(z, xyz[0], xyz[1], xyz[2]);
  }
  const int atoms = scratch.Finish();

  // Room for N atoms and 3N modes, the most a harmonic analysis of N atoms can print.
  AllocateModel(m, atoms, 3 * static_cast<int64_t>(atoms), CountedBudget(in));
  m.AtomCount = atoms;
  {
    // Reads the atoms back in the order they were added, one line each.
    TextInput back = scratch.Reopen();
    for (int i = 1; i <= atoms; ++i) {
      m.AtomType[i] = back.ReadInt();
      for (int a = 1; a <= 3; ++a) m.Coords[i][a] = static_cast<float>(back.ReadReal());
      back.SkipLine();
    }
    back.Close();
  }
  for (int i = 1; i <= atoms; ++i) m.AtomCharge[i] = 0.0f;
  // Index 0 is unused, matching the model's 1-based atom arrays.
  geo.atomicNumbers.assign(static_cast<std::size_t>(atoms) + 1, 0);
  for (int i = 1; i <= atoms; ++i) geo.atomicNumbers[static_cast<std::size_t>(i)] = m.AtomType[i];
  // `blocks` accumulates over the file, while every other field is overwritten, so after a scan
  // `geo` describes the last block read.
  geo.blocks += 1;
  geo.atoms = atoms;
  geo.headerLine = headerLine;
  geo.badAtomicNumber = std::move(badAtomicNumber);
  geo.linear = layout.testLinear && CheckLinear(ctx);
}

void RequireGeometry(const TextInput& in, LoadContext& ctx, const Geometry& geo,
                     std::string_view orientationMarker) {
  // The checks run in this order: no block at all, then an empty last block, then a deferred bad
  // atomic number.
  if (geo.blocks == 0)
    in.FailOnLastLine(
        "found the frequency section without an orientation block before it (no line with " +
        std::string(orientationMarker) + ")");
  if (geo.atoms == 0)
    in.FailOnLastLine("the orientation block on line " + std::to_string(geo.headerLine) +
                      ", the last before the frequency section, holds no atoms");
  if (!geo.badAtomicNumber.empty()) throw LoadError(geo.badAtomicNumber);
  MoleculeModel& m = ctx.model;
  // After the last block, m.AtomCount equals geo.atoms, so every kept atomic number is mapped.
  for (int i = 1; i <= m.AtomCount; ++i) {
    const int z = geo.atomicNumbers[static_cast<std::size_t>(i)];
    if (!SetElement(m, i, z)) ReportUnknownAtom(ctx, i, std::to_string(z));
  }
}

void FailNoFrequencySection(const TextInput& in, const Geometry& geo,
                            std::string_view orientationMarker, std::string_view frequencyMarker) {
  // Appends the orientation clause only when no block was seen, so a single message names both
  // missing headers.
  std::string msg = in.Path() + ": the file ends without a frequency section (no line with " +
                    std::string(frequencyMarker) + ")";
  if (geo.blocks == 0)
    msg +=
        " and without an orientation block (no line with " + std::string(orientationMarker) + ")";
  throw LoadError(msg);
}

int VibrationCount(const TextInput& in, int atoms, bool linear) {
  // For example, two atoms: linear gives 1 vibration, non-linear gives 0 and fails. One atom gives
  // -2 or -3 and fails.
  const int k = linear ? 3 * atoms - 5 : 3 * atoms - 6;
  if (k < 1)
    in.FailOnLastLine(std::string("a ") + (linear ? "linear " : "") + "molecule of " +
                      std::to_string(atoms) + (atoms == 1 ? " atom" : " atoms") + " has " +
                      std::to_string(k) + " vibrations (3N-" + (linear ? "5" : "6") +
                      "); there are no modes to read");
  return k;
}

int SetVibrationRange(const TextInput& in, LoadContext& ctx, const Geometry& geo,
                      std::string_view orientationMarker) {
  // The geometry must be validated first, since the count uses its atom number and linearity.
  RequireGeometry(in, ctx, geo, orientationMarker);
  MoleculeModel& m = ctx.model;
  const int modes = VibrationCount(in, geo.atoms, geo.linear);
  SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  return modes;
}

void ReadCharges(TextInput& in, MoleculeModel& m) {
  const std::string section =
      "the \"Total atomic charges\" block that starts on line " + std::to_string(in.LastLine());
  SkipLines(in, 1, section);
  for (int i = 1; i <= m.AtomCount; ++i) {
    Record row(in,
               NextLine(in, section + ", at atom " + std::to_string(i) + " of " +
                                std::to_string(m.AtomCount)),
               8);
    m.AtomCharge[i] = static_cast<float>(row.Real("the charge of atom " + std::to_string(i)));
  }
}

void ReadPrintedMasses(TextInput& in, MoleculeModel& m) {
  const int n = m.AtomCount;
  // Masses are collected separately and copied only once a full set is read, so a partial set
  // leaves AtomMass untouched.
  std::vector<double> masses(static_cast<std::size_t>(n) + 1, 0.0);
  int read = 0;
  while (read < n && !in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    if (s.find(" has atomic number ") == std::string_view::npos) continue;
    const std::vector<std::string_view> t = SplitBlanks(s);
    // "Atom N has atomic number Z and mass M" splits into exactly nine tokens: N at 1, Z at 5,
    // "mass" at 7 and M at 8.
    if (t.size() != 9 || t[0] != "Atom" || t[7] != "mass") continue;
    const auto atom = ParseInt(t[1]);
    const auto z = ParseInt(t[5]);
    const auto mass = ParseReal(t[8]);
    // Accepts only the next atom in order with a mass in (0, 1000); repeats of earlier atoms and
    // out-of-order lines are skipped, not fatal.
    if (!atom || !z || !mass || *atom != read + 1 || !(*mass > 0 && *mass < 1000)) continue;
    // An element mismatch abandons the whole search and keeps no masses.
    if (*z != m.AtomicNumber[*atom]) return;  // another molecule's
    masses[static_cast<std::size_t>(++read)] = *mass;
  }
  if (read < n) return;
  for (int i = 1; i <= n; ++i)
    m.AtomMass[i] = static_cast<float>(masses[static_cast<std::size_t>(i)]);
}

int ModeSlot(const Record& row, const MoleculeModel& m, int j) {
  if (j < m.FirstMode || j > m.LastMode) return 0;
  // For example, FirstMode 7 and LastMode 12 put mode 9 in slot 3.
  const int s = j - m.FirstMode + 1;
  // CartDisp column 0 is unused, so its last usable slot is cols() - 1.
  if (s > m.ModeCapacity() || s > m.CartDisp.cols() - 1)
    row.Fail("mode " + std::to_string(j) + " would go to slot " + std::to_string(s) +
             ", beyond the " + std::to_string(m.ModeCapacity()) + " modes allocated");
  return s;
}

float DipoleStrengthOfIr(const Record& row, double ir, float freq, long double offset, int mode) {
  // Computed once, on the first call.
  static const long double sqrt2Pi = std::sqrt(2.0L * std::numbers::pi_v<long double>);
  // The offset is added before taking the magnitude, so the sign of the shifted frequency does not
  // matter.
  const long double f = std::fabs(static_cast<long double>(freq) + offset);
  if (f == 0.0L)
    row.Fail("the frequency of mode " + std::to_string(mode) +
             " is 0, so its IR intensity cannot be turned into a dipole strength");
  return static_cast<float>(static_cast<long double>(ir) / sqrt2Pi / f);
}

int ReadFiveColumnModes(TextInput& in, LoadContext& ctx, int modes, const FiveColumnRules& rules) {
  MoleculeModel& m = ctx.model;
  const int rows = m.CoordCount;
  // With useModeRange off, slots equal mode numbers and are checked against the allocation only.
  auto slotOf = [&](const Record& row, int j) {
    if (rules.useModeRange) return ModeSlot(row, m, j);
    if (j > m.ModeCapacity() || j > m.CartDisp.cols() - 1)
      row.Fail("mode " + std::to_string(j) + " is beyond the " + std::to_string(m.ModeCapacity()) +
               " modes allocated");
    return j;
  };
  // Counts the modes met so far across blocks; each block advances it by its column count.
  int j = 0;
  for (;;) {
    const std::string start =
        "the frequency section, in the block that starts at mode " + std::to_string(j + 1);
    Record freqRow(in, NextLine(in, start + " (frequency row)"), 23);
    int m5 = 0;
    // Takes at least one mode per block, up to five. For example, 7 modes give blocks 1..5 (m5 =
    // 5) and 6..7 (m5 = 2).
    do {
      ++j;
      ++m5;
    } while (j < modes && m5 < 5);
    const int first = j - m5 + 1;
    // Indexed by column 1..5; a 0 marks a mode outside the stored range.
    int slots[6] = {0, 0, 0, 0, 0, 0};
    const std::string block =
        "the frequency block of modes " + std::to_string(first) + ".." + std::to_string(j);
    for (int n = 1; n <= m5; ++n) {
      const int jj = first + n - 1;
      // Every column is read even when its mode is not stored, so the row's tokens stay in step.
      const double f = freqRow.Real("the frequency of mode " + std::to_string(jj));
      slots[n] = slotOf(freqRow, jj);
      if (slots[n] > 0) m.Freq[slots[n]] = static_cast<float>(f);
    }
    SkipLines(in, 2, block + " (reduced masses and force constants)");

    Record irRow(in, NextLine(in, block + " (IR intensity row)"), 23);
    for (int n = 1; n <= m5; ++n) {
      const int jj = first + n - 1;
      // Read before the slot test for the same reason: the next column's token must be the current
      // one.
      const double ir = Intensity(irRow, ctx, jj, "IR intensity");
      if (slots[n] == 0) continue;
      m.IrIntensity[slots[n]] = static_cast<float>(ir);
    }
    Record ramanRow(in, NextLine(in, block + " (Raman activity row)"), 23);
    for (int n = 1; n <= m5; ++n) {
      const double v = Intensity(ramanRow, ctx, first + n - 1, "Raman activity");
      if (slots[n] > 0) m.RamanActivity[slots[n]] = static_cast<float>(v);
    }
    Record depolRow(in, NextLine(in, block + " (depolarisation row)"), 23);
    for (int n = 1; n <= m5; ++n) {
      const double v = Intensity(depolRow, ctx, first + n - 1, "depolarisation ratio");
      if (slots[n] > 0) m.DepolRatio[slots[n]] = static_cast<float>(v);
    }
    SkipLines(in, 1, block + " (caption of the coordinate rows)");

    // One row per Cartesian coordinate, 3N rows, each holding this block's m5 displacements.
    for (int r = 1; r <= rows; ++r) {
      Record row(in,
                 NextLineOf(in,
                            [&] {
                              return block + ", at coordinate row " + std::to_string(r) + " of " +
                                     std::to_string(rows);
                            }),
                 23);
      for (int n = 1; n <= m5; ++n) {
        const double d = row.Real([&] {
          return "coordinate " + std::to_string(r) + " of mode " + std::to_string(first + n - 1);
        });
        if (slots[n] > 0) m.CartDisp[r][slots[n]] = static_cast<float>(d);
      }
    }
    // No lines are skipped after the last block; the input stands just past its last coordinate
    // row.
    if (j >= modes) return j;
    // Two lines separate one block's last coordinate row from the next block's frequency row.
    SkipLines(
        in, 2,
        "the frequency section, before the block that starts at mode " + std::to_string(j + 1));
  }
}

}  // namespace nmv::gaussian_old
