// Q-Chem output (versions 4 to 6): the last vibrational analysis and the geometry it belongs to.
//
// Layout read. Lines are recognised by their text with the blanks around it removed; everything
// else is passed over. A multi-job output (opt + freq, "Running Job 2 of 2", a new "Welcome to
// Q-Chem" banner) is read straight through: every job prints its own geometry before its own
// analysis.
// - "Standard Nuclear Orientation (Angstroms)" (or "(Bohr)", stored x 0.529177210903): a header
//   line "I Atom X Y Z", a rule of dashes, one row per atom "I symbol x y z" (I = 1..N in order,
//   the symbol an element of the table, any case), a rule. Every such block replaces the one
//   before it (an optimisation prints one per step); the analysis belongs to the last block
//   printed before it.
// - "** VIBRATIONAL ANALYSIS **" in the star box: the box, then blocks of up to three modes:
//   - "Mode:  k k+1 k+2", the modes numbered 1, 2 ... in order over the blocks;
//   - labelled rows "label: one value per mode": "Frequency:" (cm-1, imaginary modes negative),
//     "IR Intens:" (km/mol), from 5.1 on "Raman Intens:" (Raman activity, A^4/amu) and
//     "Depolar:" (depolarisation ratio) in Raman jobs; the other rows ("Force Cnst:",
//     "Red. Mass:", "IR Active:", "Raman Active:" ...) have no place in the model and are
//     passed over;
//   - a header "X Y Z" once per mode, then N rows "symbol dx dy dz ..." in the order and with
//     the elements of the geometry: the Cartesian displacements, stored as printed;
//   - in 5.x and later a row "TransDip tx ty tz ..." (the transition dipole of each mode).
//   Blank lines separate the blocks; the first other line after a block ends the analysis.
// - In the thermochemistry after the analysis, rows "Atom i Element X Has Mass m" (amu, the
//   isotopes the analysis used) go to AtomMass; without them AtomMass stays 0.
// The IR intensity I of a mode is kept in IrIntensity (unknown when the analysis has no
// "IR Intens:" row) and becomes the dipole strength D = I / sqrt(2 pi) / |freq + 0.00001| as for
// Gaussian 98, kept in DipStrength (strengths from the file: the post-load steps keep them);
// TransDip gives the direction of the electric transition dipole, which is scaled to
// |ElDipole|^2 = D. The modes are those the file prints (3N-6, 3N-5 for a linear molecule; Q-Chem
// leaves out translations and rotations). Atoms are stored by atomic number (AtomType) with the
// element table's labels.
// Where an output holds several analyses the last one is loaded; a last analysis that is cut
// (the file ends inside it) or malformed refuses the load rather than falling back on an earlier
// one, which may belong to another geometry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/decimal_number.h"
#include "readers/gaussian_old_common.h"
#include "readers/model_helpers.h"
#include "readers/orca_molden_common.h"
#include "readers/readers.h"
#include "readers/record.h"

