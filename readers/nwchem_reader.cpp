// NWChem output (versions 6 and 7): the geometry and the projected normal modes of the last
// vibrational analysis, with its IR intensities and, where the job computed them, Raman
// activities.
//
// Layout read. Lines are recognised by their text without the blanks around it; everything
// else is passed over.
// - "Output coordinates in angstroms (scale by ...)" or "Output coordinates in a.u. (...)": a
//   blank line, a header "No. Tag Charge X Y Z", a rule, then one line per atom
//   "i tag charge x y z" up to a blank line. Angstrom are kept; a.u. (bohr) are divided by
//   1.889725989, the factor NWChem prints. The element is the tag's first two letters when they
//   make a symbol, else its first letter ("C1" carbon, "Cl2" chlorine), as NWChem reads tags; where
//   both make one the integral nuclear charge of the line decides. "Bq" tags (ghosts) and "X"
//   are dummy atoms (0). Every block replaces the one before it: an optimisation prints one per
//   step, and the analysis belongs to the last one printed before it.
// - "NORMAL MODE EIGENVECTORS IN CARTESIAN COORDINATES", then "(Projected Frequencies expressed
//   in cm-1)": the projected modes (the block titled "(Frequencies expressed in cm-1)" before it
//   holds the modes with translations and rotations left in, and is passed over). Blocks of up
//   to six columns: a line of the mode numbers j, a line "P.Frequency f_j f_j+1 ..." (cm-1, two
//   decimals), then 3N rows "r v_j v_j+1 ...", r = 1..3N the Cartesian coordinate (x, y, z of
//   atom 1, then atom 2 ...); blank lines between them. The vectors are Cartesian
//   displacements, the eigenvectors of the mass-weighted Hessian divided by sqrt(mass), so that
//   sum over r of m_r v_r^2 = 1 (amu): not mass-weighted, but not of unit length either. Each
//   mode is scaled to unit length (sum of v_r^2 = 1).
// - After them, tables "Normal Eigenvalue ||  TITLE": a units line "Mode [cm**-1] || ...", a
//   rule, then 3N rows "j frequency || values" up to a rule. The frequency (three decimals)
//   replaces the one of the "P.Frequency" line, so the frequencies are those of the last such
//   table. "Projected Derivative Dipole Moments (debye/angs)": three values, the direction of the
//   electric transition dipole. "Projected Infra Red Intensities": the units line names the
//   columns in brackets ("[atomic units] [(debye/angs)**2] [(KM/mol)] [arbitrary]" in NWChem 7;
//   older versions print fewer), and the "[(KM/mol)]" column is the intensity I in km/mol, kept
//   in IrIntensity and turned into the dipole strength D = I / sqrt(2 pi) / |freq + 0.00001| as
//   for Gaussian 98 (DipStrength in D^2; strengths from the file, kept by the post-load steps),
//   with ElDipole of that strength along the derivative dipole. The tables of the unprojected
//   analysis, before the projected modes, are passed over.
// - The Raman module ("task ... raman"), after the analysis: rows "rminfo(k)=(frequency, real,
//   imaginary, total)", one per vibration. The total is the Raman activity in A^4/amu (the
//   unit of the module's plot file), kept in RamanActivity of the projected mode of that
//   frequency (within 0.01 cm-1, in order). The module prints no depolarisation ratio, so
//   DepolRatio stays 0. Raman optical activity is not read: the model has no place for its
//   intensities (RotStrength is the VCD rotatory strength).
// All 3N projected modes are listed, the translations and rotations among them with frequencies
// near 0 (NWChem orders the modes by eigenvalue, so imaginary modes come first). The six modes
// of smallest |frequency| (five when the atoms lie on a line) are left out; the others keep
// their order, imaginary ones their negative frequency. A file is read whole: one cut inside a
// block or with a bad number is refused; of several analyses (jobs, tasks) the last one whose
// projected modes were printed is loaded.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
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

