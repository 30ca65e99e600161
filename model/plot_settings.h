// The plot options (the options dialog's controls); 29 of them are stored in vimo.scr.
#pragma once

#include <cstdint>
#include <string>

namespace nmv {

// Colours are 0x00BBGGRR; negative values are system colours.
constexpr int32_t kColourWhite = 16777215;
constexpr int32_t kColourBlack = 0;
constexpr int32_t kColourYellow = 65535;
constexpr int32_t kColourFuchsia = 16711935;
// The system button-face colour as the platform's colour value (clBtnFace).
constexpr int32_t kColourButtonFace = -16777201;
// What the button-face colour looks like when drawn (RGB 240, 240, 240).
constexpr int32_t kButtonFaceRgb = 0x00F0F0F0;

// Resolves a stored colour to 0x00BBGGRR (system colours become their usual RGB).
int32_t ResolveColour(int32_t colour);

struct PlotSettings {
  // Stored, in vimo.scr line order.
  bool UserDefinedPlotting = false;                // 1  CheckBox1
  bool ElectricDipoleOn = true;                    // 2  CheckBox2
  bool MagneticDipoleOn = true;                    // 3  CheckBox3
  bool NormalizeDisplacements = false;             // 4  CheckBox4
  bool MagneticToScreenOrigin = false;             // 5  CheckBox8
  int32_t BackgroundColour = kColourWhite;         // 6  Panel1
  int32_t MoleculeColour = kColourBlack;           // 7  Panel2
  int32_t ArrowColour = kColourBlack;              // 8  Panel3
  int32_t ElectricColour = kColourYellow;          // 9  Panel4
  int32_t MagneticColour = kColourFuchsia;         // 10 Panel5
  int32_t ArrowLineColour = kColourBlack;          // 11 Panel6
  int32_t ElectricLineColour = kColourButtonFace;  // 12 Panel7
  int32_t MagneticLineColour = kColourButtonFace;  // 13 Panel8
  std::string BondWidth = "1";                     // 14 Edit1
  std::string ArrowWidth = "2";                    // 15 Edit2
  std::string ElectricWidth = "2";                 // 16 Edit3
  std::string MagneticWidth = "2";                 // 17 Edit4
  std::string ElectricScale = "1";                 // 18 Edit5
  std::string MagneticScale = "1";                 // 19 Edit6
  std::string CutOffPercent = "10";                // 20 Edit7
  std::string ArrowLineWidth = "2";                // 21 Edit8
  std::string ZClipLow = "-9999";                  // 22 Edit9
  std::string ZClipHigh = "9999";                  // 23 Edit10
  std::string ElectricLineWidth = "1";             // 24 Edit11
  std::string MagneticLineWidth = "1";             // 25 Edit12
  int ArrowStyle = 0;          // 26 RadioButton1..4 as 1..4, 0 when none is checked
  int ElectricArrowStyle = 0;  // 27 RadioGroup1 item index 0..3
  int MagneticArrowStyle = 0;  // 28 RadioGroup2 item index 0..4
  // Added after the classic 28 lines: a file without line 29 reads as unticked, and a program
  // that reads 28 lines ignores it.
  bool BandCharacter = false;  // 29 CheckBox10: the band character under the mode picture

  // Not stored: defaults at every start.
  bool TransparentText = false;     // CheckBox5
  bool TextAbove = false;           // CheckBox6
  bool BondsAbove = false;          // CheckBox7
  bool DispersionEllipses = true;   // CheckBox9
  std::string Temperature = "300";  // Edit13
  std::string LabelFontName = "MS Sans Serif";
  int LabelFontSize = 8;  // points
  bool LabelFontBold = false;
  bool LabelFontItalic = false;
  int32_t LabelFontColour = kColourBlack;  // the font dialog's colour
};

}  // namespace nmv