namespace nmv {

namespace {

using orca_molden::Atom;

constexpr double kBohrToAngstrom = 0.529177210903;
constexpr std::string_view kOrientationTitle = "Standard Nuclear Orientation";

struct Geometry {
  int line = 0;  // of its title; 0 when none was read
  std::vector<Atom> atoms;
  std::vector<std::string> symbols;  // as printed, which the mode blocks repeat
};

// One vibrational analysis and the geometry it belongs to; per-mode vectors indexed k - 1.
struct Analysis {
  int line = 0;  // of its "VIBRATIONAL ANALYSIS" title
  Geometry geo;
  int modes = 0;
  std::vector<float> freq;
  std::vector<float> ir;     // km/mol; NaN where the block has no "IR Intens:" row
  std::vector<float> d;      // D^2 from ir
  std::vector<float> raman;  // A^4/amu
  std::vector<float> depol;
  std::vector<double> transDip;  // 3 per mode; 0 where the block has no "TransDip" row
  std::vector<float> disp;       // [mode k - 1][coordinate r - 1], 3N per mode
  std::vector<float> masses;     // [atom i - 1], amu; 0 where not given
  bool anyIr = false;
  int coords() const { return 3 * static_cast<int>(geo.atoms.size()); }
};

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// "** VIBRATIONAL ANALYSIS **": the title line of the star box, stars and blanks around it.
bool isAnalysisTitle(std::string_view t) {
  if (t.size() < 24 || !startsWith(t, "**") || t.back() != '*') return false;
  while (!t.empty() && (t.front() == '*' || IsBlank(t.front()))) t.remove_prefix(1);
  while (!t.empty() && (t.back() == '*' || IsBlank(t.back()))) t.remove_suffix(1);
  return t == "VIBRATIONAL ANALYSIS";
}

bool isRule(std::string_view t) {
  return !t.empty() && t.find_first_not_of('-') == std::string_view::npos;
}

std::string_view nextLine(TextInput& in, const std::string& section) {
  if (in.AtEnd()) in.Fail("the file ends inside " + section);
  return in.ReadLineView();
}

void readGeometry(TextInput& in, std::string_view title, Geometry& g) {
  g.line = in.LastLine();
  g.atoms.clear();
  g.symbols.clear();
  const std::string section =
      "the \"Standard Nuclear Orientation\" block of line " + std::to_string(g.line);
  const std::string_view units = TrimBlanks(title.substr(kOrientationTitle.size()));
  double scale = 1.0;
  if (units == "(Bohr)")
    scale = kBohrToAngstrom;
  else if (units != "(Angstroms)")
    in.FailOnLastLine("expected the units \"(Angstroms)\" or \"(Bohr)\" after \"" +
                      std::string(kOrientationTitle) + "\", found " + QuoteForMessage(units));
  {
    const std::string_view header = nextLine(in, section + ", before its header");
    const std::vector<std::string_view> h = SplitBlanks(header);
    if (h.size() != 5 || h[0] != "I" || h[1] != "Atom")
      in.FailOnLastLine("expected the header \"I Atom X Y Z\" of " + section + ", found " +
                        QuoteForMessage(TrimBlanks(header)));
  }
  if (const std::string_view rule = nextLine(in, section + ", before its rule");
      !isRule(TrimBlanks(rule)))
    in.FailOnLastLine("expected the rule of dashes under the header of " + section + ", found " +
                      QuoteForMessage(TrimBlanks(rule)));
  for (;;) {
    const std::string atom = "atom " + std::to_string(g.atoms.size() + 1);
    const std::string_view s = nextLine(in, section + ", at " + atom + " or the closing rule");
    const std::string_view t = TrimBlanks(s);
    if (isRule(t)) break;
    Record row(in, s);
    const std::optional<int32_t> index = row.TryInt();
    if (index != static_cast<int32_t>(g.atoms.size() + 1))
      row.Fail("expected the row of " + atom + " (\"" + std::to_string(g.atoms.size() + 1) +
               " symbol x y z\") or the closing rule of " + section + ", found " +
               QuoteForMessage(t));
    const std::string_view symbol = row.Next();
    const auto z = orca_molden::AtomicNumberOfSymbol(symbol);
    if (!z)
      row.Fail("expected the element symbol of " + atom + " in " + section + ", found " +
               QuoteForMessage(symbol) + ", which is no element");
    Atom a;
    a.z = *z;
    for (int c = 0; c < 3; ++c)
      a.xyz[c] = scale * row.Real([&] { return std::string(1, "xyz"[c]) + " of " + atom; });
    if (!row.Done()) {
      row.Next();
      row.Fail("the row of " + atom + " in " + section + " holds more than \"I symbol x y z\"");
    }
    g.atoms.push_back(a);
    g.symbols.emplace_back(symbol);
  }
  if (g.atoms.empty()) FailAt(in.Path(), g.line, 0, section + " lists no atoms");
}

// Reads one block from its "Mode:" line (just read: `modeLine`) to its last atom row and its
// TransDip row. Returns the first line after the block that is not its TransDip row, if any.
std::optional<std::string_view> readBlock(TextInput& in, Analysis& an, std::string_view modeLine) {
  const int n = static_cast<int>(an.geo.atoms.size());
  const int n3 = an.coords();
  const int first = an.modes + 1;
  Record head(in, modeLine);
  head.Next();  // "Mode:"
  int count = 0;
  while (!head.Done()) {
    const int32_t k = head.Int("a mode number of the \"Mode:\" line");
    if (k != first + count)
      head.Fail("expected mode " + std::to_string(first + count) +
                " (the modes are numbered in order from 1), found mode " + std::to_string(k));
    ++count;
  }
  if (count == 0) head.FailOnLine("the \"Mode:\" line names no mode");
  if (first - 1 + count > n3)
    head.FailOnLine("the modes go past " + std::to_string(n3) + ", the 3N coordinates of the " +
                    std::to_string(n) + " atoms of the geometry of line " +
                    std::to_string(an.geo.line));
  const int last = first + count - 1;
  const std::string block = "the block of modes " + std::to_string(first) + ".." +
                            std::to_string(last) + " of the VIBRATIONAL ANALYSIS of line " +
                            std::to_string(an.line);
  an.modes = last;
  const auto k0 = static_cast<std::size_t>(first - 1);
  const auto kEnd = static_cast<std::size_t>(last);
  an.freq.resize(kEnd, 0.0f);
  an.ir.resize(kEnd, std::numeric_limits<float>::quiet_NaN());
  an.d.resize(kEnd, 0.0f);
  an.raman.resize(kEnd, 0.0f);
  an.depol.resize(kEnd, 0.0f);
  an.transDip.resize(3 * kEnd, 0.0);
  an.disp.resize(kEnd * static_cast<std::size_t>(n3), 0.0f);

  // The labelled rows, up to the "X Y Z" header.
  bool haveFreq = false;
  for (;;) {
    const std::string_view s = nextLine(in, block + ", before its \"X Y Z\" header");
    const std::string_view t = TrimBlanks(s);
    if (startsWith(t, "X ")) {
      const std::vector<std::string_view> h = SplitBlanks(t);
      bool ok = h.size() == static_cast<std::size_t>(3 * count);
      for (std::size_t c = 0; ok && c < h.size(); ++c)
        ok = h[c].size() == 1 && h[c][0] == "XYZ"[c % 3];
      if (!ok)
        in.FailOnLastLine("expected the header \"X Y Z\" once for each of the " +
                          std::to_string(count) + " modes of " + block + ", found " +
                          QuoteForMessage(t));
      if (!haveFreq) in.FailOnLastLine(block + " has no \"Frequency:\" row before its header");
      break;
    }
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos)
      in.FailOnLastLine("expected a row \"label: values\" or the \"X Y Z\" header of " + block +
                        ", found " +
                        (t.empty() ? std::string("a blank line") : QuoteForMessage(t)));
    const std::string_view label = TrimBlanks(t.substr(0, colon));
    float* to = nullptr;
    if (label == "Frequency")
      to = an.freq.data();
    else if (label == "IR Intens")
      to = an.ir.data();
    else if (label == "Raman Intens")
      to = an.raman.data();
    else if (label == "Depolar")
      to = an.depol.data();
    else
      continue;  // rows the model has no place for
    const std::size_t from = static_cast<std::size_t>(s.find(':')) + 2;
    Record row(in, s, static_cast<int>(from));
    for (int c = 0; c < count; ++c) {
      const auto k = k0 + static_cast<std::size_t>(c);
      to[k] = static_cast<float>(row.Real(
          [&] { return "the " + std::string(label) + " of mode " + std::to_string(first + c); }));
      if (to == an.ir.data()) {
        if (!haveFreq)
          row.Fail("expected the \"Frequency:\" row of " + block + " before its \"IR Intens:\"");
        an.d[k] = gaussian_old::DipoleStrengthOfIr(row, an.ir[k], an.freq[k], 0.00001L, first + c);
        an.anyIr = true;
      }
    }
    if (!row.Done()) {
      row.Next();
      row.Fail("the \"" + std::string(label) + ":\" row of " + block + " holds more than the " +
               std::to_string(count) + " values of its modes");
    }
    if (to == an.freq.data()) haveFreq = true;
  }

