// Molden vibration files (written by Psi4, CP2K, Molpro, NWChem, Dalton, xtb, ORCA ...): the
// geometry, the frequencies, the normal modes and, when present, the intensities.
//
// Layout read. A section starts at a line whose first non-blank character is "[", its name is
// the text up to "]", compared without regard to case; the rest of that line is passed over.
// Sections may come in any order, and text before the first one (one program prints its whole
// listing first) and sections not named here ([Molden Format], [Atoms], [GTO], [MO],
// [GEOCONV], [N_FREQ] ...) are passed over. Lines may be indented; numbers are free-format
// decimals ("." separator, "E"/"e" exponent).
// - [FR-COORD]: one line per atom "label x y z", the label an element symbol (any case, maybe
//   numbered: "C12") or an atomic number, the coordinates in Bohr, stored in Angstrom
//   (x 0.529177210903).
// - [FREQ]: the M frequencies in cm-1, one per line.
// - [FR-NORM-COORD]: M blocks, each a line "vibration k" (any case; k = 1..M in order) and 3N
//   numbers, three per atom (dx dy dz), stored as printed. A text line after a vibration
//   (COLUMBUS ends its files with " --> end of molden input") ends the section.
// - [INT] (optional): M lines, the IR intensity and, when a second column is present, the
//   Raman activity. The IR intensity I of a mode (km/mol) is kept in IrIntensity and becomes the
//   dipole strength D = I / sqrt(2 pi) / |freq + 0.00001| as for Gaussian 98, kept in
//   DipStrength (strengths from the file: the post-load steps keep them); the file gives no
//   direction, so ElDipole stays zero. Without [INT] the IR intensities are unknown.
// Modes of zero frequency (translations and rotations, which some programs list) are left out
// and counted in a warning. Atoms are stored by atomic number (AtomType) with the element
// table's labels. [FR-COORD], [FREQ] and [FR-NORM-COORD] are required; a single atom, or
// frequencies that are all zero, have no vibrations and are refused. The model is sized for the
// modes kept.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/gaussian_old_common.h"
#include "readers/model_helpers.h"
#include "readers/orca_molden_common.h"
#include "readers/readers.h"
#include "readers/record.h"

namespace nmv {

namespace {

using orca_molden::Atom;

constexpr double kBohrToAngstrom = 0.529177210903;
// Frequencies below this print as 0.00 in any listing: translations and rotations.
constexpr double kZeroFrequency = 0.005;

enum class Section { Other, Coords, Freq, Modes, Int };

struct Vibration {
  int line = 0;
  std::vector<float> d;
};

struct IntRow {
  double ir = 0;
  std::optional<double> raman;
  int line = 0;
};

struct Scan {
  int coordsLine = 0, freqLine = 0, modesLine = 0, intLine = 0;  // 0: section absent
  std::vector<Atom> atoms;
  std::vector<double> freq;
  std::vector<Vibration> vibrations;
  std::vector<IntRow> ints;
};

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The name of the section a line opens, upper case; nothing for a line that opens none.
std::optional<std::string> sectionName(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return upper(TrimBlanks(t.substr(1, close - 1)));
}

int& lineOf(Scan& s, Section sec) {
  switch (sec) {
    case Section::Coords:
      return s.coordsLine;
    case Section::Freq:
      return s.freqLine;
    case Section::Modes:
      return s.modesLine;
    default:
      return s.intLine;
  }
}

Section sectionOf(const std::string& name) {
  if (name == "FR-COORD") return Section::Coords;
  if (name == "FREQ") return Section::Freq;
  if (name == "FR-NORM-COORD") return Section::Modes;
  if (name == "INT") return Section::Int;
  return Section::Other;
}

// A label "C12" numbers its atom; the element is the symbol before the digits.
std::string_view withoutNumber(std::string_view label) {
  const std::size_t end = label.find_last_not_of("0123456789");
  return end == std::string_view::npos ? label : label.substr(0, end + 1);
}

bool isVibrationWord(std::string_view w) {
  static constexpr std::string_view kWord = "VIBRATION";
  if (w.size() != kWord.size()) return false;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(w[i])) != kWord[i]) return false;
  return true;
}

