// Gaussian 94 frequency output ("Gaussian 94"), read by position in blocks of five modes.
//
// The scan looks at the first 40 characters of each line: "Standard orientation" in columns
// 20..39 or "Z-Matrix orientation" in columns 19..38 heads a geometry block (four lines later
// one line per atom "centre Z x y z" in Angstrom, up to the closing rule); "Total atomic
// charges" in columns 2..21 heads the charges (a column-number line, then one line per atom
// whose charge follows column 7); "SCF Done" in columns 2..9; "Harmonic frequencies (cm" in
// columns 2..25 starts the frequency section. After a geometry block, a charges block and an
// "SCF Done" line one further line is passed over unread.
// Frequency section: two more header lines, then blocks of up to five modes, each: mode
// numbers, symmetries, frequencies (cm-1), reduced masses, force constants, IR intensities
// (km/mol, kept as printed), Raman activities,
// depolarisation ratios, a caption, and one row per Cartesian coordinate (3N rows). Every row
// has a 22-character label; the numbers start in column 23. The mode count is 3N-6 (3N-5 when
// the molecule lies on an axis).
#include <string>

#include "readers/gaussian_old_common.h"
#include "readers/readers.h"

namespace nmv {

namespace {

constexpr const char* kOrientationMarker = "\"Standard orientation\" in columns 20..39";
constexpr const char* kFrequencyMarker = "\"Harmonic frequencies (cm\" in columns 2..25";

}  // namespace

void ReadGaussian94(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  gaussian_old::Geometry geo;
  const gaussian_old::OrientationLayout layout{2, true};

  bool found = false;
  while (!in.AtEnd()) {
    const std::string_view line = in.ReadLineView();
    const std::string_view s = Copy(line, 1, 40);
    bool passOverNext = false;
    if (Copy(s, 20, 20) == "Standard orientation" || Copy(s, 19, 20) == "Z-Matrix orientation") {
      gaussian_old::ReadOrientationBlock(in, ctx, layout, geo);
      passOverNext = true;
    }
    if (Copy(s, 2, 20) == "Total atomic charges") {
      gaussian_old::ReadCharges(in, m);
      passOverNext = true;
    }
    if (Copy(s, 2, 8) == "SCF Done") passOverNext = true;
    if (Copy(s, 2, 24) == "Harmonic frequencies (cm") {
      found = true;
      break;
    }
    if (passOverNext) in.SkipLine();
  }
  if (!found) gaussian_old::FailNoFrequencySection(in, geo, kOrientationMarker, kFrequencyMarker);

  const int modes = gaussian_old::SetVibrationRange(in, ctx, geo, kOrientationMarker);
  gaussian_old::SkipLines(in, 4, "the header of the frequency section");
  gaussian_old::ReadFiveColumnModes(in, ctx, modes, {true});
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace nmv
