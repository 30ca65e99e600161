// VASP OUTCAR of a vibrational run (IBRION 5 to 8): the ions and the eigenvectors of the
// dynamical matrix.
//
// Layout read. Lines are recognised by their first words, blanks before them ignored; the rest
// of the file (tens of MB of electronic steps) is passed over a line at a time.
// - One POTCAR section per ion type, in the order of the types: "VRHFIN =Si: s2p2" (the element
//   before the colon), "TITEL  = PAW_PBE O_s 07Sep2000" (the element is the second word up to
//   its first character that is not a letter: "O_s" is O, "H1.25" is H) and
//   "POMASS =   28.085; ZVAL ..." (the potential's mass, amu). The VRHFIN element is taken; the
//   TITEL one where VRHFIN names none.
// - "number of dos ... NIONS = N": the ion count; "ions per type = n1 n2 ...": the ions of each
//   type, in the order of the types (ion 1 is the first of type 1).
// - "Mass of Ions in am" and on the next line "POMASS = m1 m2 ..." (amu; six characters each
//   from the second column after "=", so that masses run together are still read): the masses
//   the run used, preferred over the potentials' ones. They are printed with two decimals: where
//   a potential's mass rounds to the printed one (28.085 printed 28.09), the potential's is the
//   run's mass at full precision and is the model's (AtomMass). "filef.inp" and "FILE.FC" are
//   made with the masses as printed.
// - "IBRION =" and "Degrees of freedom DOF =": the kind of run and the number of modes it
//   computes (fewer than 3N with selective dynamics).
// - "Eigenvectors and eigenvalues of the dynamical matrix", a rule, then per mode a blank line,
//   "  k f  = ... THz ... 2PiTHz  nu cm-1 ... meV" ("f/i=" for an imaginary mode, whose nu is
//   stored negative), the heading "X Y Z dx dy dz" and N ion lines "X Y Z dx dy dz" (Angstrom,
//   Cartesian; when numbers run together, columns 5-14, 15-24, 25-34, 35-47, 48-59, 60-71). The
//   block ends at its first line that is neither blank nor a mode line; the file must go on
//   after it, and it must hold DOF modes when DOF was printed. Every block replaces the one
//   before it.
// - "SECOND DERIVATIVES (NOT SYMMETRIZED)", a rule, a heading of the coordinates that move
//   ("1X 1Y 1Z 2X ..."), then one row per coordinate "1X v v ...", eV/A^2: the derivatives of the
//   forces, minus the force constants. When it covers all 3N coordinates (no selective dynamics)
//   its symmetric part, negated and in hartree/bohr^2, is kept as the model's Hessian. VASP
//   computes with periodic boundary conditions, so the model is a periodic cell, whose rotations
//   are vibrations, unless the Hessian shows them free (a molecule in a box; the load decides).
//   A block that cannot be read is a warning and no Hessian; a partial one (selective dynamics)
//   simply none, since new modes need every atom's.
// The eigenvector block that NWRITE = 3 adds, "Eigenvectors after division by SQRT(mass)", is
// not read. Modes are stored in VASP's order (real ones from the highest, then the imaginary
// ones), the three translations (near zero, often printed "f/i=") among them as printed. The
// eigenvectors e of the dynamical matrix are mass-weighted, of unit length: atom i moves along
// e_i / sqrt(m_i), and each mode's displacements (CartDisp) are these, scaled to unit length over
// all coordinates (the direction of the NWRITE = 3 block, at the scale of Gaussian's and CP2K's
// modes). "filef.inp" and "FILE.FC" are made from e as printed, which the force-field program
// reads, and from the masses as printed. The positions are those printed on the ion lines of the
// first mode of the block (six decimals). With selective dynamics VASP still prints a line for
// every ion, the frozen coordinates with zero displacement: the frozen atoms are drawn and do not
// move. OUTCAR gives no intensities: IrIntensity is unknown and the strengths are zero. A successful load leaves "filef.inp" and, when the modes number 3N,
// "FILE.FC" rebuilt from the modes, as after a CASTEP load.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/decimal_number.h"
#include "readers/model_helpers.h"
#include "readers/orca_molden_common.h"
#include "readers/readers.h"
#include "readers/record.h"
#include "vibrations/mass_weighted_modes.h"

