// Format recognition: the programs' banners and section markers, and the S-matrix header of
// three integers. Only the first 256 kB are looked at; banners come first in every format.
#include "readers/format_detection.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "model/errors.h"
#include "model/number_text.h"
#include "readers/format_table.h"

namespace nmv {

namespace {

bool has(std::string_view text, std::string_view marker) {
  return text.find(marker) != std::string_view::npos;
}

// The version the Gaussian banner names, or nothing.
std::optional<InputFormatId> gaussianBanner(std::string_view head) {
  // "This is the Gaussian(R) 03 program." / "This is part of the Gaussian(R) 09 program."
  for (std::string_view lead : {"This is the Gaussian", "This is part of the Gaussian"}) {
    const std::size_t at = head.find(lead);
    if (at == std::string_view::npos) continue;
    // The line ends at its newline or, on the last line of the text, at the end of the text.
    const std::size_t eol = head.find('\n', at);
    const std::string_view line =
        head.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
    // Scans from just past the lead text and takes the first two adjacent digits on the banner
    // line. For example, "This is part of the Gaussian(R) 09 program." gives "09", which is
    // Gaussian09.
    for (std::size_t i = lead.size(); i + 1 < line.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(line[i])) ||
          !std::isdigit(static_cast<unsigned char>(line[i + 1])))
        continue;
      const std::string_view v = line.substr(i, 2);
      if (v == "03") return InputFormatId::Gaussian03;
      if (v == "09" || v == "16") return InputFormatId::Gaussian09;
      if (v == "98") return InputFormatId::Gaussian98;
      if (v == "94") return InputFormatId::Gaussian94;
      if (v == "90" || v == "92") return InputFormatId::Gaussian90;
      // An unlisted digit pair ends the search on this banner; the other lead is still tried, and
      // then the fallback marker.
      break;
    }
  }
  // Reached only when neither lead gave a listed version.
  if (has(head, " Gaussian 98:")) return InputFormatId::Gaussian98;  // xtb's Gaussian 98 layout
  return std::nullopt;
}

// The sniffers in the order detection tries them: the table's rows sorted by rank.
const std::vector<const FormatInfo*>& sniffOrder() {
  // Built once, on the first call, from the table. Rows with a null sniffer are left out. The
  // stable sort keeps table order among equal ranks, so the five rank-1 Gaussian sniffers run in
  // table order and KVAT, at rank 10, runs last.
  static const std::vector<const FormatInfo*> order = [] {
    std::vector<const FormatInfo*> rows;
    for (const FormatInfo& f : kFormats)
      if (f.sniff) rows.push_back(&f);
    std::stable_sort(rows.begin(), rows.end(), [](const FormatInfo* a, const FormatInfo* b) {
      return a->sniffRank < b->sniffRank;
    });
    return rows;
  }();
  return order;
}

}  // namespace

// Each of these reruns the banner search. Since gaussianBanner returns one value, at most one of
// the five accepts a given text.
bool SniffGaussian90(std::string_view head) {
  return gaussianBanner(head) == InputFormatId::Gaussian90;
}
bool SniffGaussian94(std::string_view head) {
  return gaussianBanner(head) == InputFormatId::Gaussian94;
}
bool SniffGaussian98(std::string_view head) {
  return gaussianBanner(head) == InputFormatId::Gaussian98;
}
bool SniffGaussian03(std::string_view head) {
  return gaussianBanner(head) == InputFormatId::Gaussian03;
}
bool SniffGaussian09(std::string_view head) {
  return gaussianBanner(head) == InputFormatId::Gaussian09;
}

bool SniffKvat(std::string_view head) {
  // Empty text has no first line, so it is not an S-matrix.
  if (head.empty()) return false;
  // Only the first line counts. Without a newline the whole text is that line. Stream extraction
  // also skips a trailing carriage return as whitespace.
  std::istringstream tokens(std::string(head.substr(0, head.find('\n'))));
  std::string t;
  int count = 0;
  while (tokens >> t) {
    if (!ParseInt(t)) return false;
    ++count;
  }
  // For example, "12 36 30" passes, while "12 36" or "12 36 30 x" fail.
  return count == 3;
}

