// The "Spectrum Specification" dialog (Tspecform): its controls as plain state the Qt widgets
// mirror.
#pragma once

#include <string>

namespace nmv {

// "Spectrum Specification". Text fields hold the text as typed; DrawSpectrum parses the ones it
// uses at every drawing, so a change takes effect at the next picture. A different file or
// column needs OK (Button2), which reads the table again.
struct TspecformState {
  std::string Edit1 = "file.tab";  // "filename": the table to read
  // The checked one of RadioButton1..8 ("ABS (col 1)" ... "D180 (col 8)"), which is also the
  // value column read from each row: 1..8.
  int CheckedRadioButton = 1;
  bool CheckBox1 = false;      // "fixed x limits": Edit2 and Edit3 are enabled while checked
  std::string Edit2 = "0";     // "xmiin", cm-1
  std::string Edit3 = "4000";  // "xmax", cm-1
  bool CheckBox2 = false;      // "reversed": the frequency axis runs from right to left
  bool CheckBox3 = false;      // "fixed y limits": Edit4 and Edit5 are enabled while checked
  std::string Edit4 = "0";     // "ymin"
  std::string Edit5 = "1";     // "ymax"
  bool CheckBox4 = false;      // "Integrated Intensity Contributions"
  std::string Edit6 = "500";   // "wmin", cm-1
  std::string Edit7 = "1500";  // "wmax", cm-1
  std::string Edit8 = "1";     // "scale factor" of the intensity circles (read by the mode picture)

  bool Edit2Enabled() const { return CheckBox1; }
  bool Edit3Enabled() const { return CheckBox1; }
  bool Edit4Enabled() const { return CheckBox3; }
  bool Edit5Enabled() const { return CheckBox3; }
};

}  // namespace nmv