namespace nmv {

namespace {

constexpr std::string_view kModesTitle = "Eigenvectors and eigenvalues of the dynamical matrix";

// A value with the line it was read on (0: not read).
template <class T>
struct Seen {
  T value{};
  int line = 0;
};

struct IonType {
  std::optional<int> vrhfin;  // element of the VRHFIN line
  std::optional<int> titel;   // element of the TITEL line
  std::string titelText;
  int titelLine = 0;
};

// The last dynamical-matrix block read.
struct Analysis {
  int line = 0;             // of its title; 0 when none was read
  std::vector<float> freq;  // cm-1, imaginary negative
  std::vector<float> disp;  // [mode][3 (ion - 1) + axis], as printed
  std::vector<double> xyz;  // [3 (ion - 1) + axis], of the first mode's ion lines
};

// The last "SECOND DERIVATIVES" block: rows (and columns) of the coordinates that move.
struct SecondDerivatives {
  int line = 0;  // of its title; 0 when none was read
  int order = 0;
  std::vector<double> values;  // order x order, row-major, eV/A^2, as printed
  std::string problem;         // why the block could not be read; empty when it could
};

struct Scan {
  SecondDerivatives second;
  std::vector<IonType> types;  // in the order of the POTCAR sections
  Seen<int32_t> nions;
  Seen<std::vector<int32_t>> perType;
  Seen<std::vector<double>> masses;  // after "Mass of Ions in am"
  Seen<int32_t> ibrion;
  Seen<int32_t> dof;
  Analysis an;
};

std::string_view trimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

// The leading letters of a POTCAR word as an element: "O_s" is O, "H1.25" is H.
std::optional<int> elementOfWord(std::string_view w) {
  std::size_t n = 0;
  while (n < w.size() && ((w[n] >= 'A' && w[n] <= 'Z') || (w[n] >= 'a' && w[n] <= 'z'))) ++n;
  const auto z = orca_molden::AtomicNumberOfSymbol(w.substr(0, n));
  if (z && *z >= 1) return z;
  return std::nullopt;
}

// The text after the first "=" of a line.
std::string_view afterEquals(std::string_view s) {
  const std::size_t eq = s.find('=');
  return eq == std::string_view::npos ? std::string_view{} : s.substr(eq + 1);
}

// "POMASS = m1 m2 ...": blank-separated, or six characters each when the masses run together.
std::vector<double> readMassList(TextInput& in, std::string_view s, std::size_t types) {
  const std::size_t eq = s.find('=');
  const Record line(in, s, static_cast<int>(eq) + 2);
  std::vector<double> out;
  const int count = line.Count();
  if (static_cast<std::size_t>(count) == types) {
    for (int k = 0; k < count; ++k)
      out.push_back(line.Real(k, [&] { return "the mass of ion type " + std::to_string(k + 1); }));
    return out;
  }
  for (std::size_t k = 0; k < types; ++k) {
    const std::string_view field = line.Columns(eq + 3 + 6 * k, 6);
    out.push_back(
        line.FieldReal(field, "the mass of ion type " + std::to_string(k + 1) + " (six columns)"));
  }
  return out;
}

// "k f  = ..." or "k f/i= ..." (blanks before it dropped): a number, or the stars of one too wide
// for its field, then a word that starts "f " or "f/".
bool isModeLine(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '*')) ++i;
  if (i == 0 || i == t.size() || !IsBlank(t[i])) return false;
  while (i < t.size() && IsBlank(t[i])) ++i;
  return i + 1 < t.size() && t[i] == 'f' && (t[i + 1] == '/' || IsBlank(t[i + 1]));
}

std::string_view nextLine(TextInput& in, const std::string& section) {
  if (in.AtEnd()) in.Fail("the file ends inside " + section);
  return in.ReadLineView();
}

// The columns of an ion line, for numbers that run together: X Y Z ten characters wide after
// four blanks, dx dy dz twelve wide after one.
constexpr int kIonFieldStart[6] = {1, 15, 25, 35, 48, 60};
constexpr int kIonFieldWidth[6] = {14, 10, 10, 13, 12, 12};

// Six numbers separated by blanks and nothing else, read in one pass; false for any other line
// (numbers that run together), which the general path then reads or refuses.
bool sixNumbers(std::string_view s, double v[6]) {
  std::size_t at = 0;
  for (int c = 0; c < 6; ++c) {
    while (at < s.size() && IsBlank(s[at])) ++at;
    if (!ReadDecimal(s, at, v[c])) return false;
  }
  while (at < s.size() && IsBlank(s[at])) ++at;
  return at == s.size();
}