constexpr double kBohrPerAngstrom = 1.889725989;  // as NWChem prints it

struct Geometry {
  int line = 0;  // of its "Output coordinates" line; 0 when none was read
  std::vector<Atom> atoms;
};

// One table row of the projected analysis.
struct ModeRow {
  bool ir = false;
  float intensity = 0;  // km/mol
  float d = 0;          // D^2
  double dipole[3] = {0, 0, 0};
  bool raman = false;
  float activity = 0;  // A^4/amu
};

// A "rminfo(k)=(frequency, real, imaginary, total)" row of the Raman module.
struct RamanRow {
  int line = 0;
  double freq = 0;      // cm-1
  double activity = 0;  // the total, A^4/amu
};

// One projected analysis and the geometry it belongs to, by NWChem's mode number j = 1..3N
// (stored at j - 1).
struct Analysis {
  int line = 0;  // of its "NORMAL MODE EIGENVECTORS" title; 0 when none was read
  Geometry geo;
  std::vector<double> freq;
  std::vector<float> modes;  // [coordinate r][mode j], 3N by 3N, as printed
  std::vector<ModeRow> rows;
  bool hasIr = false;
  std::vector<RamanRow> raman;
  int coords() const { return 3 * static_cast<int>(geo.atoms.size()); }
};

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool containsNoCase(std::string_view s, std::string_view what) {
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  return std::search(s.begin(), s.end(), what.begin(), what.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != s.end();
}

std::string_view nextLine(TextInput& in, const std::string& section) {
  if (in.AtEnd()) in.Fail("the file ends inside " + section);
  return in.ReadLineView();
}

// The element of an NWChem tag: its first two letters when they are a symbol, else its first;
// where both are, the one whose atomic number is the nuclear charge printed. Ghosts ("Bq...")
// and "X" tags are dummy atoms.
std::optional<int> elementOfTag(std::string_view tag, double charge) {
  if (tag.size() >= 2 && std::tolower(static_cast<unsigned char>(tag[0])) == 'b' &&
      std::tolower(static_cast<unsigned char>(tag[1])) == 'q')
    return 0;
  std::optional<int> two, one;
  if (tag.size() >= 2 && std::isalpha(static_cast<unsigned char>(tag[1])))
    two = orca_molden::AtomicNumberOfSymbol(tag.substr(0, 2));
  if (!tag.empty()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[0])));
    one = c == 'x' ? std::optional<int>(0) : orca_molden::AtomicNumberOfSymbol(tag.substr(0, 1));
  }
  if (two && one && *one == charge) return one;
  return two ? two : one;
}

void readGeometry(TextInput& in, Geometry& g, bool angstrom) {
  g.line = in.LastLine();
  g.atoms.clear();
  const std::string section = "the geometry of line " + std::to_string(g.line);
  const double scale = angstrom ? 1.0 : 1.0 / kBohrPerAngstrom;
  // The blank line, the header and the rule, then the atoms.
  bool started = false;
  for (;;) {
    if (in.AtEnd()) {
      if (started) break;  // a file cut right after its last atom line still has its atoms
      in.Fail("the file ends inside " + section + ", before its atoms");
    }
    const std::string_view s = in.ReadLineView();
    const std::string_view t = TrimBlanks(s);
    if (!started) {
      if (t.empty() || startsWith(t, "No.") || startsWith(t, "----")) continue;
      started = true;
    }
    if (t.empty()) break;
    const std::string atom = "atom " + std::to_string(g.atoms.size() + 1);
    Record row(in, s);
    const int32_t i = row.Int([&] { return "the number of " + atom + " in " + section; });
    if (i != static_cast<int32_t>(g.atoms.size()) + 1)
      row.Fail("expected " + atom + " in " + section + ", found atom " + std::to_string(i));
    const std::string_view tag = row.Next();
    const double charge = row.Real([&] { return "the charge of " + atom; });
    Atom a;
    for (int c = 0; c < 3; ++c)
      a.xyz[c] = scale * row.Real([&] { return std::string(1, "xyz"[c]) + " of " + atom; });
    if (!row.Done()) {
      row.Next();
      row.Fail("the line of " + atom + " in " + section + " goes on past \"i tag charge x y z\"");
    }
    const auto z = elementOfTag(tag, charge);
    if (!z)
      Record(in, s).FailAtColumn(static_cast<int>(tag.data() - s.data()) + 1,
                                 "expected a tag that starts with an element symbol for " + atom +
                                     " in " + section + ", found " + QuoteForMessage(tag));
    a.z = *z;
    g.atoms.push_back(a);
  }
}

