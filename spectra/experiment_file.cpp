// Readers of measured spectra: text/CSV columns and JCAMP-DX with its compressed forms.
//
// JCAMP-DX (R. S. McDonald, P. A. Wilks, Appl. Spectrosc. 42 (1988) 151): "##LABEL=value"
// records; labels compare without blanks, dashes, slashes and underscores, in upper case; "$$"
// starts a comment. In ##XYDATA=(X++(Y..Y)) each line holds the abscissa of its first ordinate
// (in units of XFACTOR) and then ordinates (in units of YFACTOR), written as
//   AFFN  plain numbers separated by blanks or commas;
//   SQZ   the first digit and sign in one letter: @ 0, A-I +1..+9, a-i -1..-9;
//   DIF   a difference to the previous ordinate: % 0, J-R +1..+9, j-r -1..-9;
//   DUP   a repeat count of the previous token: S-Z 1..8, s 9 (more digits may follow).
// A line that ends in DIF form repeats its last ordinate as the first of the next line (the Y
// check), which is compared and dropped. The abscissae come from FIRSTX, LASTX and NPOINTS; a
// line's own abscissa that does not match the count of the points before it is reported once.
#include "spectra/experiment_file.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string_view>

#include "model/errors.h"
#include "model/number_text.h"

namespace nmv {

namespace {

std::string quotedText(std::string_view s) {
  if (s.size() > 40) s = s.substr(0, 40);
  return "\"" + std::string(s) + "\"";
}

[[noreturn]] void fail(const std::string& name, int line, std::size_t column,
                       const std::string& what, std::string_view found) {
  FailAt(name, line, static_cast<int>(column) + 1, what + ", found " + quotedText(found));
}

std::string num(double v) {
  return GeneralText(v, 10);
}

// The largest magnitude a measured value may have: beyond the float range the sums of squares of
// the comparison are no longer numbers.
constexpr double kLargestValue = FLT_MAX;

bool withinRange(double v) {
  return std::fabs(v) <= kLargestValue;
}

const std::string kRangeText = "a value within +-3.4e38";

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    start = end + 1;
  }
  return lines;
}

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole field as a finite number ("1.5", "-2e3"); a decimal comma when asked.
bool parseNumber(std::string_view field, bool decimalComma, double& value) {
  std::string buffer;
  if (decimalComma && field.find(',') != std::string_view::npos) {
    buffer.assign(field);
    std::replace(buffer.begin(), buffer.end(), ',', '.');
    field = buffer;
  }
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  const auto r = std::from_chars(field.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// Sorts the points by rising x; equal x values are an error.
void sortRising(ExperimentalSpectrum& e, const std::string& name) {
  std::vector<std::size_t> order(e.x.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return e.x[a] < e.x[b]; });
  std::vector<double> x(order.size()), y(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    x[i] = e.x[order[i]];
    y[i] = e.y[order[i]];
    if (i > 0 && !(x[i] > x[i - 1]))
      throw LoadError(name + ": the frequency " + num(x[i]) +
                      " appears twice; a spectrum needs one value per frequency");
  }
  e.x.swap(x);
  e.y.swap(y);
}

// ---- Text and CSV ----

ExperimentalSpectrum parseColumns(std::string_view text, const std::string& name) {
  ExperimentalSpectrum e;
  e.path = name;
  const auto lines = splitLines(text);
  char separator = 0;  // decided on the first data line: ';', '\t', ',' or ' '
  bool headerSeen = false;
  int direction = 0;  // +1 rising, -1 falling
  int lastLine = 0;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const int lineNo = static_cast<int>(li) + 1;
    const std::string_view raw = lines[li];
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t offset = static_cast<std::size_t>(line.data() - raw.data());
    char sep = separator;
    if (!sep)
      sep = line.find(';') != std::string_view::npos    ? ';'
            : line.find('\t') != std::string_view::npos ? '\t'
            : line.find(',') != std::string_view::npos  ? ','
                                                        : ' ';
    // The fields and where each starts.
    std::vector<std::pair<std::string_view, std::size_t>> fields;
    std::size_t p = 0;
    while (p <= line.size()) {
      if (sep == ' ') {
        while (p < line.size() && blank(line[p])) ++p;
        if (p >= line.size()) break;
        std::size_t q = p;
        while (q < line.size() && !blank(line[q])) ++q;
        fields.push_back({line.substr(p, q - p), p});
        p = q;
      } else {
        std::size_t q = line.find(sep, p);
        if (q == std::string_view::npos) q = line.size();
        const std::string_view f = line.substr(p, q - p);
        std::size_t lead = 0;
        while (lead < f.size() && blank(f[lead])) ++lead;
        fields.push_back({trim(f), p + lead});
        p = q + 1;
      }
    }
    double v[2];
    const bool numeric = fields.size() == 2 && parseNumber(fields[0].first, sep == ';', v[0]) &&
                         parseNumber(fields[1].first, sep == ';', v[1]);
    if (!numeric) {
      // One header line may stand before the data; after it, every line is data.
      if (e.x.empty() && !headerSeen) {
        double dummy;
        if (fields.empty() || !parseNumber(fields[0].first, sep == ';', dummy)) {
          headerSeen = true;
          continue;
        }
      }
      if (fields.size() != 2) {
        const std::size_t col = fields.size() > 2 ? fields[2].second : line.size();
        fail(name, lineNo, offset + col, "expected two numbers, frequency and value",
             fields.size() > 2 ? fields[2].first : line);
      }
      for (const auto& [f, col] : fields) {
        double d;
        if (!parseNumber(f, sep == ';', d))
          fail(name, lineNo, offset + col, "expected a number", f);
      }
    }
    for (int k = 0; k < 2; ++k)
      if (!withinRange(v[k]))
        fail(name, lineNo, offset + fields[k].second, "expected " + kRangeText, fields[k].first);
    separator = sep;
    if (!e.x.empty()) {
      const int dir = v[0] > e.x.back() ? 1 : v[0] < e.x.back() ? -1 : 0;
      if (dir == 0 || (direction != 0 && dir != direction))
        fail(name, lineNo, offset + fields[0].second,
             "expected frequencies that rise or fall steadily (line " + std::to_string(lastLine) +
                 " has " + num(e.x.back()) + ")",
             fields[0].first);
      direction = dir;
    }
    e.x.push_back(v[0]);
    e.y.push_back(v[1]);
    lastLine = lineNo;
  }
  if (e.x.size() < 2)
    throw LoadError(name + ": expected at least two data lines of frequency and value, found " +
                    std::to_string(e.x.size()));
  sortRising(e, name);
  return e;
}

