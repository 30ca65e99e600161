// Short Gaussian 94 frequency listing ("Short g94"), read by position in blocks of three modes.
//
// Geometry: the last block before the frequency section headed by "Standard orientation" in
// columns 20..39 or "Z-Matrix orientation" in columns 19..38 (lines cut at 80 characters);
// four lines later one line per atom "centre Z x y z" (Angstrom) up to the closing rule.
// Frequency section: "Harmonic frequencies (cm" in columns 2..25 and two more header lines,
// then blocks of up to three modes, each: mode numbers, symmetries, frequencies (cm-1), reduced
// masses, force constants, IR intensities (km/mol, kept as printed), Raman activities,
// depolarisation ratios, each row with a 16-character
// label (numbers from column 17); then lines are passed over up to the first displacement row,
// the first line that starts with two blanks (or the line after a line holding one blank);
// from there one row per atom "atom Z dx dy dz ...". The labels are not compared. The mode
// count is 3N-6 (3N-5 when the molecule lies on an axis).
#include <string>

#include "readers/gaussian_old_common.h"
#include "readers/readers.h"
#include "readers/record.h"

namespace nmv {

namespace {

constexpr const char* kOrientationMarker = "\"Standard orientation\" in columns 20..39";
constexpr const char* kFrequencyMarker = "\"Harmonic frequencies (cm\" in columns 2..25";

using gaussian_old::NextLine;

}  // namespace

void ReadShortG94(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  gaussian_old::Geometry geo;
  const gaussian_old::OrientationLayout layout{2, true};

  bool found = false;
  while (!in.AtEnd()) {
    const std::string_view line = in.ReadLineView();
    const std::string_view s = Copy(line, 1, 80);
    if (Copy(s, 20, 20) == "Standard orientation" || Copy(s, 19, 20) == "Z-Matrix orientation")
      gaussian_old::ReadOrientationBlock(in, ctx, layout, geo);
    if (Copy(s, 2, 24) == "Harmonic frequencies (cm") {
      found = true;
      break;
    }
  }
  if (!found) gaussian_old::FailNoFrequencySection(in, geo, kOrientationMarker, kFrequencyMarker);

  const int modes = gaussian_old::SetVibrationRange(in, ctx, geo, kOrientationMarker);

  const int atoms = m.AtomCount;
  gaussian_old::SkipLines(in, 2, "the header of the frequency section");
  int j = 0;
  do {
    const std::string start =
        "the frequency section, in the block that starts at mode " + std::to_string(j + 1);
    gaussian_old::SkipLines(in, 2, start + " (mode numbers and symmetries)");
    Record freqRow(in, NextLine(in, start + " (frequency row)"), 17);
    int m3 = 0;
    do {
      ++j;
      ++m3;
    } while (j < modes && m3 < 3);
    const int first = j - m3 + 1;
    int slots[4] = {0, 0, 0, 0};
    for (int n = 1; n <= m3; ++n) {
      const int jj = first + n - 1;
      const double f = freqRow.Real("the frequency of mode " + std::to_string(jj));
      slots[n] = gaussian_old::ModeSlot(freqRow, m, jj);
      if (slots[n] > 0) m.Freq[slots[n]] = static_cast<float>(f);
    }
    const std::string block =
        "the frequency block of modes " + std::to_string(first) + ".." + std::to_string(j);
    gaussian_old::SkipLines(in, 2, block + " (reduced masses and force constants)");
    Record irRow(in, NextLine(in, block + " (IR intensity row)"), 17);
    for (int n = 1; n <= m3; ++n) {
      const int jj = first + n - 1;
      const double ir = gaussian_old::Intensity(irRow, ctx, jj, "IR intensity");
      if (slots[n] > 0) m.IrIntensity[slots[n]] = static_cast<float>(ir);
    }
    Record ramanRow(in, NextLine(in, block + " (Raman activity row)"), 17);
    for (int n = 1; n <= m3; ++n) {
      const double v = gaussian_old::Intensity(ramanRow, ctx, first + n - 1, "Raman activity");
      if (slots[n] > 0) m.RamanActivity[slots[n]] = static_cast<float>(v);
    }
    Record depolRow(in, NextLine(in, block + " (depolarisation row)"), 17);
    for (int n = 1; n <= m3; ++n) {
      const double v =
          gaussian_old::Intensity(depolRow, ctx, first + n - 1, "depolarisation ratio");
      if (slots[n] > 0) m.DepolRatio[slots[n]] = static_cast<float>(v);
    }

    // The displacement rows start at the first line that begins with two blanks, or on the
    // line after a line of one blank; lines before them (the "Atom AN" caption) are passed over.
    std::string_view firstRow;
    int firstColumn = 1;
    for (;;) {
      const std::string_view line = NextLine(in, block + ", before its displacement rows");
      const std::string_view t = Copy(line, 1, 2);
      if (t == "  ") {
        firstRow = line;
        firstColumn = 3;
        break;
      }
      if (t == " ") {
        firstRow = NextLine(in, block + ", before its displacement rows");
        break;
      }
    }
    for (int i = 1; i <= atoms; ++i) {
      Record row = i == 1 ? Record(in, firstRow, firstColumn)
                          : Record(in, gaussian_old::NextLineOf(in, [&] {
                                     return block + ", at the displacement row of atom " +
                                            std::to_string(i) + " of " + std::to_string(atoms);
                                   }));
      row.Int("the atom number");
      row.Int("the atomic number");
      for (int n = 1; n <= m3; ++n)
        for (int a = 1; a <= 3; ++a) {
          const double d = row.Real([&] {
            return "displacement " + std::string(1, "xyz"[a - 1]) + " of atom " +
                   std::to_string(i) + " in mode " + std::to_string(first + n - 1);
          });
          if (slots[n] > 0) m.CartDisp[3 * (i - 1) + a][slots[n]] = static_cast<float>(d);
        }
    }
  } while (j < modes);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace nmv