bool allIntegers(const std::vector<std::string_view>& t) {
  if (t.empty()) return false;
  for (std::string_view x : t)
    if (!ParseInt(x)) return false;
  return true;
}

// The projected eigenvectors, from the line after the title's rule.
void readModes(TextInput& in, Analysis& an) {
  const int n3 = an.coords();
  const std::string section = "the projected normal modes of line " + std::to_string(an.line);
  // Every value of the 3N x 3N table is still to come, each at least a digit and a blank.
  const double values = static_cast<double>(n3) * n3;
  CheckInputHolds(BudgetAt(in, an.line, 0, 0), values * sizeof(float), values * 2,
                  "the " + std::to_string(n3) + " x " + std::to_string(n3) + " normal modes of " +
                      std::to_string(an.geo.atoms.size()) + " atoms");
  an.modes.assign(static_cast<std::size_t>(n3) * static_cast<std::size_t>(n3), 0.0f);
  an.freq.assign(static_cast<std::size_t>(n3), 0.0);
  an.rows.assign(static_cast<std::size_t>(n3), ModeRow{});
  int done = 0;  // modes read
  while (done < n3) {
    const std::string block = section + ", before the block of mode " + std::to_string(done + 1);
    // The mode numbers; the units line and blank lines come before them.
    std::string_view s;
    std::vector<std::string_view> cols;
    for (;;) {
      s = nextLine(in, block);
      cols = SplitBlanks(s);
      if (allIntegers(cols)) break;
      if (!cols.empty() && !(done == 0 && cols[0].front() == '('))
        in.FailOnLastLine("expected the mode numbers of the block of mode " +
                          std::to_string(done + 1) + " in " + section + ", found " +
                          QuoteForMessage(TrimBlanks(s)));
    }
    const int width = static_cast<int>(cols.size());
    {
      Record head(in, s);
      for (int c = 0; c < width; ++c) {
        const int32_t j = head.Int("a mode number");
        if (j != done + c + 1)
          head.Fail("expected mode " + std::to_string(done + c + 1) + " in " + section +
                    ", found " + std::to_string(j));
      }
      if (done + width > n3)
        head.Fail("the block goes past mode " + std::to_string(n3) + ", the last of the 3N = " +
                  std::to_string(n3) + " modes of the " + std::to_string(an.geo.atoms.size()) +
                  " atoms of the geometry of line " + std::to_string(an.geo.line));
    }
    auto where = [&] {
      return section + ", in the block of modes " + std::to_string(done + 1) + " to " +
             std::to_string(done + width);
    };
    // "P.Frequency f ..." after blank lines.
    for (;;) {
      s = nextLine(in, where());
      if (!TrimBlanks(s).empty()) break;
    }
    {
      Record row(in, s);
      const std::string_view label = row.Next();
      if (label != "P.Frequency")
        row.Fail("expected the \"P.Frequency\" line of " + where() + ", found " +
                 QuoteForMessage(TrimBlanks(s)));
      for (int c = 0; c < width; ++c)
        an.freq[static_cast<std::size_t>(done + c)] =
            row.Real([&] { return "the frequency of mode " + std::to_string(done + c + 1); });
      if (!row.Done()) {
        row.Next();
        row.Fail("the \"P.Frequency\" line of " + where() + " holds more than " +
                 std::to_string(width) + " frequencies");
      }
    }
    for (int r = 1; r <= n3; ++r) {
      if (in.AtEnd())
        in.Fail("the file ends inside " + where() + ", before row " + std::to_string(r));
      s = in.ReadLineView();
      if (r == 1 && TrimBlanks(s).empty()) {
        --r;
        continue;
      }
      Record row(in, s);
      const std::string_view first = row.Next();
      if (ParseInt(first) != r)
        row.Fail("expected row " + std::to_string(r) + " of " + where() + ", found " +
                 (first.empty() ? std::string("a blank line") : QuoteForMessage(TrimBlanks(s))) +
                 " (the geometry of line " + std::to_string(an.geo.line) + " has " +
                 std::to_string(an.geo.atoms.size()) + " atoms: 3N = " + std::to_string(n3) +
                 " rows)");
      float* out = an.modes.data() + static_cast<std::size_t>(r - 1) * n3 + done;
      std::size_t at = static_cast<std::size_t>(first.data() + first.size() - s.data());
      for (int c = 0; c < width; ++c, ++out) {
        while (at < s.size() && IsBlank(s[at])) ++at;
        if (ReadDecimal(s, at, *out)) continue;
        Record(in, s, static_cast<int>(at) + 1).Real([&] {
          return "mode " + std::to_string(done + c + 1) + " in row " + std::to_string(r);
        });
      }
      while (at < s.size() && IsBlank(s[at])) ++at;
      if (at < s.size())
        Record(in, s, static_cast<int>(at) + 1)
            .FailAtColumn(static_cast<int>(at) + 1,
                          "row " + std::to_string(r) + " of " + where() + ", holds more than the " +
                              std::to_string(width) + " values of its block");
    }
    done += width;
  }
  // The rows end with the 3N coordinates of the geometry: a longer list belongs to other atoms.
  if (in.AtEnd()) return;
  const std::string_view s = in.ReadLineView();
  Record row(in, s);
  if (const auto r = ParseInt(row.Next()); r && *r == n3 + 1 && row.TryReal())
    in.FailOnLastLine(section + " go on past the 3N = " + std::to_string(n3) + " rows of the " +
                      std::to_string(an.geo.atoms.size()) + " atoms of the geometry of line " +
                      std::to_string(an.geo.line));
}