// ---- JCAMP-DX ----

std::string normalisedLabel(std::string_view label) {
  std::string out;
  for (char c : label)
    if (c != ' ' && c != '-' && c != '/' && c != '_' && c != '\t')
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view withoutComment(std::string_view line) {
  const std::size_t c = line.find("$$");
  return c == std::string_view::npos ? line : line.substr(0, c);
}

// One ordinate token of a compressed line.
struct Token {
  enum Kind { Absolute, Difference, Duplicate } kind;
  double value;  // the number, or the repeat count
  std::size_t column;
};

int sqzDigit(char c) {
  if (c == '@') return 0;
  if (c >= 'A' && c <= 'I') return c - 'A' + 1;
  if (c >= 'a' && c <= 'i') return -(c - 'a' + 1);
  return 99;
}
int difDigit(char c) {
  if (c == '%') return 0;
  if (c >= 'J' && c <= 'R') return c - 'J' + 1;
  if (c >= 'j' && c <= 'r') return -(c - 'j' + 1);
  return 99;
}
int dupDigit(char c) {
  if (c >= 'S' && c <= 'Z') return c - 'S' + 1;
  if (c == 's') return 9;
  return 99;
}

// Splits one data line into tokens; the first is the abscissa.
std::vector<Token> tokenize(std::string_view line, const std::string& name, int lineNo) {
  std::vector<Token> tokens;
  std::size_t p = 0;
  auto digitsFrom = [&](std::size_t q) {
    while (q < line.size() && (std::isdigit(static_cast<unsigned char>(line[q])) || line[q] == '.'))
      ++q;
    return q;
  };
  while (p < line.size()) {
    const char c = line[p];
    if (blank(c) || c == ',' || c == ';') {
      ++p;
      continue;
    }
    const std::size_t start = p;
    if (c == '+' || c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
      // AFFN: sign, digits, fraction, and an exponent written E+nn or E-nn.
      std::size_t q = p + 1;
      q = digitsFrom(q);
      if (q + 1 < line.size() && (line[q] == 'E' || line[q] == 'e') &&
          (line[q + 1] == '+' || line[q + 1] == '-'))
        q = digitsFrom(q + 2);
      double v;
      std::string_view f = line.substr(start, q - start);
      if (!parseNumber(f, false, v)) fail(name, lineNo, start, "expected a number", f);
      tokens.push_back({Token::Absolute, v, start});
      p = q;
      continue;
    }
    int d;
    Token::Kind kind;
    if ((d = sqzDigit(c)) != 99)
      kind = Token::Absolute;
    else if ((d = difDigit(c)) != 99)
      kind = Token::Difference;
    else if ((d = dupDigit(c)) != 99)
      kind = Token::Duplicate;
    else if (c == '?')
      fail(name, lineNo, start, "expected a value (missing values \"?\" cannot be drawn)",
           line.substr(start, 1));
    else
      fail(name, lineNo, start, "expected a number or an ASDF character", line.substr(start, 1));
    const std::size_t q = digitsFrom(p + 1);
    std::string digits = std::to_string(std::abs(d)) + std::string(line.substr(p + 1, q - p - 1));
    double v;
    if (!parseNumber(digits, false, v))
      fail(name, lineNo, start, "expected a number", line.substr(start, q - start));
    if (d < 0) v = -v;
    if (kind == Token::Duplicate && (v < 1 || v != std::floor(v)))
      fail(name, lineNo, start, "expected a repeat count of at least 1",
           line.substr(start, q - start));
    tokens.push_back({kind, v, start});
    p = q;
  }
  return tokens;
}

struct JcampHeader {
  double xFactor = 1, yFactor = 1;
  double firstX = NAN, lastX = NAN;
  long nPoints = -1;
  std::string xUnits, yUnits, title;
};

double headerNumber(std::string_view value, const std::string& name, int lineNo, std::size_t column,
                    const char* label) {
  double v;
  const std::string_view t = trim(value);
  if (!parseNumber(t, false, v))
    fail(name, lineNo, column, std::string("expected a number for ##") + label, t);
  return v;
}

void convertAbscissa(ExperimentalSpectrum& e, const JcampHeader& h, const std::string& name) {
  const std::string u = normalisedLabel(h.xUnits);
  if (u.empty() || u == "1CM" || u == "CM1" || u == "CM-1" || u == "WAVENUMBERS" ||
      u == "RAMANSHIFT")
    return;
  double k;
  if (u == "MICROMETERS" || u == "MICRONS" || u == "UM")
    k = 1e4;
  else if (u == "NANOMETERS" || u == "NM")
    k = 1e7;
  else
    throw LoadError(name + ": expected ##XUNITS 1/CM, MICROMETERS or NANOMETERS, found " +
                    quotedText(h.xUnits));
  for (double& x : e.x) {
    if (!(x > 0))
      throw LoadError(name + ": a wavelength of " + FixedText(x, 6) +
                      " cannot be turned into cm-1");
    x = k / x;
    if (!withinRange(x))
      throw LoadError(name + ": a wavelength of " + num(k / x) + " cannot be turned into cm-1");
  }
}

// The (XY..XY) pairs of the lines from index `li` up to the next record, after the factors;
// returns the index of that record (or of the end).
std::size_t readPairs(const std::vector<std::string_view>& lines, std::size_t li,
                      const JcampHeader& h, const std::string& name, ExperimentalSpectrum& e) {
  for (; li < lines.size(); ++li) {
    const int dataLine = static_cast<int>(li) + 1;
    const std::string_view dl = withoutComment(lines[li]);
    if (trim(dl).starts_with("##")) break;
    const auto tokens = tokenize(dl, name, dataLine);
    if (tokens.size() % 2 != 0) fail(name, dataLine, dl.size(), "expected pairs of X and Y", dl);
    for (std::size_t t = 0; t < tokens.size(); t += 2) {
      if (tokens[t].kind != Token::Absolute || tokens[t + 1].kind != Token::Absolute)
        fail(name, dataLine, tokens[t].column, "expected plain numbers in (XY..XY)",
             dl.substr(tokens[t].column));
      const double x = tokens[t].value * h.xFactor, y = tokens[t + 1].value * h.yFactor;
      for (const auto& [v, k] : {std::pair{x, t}, std::pair{y, t + 1}})
        if (!withinRange(v))
          fail(name, dataLine, tokens[k].column, "expected " + kRangeText + " after the factors",
               dl.substr(tokens[k].column, 24));
      e.x.push_back(x);
      e.y.push_back(y);
    }
  }
  return li;
}

ExperimentalSpectrum parseJcamp(std::string_view text, const std::string& name) {
  ExperimentalSpectrum e;
  e.path = name;
  JcampHeader h;
  const auto lines = splitLines(text);
  std::size_t li = 0;
  bool found = false;
  std::optional<std::size_t> peakTable;  // the line index of a ##PEAKTABLE=(XY..XY)
  for (; li < lines.size() && !found; ++li) {
    const int lineNo = static_cast<int>(li) + 1;
    const std::string_view line = withoutComment(lines[li]);
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line.substr(at, 2) != "##") continue;
    const std::size_t eq = line.find('=', at);
    if (eq == std::string_view::npos)
      fail(name, lineNo, at, "expected ##LABEL=value", line.substr(at));
    const std::string label = normalisedLabel(line.substr(at + 2, eq - at - 2));
    const std::string_view value = trim(line.substr(eq + 1));
    const std::size_t vcol = eq + 1;
    if (label == "TITLE" && h.title.empty())
      h.title = std::string(value);
    else if (label == "XFACTOR")
      h.xFactor = headerNumber(value, name, lineNo, vcol, "XFACTOR");
    else if (label == "YFACTOR")
      h.yFactor = headerNumber(value, name, lineNo, vcol, "YFACTOR");
    else if (label == "FIRSTX" || label == "LASTX") {
      const double x = headerNumber(value, name, lineNo, vcol, label.c_str());
      if (!withinRange(x))
        fail(name, lineNo, vcol, "expected " + kRangeText + " for ##" + label, value);
      (label == "FIRSTX" ? h.firstX : h.lastX) = x;
    } else if (label == "NPOINTS") {
      const double n = headerNumber(value, name, lineNo, vcol, "NPOINTS");
      if (n < 2 || n != std::floor(n) || n > 1e8)
        fail(name, lineNo, vcol, "expected a whole number of at least 2 for ##NPOINTS", value);
      h.nPoints = static_cast<long>(n);
    } else if (label == "XUNITS")
      h.xUnits = std::string(value);
    else if (label == "YUNITS")
      h.yUnits = std::string(value);
    else if (label == "XYDATA" || label == "XYPOINTS" || label == "PEAKTABLE") {
      const std::string form = normalisedLabel(value);
      if (label == "XYDATA" && form == "(X++(Y..Y))") {
        found = true;
        if (std::isnan(h.firstX) || std::isnan(h.lastX) || h.nPoints < 0)
          fail(name, lineNo, at, "expected ##FIRSTX, ##LASTX and ##NPOINTS before ##XYDATA",
               line.substr(at));
        // Data lines up to the next record.
        const double deltaX = (h.lastX - h.firstX) / static_cast<double>(h.nPoints - 1);
        std::vector<double> ys;
        std::vector<int> ysLine;    // the line of each ordinate, for the range check
        bool checkPending = false;  // the last line ended in DIF form
        int disagreeing = 0;        // lines whose abscissa is not that of their first point
        for (++li; li < lines.size(); ++li) {
          const int dataLine = static_cast<int>(li) + 1;
          const std::string_view dl = withoutComment(lines[li]);
          if (trim(dl).starts_with("##")) break;
          if (trim(dl).empty()) continue;
          const auto tokens = tokenize(dl, name, dataLine);
          if (tokens.empty()) continue;
          if (tokens[0].kind != Token::Absolute)
            fail(name, dataLine, tokens[0].column, "expected the abscissa at the start of the line",
                 dl.substr(tokens[0].column, 1));
          // Values of this line, DUP and DIF expanded.
          std::vector<double> values;
          bool lastWasDif = false;
          double lastDif = 0;
          for (std::size_t t = 1; t < tokens.size(); ++t) {
            const Token& tk = tokens[t];
            if (tk.kind == Token::Absolute) {
              values.push_back(tk.value);
              lastWasDif = false;
            } else if (tk.kind == Token::Difference) {
              if (values.empty() && ys.empty())
                fail(name, dataLine, tk.column, "expected an absolute value before a difference",
                     dl.substr(tk.column, 1));
              const double prev = values.empty() ? ys.back() : values.back();
              values.push_back(prev + tk.value);
              lastWasDif = true;
              lastDif = tk.value;
            } else {
              if (t == 1)
                fail(name, dataLine, tk.column, "expected a value before a repeat count",
                     dl.substr(tk.column, 1));
              // The repeats may not run past the points ##NPOINTS leaves (one more when the line
              // starts with the Y check of the line before): the count is checked before a
              // single value is made, so a short line cannot ask for gigabytes.
              const double room = static_cast<double>(h.nPoints) -
                                  static_cast<double>(ys.size() + values.size()) +
                                  (checkPending ? 1 : 0);
              if (tk.value - 1 > room) {
                std::size_t q = tk.column + 1;
                while (q < dl.size() && std::isdigit(static_cast<unsigned char>(dl[q]))) ++q;
                fail(name, dataLine, tk.column,
                     "expected a repeat count of at most " + num(std::max(room, 0.0) + 1) +
                         " (the points left of ##NPOINTS=" + std::to_string(h.nPoints) + ")",
                     dl.substr(tk.column, q - tk.column));
              }
              for (long r = 1; r < static_cast<long>(tk.value); ++r)
                values.push_back(lastWasDif ? values.back() + lastDif : values.back());
            }
          }
          // The abscissa of the line's first ordinate.
          const double lineX = tokens[0].value;
          std::size_t index = ys.size();
          if (checkPending) {
            if (values.empty() ||
                std::fabs(values.front() - ys.back()) > 1e-9 * std::max(1.0, std::fabs(ys.back())))
              fail(name, dataLine, tokens.size() > 1 ? tokens[1].column : dl.size(),
                   "expected the Y check value " + num(ys.back()) +
                       " (the last value of the line before)",
                   tokens.size() > 1 ? dl.substr(tokens[1].column) : dl);
            values.erase(values.begin());
            index = ys.size() - 1;
          }
          // The abscissa check. Some writers (NIST's gas-phase IR spectra among them) print
          // line abscissae, rounded, that drift from FIRSTX + k DELTAX until they name a
          // neighbour point. The points are counted and NPOINTS checks the count, so the header
          // decides the abscissae; the first line that disagrees is named once.
          const double expectX = h.firstX + deltaX * static_cast<double>(index);
          if (std::fabs(lineX * h.xFactor - expectX) > 0.5 * std::fabs(deltaX) + 1e-9) {
            if (disagreeing++ == 0)
              e.warnings.push_back(
                  PositionPrefix(name, dataLine, static_cast<int>(tokens[0].column) + 1) +
                  "the line's abscissa " + num(lineX) + " is not that of its first point, point " +
                  std::to_string(index + 1) + " (" + num(expectX / h.xFactor) +
                  "); the abscissae are taken from ##FIRSTX and " +
                  "##DELTAX = (##LASTX - ##FIRSTX) / (##NPOINTS - 1) = " + num(deltaX / h.xFactor));
          }
          ys.insert(ys.end(), values.begin(), values.end());
          ysLine.resize(ys.size(), dataLine);
          checkPending = lastWasDif;
          if (static_cast<long>(ys.size()) > h.nPoints)
            fail(name, dataLine, 0,
                 "expected " + std::to_string(h.nPoints) + " points as ##NPOINTS says",
                 std::to_string(ys.size()) + " points");
        }
        if (disagreeing > 1)
          e.warnings.back() += " (" + std::to_string(disagreeing) + " lines disagree so)";
        if (static_cast<long>(ys.size()) != h.nPoints)
          FailAt(name, static_cast<int>(std::min(li + 1, lines.size())), 0,
                 "expected " + std::to_string(h.nPoints) + " points as ##NPOINTS says, found " +
                     std::to_string(ys.size()));
        for (std::size_t i = 0; i < ys.size(); ++i) {
          const double y = ys[i] * h.yFactor;
          if (!withinRange(y))
            FailAt(name, ysLine[i], 0,
                   "expected " + kRangeText + " after ##YFACTOR=" + num(h.yFactor) + ", found " +
                       num(ys[i]) + " x " + num(h.yFactor) + " at point " + std::to_string(i + 1));
          e.x.push_back(h.firstX + deltaX * static_cast<double>(i));
          e.y.push_back(y);
        }
      } else if (label == "XYPOINTS" && form == "(XY..XY)") {
        found = true;
        li = readPairs(lines, li + 1, h, name, e);
      } else if (label == "PEAKTABLE" && form == "(XY..XY)") {
        // A peak table is no curve: kept in case the file holds nothing better.
        if (!peakTable) peakTable = li;
        continue;
      } else {
        fail(name, lineNo, vcol, "expected (X++(Y..Y)) or (XY..XY) data", value);
      }
      --li;  // the loop's ++ moves past the record that ended the block
    }
  }
  if (!found && peakTable) {
    e.warnings.push_back(PositionPrefix(name, static_cast<int>(*peakTable) + 1) +
                         "no ##XYDATA or ##XYPOINTS; the ##PEAKTABLE is read as the spectrum");
    readPairs(lines, *peakTable + 1, h, name, e);
    found = true;
  }
  if (!found)
    throw LoadError(name +
                    ": expected an ##XYDATA=(X++(Y..Y)) or ##XYPOINTS=(XY..XY) block, found none");
  if (e.x.size() < 2)
    throw LoadError(name + ": expected at least two points, found " + std::to_string(e.x.size()));
  e.title = h.title;
  e.yUnits = h.yUnits;
  const std::string yu = normalisedLabel(h.yUnits);
  if (yu.find("TRANSMITTANCE") != std::string::npos || yu == "%T" || yu == "T") {
    e.kind = OrdinateKind::Transmittance;
    e.percent = yu.find('%') != std::string::npos || yu.find("PERCENT") != std::string::npos;
  } else if (yu.find("ABSORBANCE") != std::string::npos) {
    e.kind = OrdinateKind::Absorbance;
  }
  convertAbscissa(e, h, name);
  sortRising(e, name);
  return e;
}

}  // namespace