void readIonLine(TextInput& in, std::string_view s, int ion, int mode, double v[6]) {
  if (sixNumbers(s, v)) return;
  static const char* const names[6] = {"X", "Y", "Z", "dx", "dy", "dz"};
  auto what = [&](int c) {
    return std::string(names[c]) + " of ion " + std::to_string(ion) + " in mode " +
           std::to_string(mode);
  };
  const Record line(in, s);
  const int count = line.Count();
  if (count > 6)
    line.FailOnLine("expected the six numbers \"X Y Z dx dy dz\" of ion " + std::to_string(ion) +
                    " in mode " + std::to_string(mode) + ", found " + std::to_string(count) +
                    " words: " + QuoteForMessage(TrimBlanks(s)));
  if (count == 6) {
    for (int c = 0; c < 6; ++c) v[c] = line.Real(c, [&] { return what(c); });
    return;
  }
  for (int c = 0; c < 6; ++c)
    v[c] = line.FieldReal(line.Columns(kIonFieldStart[c], kIonFieldWidth[c]), what(c));
}

// One mode: its frequency line `s` (read last), the column heading and the N ion lines.
void readMode(TextInput& in, std::string_view s, Analysis& an, int n, const std::string& block) {
  const int k = static_cast<int>(an.freq.size()) + 1;
  if (k > 3LL * n)
    in.FailOnLastLine(block + " goes on past the 3N = " + std::to_string(3 * n) + " modes of its " +
                      std::to_string(n) + " ions (mode " + std::to_string(k) + ")");
  Record r(in, s);
  const std::string_view number = r.Next();
  if (ParseInt(number) != k && number.find_first_not_of('*') != std::string_view::npos)
    r.Fail("expected mode " + std::to_string(k) + " of " + block + ", found " +
           QuoteForMessage(number));
  const bool imaginary = r.Next() == "f/i=";
  int unit = -1;
  for (int w = 2; w < r.Count(); ++w)
    if (r.Token(w) == "cm-1") {
      unit = w;
      break;
    }
  if (unit < 3)
    r.FailOnLine("expected the frequency of mode " + std::to_string(k) +
                 " in cm-1 (\"... cm-1\"), " + "found " + QuoteForMessage(TrimBlanks(s)));
  // A frequency of 10000 cm-1 or more fills its field and runs into the word "2PiTHz" before it.
  std::string_view value = r.Token(unit - 1);
  if (value.starts_with("2PiTHz")) value.remove_prefix(6);
  const double nu = r.FieldReal(value, "the frequency (cm-1) of mode " + std::to_string(k));
  an.freq.push_back(static_cast<float>(imaginary ? -nu : nu));

  const std::string mode = "mode " + std::to_string(k) + " of " + block;
  const std::string_view heading = nextLine(in, mode + ", before its column heading");
  if (heading.find("dx") == std::string_view::npos)
    in.FailOnLastLine("expected the column heading \"X Y Z dx dy dz\" of " + mode + ", found " +
                      QuoteForMessage(TrimBlanks(heading)));
  // Room for the modes still to come, as many as the rest of the file can hold at 40 bytes or
  // more per ion line (none when it cannot hold one).
  if (k == 1) {
    const double fit = std::floor(static_cast<double>(in.Size() - in.Position()) / (40.0 * n));
    if (fit >= 1) an.disp.reserve(static_cast<std::size_t>(3.0 * n * std::min(3.0 * n, fit)));
  }
  for (int i = 1; i <= n; ++i) {
    if (in.AtEnd()) in.Fail("the file ends inside " + mode + ", at ion " + std::to_string(i));
    const std::string_view line = in.ReadLineView();
    if (TrimBlanks(line).empty())
      in.FailOnLastLine(mode + " lists " + std::to_string(i - 1) + " ions, expected NIONS = " +
                        std::to_string(n) + " (every ion has its line, a frozen one too)");
    double v[6];
    readIonLine(in, line, i, k, v);
    if (k == 1) an.xyz.insert(an.xyz.end(), v, v + 3);
    for (int c = 3; c < 6; ++c) an.disp.push_back(static_cast<float>(v[c]));
  }
}