// Which table of the projected analysis a "Normal Eigenvalue ||" title opens.
enum class Table { Other, Dipoles, Ir };

// The 0-based column after "||" of the bracketed unit that contains `unit`, or nothing.
std::optional<int> unitColumn(std::string_view header, std::string_view unit) {
  const std::size_t bars = header.find("||");
  if (bars == std::string_view::npos) return std::nullopt;
  int column = -1;
  for (std::size_t p = bars + 2; p < header.size(); ++p) {
    if (header[p] == '[') ++column;
    if (column >= 0 && containsNoCase(header.substr(p, unit.size()), unit)) return column;
  }
  return std::nullopt;
}

// A "Normal Eigenvalue ||" table: its units line, a rule and one row per mode up to a rule.
void readTable(TextInput& in, Analysis& an, Table kind, std::string_view title) {
  const int n3 = an.coords();
  const std::string section = "the table " + QuoteForMessage(TrimBlanks(title)) + " of line " +
                              std::to_string(in.LastLine());
  const std::string_view units = nextLine(in, section + ", before its units line");
  int values = kind == Table::Dipoles ? 3 : 0;  // read after "||"
  int irColumn = 0;
  if (kind == Table::Ir) {
    const auto c = unitColumn(units, "km/mol");
    if (!c)
      in.FailOnLastLine("expected the units line of " + section +
                        " with a \"[(KM/mol)]\" column, found " +
                        QuoteForMessage(TrimBlanks(units)));
    if (*c >= 8)
      in.FailOnLastLine(
          "expected the \"[(KM/mol)]\" column among the first eight of the units "
          "line of " +
          section + ", found it in column " + std::to_string(*c + 1));
    irColumn = *c;
    values = irColumn + 1;
  }
  const std::string_view rule = nextLine(in, section + ", before its rule");
  if (!startsWith(TrimBlanks(rule), "---"))
    in.FailOnLastLine("expected the rule under the units line of " + section + ", found " +
                      QuoteForMessage(TrimBlanks(rule)));
  int j = 0;
  for (;;) {
    const std::string_view s = nextLine(in, section + ", after row " + std::to_string(j));
    const std::string_view t = TrimBlanks(s);
    if (startsWith(t, "---")) break;
    ++j;
    Record row(in, s);
    const int32_t mode =
        row.Int([&] { return "the mode number of row " + std::to_string(j) + " of " + section; });
    if (mode != j)
      row.Fail("expected mode " + std::to_string(j) + " in " + section + ", found mode " +
               std::to_string(mode));
    if (j > n3)
      row.Fail(section + " goes on past the 3N = " + std::to_string(n3) +
               " modes of the projected normal modes of line " + std::to_string(an.line));
    const double f = row.Real([&] { return "the frequency of mode " + std::to_string(j); });
    if (row.Next() != "||")
      row.Fail("expected \"||\" after the frequency of mode " + std::to_string(j) + " in " +
               section);
    std::array<double, 8> v{};
    for (int c = 0; c < values; ++c)
      v[c] = row.Real([&] {
        return "column " + std::to_string(c + 1) + " after \"||\" of mode " + std::to_string(j) +
               " in " + section;
      });
    const auto k = static_cast<std::size_t>(j - 1);
    an.freq[k] = f;
    ModeRow& m = an.rows[k];
    if (kind == Table::Dipoles) {
      for (int c = 0; c < 3; ++c) m.dipole[c] = v[c];
    } else if (kind == Table::Ir) {
      m.ir = true;
      m.intensity = static_cast<float>(v[static_cast<std::size_t>(irColumn)]);
      m.d = gaussian_old::DipoleStrengthOfIr(row, v[static_cast<std::size_t>(irColumn)],
                                             static_cast<float>(f), 0.00001L, j);
    }
  }
  if (j != n3)
    in.FailOnLastLine(section + " lists " + std::to_string(j) + " modes, but the projected " +
                      "normal modes of line " + std::to_string(an.line) +
                      " are 3N = " + std::to_string(n3));
  if (kind == Table::Ir) an.hasIr = true;
}