ExperimentalSpectrum ParseExperimentText(const std::string& text, const std::string& name) {
  // A byte-order mark (spreadsheets write one) is not part of the first line.
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && body.substr(first, 2) == "##")
    return parseJcamp(body, name);
  return parseColumns(body, name);
}

ExperimentalSpectrum ReadExperimentFile(const std::string& path) {
  // A device or a pipe would be read until memory runs out; a file is read up to its size.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) throw LoadError("Cannot read the file " + path);
  if (!std::filesystem::is_regular_file(status))
    throw LoadError(path + ": not a regular file; a measured spectrum is read from a file");
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) throw LoadError("Cannot read the file " + path);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseExperimentText(text, path);
}

std::vector<double> ComparableOrdinate(const ExperimentalSpectrum& e) {
  if (e.kind != OrdinateKind::Transmittance) return e.y;
  std::vector<double> a(e.y.size());
  for (std::size_t i = 0; i < e.y.size(); ++i) {
    const double t = std::max(e.percent ? e.y[i] / 100.0 : e.y[i], 1e-6);
    a[i] = -std::log10(t);
  }
  return a;
}

std::vector<double> ResampleLinear(const std::vector<double>& x, const std::vector<double>& y,
                                   const std::vector<double>& grid) {
  std::vector<double> out(grid.size(), NAN);
  if (x.size() < 2) return out;
  std::size_t k = 0;
  for (std::size_t j = 0; j < grid.size(); ++j) {
    const double g = grid[j];
    if (g < x.front() || g > x.back()) continue;
    // The grid usually rises, so the search resumes where it stopped.
    if (k > 0 && x[k] > g) k = 0;
    while (k + 2 < x.size() && x[k + 1] < g) ++k;
    const double t = (g - x[k]) / (x[k + 1] - x[k]);
    out[j] = y[k] + t * (y[k + 1] - y[k]);
  }
  return out;
}

}  // namespace nmv
