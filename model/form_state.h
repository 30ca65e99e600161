// The main form's and the spectra chooser's controls as plain state the Qt widgets mirror.
#pragma once

#include <array>
#include <string>

#include "model/input_format.h"

namespace nmv {

// Main form (TForm2). Text fields hold the text as typed; they are parsed where used.
struct TForm2State {
  std::string Caption = "Specify the parameters and load S-matrix from a file";
  std::string Edit2 = "1";     // "First mode"
  std::string Edit3 = "9999";  // "Last mode"
  bool RadioButton2 = true;    // "Mode Number"
  bool RadioButton3 = false;   // "Closest To"
  int SpinEdit1 = 0;           // mode number spinner
  int SpinEdit1Min = 0;
  int SpinEdit1Max = 0;
  std::string Edit1 = "9999";  // "cm-1"
  std::string Edit7 = "1.0";   // "Displacement"
  std::string Edit6 = "1";     // "Geometry"
  std::string Edit8 = "0";     // "Rot X"
  std::string Edit9 = "0";     // "Rot Y"
  std::string Edit10 = "0";    // "Rot Z"
  std::string Edit11 = "0";    // "Shift X"
  std::string Edit12 = "0";    // "Shift Y"
  bool CheckBox1 = true;       // "Draw Dipoles"
  bool CheckBox2 = false;      // "Draw Spectrum"
  bool CheckBox3 = false;      // "Mouse Control"
  bool Label2Visible = false;  // atom count
  std::string Label2;
  bool Label3Visible = false;   // "Linear"
  bool Button4Visible = false;  // "Plot"

  InputFormatId CheckedFormat = InputFormatId::Kvat;  // the "Input Format" check mark
  // "Automatic (from the content)" carries the check mark instead: every load recognises the
  // file's format, and CheckedFormat is the format the last load recognised.
  bool AutomaticFormat = false;
  std::string InitialDir;  // the open dialog's initial folder
  std::string FileName;    // the open dialog's file name
};

// Gaussian spectra chooser (Tspectraform): the nine selection strings, Edit[1..9].
struct TspectraformState {
  std::array<std::string, 10> Edit = {"",
                                      "Dip. str.   --",
                                      "Rot. str.   --",
                                      "Raman1 Fr= 1--",
                                      "Depolar (P) --",
                                      "Depolar (U) --",
                                      "CID1        --",
                                      "ROA1   Fr= 1--",
                                      "ROA1   Fr= 2--",
                                      "IR Inten    --"};
  bool CheckBox1 = false;  // "Use Specific Name" for the table
};

}  // namespace nmv