// "rminfo(k)=(frequency, real, imaginary, total)": the Raman activity of one mode.
void readRamanRow(TextInput& in, Analysis& an, std::string_view s) {
  std::string text(s);
  for (char& c : text)
    if (c == '(' || c == ')' || c == ',' || c == '=') c = ' ';
  Record row(in, text);
  row.Next();  // "rminfo"
  const int32_t k = row.Int("the row number of the Raman activities");
  auto what = [&](const char* name) {
    return std::string(name) + " of Raman row " + std::to_string(k) +
           " (\"rminfo(k)=(frequency, "
           "real, imaginary, total)\")";
  };
  RamanRow r;
  r.line = in.LastLine();
  r.freq = row.Real([&] { return what("the frequency"); });
  row.Real([&] { return what("the real part"); });
  row.Real([&] { return what("the imaginary part"); });
  r.activity = row.Real([&] { return what("the total"); });
  an.raman.push_back(r);
}

// The Raman rows onto the modes of the same frequency, in order: the Raman module prints more
// digits than the tables, and leaves the translations and rotations out. A row without a mode
// is reported and passed over.
void matchRaman(TextInput& in, LoadContext& ctx, Analysis& an) {
  std::size_t next = 0;
  for (const RamanRow& r : an.raman) {
    std::size_t j = next;
    while (j < an.freq.size() && std::fabs(an.freq[j] - r.freq) > 0.01) ++j;
    if (j == an.freq.size()) {
      ctx.warnings.push_back(PositionPrefix(in.Path(), r.line) + "the Raman row of frequency " +
                             FixedText(r.freq, 2) + " cm-1 matches no projected mode after mode " +
                             std::to_string(next) + "; its activity is not loaded");
      continue;
    }
    an.rows[j].raman = true;
    an.rows[j].activity = static_cast<float>(r.activity);
    next = j + 1;
  }
}