// A line "[Molden Format]" or "[FREQ]" (any case, maybe indented): a Molden vibration file,
// also when a program's listing comes first.
bool SniffMolden(std::string_view head) {
  std::size_t at = 0;
  while (at < head.size()) {
    std::size_t eol = head.find('\n', at);
    if (eol == std::string_view::npos) eol = head.size();
    std::size_t first = at;
    while (first < eol && static_cast<unsigned char>(head[first]) <= 32) ++first;
    std::string line;
    // Collects only when the first visible character is '['. It drops every blank inside the line,
    // upper-cases the rest, and stops after 17 characters, which already tells a longer line from
    // both markers. For example, "  [Freq]" gives "[FREQ]" and "[ Molden Format ]" gives
    // "[MOLDENFORMAT]".
    for (std::size_t i = first; i < eol && head[first] == '[' && line.size() <= 16; ++i)
      if (static_cast<unsigned char>(head[i]) > 32)
        line += static_cast<char>(std::toupper(static_cast<unsigned char>(head[i])));
    if (line == "[MOLDENFORMAT]" || line == "[FREQ]") return true;
    // On the last line, eol equals the size, so this steps past the end and ends the loop.
    at = eol + 1;
  }
  return false;
}

bool SniffOrca(std::string_view head) {
  return has(head, "* O   R   C   A *");
}

bool SniffCastepPhonon(std::string_view head) {
  return has(head, " BEGIN header") && has(head, "Number of ions");
}

bool SniffCp2k(std::string_view head) {
  return has(head, " CP2K|") || has(head, " DBCSR|") || has(head, "PROGRAM STARTED AT");
}

// MOPAC 2007 and later name themselves "MOPAC2016" ... or "MOPAC v22.0.6" in the banner.
bool SniffMopac2016(std::string_view head) {
  return has(head, "MOPAC20") || has(head, "MOPAC v") ||
         has(head, "NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)");
}

// Also matches MOPAC 2016 banners; that sniffer's lower rank makes it run first.
bool SniffMopac(std::string_view head) {
  return has(head, "MOPAC") || has(head, "MNDO CALCULATION RESULTS") ||
         has(head, "AM1 CALCULATION RESULTS") || has(head, "PM3 CALCULATION RESULTS");
}

bool SniffCadpac4(std::string_view head) {
  return has(head, "0RUNTYP");
}

bool SniffCadpac5(std::string_view head) {
  return has(head, "CADPAC") || has(head, "Cadpac");
}

std::optional<InputFormatId> DetectFormatOfText(const std::string& head) {
  // The first sniffer in rank order that accepts wins; later ones are not tried.
  for (const FormatInfo* f : sniffOrder())
    if (f->sniff(head)) return f->id;
  return std::nullopt;
}

std::optional<InputFormatId> DetectFormat(const std::string& path) {
  // A folder is read only as a Turbomole (or xtb) run.
  std::error_code ec;
  // A failed check sets ec and counts as not a folder, so the path is then opened as a file.
  if (std::filesystem::is_directory(path, ec)) {
    if (SniffTurbomoleFolder(path)) return InputFormatId::Turbomole;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  // errno still holds the reason the open failed.
  if (!in) throw LoadError("Cannot open " + path + ": " + std::strerror(errno));
  // Reads at most 256 KiB. A shorter file is cut to the bytes actually read, because gcount counts
  // them even when the read stops early at end of file. Binary mode keeps carriage returns as they
  // are.
  std::string head(256 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return DetectFormatOfText(head);
}

InputFormatId RequireFormat(const std::string& path) {
  if (const auto found = DetectFormat(path)) return *found;
  throw LoadError(UnknownFormatText(path));
}

std::string UnknownFormatText(const std::string& path) {
  std::error_code ec;
  // The error code is ignored: a path whose kind cannot be checked gets no folder hint.
  const bool folder = std::filesystem::is_directory(path, ec);
  return path + ": cannot tell the format from the content" +
         (folder ? " (a folder is read only as a Turbomole or xtb run: control, or vibspectrum "
                   "with hessian or vib_normal_modes)"
                 : "") +
         "; name it with --format, one of: " + BatchFormatNames() +
         " (in the viewer: check it in the Input Format menu)";
}

}  // namespace nmv
