// The alignment dialog's fields (TForm6) as plain state the Qt dialog mirrors.
#pragma once

#include <string>

namespace nmv {

// "Alignment according individual atoms": three atom numbers as typed, applied once by the
// next Plot or print, which sets them back to "0".
struct TForm6State {
  std::string Edit1 = "0";  // "Atom at the origin"; 0 means no alignment
  std::string Edit2 = "0";  // "Atom on the Y-axis"
  std::string Edit3 = "0";  // "Atom on the X-axis"
};

}  // namespace nmv