void readAtom(TextInput& in, Scan& scan, std::string_view s) {
  const std::vector<std::string_view> t = SplitBlanks(s);
  const std::string atom = "atom " + std::to_string(scan.atoms.size() + 1) + " of [FR-COORD]";
  if (t.size() != 4)
    in.FailOnLastLine("expected an atom line \"label x y z\" (" + atom + "), found " +
                      QuoteForMessage(TrimBlanks(s)));
  Record row(in, s);
  Atom a;
  if (const auto number = ParseInt(row.Next())) {
    if (*number < 0 || *number > kMaxAtomicNumber)
      row.Fail("atomic number " + std::to_string(*number) + " of " + atom +
               " is outside the element table (0 to " + std::to_string(kMaxAtomicNumber) + ")");
    a.z = *number;
  } else if (const auto z = orca_molden::AtomicNumberOfSymbol(withoutNumber(t[0]))) {
    a.z = *z;
  } else {
    row.Fail("expected the element symbol or atomic number of " + atom + ", found " +
             QuoteForMessage(t[0]) + ", which is no element");
  }
  for (int c = 0; c < 3; ++c)
    a.xyz[c] = row.Real([&] { return std::string(1, "xyz"[c]) + " of " + atom; }) * kBohrToAngstrom;
  scan.atoms.push_back(a);
}

void readFrequencies(TextInput& in, Scan& scan, std::string_view s) {
  Record row(in, s);
  while (!row.Done())
    scan.freq.push_back(row.Real(
        [&] { return "frequency " + std::to_string(scan.freq.size() + 1) + " of [FREQ]"; }));
}

// One line of [FR-NORM-COORD]; false when the line is text that ends the section (COLUMBUS
// closes its files with " --> end of molden input").
bool readModeLine(TextInput& in, Scan& scan, std::string_view s) {
  Record row(in, s);
  Record look = row;
  const std::string_view first = look.Next();
  if (!scan.vibrations.empty() && !isVibrationWord(first) && !ParseReal(first)) return false;
  if (isVibrationWord(first)) {
    row = look;
    const int expected = static_cast<int>(scan.vibrations.size()) + 1;
    const int32_t k = row.Int([] { return std::string("the number of a vibration"); });
    if (k != expected)
      row.Fail("expected vibration " + std::to_string(expected) + " in [FR-NORM-COORD], found " +
               "vibration " + std::to_string(k));
    Vibration v;
    v.line = in.LastLine();
    scan.vibrations.push_back(std::move(v));
    return true;
  }
  if (scan.vibrations.empty())
    in.FailOnLastLine("expected \"vibration 1\" at the start of [FR-NORM-COORD], found " +
                      QuoteForMessage(TrimBlanks(s)));
  Vibration& v = scan.vibrations.back();
  while (!row.Done())
    v.d.push_back(static_cast<float>(row.Real([&] {
      return "displacement " + std::to_string(v.d.size() + 1) + " of vibration " +
             std::to_string(scan.vibrations.size());
    })));
  return true;
}

void readIntLine(TextInput& in, Scan& scan, std::string_view s) {
  Record row(in, s);
  IntRow r;
  r.line = in.LastLine();
  auto which = [&] { return "row " + std::to_string(scan.ints.size() + 1) + " of [INT]"; };
  r.ir = row.Real([&] { return "the IR intensity of " + which(); });
  if (!row.Done()) r.raman = row.Real([&] { return "the Raman activity of " + which(); });
  scan.ints.push_back(r);
}

[[noreturn]] void failAt(const TextInput& in, int line, const std::string& message) {
  FailAt(in.Path(), line, 0, message);
}

