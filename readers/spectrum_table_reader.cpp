// Spectrum table reader for the spectrum window.
//
// Layout (the file.tab the load writes, or any table like it): three heading lines, then one
// row per line: a row number, the frequency in cm-1 and one or more values, in free format
// separated by blanks ("." decimal separator, exponent "E" or "e", e.g. 1.234E+0002) or by the
// sign of the next number ("1234.500-2.500E-0001" is two numbers, as the nine-column rows of
// Gaussian 03 and 09 tables write a negative value straight after the frequency). The table
// ends with a line that starts with "-". The first character of every row is skipped unread
// (file.tab right-aligns the row number in four columns, so it is a blank up to row 999); the
// row number is read from column 2 on and not used. A row's numbers must all stand on its own
// line: a row without the chosen column is an error, not a reason to read on in the next row.
#include "readers/spectrum_table_reader.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/pending_error.h"

namespace nmv {

namespace {

struct Token {
  std::string_view text;
  int column = 0;  // 1-based column in the file's line
};

// Blank-separated tokens of `rest`, which starts at file column `firstColumn`.
std::vector<Token> SplitBlanks(std::string_view rest, int firstColumn) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    if (i == rest.size()) break;
    const std::size_t start = i;
    while (i < rest.size() && !IsBlank(rest[i])) {
      ++i;
      // A sign right after a digit or point starts the next number: the nine-column rows of
      // Gaussian 03 and 09 tables put a negative value straight after the frequency.
      if (i < rest.size() && (rest[i] == '-' || rest[i] == '+') &&
          (std::isdigit(static_cast<unsigned char>(rest[i - 1])) || rest[i - 1] == '.'))
        break;
    }
    out.push_back({rest.substr(start, i - start), firstColumn + static_cast<int>(start)});
  }
  return out;
}

class RowReader {
 public:
  RowReader(const TextInput& in, int line, std::string_view rest, int row)
      : path_(in.Path()),
        line_(line),
        row_(row),
        endColumn_(2 + static_cast<int>(rest.size())),
        tokens_(SplitBlanks(rest, 2)) {}

  void rowNumber() const {
    if (tokens_.empty()) fail(endColumn_, "expected the row number, found the end of the line");
    if (!ParseInt(tokens_[0].text))
      fail(tokens_[0].column,
           "expected an integer (the row number), found " + QuoteForMessage(tokens_[0].text));
  }

  // Token k (0 = row number, 1 = frequency, 2.. = the values) as a float32 value.
  float real(std::size_t k, const std::string& what) const {
    if (k >= tokens_.size()) {
      std::string m = "expected " + what + ", found the end of the line";
      if (k >= 2)
        m += " (row " + std::to_string(row_) + " has " + std::to_string(valueCount()) +
             " value columns)";
      fail(endColumn_, m);
    }
    const Token& t = tokens_[k];
    // file.tab writes an unknown value as "NaN"; such a row has no stick to draw.
    if (t.text == "NaN") return kUnknownValue;
    const auto v = ParseReal(t.text);
    if (!v)
      fail(t.column, "expected " + what + (IsBeyondFloatRange(t.text) ? " within +-3.4E+38" : "") +
                         ", found " + QuoteForMessage(t.text));
    return static_cast<float>(*v);
  }

 private:
  int valueCount() const { return tokens_.size() < 2 ? 0 : static_cast<int>(tokens_.size()) - 2; }

  [[noreturn]] void fail(int column, const std::string& message) const {
    FailAt(path_, line_, column, message);
  }

  const std::string& path_;
  int line_;
  int row_;
  int endColumn_;
  std::vector<Token> tokens_;
};

std::string rowsText(int32_t n) {
  return n == 1 ? "1 row" : std::to_string(n) + " rows";
}

}  // namespace

std::string ReadSpectrumTable(TextInput& in, int column, MoleculeModel& model,
                              int32_t& SpectrumRowCount) {
  if (column < 1)
    throw LoadError("the spectrum column must be 1 or more, not " + std::to_string(column));
  SpectrumRowCount = 0;
  const xvc& table = model.SpectrumTable;
  const int32_t capacity = table.rows() > 0 && table.cols() >= 3 ? table.rows() - 1 : 0;

  for (int k = 0; k < 3; ++k) in.SkipLine();
  for (;;) {
    if (in.AtEnd())
      return in.Path() + ": the table ends after " + rowsText(SpectrumRowCount) +
             " without its closing line of hyphens";
    const int line = in.Line();
    const char first = in.ReadChar();
    if (first == '-') break;
    if (first == '\r' || first == '\n')
      throw LoadError(PositionPrefix(in.Path(), line, 1) +
                      "expected a table row or the closing line of hyphens, found an empty line");
    if (SpectrumRowCount >= capacity) {
      if (capacity == 0)
        return PositionPrefix(in.Path(), line) +
               "no rows were read: the spectrum table has no room before a molecule is loaded";
      return PositionPrefix(in.Path(), line) + "the table has more rows than the " +
             std::to_string(capacity) +
             " the loaded molecule has room for (3 per atom); the rows after row " +
             std::to_string(capacity) + " were not read";
    }
    const int32_t r = SpectrumRowCount + 1;
    const std::string rest = in.ReadLine();
    const RowReader row(in, line, rest, r);
    row.rowNumber();
    const float frequency = row.real(1, "the frequency");
    float value = 0;
    for (int c = 1; c <= column; ++c)
      value = row.real(1 + static_cast<std::size_t>(c), "value column " + std::to_string(c));
    if (IsUnknownValue(frequency) || IsUnknownValue(value)) continue;
    model.SpectrumTable[r][1] = frequency;
    model.SpectrumTable[r][2] = value;
    SpectrumRowCount = r;
  }
  return {};
}

std::string ReadSpectrumTable(const std::string& path, int column, MoleculeModel& model,
                              int32_t& SpectrumRowCount) {
  PendingError slot;
  TextInput in(path, slot, CheckMode::Checked);
  return ReadSpectrumTable(in, column, model, SpectrumRowCount);
}

}  // namespace nmv
