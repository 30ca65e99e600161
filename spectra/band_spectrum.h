// Band spectra: the modes' strengths of one kind, broadened by a line shape onto a grid.
#pragma once

#include <string>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"

namespace nmv {

// What is plotted. The curve's unit and the sticks' unit of each kind are given by
// SpectrumKindInfo.
enum class SpectrumKind { Ir, Vcd, Raman, Roa, Dipole, Rotatory };
enum class LineShape { Lorentzian, Gaussian };

struct SpectrumKindInfo {
  const char* name;        // command-line name: "ir", "vcd", ...
  const char* curveLabel;  // the curve's quantity and unit, for axes and CSV headers
  const char* stickLabel;  // the sticks' quantity and unit
};
const SpectrumKindInfo& InfoOf(SpectrumKind kind);
// The kind of a command-line name; false when the name is none.
bool KindByName(const std::string& name, SpectrumKind& kind);

// One transition: frequency as computed (cm-1, before any scale factor) and its strength in
// the stick unit of the kind (D in 1e-40 esu^2 cm^2, R in 1e-44 esu^2 cm^2, Raman activity and
// ROA as the file gives them). `weight` multiplies the strength (a conformer's population).
struct Stick {
  int mode = 0;
  double freq = 0;
  double strength = 0;
  double weight = 1;
};

// The sticks of one kind taken from a model, and what was left out.
struct ModeStrengths {
  SpectrumKind kind = SpectrumKind::Ir;
  std::vector<Stick> sticks;
  int unknownCount = 0;    // modes whose value the file did not give as a number
  int imaginaryCount = 0;  // modes with a negative frequency, left out
  std::string source;      // what the values are: "dipole strength", "Raman activity", ...
  std::string row;         // the chosen Gaussian row the values come from, "" for a model field
  std::vector<std::string> warnings;
};

// Picks the strengths of `kind` from the loaded model:
//  ir, dipole:      DipStrength (D^2, 1 D^2 = 1e-36 esu^2 cm^2); for Gaussian 03/09 output whose
//                   model holds none, the chosen "Dip. str." column (1e-40 esu^2 cm^2);
//  vcd, rotatory:   RotStrength (D^2), or the chosen "Rot. str." column (1e-44 esu^2 cm^2);
//  raman:           RamanActivity as the file gives it; for Gaussian 03/09 output whose model
//                   holds none (ROA jobs), the first of the chooser's columns whose selection
//                   string starts "Raman" ("Raman1 Fr= 1--": Raman intensities);
//  roa:             the first of the chooser's columns whose selection string starts "ROA".
// Modes with |Freq| <= 0.05 (translations and rotations) are skipped; modes with a negative
// frequency are left out and counted unless `includeImaginary`; modes whose value is unknown
// (NaN) are left out and counted in a warning. Throws std::runtime_error when the model has no
// data for the kind (roa without a chosen ROA column).
ModeStrengths StrengthsOf(const MoleculeModel& model, const TspectraformState& chooser,
                          SpectrumKind kind, bool includeImaginary = false);

struct BroadeningSettings {
  SpectrumKind kind = SpectrumKind::Ir;
  LineShape shape = LineShape::Lorentzian;
  double fwhm = 10;  // full width at half maximum, cm-1
  double scale = 1;  // frequency scale factor: a band sits at scale * Freq
  double from = 0;   // grid start, cm-1
  double to = 4000;  // grid end, cm-1 (included when it falls on a step)
  double step = 1;   // grid spacing, cm-1
};

// The grid of the settings: from, from + step, ... up to `to`. Throws std::invalid_argument for
// a step <= 0, a range with to < from, a FWHM <= 0, a scale <= 0 or more than 10 million points.
std::vector<double> GridOf(const BroadeningSettings& settings);

// The band curve on GridOf(settings), in the curve unit of the kind:
//  ir:       epsilon(nu) = nu / 9.184e-39 * sum_i D_i f_i(nu)     (L mol^-1 cm^-1)
//  vcd:      delta epsilon(nu) = nu / 2.296e-39 * sum_i R_i f_i(nu) (L mol^-1 cm^-1)
//  others:   sum_i S_i f_i(nu)                                   (stick unit per cm-1)
// with D, R in esu^2 cm^2 and f_i the line shape of area 1 (unit cm) centred at scale * freq_i.
// Each strength is multiplied by its stick's weight.
std::vector<double> BroadenSticks(const std::vector<Stick>& sticks,
                                  const BroadeningSettings& settings);

}  // namespace nmv
