// Number formats of the mode texts and captions.
#include "render/mode_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vibrations/band_character.h"

namespace nmv {

std::string FormatRight(double value, int width, int decimals) {
  // A value the file left unknown (an overflowed field) is said so, not printed as "nan".
  std::string s = std::isnan(value) ? std::string("unknown") : FormatDecimal(value, decimals);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string FormatRight(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

ModeTexts MakeModeTexts(const MoleculeModel& model, int mode, bool gaussian98) {
  // The Gaussian 98 reader keeps the dipole strength it read (or made of the IR intensity) in
  // DipStrength, as every reader does.
  const double d = model.DipStrength[mode];
  const double r = gaussian98 ? static_cast<double>(model.RotStrengthRead[mode])
                              : static_cast<double>(model.RotStrength[mode]) * 1e8;
  return {FormatRight(mode, 4), FormatRight(static_cast<double>(model.Freq[mode]), 10, 2),
          "D = " + FormatRight(d, 10, 5) + " D^2", "R = " + FormatRight(r, 10, 5) + " 1E-8 D^2"};
}

std::string ModeBandCharacterText(const MoleculeModel& model, int mode) {
  return BandCharacterText(BandCharacter(model, mode, kShownPercent));
}

std::string ModeBandTip(const MoleculeModel& model, int mode) {
  if (mode < 1 || mode > model.ModeCount) return "";
  std::string tip =
      "Mode " + std::to_string(mode) + " (" + FormatDecimal(model.Freq[mode], 1) + " cm-1)";
  const std::string character = ModeBandCharacterText(model, mode);
  if (!character.empty()) tip += "\n" + character;
  return tip;
}

std::string ModePictureCaption(const MoleculeModel& model, int mode) {
  return "Mode " + std::to_string(mode) + " (" + FormatDecimal(model.Freq[mode], 1) +
         " cm-1); press <m> to see menu.";
}

std::string VibrationCaption(const MoleculeModel& model, int mode) {
  return "Mode " + std::to_string(mode) + " (" + FormatDecimal(model.Freq[mode], 1) +
         " cm-1);  <esc> to quit ";
}

}  // namespace nmv