  // One row per atom of the geometry, the bulk of the file: plain decimals are read in one pass,
  // anything else by the record scanner, which names what it found.
  for (int i = 1; i <= n; ++i) {
    const Atom& atom = an.geo.atoms[static_cast<std::size_t>(i - 1)];
    const std::string& printed = an.geo.symbols[static_cast<std::size_t>(i - 1)];
    if (in.AtEnd())
      in.Fail("the file ends inside " + block + ", at atom " + std::to_string(i) + " of " +
              std::to_string(n));
    const std::string_view s = in.ReadLineView();
    const char* const d = s.data();
    const std::size_t size = s.size();
    std::size_t at = 0;
    while (at < size && IsBlank(d[at])) ++at;
    const std::size_t symbolStart = at;
    while (at < size && !IsBlank(d[at])) ++at;
    const std::string_view symbol = s.substr(symbolStart, at - symbolStart);
    if (symbol != printed && orca_molden::AtomicNumberOfSymbol(symbol) != atom.z)
      Record(in, s).FailAtColumn(
          static_cast<int>(symbolStart) + 1,
          "expected the row of atom " + std::to_string(i) + " (" +
              std::string(TrimBlanks(ElementSymbols[atom.z])) + " in the geometry of line " +
              std::to_string(an.geo.line) + ") in " + block + ", found " +
              (symbol.empty() ? std::string("a blank line") : QuoteForMessage(TrimBlanks(s))));
    for (int c = 0; c < count; ++c) {
      float* out = an.disp.data() + (k0 + static_cast<std::size_t>(c)) * n3 + 3 * (i - 1);
      for (int a = 0; a < 3; ++a) {
        while (at < size && IsBlank(d[at])) ++at;
        if (ReadDecimal(s, at, out[a])) continue;
        Record row(in, s, static_cast<int>(at) + 1);
        out[a] = static_cast<float>(row.Real([&] {
          return std::string(1, "xyz"[a]) + " of atom " + std::to_string(i) + " in mode " +
                 std::to_string(first + c);
        }));
        while (at < size && !IsBlank(d[at])) ++at;
      }
    }
    while (at < size && IsBlank(d[at])) ++at;
    if (at < size) {
      Record row(in, s, static_cast<int>(at) + 1);
      row.Next();
      row.Fail("the row of atom " + std::to_string(i) + " in " + block + " holds more than the " +
               std::to_string(3 * count) + " values of its modes");
    }
  }