// Within 0.01 Angstrom of the line through the first atom and the atom farthest from it.
bool collinear(const std::vector<Atom>& atoms) {
  if (atoms.size() < 3) return true;
  const double* o = atoms[0].xyz;
  double u[3] = {0, 0, 0};
  double best = 0;
  for (const Atom& a : atoms) {
    double s = 0;
    for (int c = 0; c < 3; ++c) s += (a.xyz[c] - o[c]) * (a.xyz[c] - o[c]);
    if (s > best) {
      best = s;
      for (int c = 0; c < 3; ++c) u[c] = a.xyz[c] - o[c];
    }
  }
  if (best == 0) return true;
  for (double& c : u) c /= std::sqrt(best);
  for (const Atom& a : atoms) {
    double d[3], along = 0, s = 0;
    for (int c = 0; c < 3; ++c) {
      d[c] = a.xyz[c] - o[c];
      along += d[c] * u[c];
    }
    for (int c = 0; c < 3; ++c) s += (d[c] - along * u[c]) * (d[c] - along * u[c]);
    if (s > 1e-4) return false;
  }
  return true;
}

void fillModel(TextInput& in, LoadContext& ctx, Analysis& an) {
  MoleculeModel& m = ctx.model;
  const int n = static_cast<int>(an.geo.atoms.size());
  const int n3 = 3 * n;
  const int rigid = collinear(an.geo.atoms) ? 5 : 6;
  const int count = n3 - rigid;
  if (count < 1)
    throw LoadError(PositionPrefix(in.Path(), an.line) + "the projected normal modes belong to " +
                    "a single atom (the geometry of line " + std::to_string(an.geo.line) +
                    "), which has no vibrations");
  // The vibrations: all but the `rigid` modes of smallest |frequency|, in NWChem's order.
  std::vector<int> order(static_cast<std::size_t>(n3));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return std::fabs(an.freq[static_cast<std::size_t>(a)]) <
           std::fabs(an.freq[static_cast<std::size_t>(b)]);
  });
  std::vector<int> kept(order.begin() + rigid, order.end());
  matchRaman(in, ctx, an);
  std::sort(kept.begin(), kept.end());

  AllocateModel(m, n, count, CountedBudget(in));
  m.AtomCount = n;
  orca_molden::StoreAtoms(m, an.geo.atoms);
  CheckLinear(ctx);
  SetIrIntensityUnknown(m);
  for (int k = 1; k <= count; ++k) {
    const auto j = static_cast<std::size_t>(kept[static_cast<std::size_t>(k - 1)]);
    m.Freq[k] = static_cast<float>(an.freq[j]);
    const ModeRow& row = an.rows[j];
    if (row.ir) {
      m.IrIntensity[k] = row.intensity;
      orca_molden::StoreDipoleStrength(m, k, row.d, row.dipole[0], row.dipole[1], row.dipole[2]);
    }
    if (row.raman) {
      m.RamanActivity[k] = row.activity;
    }
  }
  // Each mode scaled to unit length; the table is walked row by row, as it lies in memory.
  std::vector<double> sums(static_cast<std::size_t>(n3), 0.0);
  for (int r = 0; r < n3; ++r) {
    const float* row = an.modes.data() + static_cast<std::size_t>(r) * n3;
    for (int j = 0; j < n3; ++j)
      sums[static_cast<std::size_t>(j)] += static_cast<double>(row[j]) * row[j];
  }
  std::vector<double> scale(static_cast<std::size_t>(count) + 1, 0.0);
  for (int k = 1; k <= count; ++k) {
    const double sum = sums[static_cast<std::size_t>(kept[static_cast<std::size_t>(k - 1)])];
    scale[static_cast<std::size_t>(k)] = sum > 0 ? 1.0 / std::sqrt(sum) : 0.0;
  }
  for (int r = 1; r <= n3; ++r) {
    const float* row = an.modes.data() + static_cast<std::size_t>(r - 1) * n3;
    float* to = m.CartDisp[r];
    for (int k = 1; k <= count; ++k)
      to[k] = static_cast<float>(scale[static_cast<std::size_t>(k)] *
                                 row[kept[static_cast<std::size_t>(k - 1)]]);
  }
  m.StrengthsFromFile = an.hasIr;
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace

