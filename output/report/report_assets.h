// The web report's own script and style sheet, built into the program from report.js and
// report.css (CMake generates their definitions at configure time, so editing them rebuilds).
#pragma once

#include <string_view>

namespace nmv {

std::string_view ReportScript();
std::string_view ReportStyle();

}  // namespace nmv