  if (in.AtEnd()) return std::nullopt;
  const std::string_view s = in.ReadLineView();
  if (!startsWith(TrimBlanks(s), "TransDip")) return s;
  Record row(in, s);
  row.Next();
  for (int c = 0; c < 3 * count; ++c)
    an.transDip[3 * k0 + static_cast<std::size_t>(c)] = row.Real([&] {
      return std::string("t") + "xyz"[c % 3] + " of mode " + std::to_string(first + c / 3);
    });
  if (!row.Done()) {
    row.Next();
    row.Fail("the \"TransDip\" row of " + block + " holds more than the " +
             std::to_string(3 * count) + " values of its modes");
  }
  return std::nullopt;
}

// Reads the analysis whose title was just read. Returns the first line after it, if any.
std::optional<std::string_view> readAnalysis(TextInput& in, Analysis& an) {
  const std::string section = "the VIBRATIONAL ANALYSIS of line " + std::to_string(an.line);
  // Room for the most modes the geometry can have, so that the blocks are not copied as they
  // grow; each of their values is at least a digit and a blank of the rest of the file.
  const auto n3 = static_cast<std::size_t>(an.coords());
  const double values = static_cast<double>(n3) * static_cast<double>(n3);
  CheckInputHolds(BudgetAt(in, an.line, 0, 0), values * sizeof(float), values * 2,
                  "the " + std::to_string(n3) + " x " + std::to_string(n3) + " displacements of " +
                      std::to_string(an.geo.atoms.size()) + " atoms");
  an.disp.reserve(n3 * n3);
  for (std::vector<float>* v : {&an.freq, &an.ir, &an.d, &an.raman, &an.depol}) v->reserve(n3);
  an.transDip.reserve(3 * n3);
  // The rest of the star box, then the first block.
  std::string_view s;
  for (;;) {
    s = nextLine(in, section + ", before its first \"Mode:\" line");
    const std::string_view t = TrimBlanks(s);
    if (startsWith(t, "Mode:")) break;
    if (!t.empty() && !startsWith(t, "**"))
      in.FailOnLastLine("expected the first \"Mode:\" line of " + section + ", found " +
                        QuoteForMessage(t));
  }
  for (;;) {
    std::optional<std::string_view> after = readBlock(in, an, s);
    while (!after || TrimBlanks(*after).empty()) {
      if (in.AtEnd()) {
        after.reset();
        break;
      }
      after = in.ReadLineView();
    }
    if (!after) {
      // The file ends after a block: whole only when every vibration is there.
      const int n3 = an.coords();
      if (an.modes < n3 - 6)
        in.Fail("the file ends inside " + section + ", after mode " + std::to_string(an.modes) +
                " of the " + std::to_string(n3 - 6) + " (3N - 6) of its " +
                std::to_string(an.geo.atoms.size()) + " atoms");
      return std::nullopt;
    }
    if (!startsWith(TrimBlanks(*after), "Mode:")) return after;
    s = *after;
  }
}

// "Atom i Element X Has Mass m" of the thermochemistry: the mass of atom i, else nothing.
void readMassRow(TextInput& in, std::string_view s, Analysis& an) {
  const std::vector<std::string_view> t = SplitBlanks(s);
  if (t.size() != 7 || t[2] != "Element" || t[4] != "Has" || t[5] != "Mass") return;
  Record row(in, s);
  row.Next();
  const int32_t i = row.Int("the atom number of the mass row");
  const int n = static_cast<int>(an.geo.atoms.size());
  if (i < 1 || i > n)
    row.Fail("the mass row names atom " + std::to_string(i) + ", but the geometry of line " +
             std::to_string(an.geo.line) + " has " + std::to_string(n) + " atoms");
  row.Next();
  row.Next();
  row.Next();
  row.Next();
  an.masses.resize(static_cast<std::size_t>(n), 0.0f);
  an.masses[static_cast<std::size_t>(i - 1)] =
      static_cast<float>(row.Real([&] { return "the mass of atom " + std::to_string(i); }));
}

void fillModel(TextInput& in, LoadContext& ctx, const Analysis& an) {
  MoleculeModel& m = ctx.model;
  const int n = static_cast<int>(an.geo.atoms.size());
  const int n3 = 3 * n;
  const int count = an.modes;
  AllocateModel(m, n, count, CountedBudget(in));
  m.AtomCount = n;
  orca_molden::StoreAtoms(m, an.geo.atoms);
  for (std::size_t i = 0; i < an.masses.size(); ++i)
    m.AtomMass[static_cast<int>(i) + 1] = an.masses[i];
  CheckLinear(ctx);
  SetIrIntensityUnknown(m);
  for (int k = 1; k <= count; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    m.Freq[k] = an.freq[j];
    m.RamanActivity[k] = an.raman[j];
    m.DepolRatio[k] = an.depol[j];
    if (!std::isnan(an.ir[j])) {
      m.IrIntensity[k] = an.ir[j];
      orca_molden::StoreDipoleStrength(m, k, an.d[j], an.transDip[3 * j], an.transDip[3 * j + 1],
                                       an.transDip[3 * j + 2]);
    }
    const float* from = an.disp.data() + j * static_cast<std::size_t>(n3);
    for (int r = 1; r <= n3; ++r) m.CartDisp[r][k] = from[r - 1];
  }
  m.StrengthsFromFile = an.anyIr;
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace

void ReadQChem(TextInput& in, LoadContext& ctx) {
  Geometry geo;
  Analysis an;
  bool massRows = false;  // the thermochemistry of the last analysis may follow
  // A line already read that is still to be looked at (a bool and a view rather than an
  // optional: GCC 12 warns wrongly about an optional view here).
  bool haveCarried = false;
  std::string_view carried;
  while (haveCarried || !in.AtEnd()) {
    const std::string_view s = haveCarried ? carried : in.ReadLineView();
    haveCarried = false;
    const std::string_view t = TrimBlanks(s);
    if (t.empty()) continue;
    if (t[0] == 'S' && startsWith(t, kOrientationTitle)) {
      readGeometry(in, t, geo);
      massRows = false;
    } else if (t[0] == '*' && isAnalysisTitle(t)) {
      if (geo.line == 0)
        in.FailOnLastLine(
            "the vibrational analysis comes before any \"Standard Nuclear Orientation\" block, "
            "so there is no geometry for its modes");
      Analysis next;
      next.line = in.LastLine();
      next.geo = geo;
      if (const auto rest = readAnalysis(in, next)) {
        carried = *rest;
        haveCarried = true;
      }
      an = std::move(next);
      massRows = true;
    } else if (massRows && t[0] == 'A' && startsWith(t, "Atom ")) {
      readMassRow(in, s, an);
    }
  }
  if (an.line == 0)
    throw LoadError(in.Path() +
                    ": no vibrational analysis (no \"VIBRATIONAL ANALYSIS\" section): the job "
                    "computed no frequencies, so there are no modes to show");
  fillModel(in, ctx, an);
}

// The banner every Q-Chem output starts with.
bool SniffQChem(std::string_view head) {
  return head.find("Welcome to Q-Chem") != std::string_view::npos ||
         head.find("Q-Chem, Inc.") != std::string_view::npos;
}

}  // namespace nmv
