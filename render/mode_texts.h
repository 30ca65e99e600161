// The texts about a mode: the numbers under the picture and the plot window's caption.
#pragma once

#include <string>

#include "model/molecule_model.h"
#include "model/number_text.h"

namespace nmv {

// FormatDecimal right-aligned in `width` characters.
std::string FormatRight(double value, int width, int decimals);
// An integer right-aligned in `width` characters.
std::string FormatRight(int value, int width);

// The four texts under the mode picture, without the blanks the user-defined picture puts
// before them: mode number (4 characters), frequency (10.2), "D = " + D (10.5) + " D^2",
// "R = " + R (10.5) + " 1E-8 D^2". D is DipStrength; R is RotStrengthRead as read when
// `gaussian98` (the "Gaussian 98" format is checked), else RotStrength * 1E8.
struct ModeTexts {
  std::string number;
  std::string frequency;
  std::string dipole;
  std::string rotatory;
};
ModeTexts MakeModeTexts(const MoleculeModel& model, int mode, bool gaussian98);

// The band character of `mode` as the mode picture shows it: its three largest internal-coordinate
// contributions, "C1-O2 stretch 98 %, ..." (see vibrations/band_character.h); "" when the mode moves
// no internal coordinate.
std::string ModeBandCharacterText(const MoleculeModel& model, int mode);

// The tooltip of a band or stick of `mode`: "Mode 7 (1234.6 cm-1)" and, on a second line, its
// band character when it has one; "" for a mode the model does not have.
std::string ModeBandTip(const MoleculeModel& model, int mode);

// "Mode 7 (1234.6 cm-1); press <m> to see menu."
std::string ModePictureCaption(const MoleculeModel& model, int mode);
// "Mode 7 (1234.6 cm-1);  <esc> to quit "
std::string VibrationCaption(const MoleculeModel& model, int mode);

}  // namespace nmv