void readModes(TextInput& in, Scan& sc) {
  Analysis an;
  an.line = in.LastLine();
  if (sc.nions.line == 0)
    in.FailOnLastLine("the dynamical matrix comes before the number of ions (\"NIONS =\")");
  const int n = sc.nions.value;
  const std::string block =
      "the block \"" + std::string(kModesTitle) + "\" of line " + std::to_string(an.line);
  for (;;) {
    if (in.AtEnd())
      in.Fail("the file ends inside " + block + ", after mode " + std::to_string(an.freq.size()));
    const std::string_view s = in.ReadLineView();
    const std::string_view t = trimLeft(s);
    if (TrimBlanks(t).empty()) continue;
    if (!isModeLine(t)) {
      if (an.freq.empty() && TrimBlanks(t).find_first_not_of('-') == std::string_view::npos)
        continue;  // the rule under the title
      break;
    }
    readMode(in, s, an, n, block);
  }
  if (an.freq.empty()) FailAt(in.Path(), an.line, 0, block + " holds no mode");
  sc.an = std::move(an);
}

void readSecondDerivatives(TextInput& in, Scan& sc) {
  SecondDerivatives d;
  d.line = in.LastLine();
  auto give = [&](const std::string& problem) {
    d.problem = problem;
    d.values.clear();
    sc.second = std::move(d);
  };
  if (in.AtEnd()) return give("the file ends after its title");
  in.SkipLine();  // the rule
  if (in.AtEnd()) return give("the file ends before its heading");
  d.order = static_cast<int>(SplitBlanks(in.ReadLineView()).size());
  d.values.reserve(static_cast<std::size_t>(d.order) * d.order);
  for (int r = 1; r <= d.order; ++r) {
    if (in.AtEnd()) return give("the file ends at row " + std::to_string(r));
    const std::vector<std::string_view> t = SplitBlanks(in.ReadLineView());
    if (static_cast<int>(t.size()) != d.order + 1)
      return give("row " + std::to_string(r) + " (line " + std::to_string(in.LastLine()) +
                  ") holds " + std::to_string(static_cast<int>(t.size()) - 1) +
                  " values, expected " + std::to_string(d.order));
    for (int c = 1; c <= d.order; ++c) {
      const auto v = ParseReal(t[c]);
      if (!v)
        return give("expected a number at row " + std::to_string(r) + " (line " +
                    std::to_string(in.LastLine()) + "), found " + QuoteForMessage(t[c]));
      d.values.push_back(*v);
    }
  }
  sc.second = std::move(d);
}

void fillModel(TextInput& in, LoadContext& ctx, const Scan& sc, const std::vector<IonType>& types,
               const std::vector<double>& preciseMasses) {
  MoleculeModel& m = ctx.model;
  const Analysis& an = sc.an;
  const int n = sc.nions.value;
  const int modes = static_cast<int>(an.freq.size());
  const std::string block =
      "the block \"" + std::string(kModesTitle) + "\" of line " + std::to_string(an.line);
  if (sc.dof.line != 0 && sc.dof.value != modes)
    FailAt(in.Path(), an.line, 0,
           block + " holds " + std::to_string(modes) +
               " modes, but the run has DOF = " + std::to_string(sc.dof.value) +
               " degrees of freedom (line " + std::to_string(sc.dof.line) + ")");

  AllocateModel(m, n, modes, CountedBudget(in));
  m.AtomCount = n;
  std::size_t type = 0;
  int32_t leftOfType = sc.perType.value[0];
  std::vector<std::size_t> typeOfIon(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    while (leftOfType == 0) leftOfType = sc.perType.value[++type];
    --leftOfType;
    typeOfIon[i] = type;
    const IonType& t = types[type];
    const int z = t.vrhfin ? *t.vrhfin : *t.titel;
    m.AtomType[i] = z;
    m.AtomSymbol[i] = ElementSymbols[z];
    m.AtomMass[i] = static_cast<float>(sc.masses.value[type]);
    for (int a = 1; a <= 3; ++a)
      m.Coords[i][a] = static_cast<float>(an.xyz[static_cast<std::size_t>(3 * (i - 1) + a - 1)]);
  }
  const int n3 = 3 * n;
  for (int k = 1; k <= modes; ++k) {
    m.Freq[k] = an.freq[static_cast<std::size_t>(k - 1)];
    const float* from = an.disp.data() + static_cast<std::size_t>(k - 1) * n3;
    for (int r = 1; r <= n3; ++r) m.CartDisp[r][k] = from[r - 1];
  }
  m.ModeCountAlt = modes;
  SetIrIntensityUnknown(m);  // an OUTCAR gives no intensities
  CheckLinear(ctx);
  SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
  ctx.kvatFiles.smatrix = true;
  if (modes == n3) ctx.kvatFiles.forceConst = KvatProgramFiles::ForceConst::FromModes;

  const SecondDerivatives& d = sc.second;
  if (d.line != 0 && !d.problem.empty())
    ctx.warnings.push_back(PositionPrefix(in.Path(), d.line) +
                           "the block \"SECOND DERIVATIVES\" cannot be read (" + d.problem +
                           "): other masses cannot give new modes");
  if (d.line != 0 && d.problem.empty() && d.order == n3) {
    // eV/A^2 to hartree/bohr^2 (CODATA 2018).
    constexpr double kBohrA = 0.529177210903, kHartreeEv = 27.211386245988;
    constexpr double kToAu = kBohrA * kBohrA / kHartreeEv;
    m.Hessian.resize(static_cast<std::size_t>(n3) * n3);
    for (int i = 0; i < n3; ++i)
      for (int j = 0; j < n3; ++j)
        m.Hessian[static_cast<std::size_t>(i) * n3 + j] =
            -0.5 * kToAu *
            (d.values[static_cast<std::size_t>(i) * n3 + j] +
             d.values[static_cast<std::size_t>(j) * n3 + i]);
  }
  ctx.kvatFiles.modesAsRead = m;
  m.Periodic = true;
  m.PeriodicBasis = "the run's periodic cell";
  for (int i = 1; i <= n; ++i) m.AtomMass[i] = static_cast<float>(preciseMasses[typeOfIon[i]]);
  DisplacementsFromMassWeighted(m, modes);
}

}  // namespace

