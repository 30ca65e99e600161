// Pieces shared by the ORCA and Molden readers: element symbols, atoms, blank-separated tokens,
// and the dipole strength (and a transition dipole of that strength) made from an IR intensity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/errors.h"
#include "model/molecule_model.h"
#include "model/number_text.h"
#include "readers/text_input.h"

namespace nmv::orca_molden {

// The atomic number of an element symbol of the element table (0..89), any case ("c", "CL",
// "Du" for the dummy atom); nothing for any other text.
std::optional<int> AtomicNumberOfSymbol(std::string_view symbol);

// An atom as both formats give it: atomic number and position in Angstrom.
struct Atom {
  int z = 0;
  double xyz[3] = {0, 0, 0};
};

// Atoms 1..n of the (allocated) model from `atoms`: type, element symbol, no charge, position.
void StoreAtoms(MoleculeModel& m, const std::vector<Atom>& atoms);

// The blank-separated tokens of the line `in` returned last, taken left to right without copying
// the line. Errors read "FILE:LINE:COLUMN: ..." at the token taken last.
class Cursor {
 public:
  Cursor(const TextInput& in, std::string_view line)
      : in_(&in), line_(in.LastLine()), text_(line) {}

  // The next token; empty at the end of the line.
  std::string_view Next() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= 32) ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > 32) ++pos_;
    column_ = static_cast<int>(start) + 1;
    return text_.substr(start, pos_ - start);
  }
  // True when no token is left.
  bool Done() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= 32) ++pos_;
    return pos_ >= text_.size();
  }
  // The next token as a number; `what` describes it for the message, built only on failure.
  template <class Describe>
  double Real(const Describe& what) {
    const std::string_view tok = Next();
    if (const auto v = ParseReal(tok)) return *v;
    failExpected("a number", what(), tok);
  }
  template <class Describe>
  int32_t Int(const Describe& what) {
    const std::string_view tok = Next();
    if (const auto v = ParseInt(tok)) return *v;
    failExpected("an integer", what(), tok);
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw LoadError(in_->Path() + ":" + std::to_string(line_) + ":" + std::to_string(column_) +
                    ": " + message);
  }
  int LineNumber() const { return line_; }

 private:
  [[noreturn]] void failExpected(const char* expected, const std::string& what,
                                 std::string_view tok) const {
    Fail(std::string("expected ") + expected + " for " + what + ", found " +
         (tok.empty() ? std::string("the end of the line") : QuoteForMessage(tok)));
  }

  const TextInput* in_;
  int line_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int column_ = 1;
};

// Stores the dipole strength `d` of mode k in DipStrength and IrIntensity (as the Gaussian 98
// reader keeps it) and an electric transition dipole of that strength, |ElDipole|^2 = d, along
// (tx, ty, tz); a zero direction (a file that gives none) leaves ElDipole zero. The reader sets
// StrengthsFromFile, so the post-load steps keep D rather than recompute it from ElDipole.
void StoreDipoleStrength(MoleculeModel& m, int k, float d, double tx, double ty, double tz);

}  // namespace nmv::orca_molden
