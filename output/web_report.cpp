// The web report: the page, its data, the band spectrum as SVG and the mode table.
#include "output/web_report.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "model/number_text.h"
#include "model/replacing_file.h"
#include "output/report/report_assets.h"
#include "render/figure_typography.h"
#include "render/spectrum_figure.h"

namespace nmv {

namespace {

// A number with `digits` significant digits in the shortest form JSON and SVG read; NaN and
// infinities are JSON's null.
void appendNumber(std::string& out, double v, int digits = 4) {
  // JSON has no literal for NaN or infinity, so they are written as null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Negative zero compares equal to 0, so this assignment turns -0.0 into +0.0 and to_chars writes
  // "0".
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  // The general format behaves like %g with `digits` significant digits and no trailing zeros:
  // with 4 digits, 1234.5678 gives "1235", 123456 gives "1.235e+05" and 0.5 gives "0.5".
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  out.append(buf, r.ptr);
}

// A pixel coordinate with one decimal.
std::string pixel(double v) {
  char buf[32];
  // Rounds to the nearest tenth before fixed formatting, so 411.666 becomes "411.7".
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::round(v * 10) / 10, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

// A JSON string literal that cannot end the <script> element it sits in.
std::string jsonString(const std::string& s) {
  std::string text =
      nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out;
}

// The resolved colour keeps red in its low byte and blue in its third, so the bytes are written in
// reverse: 0x000000FF gives "#ff0000" and 0x00FF0000 gives "#0000ff".
std::string cssColour(int32_t colour) {
  const int32_t c = ResolveColour(colour);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

// A settings text field's number, or `fallback` when ParseRealTrimmed finds none.
double fieldOr(const std::string& text, double fallback) {
  const auto v = ParseRealTrimmed(text);
  return v ? *v : fallback;
}

// The view object of the page's data: what the standard or the user-defined picture draws with.
std::string viewJson(const ReportFile& f) {
  // The standard picture ignores most of PlotSettings: an 8 pt sans-serif font, black background,
  // white bonds and text, line arrows, no cut-off and a clip range of ±1e30. The user-defined
  // picture takes these values from the settings, with the floors and fallbacks below.
  const ReportView& v = f.view;
  const PlotSettings& s = v.settings;
  const bool user = s.UserDefinedPlotting;
  const int fontPoints = user ? std::max(s.LabelFontSize, 1) : 8;
  // Points become CSS pixels at 96 per inch against 72 points per inch: 8 pt gives 10.67, rounded
  // to 11 px, and 12 pt gives 16 px.
  const int fontPx = static_cast<int>(std::lround(fontPoints * 96.0 / 72.0));
  std::string font;
  if (user && s.LabelFontItalic) font += "italic ";
  if (user && s.LabelFontBold) font += "bold ";
  font += std::to_string(fontPx) + "px ";
  // The font name is quoted for CSS. jsonString later escapes these quotes inside the JSON string.
  if (user) font += "\"" + s.LabelFontName + "\", ";
  font += "sans-serif";
  std::string style = "lines";
  // ArrowStyle 2 maps to "simple", 3 and above to "filled", and anything else to "lines". Style 0
  // is then turned into "none" below.
  if (user) style = s.ArrowStyle == 2 ? "simple" : s.ArrowStyle >= 3 ? "filled" : "lines";
  const bool noArrows = user && s.ArrowStyle == 0;

  std::string j = "{\"mode\":" + std::to_string(v.selectedMode);
  j += ",\"zoom\":";
  // A zoom that is not positive is written as 1.
  appendNumber(j, v.zoom > 0 ? v.zoom : 1);
  j += ",\"shift\":[";
  appendNumber(j, v.shift[0]);
  j += ",";
  appendNumber(j, v.shift[1]);
  j += "],\"scale\":";
  appendNumber(j, v.flags.DisplacementScale);
  j += ",\"symbols\":" + std::string(v.flags.ShowAtomSymbols == 'y' ? "true" : "false");
  j += ",\"numbers\":" + std::string(v.flags.ShowAtomNumbers == 'y' ? "true" : "false");
  j += ",\"background\":" + jsonString(user ? cssColour(s.BackgroundColour) : "#000000");
  j += ",\"bond\":" + jsonString(user ? cssColour(s.MoleculeColour) : "#ffffff");
  j += ",\"bondWidth\":";
  // A blank or non-numeric bond width gives 1, and any width is raised to at least 0.5.
  appendNumber(j, user ? std::max(fieldOr(s.BondWidth, 1), 0.5) : 1);
  j += ",\"text\":" + jsonString(user ? cssColour(s.LabelFontColour) : "#ffffff");
  j += ",\"transparentText\":" + std::string(!user || s.TransparentText ? "true" : "false");
  j += ",\"font\":" + jsonString(font) + ",\"fontPx\":" + std::to_string(fontPx);
  j += ",\"clip\":[";
  // Six significant digits keep the user defaults of ±9999 exact. The standard picture writes
  // ±1e30 instead.
  appendNumber(j, user ? fieldOr(s.ZClipLow, -9999) : -1e30, 6);
  j += ",";
  appendNumber(j, user ? fieldOr(s.ZClipHigh, 9999) : 1e30, 6);
  j += "],\"arrows\":{\"style\":" + jsonString(noArrows ? "none" : style);
  j += ",\"cutOff\":";
  appendNumber(j, user ? fieldOr(s.CutOffPercent, 10) : 0);
  j += ",\"width\":";
  appendNumber(j, user ? std::max(fieldOr(s.ArrowWidth, 2), 1.0) : 2);
  // Unlike the other entries, the arrow colours and line width come from the settings in the
  // standard picture too.
  j += ",\"colour\":" + jsonString(cssColour(s.ArrowColour));
  j += ",\"line\":" + jsonString(cssColour(s.ArrowLineColour));
  j += ",\"lineWidth\":";
  appendNumber(j, std::max(fieldOr(s.ArrowLineWidth, 1), 0.0));
  // The plus and minus colours are fixed. The two closing braces end both the arrows object and
  // the view object.
  j += ",\"plus\":\"#008000\",\"minus\":\"#ff0000\"}}";
  return j;
}

std::string modeTable(const ReportFile& f) {
  const ReportTable& table = f.table;
  // Both the header cell and the body cells of bandCharacterColumn get the class. The value -1
  // matches no column because c is never negative. Rows are not padded to the header count, and
  // all text is escaped.
  std::string t = "<table class=\"modes\"><thead><tr>";
  for (std::size_t c = 0; c < table.headers.size(); ++c)
    t += (static_cast<int>(c) == table.bandCharacterColumn ? "<th class=\"band-character\">"
                                                           : std::string("<th>")) +
         EscapeHtml(table.headers[c]) + "</th>";
  t += "</tr></thead><tbody>\n";
  for (const ReportTableRow& row : table.rows) {
    // data-mode ties the row to the band groups of the SVG, which carry the same attribute.
    t += "<tr data-mode=\"" + std::to_string(row.mode) + "\">";
    for (std::size_t c = 0; c < row.cells.size(); ++c)
      t += (static_cast<int>(c) == table.bandCharacterColumn ? "<td class=\"band-character\">"
                                                             : std::string("<td>")) +
           EscapeHtml(row.cells[c]) + "</td>";
    t += "</tr>\n";
  }
  return t + "</tbody></table>\n";
}

// The name of a kind of spectrum in running text.
std::string kindTitle(SpectrumKind kind) {
  switch (kind) {
    case SpectrumKind::Ir:
      return "IR";
    case SpectrumKind::Vcd:
      return "VCD";
    case SpectrumKind::Raman:
      return "Raman";
    case SpectrumKind::Roa:
      return "ROA";
    case SpectrumKind::Dipole:
      return "Dipole strength";
    case SpectrumKind::Rotatory:
      return "Rotatory strength";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "";
}

// The band spectrum as SVG: curve, axes, and one clickable group per band.
std::string spectrumSvg(const ReportFile& f, const ReportSpectrum& spec) {
  const SpectrumKindInfo& info = InfoOf(spec.kind);
  const std::string name = kindTitle(spec.kind);
  // A fixed 760 x 300 viewBox. The plot area spans x 78..745 and y 14..250, leaving room for the
  // tick labels at the left and bottom and for the axis titles.
  const double W = 760, H = 300, left = 78, right = 745, top = 14, bottom = 250;
  std::string svg = "<svg class=\"spectrum\" viewBox=\"0 0 760 300\" role=\"img\" aria-label=\"" +
                    name + " band spectrum\" xmlns=\"http://www.w3.org/2000/svg\">";
  // Closes the SVG with a centred text. It is called before any axis is added, so the figure then
  // holds only this message.
  auto message = [&](const std::string& text) {
    return svg + "<text x=\"" + pixel(W / 2) + "\" y=\"" + pixel(H / 2) +
           "\" text-anchor=\"middle\">" + EscapeHtml(text) + "</text></svg>";
  };
  const ReportSpectrumData& data = f.spectrum;
  const std::vector<Stick>& sticks = data.sticks;
  double stickMax = 0;
  for (const Stick& s : sticks) stickMax = std::max(stickMax, std::fabs(s.strength));
  // A message from the band-spectrum job takes precedence over any data.
  if (!data.message.empty()) return message(data.message);
  // The negated comparison also rejects a NaN range. Once past this check, at least one stick is
  // nonzero and the x range is positive, so X and Y below never divide by zero.
  if (sticks.empty() || stickMax == 0 || data.grid.empty() || !(data.to > data.from))
    return message("No " + name + " strengths in this file: no band spectrum.");
  const std::vector<double>& grid = data.grid;
  const std::vector<double>& curve = data.curve;
  struct {
    double from, to;
  } b{data.from, data.to};
  // Both extremes start at 0, so the y range always includes the zero line. An all-positive curve
  // keeps yMin at 0.
  double cMin = 0, cMax = 0;
  for (double v : curve) {
    cMin = std::min(cMin, v);
    cMax = std::max(cMax, v);
  }
  const double curveTop = std::max(std::fabs(cMin), std::fabs(cMax));
  // The strongest |stick| is scaled to the curve's largest |value|: with a curve peak of 50 and a
  // strongest stick of 200, the scale is 0.25. A curve that is zero everywhere scales the sticks
  // to a height of 1.
  const double stickScale = curveTop > 0 ? curveTop / stickMax : 1 / stickMax;
  double yMin = cMin, yMax = cMax;
  for (const Stick& s : sticks) {
    yMin = std::min(yMin, s.strength * stickScale);
    yMax = std::max(yMax, s.strength * stickScale);
  }
  // The 5% margin is always added at the top but at the bottom only when there are negative
  // values, so a positive spectrum sits on the x axis. For example, a range of 0..50 becomes
  // 0..52.5.
  const double margin = 0.05 * (yMax - yMin);
  yMax += margin;
  if (yMin < 0) yMin -= margin;
  // X maps `from` to the left edge and `to` to the right. Y maps yMin to the bottom (250) and yMax
  // to the top (14), because SVG's y axis points down.
  auto X = [&](double x) { return left + (x - b.from) / (b.to - b.from) * (right - left); };
  auto Y = [&](double y) { return bottom - (y - yMin) / (yMax - yMin) * (bottom - top); };

  // Axes and ticks.
  svg += "<path class=\"axis\" d=\"M" + pixel(left) + "," + pixel(top) + "V" + pixel(bottom) + "H" +
         pixel(right) + "\"/>";
  // A dashed zero line is drawn only when the range goes below zero.
  if (yMin < 0)
    svg += "<path class=\"axis\" stroke-dasharray=\"3 3\" d=\"M" + pixel(left) + "," + pixel(Y(0)) +
           "H" + pixel(right) + "\"/>";
  // The tick values come from FigureTicks over each range. The x labels get 6 significant digits,
  // and the y labels 4 with FigureMinusSigns applied.
  for (const double x : FigureTicks(b.from, b.to, 8))
    svg += "<path class=\"axis\" d=\"M" + pixel(X(x)) + "," + pixel(bottom) + "v5\"/><text x=\"" +
           pixel(X(x)) + "\" y=\"" + pixel(bottom + 18) + "\" text-anchor=\"middle\">" +
           GeneralText(x, 6) + "</text>";
  for (const double y : FigureTicks(yMin, yMax, 5))
    svg += "<path class=\"axis\" d=\"M" + pixel(left - 5) + "," + pixel(Y(y)) + "h5\"/><text x=\"" +
           pixel(left - 8) + "\" y=\"" + pixel(Y(y) + 4) + "\" text-anchor=\"end\">" +
           FigureMinusSigns(GeneralText(y, 4)) + "</text>";
  svg += "<text x=\"" + pixel((left + right) / 2) + "\" y=\"" + pixel(H - 8) +
         "\" text-anchor=\"middle\">" + FigureText("wavenumber / cm-1") + "</text>";
  // The curve label is rotated a quarter turn about a point 14 px from the left edge, halfway down
  // the plot area.
  svg += "<text transform=\"translate(14," + pixel((top + bottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + EscapeHtml(FigureText(info.curveLabel)) +
         "</text>";

  // The curve.
  svg += "<path class=\"curve\" d=\"";
  // grid and curve are read with the same index, so curve must hold at least as many values as
  // grid.
  for (std::size_t i = 0; i < grid.size(); ++i)
    svg += (i == 0 ? "M" : "L") + pixel(X(grid[i])) + "," + pixel(Y(curve[i]));
  svg += "\"/>";

  // The bands: a stick scaled to the curve's height and a strip to click.
  for (const Stick& s : sticks) {
    // Each group gives the script its mode and x position through data-mode and data-x. A title
    // serves as the tooltip, a line runs from the zero line to the scaled strength, and a 6 px
    // rect spans the full plot height as the click target.
    const double x = X(s.freq);
    svg += "<g class=\"band\" data-mode=\"" + std::to_string(s.mode) + "\" data-x=\"" + pixel(x) +
           "\"><title>mode " + std::to_string(s.mode) + ", " + FixedText(s.freq, 1) +
           " cm⁻¹</title><line x1=\"" + pixel(x) + "\" y1=\"" + pixel(Y(0)) + "\" x2=\"" +
           pixel(x) + "\" y2=\"" + pixel(Y(s.strength * stickScale)) + "\"/><rect x=\"" +
           pixel(x - 3) + "\" y=\"" + pixel(top) + "\" width=\"6\" height=\"" +
           pixel(bottom - top) + "\"/></g>";
  }
  svg += "</svg>";
  // The caption follows the SVG inside the <figure> that section() wraps around it. The job's
  // warnings are appended to it, escaped.
  svg += "<figcaption>" + name + " band spectrum, " +
         (spec.shape == LineShape::Lorentzian ? "Lorentzian" : "Gaussian") + " bands of " +
         GeneralText(spec.fwhm, 4) +
         " cm⁻¹ FWHM; sticks scaled to the curve. Click a band to see its mode.";
  for (const std::string& w : data.warnings) svg += " " + EscapeHtml(w);
  return svg + "</figcaption>";
}

std::string section(const ReportFile& f, const ReportSpectrum& spec, int index) {
  // The ids are 1-based (file-1, file-2, ...) while `index` is 0-based.
  std::string s = "<section class=\"nmv-file\" id=\"file-" + std::to_string(index + 1) + "\">\n";
  s += "<h2>" + EscapeHtml(f.name) + "</h2>\n<p class=\"source\"><span class=\"program\">" +
       EscapeHtml(f.program) + "</span><span class=\"method\">" + EscapeHtml(f.method) +
       "</span></p>\n";
  s += "<div class=\"panels\"><div class=\"viewer\"><canvas class=\"molecule\" width=\"560\" "
       "height=\"420\"></canvas><div class=\"controls\"><button class=\"prev\" "
       "type=\"button\">&#9664;</button><span class=\"mode-label\"></span><button "
       "class=\"next\" type=\"button\">&#9654;</button><label><input class=\"vibrate\" "
       "type=\"checkbox\" checked> vibrate</label></div></div>\n<figure class=\"spectrum\">" +
       spectrumSvg(f, spec) + "</figure></div>\n";
  s += modeTable(f);
  s += "<script type=\"application/json\" class=\"nmv-data\">" + ReportDataJson(f) +
       "</script>\n</section>\n";
  return s;
}

}  // namespace

ReportView ReportViewOf(const MoleculeModel& model, const ViewTransform& vt,
                        const TForm2State& form, const PlotSettings& settings,
                        const PictureFlags& flags) {
  ReportView v;
  v.settings = settings;
  v.flags = flags;
  // The Displacement field overrides the flags' scale only when it holds a number; otherwise the
  // last value drawn stays.
  if (const auto scale = ParseRealTrimmed(form.Edit7)) v.flags.DisplacementScale = *scale;
  const auto zoom = ParseRealTrimmed(form.Edit6);
  // Takes the Geometry field when it is positive, else the transform's zoom when that is positive,
  // else 1.
  v.zoom = zoom && *zoom > 0 ? *zoom : (vt.Zoom > 0 ? vt.Zoom : 1);
  // Components 1 and 2 of these arrays are x and y. The plot shift and the mouse shift are added
  // together.
  v.shift[0] = model.PlotShift[1] + vt.MouseShift[1];
  v.shift[1] = model.PlotShift[2] + vt.MouseShift[2];
  int mode = model.SelectedMode;
  // A selected mode outside 1..ModeCount falls back to the spinner, clamped to that range. With
  // ModeCount 0 and the spinner at 5, the result is 1.
  if (mode < 1 || mode > model.ModeCount)
    mode = std::clamp(form.SpinEdit1, 1, std::max(model.ModeCount, 1));
  v.selectedMode = mode;
  return v;
}

// Works byte by byte. The bytes of UTF-8 multi-byte characters are all 0x80 or above and pass
// through unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ReportDataJson(const ReportFile& f) {
  // The model arrays used below are 1-based, while the JSON arrays are 0-based.
  if (!f.model) throw std::invalid_argument("no model for " + f.name);
  const MoleculeModel& m = *f.model;
  const int n = m.AtomCount;
  std::string j;
  // The reserve is only a size estimate, about 8 characters per displacement, to limit
  // reallocations.
  j.reserve(64 + static_cast<std::size_t>(n) * 40 +
            static_cast<std::size_t>(m.ModeCount) * (3 * n * 8 + 120));
  j += "{\"symbols\":[";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) j += ',';
    // Symbols are trimmed of blanks before they are quoted.
    j += jsonString(std::string(TrimBlanks(m.AtomSymbol[i])));
  }
  j += "],\"xyz\":[";
  // A flat list of 3n numbers: x, y and z of atom 1, then of atom 2, and so on.
  for (int i = 1; i <= n; ++i)
    for (int a = 1; a <= 3; ++a) {
      if (i > 1 || a > 1) j += ',';
      appendNumber(j, m.Coords[i][a], 6);
    }
  j += "],\"bonds\":[";
  bool first = true;
  // Each pair is written once, from its lower atom to its higher one. Entries that are not above
  // i, or that lie beyond n, are skipped. For example, neighbour lists {2} for atom 1 and {1,3}
  // for atom 2 give "0,1,1,2".
  for (int i = 1; i <= n; ++i)
    for (int s = 1; s <= m.NeighbourCount[i]; ++s) {
      const int k = m.Neighbours[i][s];
      if (k <= i || k > n) continue;
      if (!first) j += ',';
      first = false;
      j += std::to_string(i - 1) + "," + std::to_string(k - 1);
    }
  j += "],\"modes\":[";
  for (int k = 1; k <= m.ModeCount; ++k) {
    if (k > 1) j += ',';
    j += "{\"freq\":";
    // Seven digits keep frequencies such as 1234.567 whole.
    appendNumber(j, m.Freq[k], 7);
    j += '}';
  }
  j += "],\"disp\":[";
  for (int k = 1; k <= m.ModeCount; ++k) {
    j += k > 1 ? ",[" : "[";
    // Row c = 3(i-1)+a of CartDisp holds atom i's axis a, so each mode's array lists x, y and z
    // per atom. Non-finite values are written as 0.
    for (int c = 1; c <= 3 * n; ++c) {
      if (c > 1) j += ',';
      const float v = m.CartDisp[c][k];
      appendNumber(j, std::isfinite(v) ? v : 0.0f);
    }
    j += ']';
  }
  j += "],\"view\":" + viewJson(f) + "}";
  return j;
}

std::string WebReportHtml(const std::vector<ReportFile>& files, const ReportSpectrum& spectrum,
                          const std::string& title) {
  // Every file is checked before any HTML is built, so nothing is returned for a partly valid
  // list.
  if (files.empty()) throw std::invalid_argument("no file for the report");
  for (const ReportFile& f : files)
    if (!f.model) throw std::invalid_argument("no model for " + f.name);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<meta "
      "name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      EscapeHtml(title) + "</title>\n<style>\n";
  page += ReportStyle();
  page += "</style>\n</head>\n<body>\n<header><h1>" + EscapeHtml(title) +
          "</h1><p class=\"made\">Normal modes written by nmv. Drag the picture to turn the "
          "molecule; click a row or a band to show its mode; + and - step through the "
          "modes.</p></header>\n";
  // All sections share the one ReportSpectrum. Each file brings its own data, view, spectrum and
  // table.
  for (std::size_t i = 0; i < files.size(); ++i)
    page += section(files[i], spectrum, static_cast<int>(i));
  page += "<script>\n";
  page += ReportScript();
  page += "</script>\n</body>\n</html>\n";
  return page;
}

void WriteWebReport(const std::string& path, const std::vector<ReportFile>& files,
                    const ReportSpectrum& spectrum, const std::string& title) {
  // The whole page is built before the file is opened, so an invalid_argument leaves the disk
  // untouched. Commit comes last, after every byte is written.
  const std::string page = WebReportHtml(files, spectrum, title);
  ReplacingFile out(path);
  out.Write(reinterpret_cast<const uint8_t*>(page.data()), page.size());
  out.Commit();
}

ReportSource DescribeReportSource(const std::string& path, const std::string& fallbackProgram) {
  // The fallback program holds unless a banner is found. The method starts empty and is filled
  // only from the file.
  ReportSource src{fallbackProgram, ""};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return src;
  std::ifstream in(path, std::ios::binary);
  if (!in) return src;
  // Turns CR, LF and tab into spaces, merges runs of spaces and trims both ends: "  HF /  6-31G\t"
  // becomes "HF / 6-31G".
  auto collapse = [](std::string_view s) {
    std::string out;
    for (char c : s) {
      if (c == '\r' || c == '\n' || c == '\t') c = ' ';
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  // Returns the text after the first occurrence of key, or "" when the key is absent.
  auto after = [](const std::string& line, const std::string& key) -> std::string {
    const auto at = line.find(key);
    return at == std::string::npos ? std::string() : line.substr(at + key.size());
  };
  auto firstWord = [&](const std::string& s) {
    const std::string c = collapse(s);
    return c.substr(0, c.find(' '));
  };
  std::string program, method, line, qchemMethod, qchemBasis;
  bool route = false, inRem = false;
  // Banners and method lines sit near the start; a long file is not read to its end.
  for (int n = 1; n <= 20000 && std::getline(in, line); ++n) {
    // Drops the CR of CRLF line endings so that the prefix tests below match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A second line starting "Freq", with nothing found yet, marks a formatted checkpoint.
    if (n == 2 && method.empty() && program.empty() && line.rfind("Freq", 0) == 0) {
      // A formatted checkpoint: job type, method and basis on its second line.
      method = collapse(line);
      program = "Gaussian formatted checkpoint";
      continue;
    }
    // Inside a Gaussian route, each line is appended to the method, collapsed, until a line
    // holding "-----".
    if (route) {
      if (line.find("-----") != std::string::npos) {
        route = false;
      } else {
        method += collapse(line);
      }
      continue;
    }
    // The banners are tried only until a program is found, in this order, and the first match
    // wins.
    if (program.empty()) {
      std::string v;
      if (line.rfind(" Gaussian ", 0) == 0 && line.find(":  ") != std::string::npos &&
          line.size() < 80) {
        // Takes the collapsed text before ":  " plus the first word after it in parentheses: "
        // Gaussian X:  Y Z" gives "Gaussian X (Y)". The length limit keeps longer lines that start
        // the same way from matching.
        program =
            collapse(line.substr(0, line.find(":  "))) + " (" + firstWord(after(line, ":  ")) + ")";
      } else if (!(v = after(line, "Program Version ")).empty()) {
        program = "ORCA " + firstWord(v);
      } else if (line.find("Q-Chem ") != std::string::npos &&
                 line.find(" for ") != std::string::npos) {
        program = "Q-Chem " + firstWord(after(line, "Q-Chem "));
      } else if (!(v = after(line, "(NWChem) ")).empty()) {
        program = "NWChem " + firstWord(v);
      } else if (!(v = after(line, "TURBOMOLE V")).empty()) {
        program = "TURBOMOLE V" + firstWord(v);
      } else if (!(v = after(line, "CP2K version ")).empty()) {
        program = "CP2K " + firstWord(v);
      } else if (!(v = after(line, "xtb version ")).empty()) {
        program = "xtb " + firstWord(v);
      } else if (line.find("MOPAC") != std::string::npos && !(v = after(line, "Version")).empty()) {
        // Skips the colons and spaces after "Version", then strips trailing commas and asterisks
        // from the word.
        const auto at = v.find_first_not_of(": ");
        std::string word = firstWord(at == std::string::npos ? v : v.substr(at));
        while (!word.empty() && (word.back() == ',' || word.back() == '*')) word.pop_back();
        program = "MOPAC " + word;
      } else if (line.rfind(" vasp.", 0) == 0) {
        // Skips the 6 characters of " vasp." and takes the first word after them.
        program = "VASP " + firstWord(line.substr(6));
      }
    }
    // The route starts at the first line beginning " #" once a Gaussian banner is known. The
    // leading space is dropped, and route mode gathers the continuation lines.
    if (method.empty() && program.rfind("Gaussian", 0) == 0 && line.rfind(" #", 0) == 0) {
      method = collapse(line.substr(1));
      route = true;
    } else if (line.find("> !") != std::string::npos) {
      // ORCA's echo of the input's keyword lines.
      method += (method.empty() ? "" : " ") + collapse(after(line, "> !"));
      if (method.rfind("! ", 0) != 0) method = "! " + method;
    } else if (line.find("$rem") != std::string::npos || line.find("$REM") != std::string::npos) {
      inRem = true;
    } else if (inRem) {
      // Within $rem, lines are lowercased and the first "method" and "basis" lines win. "METHOD =
      // B3LYP" gives " = b3lyp" after the first space or '=', and then "b3lyp" once collapsed with
      // the '=' removed.
      std::string lower = collapse(line);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.rfind("$end", 0) == 0) {
        inRem = false;
        // At $end, a method not yet known becomes "method/basis", or just the method when no basis
        // line was found.
        if (!qchemMethod.empty() && method.empty())
          method = qchemMethod + (qchemBasis.empty() ? "" : "/" + qchemBasis);
      } else if (lower.rfind("method", 0) == 0 && qchemMethod.empty()) {
        qchemMethod = collapse(lower.substr(lower.find_first_of(" =") + 1));
        if (!qchemMethod.empty() && qchemMethod[0] == '=')
          qchemMethod = collapse(qchemMethod.substr(1));
      } else if (lower.rfind("basis", 0) == 0 && qchemBasis.empty()) {
        qchemBasis = collapse(lower.substr(lower.find_first_of(" =") + 1));
        if (!qchemBasis.empty() && qchemBasis[0] == '=')
          qchemBasis = collapse(qchemBasis.substr(1));
      }
    }
    if (!program.empty() && !method.empty() && !route && !inRem && n > 400) break;
  }
  // An empty method is returned as "" and shown as unknown.
  if (!program.empty()) src.program = program;
  src.method = method;
  return src;
}

}  // namespace nmv