void ReadVasp(TextInput& in, LoadContext& ctx) {
  Scan sc;
  std::vector<Seen<std::optional<int>>> vrhfins;
  std::vector<Seen<double>> potcarMasses;
  bool massTitle = false;  // the line before was "Mass of Ions in am"
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    const std::string_view t = trimLeft(s);
    const bool massesHere = massTitle;
    massTitle = false;
    if (t.size() < 6) continue;
    switch (t[0]) {
      case 'V':
        if (t.starts_with("VRHFIN =")) {
          const std::string_view v = afterEquals(t);
          vrhfins.push_back({elementOfWord(TrimBlanks(v.substr(0, v.find(':')))), in.LastLine()});
        }
        break;
      case 'T':
        if (t.starts_with("TITEL  =")) {
          const std::vector<std::string_view> w = SplitBlanks(afterEquals(t));
          IonType type;
          type.titelText = std::string(TrimBlanks(afterEquals(t)));
          type.titelLine = in.LastLine();
          if (!w.empty()) type.titel = elementOfWord(w.size() > 1 ? w[1] : w[0]);
          sc.types.push_back(type);
        }
        break;
      case 'P':
        if (!t.starts_with("POMASS =")) break;
        if (massesHere) {
          const std::size_t types =
              sc.perType.line != 0 ? sc.perType.value.size() : sc.types.size();
          sc.masses = {readMassList(in, s, types), in.LastLine()};
        } else if (const std::size_t semi = t.find(';'); semi != std::string_view::npos) {
          const std::string_view v = afterEquals(t.substr(0, semi));
          const Record line(in, s);
          potcarMasses.push_back({line.FieldReal(v, "the POMASS of a POTCAR"), in.LastLine()});
        }
        break;
      case 'M':
        massTitle = t.starts_with("Mass of Ions in am");
        break;
      case 'n':
        if (t.starts_with("number of dos")) {
          const std::size_t at = s.find("NIONS =");
          if (at == std::string_view::npos) break;
          const Record line(in, s, static_cast<int>(at) + 8);
          sc.nions = {line.Int(0, "the number of ions NIONS"), in.LastLine()};
          if (sc.nions.value < 1)
            line.FailOnLine("expected a positive number of ions NIONS, found " +
                            std::to_string(sc.nions.value));
        }
        break;
      case 'i':
        if (t.starts_with("ions per type =")) {
          const Record line(in, s, static_cast<int>(s.size() - t.size()) + 16);
          std::vector<int32_t> counts;
          for (int k = 0; k < line.Count(); ++k) {
            counts.push_back(
                line.Int(k, [&] { return "the ions of type " + std::to_string(k + 1); }));
            if (counts.back() < 0)
              line.FailOnLine("expected the number of ions of type " + std::to_string(k + 1) +
                              ", found " + std::to_string(counts.back()));
          }
          sc.perType = {counts, in.LastLine()};
        }
        break;
      case 'I':
        if (t.starts_with("IBRION =")) {
          const Record line(in, s, static_cast<int>(s.size() - t.size()) + 9);
          if (const auto v = ParseInt(line.Token(0))) sc.ibrion = {*v, in.LastLine()};
        }
        break;
      case 'D':
        if (t.starts_with("Degrees of freedom DOF")) {
          const std::size_t eq = s.find('=');
          const Record line(in, s, static_cast<int>(eq) + 2);
          sc.dof = {line.Int(0, "the degrees of freedom DOF"), in.LastLine()};
        }
        break;
      case 'E':
        if (t.starts_with(kModesTitle)) readModes(in, sc);
        break;
      case 'S':
        if (t.starts_with("SECOND DERIVATIVES")) readSecondDerivatives(in, sc);
        break;
      default:
        break;
    }
  }

  if (sc.an.line == 0)
    throw LoadError(
        in.Path() + ": no \"" + std::string(kModesTitle) + "\" block: " +
        (sc.ibrion.line != 0
             ? "the run has IBRION = " + std::to_string(sc.ibrion.value) + " (line " +
                   std::to_string(sc.ibrion.line) + "), and only IBRION 5 to 8 compute vibrations"
             : std::string("is this the OUTCAR of a vibrational run (IBRION 5 to 8)?")));
  const int n = sc.nions.value;
  if (sc.perType.line == 0)
    throw LoadError(in.Path() + ": no \"ions per type =\" line, so the ions have no elements");
  int64_t sum = 0;
  for (int32_t c : sc.perType.value) sum += c;
  if (sc.perType.value.empty() || sum != n)
    FailAt(in.Path(), sc.perType.line, 0,
           "the ions per type add up to " + std::to_string(sum) + ", but NIONS = " +
               std::to_string(n) + " (line " + std::to_string(sc.nions.line) + ")");
  const std::size_t typeCount = sc.perType.value.size();
  if (sc.types.size() != typeCount)
    FailAt(in.Path(), sc.perType.line, 0,
           "ions of " + std::to_string(typeCount) + " types, but the file has " +
               std::to_string(sc.types.size()) + " POTCAR sections (\"TITEL  =\" lines)");
  std::vector<IonType> types = sc.types;
  const bool vrhfinPerType = vrhfins.size() == typeCount;
  for (std::size_t k = 0; k < typeCount; ++k) {
    IonType& t = types[k];
    if (vrhfinPerType) t.vrhfin = vrhfins[k].value;
    if (!t.vrhfin && !t.titel)
      FailAt(in.Path(), t.titelLine, 0,
             "expected an element symbol in the TITEL of ion type " + std::to_string(k + 1) +
                 " (as in \"PAW_PBE O_s 07Sep2000\"), found " + QuoteForMessage(t.titelText));
  }
  // The masses the run used; the potentials' own where the run does not print them.
  if (sc.masses.line == 0 || sc.masses.value.size() != typeCount) {
    if (potcarMasses.size() != typeCount)
      throw LoadError(in.Path() + ": no masses of the " + std::to_string(typeCount) +
                      " ion types (\"POMASS =\" lines)");
    sc.masses.value.clear();
    for (const auto& p : potcarMasses) sc.masses.value.push_back(p.value);
  }
  // A printed mass is rounded to two decimals; the potential's mass that rounds to it is the same
  // mass in full.
  std::vector<double> precise = sc.masses.value;
  if (potcarMasses.size() == typeCount)
    for (std::size_t k = 0; k < typeCount; ++k)
      if (std::abs(potcarMasses[k].value - precise[k]) <= 0.005 + 1e-9)
        precise[k] = potcarMasses[k].value;
  fillModel(in, ctx, sc, types, precise);
}

// The version line " vasp.5.4.4..." that opens an OUTCAR, or its POTCAR and INCAR echoes.
bool SniffVasp(std::string_view head) {
  const std::string_view first = trimLeft(head.substr(0, head.find('\n')));
  if (first.starts_with("vasp.") && first.size() > 5 && first[5] >= '0' && first[5] <= '9')
    return true;
  const auto has = [&](std::string_view w) { return head.find(w) != std::string_view::npos; };
  return has(" POTCAR:") && (has("VRHFIN =") || has("TITEL  =") || has("IBRION ="));
}

}  // namespace nmv
