// Gaussian 90 frequency output ("Gaussian 90"), read by position in blocks of five modes.
//
// The scan takes the first 40 characters of each line: "Standard orientation" in columns
// 20..39 heads a geometry block (four lines later one line per atom "centre Z x y z" in
// Angstrom, up to the closing rule); "Total atomic charges" in columns 2..21 heads the charges
// (a column-number line, then one line per atom whose charge follows column 7); after
// "Initial convergence " in columns 2..21 the next line is passed over; "0Harmonic frequencies
// (cm" in columns 1..25 (the carriage-control zero in column 1) starts the frequency section.
// Frequency section: four lines (two more header lines, mode numbers, symmetries), then blocks
// of up to five modes, each: frequencies (cm-1), reduced masses, force constants, IR
// intensities (stored as printed), Raman activities, depolarisation ratios, a caption and one
// row per Cartesian coordinate (3N rows); between blocks the mode numbers and symmetries. Every
// row has a 22-character label; the numbers start in column 23. 3N-6 modes are read, also for
// a linear molecule; the molecule is not tested for linearity.
#include <string>

#include "readers/gaussian_old_common.h"
#include "readers/readers.h"

namespace nmv {

namespace {

constexpr const char* kOrientationMarker = "\"Standard orientation\" in columns 20..39";
constexpr const char* kFrequencyMarker = "\"0Harmonic frequencies (cm\" in columns 1..25";

}  // namespace

void ReadGaussian90(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  gaussian_old::Geometry geo;
  const gaussian_old::OrientationLayout layout{2, false};

  bool found = false;
  while (!in.AtEnd()) {
    const std::string_view line = in.ReadLineView();
    const std::string_view s = Copy(line, 1, 40);
    if (Copy(s, 20, 20) == "Standard orientation")
      gaussian_old::ReadOrientationBlock(in, ctx, layout, geo);
    if (Copy(s, 2, 20) == "Total atomic charges") gaussian_old::ReadCharges(in, m);
    if (Copy(s, 2, 20) == "Initial convergence ") in.SkipLine();
    if (Copy(s, 1, 25) == "0Harmonic frequencies (cm") {
      found = true;
      break;
    }
  }
  if (!found) gaussian_old::FailNoFrequencySection(in, geo, kOrientationMarker, kFrequencyMarker);
  gaussian_old::RequireGeometry(in, ctx, geo, kOrientationMarker);

  // 3N-6 even for a linear molecule; a block always holds at least one mode, so a diatomic
  // still gets its one mode.
  const int modes = 3 * geo.atoms - 6;
  gaussian_old::SkipLines(in, 4, "the header of the frequency section");
  m.ModeCount = gaussian_old::ReadFiveColumnModes(in, ctx, modes, {false});
}

}  // namespace nmv
