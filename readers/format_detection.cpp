// Format recognition: the programs' banners and section markers, and the S-matrix header of
// three integers. Only the first 256 kB are looked at; banners come first in every format.
#include "readers/format_detection.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "model/errors.h"
#include "model/number_text.h"

namespace nmv {

namespace {

bool has(const std::string& text, const char* marker) {
  return text.find(marker) != std::string::npos;
}

std::optional<InputFormatId> gaussianVersion(const std::string& head) {
  // "This is the Gaussian(R) 03 program." / "This is part of the Gaussian(R) 09 program."
  for (const char* lead : {"This is the Gaussian", "This is part of the Gaussian"}) {
    const std::size_t at = head.find(lead);
    if (at == std::string::npos) continue;
    const std::size_t eol = head.find('\n', at);
    const std::string line =
        head.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
    for (std::size_t i = std::strlen(lead); i + 1 < line.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(line[i])) ||
          !std::isdigit(static_cast<unsigned char>(line[i + 1])))
        continue;
      const std::string v = line.substr(i, 2);
      if (v == "03") return InputFormatId::Gaussian03;
      if (v == "09" || v == "16") return InputFormatId::Gaussian09;
      if (v == "98") return InputFormatId::Gaussian98;
      if (v == "94") return InputFormatId::Gaussian94;
      if (v == "90" || v == "92") return InputFormatId::Gaussian90;
      break;
    }
  }
  if (has(head, " Gaussian 98:")) return InputFormatId::Gaussian98;  // xtb's Gaussian 98 layout
  return std::nullopt;
}

bool smatrixHeader(const std::string& head) {
  std::istringstream lines(head);
  std::string first;
  if (!std::getline(lines, first)) return false;
  std::istringstream tokens(first);
  std::string t;
  int count = 0;
  while (tokens >> t) {
    if (!ParseInt(t)) return false;
    ++count;
  }
  return count == 3;
}

// A line "[Molden Format]" or "[FREQ]" (any case, maybe indented): a Molden vibration file,
// also when a program's listing comes first.
bool moldenSections(const std::string& head) {
  std::size_t at = 0;
  while (at < head.size()) {
    std::size_t eol = head.find('\n', at);
    if (eol == std::string::npos) eol = head.size();
    std::size_t first = at;
    while (first < eol && static_cast<unsigned char>(head[first]) <= 32) ++first;
    std::string line;
    for (std::size_t i = first; i < eol && head[first] == '[' && line.size() <= 16; ++i)
      if (static_cast<unsigned char>(head[i]) > 32)
        line += static_cast<char>(std::toupper(static_cast<unsigned char>(head[i])));
    if (line == "[MOLDENFORMAT]" || line == "[FREQ]") return true;
    at = eol + 1;
  }
  return false;
}

}  // namespace

std::optional<InputFormatId> DetectFormatOfText(const std::string& head) {
  if (auto g = gaussianVersion(head)) return g;
  if (moldenSections(head)) return InputFormatId::Molden;
  if (has(head, "* O   R   C   A *")) return InputFormatId::Orca;
  if (has(head, " BEGIN header") && has(head, "Number of ions")) return InputFormatId::CastepPhonon;
  if (has(head, " CP2K|") || has(head, " DBCSR|") || has(head, "PROGRAM STARTED AT"))
    return InputFormatId::Cp2kPhonon;
  // MOPAC 2007 and later name themselves "MOPAC2016" ... or "MOPAC v22.0.6" in the banner.
  if (has(head, "MOPAC20") || has(head, "MOPAC v") ||
      has(head, "NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)"))
    return InputFormatId::Mopac2016;
  if (has(head, "MOPAC") || has(head, "MNDO CALCULATION RESULTS") ||
      has(head, "AM1 CALCULATION RESULTS") || has(head, "PM3 CALCULATION RESULTS"))
    return InputFormatId::Mopac;
  if (has(head, "0RUNTYP")) return InputFormatId::Cadpac4;
  if (has(head, "CADPAC") || has(head, "Cadpac")) return InputFormatId::Cadpac5;
  if (smatrixHeader(head)) return InputFormatId::Kvat;
  return std::nullopt;
}

std::optional<InputFormatId> DetectFormat(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError("Cannot open " + path + ": " + std::strerror(errno));
  std::string head(256 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return DetectFormatOfText(head);
}

}  // namespace nmv