void fillModel(TextInput& in, LoadContext& ctx, const Scan& scan) {
  MoleculeModel& m = ctx.model;
  for (const auto& [line, name] :
       {std::pair{scan.modesLine, "[FR-NORM-COORD]"}, std::pair{scan.coordsLine, "[FR-COORD]"},
        std::pair{scan.freqLine, "[FREQ]"}})
    if (line == 0)
      throw LoadError(in.Path() + ": no " + name +
                      " section: a Molden file needs [FR-COORD], [FREQ] and [FR-NORM-COORD] to "
                      "show normal modes");
  const int n = static_cast<int>(scan.atoms.size());
  const int modes = static_cast<int>(scan.freq.size());
  if (n == 0) failAt(in, scan.coordsLine, "[FR-COORD] lists no atoms");
  if (n == 1)
    failAt(in, scan.coordsLine, "[FR-COORD] lists a single atom, which has no vibrations");
  if (modes == 0) failAt(in, scan.freqLine, "[FREQ] lists no frequencies");
  if (static_cast<int>(scan.vibrations.size()) != modes)
    failAt(in, scan.modesLine,
           "[FR-NORM-COORD] has " + std::to_string(scan.vibrations.size()) +
               " vibrations, but [FREQ] (line " + std::to_string(scan.freqLine) + ") lists " +
               std::to_string(modes) + " frequencies");
  if (modes > 3 * n)
    failAt(in, scan.freqLine,
           "[FREQ] lists " + std::to_string(modes) +
               " frequencies, more than the 3N = " + std::to_string(3 * n) + " modes of the " +
               std::to_string(n) + " atoms of [FR-COORD]");
  for (std::size_t k = 0; k < scan.vibrations.size(); ++k) {
    const Vibration& v = scan.vibrations[k];
    if (static_cast<int>(v.d.size()) != 3 * n)
      failAt(in, v.line,
             "vibration " + std::to_string(k + 1) + " holds " + std::to_string(v.d.size()) +
                 " numbers, but the " + std::to_string(n) + " atoms of [FR-COORD] (line " +
                 std::to_string(scan.coordsLine) + ") need 3 each, " + std::to_string(3 * n));
  }
  if (scan.intLine != 0 && static_cast<int>(scan.ints.size()) != modes)
    failAt(in, scan.intLine,
           "[INT] has " + std::to_string(scan.ints.size()) + " rows, but [FREQ] (line " +
               std::to_string(scan.freqLine) + ") lists " + std::to_string(modes) + " frequencies");

  std::vector<int> kept;
  for (int k = 0; k < modes; ++k)
    if (!(std::fabs(scan.freq[static_cast<std::size_t>(k)]) < kZeroFrequency)) kept.push_back(k);
  const int count = static_cast<int>(kept.size());
  if (count == 0)
    failAt(in, scan.freqLine,
           "all " + std::to_string(modes) +
               " frequencies of [FREQ] are zero (translations and rotations); there are no "
               "vibrations to show");

  // Sized for the modes the file holds: a large molecule may come with a few modes only.
  AllocateModel(m, n, count, CountedBudget(in));
  m.AtomCount = n;
  orca_molden::StoreAtoms(m, scan.atoms);
  CheckLinear(ctx);
  SetIrIntensityUnknown(m);

  for (int k = 1; k <= count; ++k) {
    const auto j = static_cast<std::size_t>(kept[static_cast<std::size_t>(k - 1)]);
    m.Freq[k] = static_cast<float>(scan.freq[j]);
    if (scan.intLine != 0) {
      const IntRow& row = scan.ints[j];
      // Kept modes have a frequency well away from zero, so the conversion cannot fail here.
      const Record at(in, std::string_view());
      const float dip =
          gaussian_old::DipoleStrengthOfIr(at, row.ir, m.Freq[k], 0.00001L, static_cast<int>(k));
      m.IrIntensity[k] = static_cast<float>(row.ir);
      orca_molden::StoreDipoleStrength(m, k, dip, 0, 0, 0);
      if (row.raman) m.RamanActivity[k] = static_cast<float>(*row.raman);
    }
  }
  // The file holds the modes one after the other and CartDisp holds them side by side: a few
  // modes at a time keep both sides of the copy within the cache.
  constexpr int kTile = 16;
  for (int k0 = 1; k0 <= count; k0 += kTile) {
    const int k1 = std::min(count, k0 + kTile - 1);
    for (int r = 1; r <= 3 * n; ++r) {
      float* to = m.CartDisp[r];
      for (int k = k0; k <= k1; ++k)
        to[k] = scan.vibrations[static_cast<std::size_t>(kept[static_cast<std::size_t>(k - 1)])]
                    .d[static_cast<std::size_t>(r - 1)];
    }
  }
  if (count < modes)
    ctx.warnings.push_back(in.Path() + ": left out " + std::to_string(modes - count) + " of the " +
                           std::to_string(modes) +
                           " modes of [FREQ], whose frequency is zero (translations and "
                           "rotations)");
  m.StrengthsFromFile = scan.intLine != 0;
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace

void ReadMolden(TextInput& in, LoadContext& ctx) {
  Scan scan;
  Section current = Section::Other;
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    if (const auto name = sectionName(s)) {
      current = sectionOf(*name);
      if (current != Section::Other) {
        int& line = lineOf(scan, current);
        if (line != 0)
          in.FailOnLastLine("a second [" + *name + "] section; the first starts on line " +
                            std::to_string(line));
        line = in.LastLine();
      }
      continue;
    }
    if (current == Section::Other || TrimBlanks(s).empty()) continue;
    switch (current) {
      case Section::Coords:
        readAtom(in, scan, s);
        break;
      case Section::Freq:
        readFrequencies(in, scan, s);
        break;
      case Section::Modes:
        if (!readModeLine(in, scan, s)) current = Section::Other;
        break;
      case Section::Int:
        readIntLine(in, scan, s);
        break;
      case Section::Other:
        break;
    }
  }
  fillModel(in, ctx, scan);
}

}  // namespace nmv