void ReadNWChem(TextInput& in, LoadContext& ctx) {
  Geometry geo;
  Analysis last;  // the last analysis read whole
  Analysis an;    // the analysis being read; its tables follow its modes
  bool inAnalysis = false;
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    const std::string_view t = TrimBlanks(s);
    if (t.size() < 10) continue;
    switch (t[0]) {
      case 'O':
        if (startsWith(t, "Output coordinates in angstroms")) {
          readGeometry(in, geo, true);
        } else if (startsWith(t, "Output coordinates in a.u.")) {
          readGeometry(in, geo, false);
        }
        break;
      case 'N':
        if (t == "NORMAL MODE EIGENVECTORS IN CARTESIAN COORDINATES") {
          const int title = in.LastLine();
          // The rule, then the line that says which modes follow.
          std::string_view kind;
          do {
            kind = TrimBlanks(nextLine(in, "the normal modes of line " + std::to_string(title)));
          } while (kind.empty() || startsWith(kind, "---"));
          if (inAnalysis) last = std::move(an);
          inAnalysis = false;
          if (!startsWith(kind, "(Projected Frequencies")) break;
          if (geo.line == 0)
            FailAt(in.Path(), title, 0,
                   "the normal modes come before any geometry (\"Output coordinates in ...\"), "
                   "so there are no atoms for them");
          an = Analysis{};
          an.line = title;
          an.geo = geo;
          readModes(in, an);
          inAnalysis = true;
        } else if (inAnalysis && startsWith(t, "Normal Eigenvalue ||")) {
          const std::string_view title = TrimBlanks(t.substr(20));
          Table kind = Table::Other;
          if (startsWith(title, "Projected Derivative Dipole Moments"))
            kind = Table::Dipoles;
          else if (startsWith(title, "Projected Infra Red Intensities"))
            kind = Table::Ir;
          else if (!startsWith(title, "Projected"))
            break;  // a table of the modes with translations and rotations left in
          readTable(in, an, kind, title);
        }
        break;
      case 'r':
        if (inAnalysis && startsWith(t, "rminfo(")) readRamanRow(in, an, s);
        break;
      case 'V':
        // The next analysis starts; its tables are not this one's.
        if (inAnalysis && startsWith(t, "Vibrational analysis via the FX method")) {
          last = std::move(an);
          inAnalysis = false;
        }
        break;
      default:
        break;
    }
  }
  if (inAnalysis) last = std::move(an);
  if (last.line == 0)
    throw LoadError(in.Path() +
                    ": no projected normal modes (no \"NORMAL MODE EIGENVECTORS IN CARTESIAN "
                    "COORDINATES\" with \"(Projected Frequencies expressed in cm-1)\"): the job "
                    "computed no frequencies, so there are no modes to show");
  fillModel(in, ctx, last);
}

// NWChem names itself in its banner.
bool SniffNWChem(std::string_view head) {
  return head.find("Northwest Computational Chemistry Package") != std::string_view::npos;
}

}  // namespace nmv
