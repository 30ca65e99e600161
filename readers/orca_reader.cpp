// ORCA output (versions 4, 5 and 6): the geometry and the vibrational analysis of the last job
// that has one.
//
// Layout read. Sections are recognised by their title line alone (blanks around it ignored);
// everything else is passed over.
// - "CARTESIAN COORDINATES (ANGSTROEM)": a rule, then one line per atom "symbol x y z"
//   (Angstrom) up to a blank line. Every such block replaces the one before it; the vibrational
//   analysis belongs to the last block printed before it (an optimisation prints one per step,
//   and a compound job "$new_job" starts over with its own).
// - "VIBRATIONAL FREQUENCIES": optional lines ("Scaling factor for frequencies" from 4.1 on,
//   "Point group", "Irrep"), then 3N rows "j: frequency cm**-1", j = 0..3N-1, in cm-1, maybe
//   followed by "***imaginary mode***" or an irrep label (ORCA 6 with symmetry). The first
//   rows are the translations and rotations, printed as 0.00: six, five for a linear molecule.
//   They are left out, so mode k of the model is row k+5 (k+4 when linear): 3N-6 (3N-5) modes.
//   Imaginary modes are kept with their negative frequencies.
// - "NORMAL MODES": explanatory text, then blocks of up to six columns (ten in ORCA 6 with
//   symmetry): a line of the column numbers j, an irrep row under them when symmetry is used,
//   and 3N rows "r  v_j v_j+1 ...", r = 0..3N-1 the Cartesian coordinate (x, y, z of atom 1,
//   then atom 2 ...). The values are the Cartesian displacements, stored as printed.
// - "IR SPECTRUM" (optional): a header line, maybe a units line, a rule, then one row per mode
//   "j:  freq ... ( TX TY TZ )". Up to ORCA 4.2 the header is "Mode freq (cm**-1) T**2 TX TY
//   TZ" and the intensity in km/mol is the T**2 column, the 2nd number of the row; from 5.0
//   the header is "Mode freq eps Int T**2 TX TY TZ" and the intensity is the "Int" column
//   (km/mol), the 3rd number. Imaginary modes have no row (their strength stays 0); rows start
//   at j = 5 for a linear molecule. The intensity I of mode k becomes the dipole strength
//   D = I / sqrt(2 pi) / |freq + 0.00001| as for Gaussian 98, kept in DipStrength (strengths
//   from the file: the post-load steps keep them), and I itself in IrIntensity (km/mol; unknown
//   for a mode without a row); (TX, TY, TZ) gives
//   the direction of the electric transition dipole, which is scaled to |ElDipole|^2 = D.
// - "RAMAN SPECTRUM" (optional): a header, a rule, rows "j: freq activity depolarisation" into
//   RamanActivity and DepolRatio.
//   Both tables end with row 3N - 1: a file that ends before it is cut short and refused.
// - Beside the output, the ".hess" file of the same base name (see orca_hess_file.cpp), when
//   there is one: its Hessian, masses (AtomMass) and dipole derivatives are kept for new modes
//   of other masses; they are in the output's frame and atom order. A .hess that is missing or
//   cannot be read gives no Hessian and no complaint (the output alone is a complete load); one
//   of another atom count is a warning and no Hessian.
// Atoms are stored by atomic number (AtomType) with the element table's labels; the model is
// sized for the 3N - 6 (3N - 5) vibrations. A file whose last analysis belongs to a single atom,
// whose frequencies are all zero, or that has no vibrational analysis, is refused.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/gaussian_old_common.h"
#include "readers/model_helpers.h"
#include "readers/orca_hess_file.h"
#include "readers/orca_molden_common.h"
#include "readers/readers.h"
#include "readers/record.h"

namespace nmv {

namespace {

using orca_molden::Atom;

// Blocks of the normal modes above this size are checked against the bytes left in the file.
constexpr double kBlockCheckBytes = 1 << 20;

struct Geometry {
  int line = 0;  // of its title; 0 when none was read
  std::vector<Atom> atoms;
};

struct IrRow {
  bool present = false;
  float intensity = 0;  // km/mol
  float d = 0;          // D^2
  double t[3] = {0, 0, 0};
};

struct RamanRow {
  bool present = false;
  float activity = 0;
  float depol = 0;
};

// One vibrational analysis and the geometry it belongs to, indexed by ORCA's row j = 0..3N-1.
struct Analysis {
  int line = 0;  // of its "VIBRATIONAL FREQUENCIES" title; 0 when none was read
  Geometry geo;
  std::vector<double> freq;
  std::vector<float> modes;  // [column j][coordinate r], the columns read so far
  int modesLine = 0;         // of its "NORMAL MODES" title; 0 when none was read
  std::vector<IrRow> ir;
  std::vector<RamanRow> raman;
  int coords() const { return 3 * static_cast<int>(geo.atoms.size()); }
};

bool isBlankLine(std::string_view s) {
  return TrimBlanks(s).empty();
}

// "j:" as the first token: the row number j, else nothing.
std::optional<int> rowNumber(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  const std::size_t colon = t.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view head = t.substr(0, colon);
  if (head.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return ParseInt(head);
}

std::string nextLine(TextInput& in, const std::string& section) {
  if (in.AtEnd()) in.Fail("the file ends inside " + section);
  return in.ReadLine();
}

void readGeometry(TextInput& in, Geometry& g) {
  g.line = in.LastLine();
  g.atoms.clear();
  const std::string section =
      "the \"CARTESIAN COORDINATES (ANGSTROEM)\" block of line " + std::to_string(g.line);
  nextLine(in, section);  // the rule
  for (;;) {
    if (in.AtEnd()) break;  // a file cut right after its last atom line still has its atoms
    const std::string s = in.ReadLine();
    if (isBlankLine(s)) break;
    const std::vector<std::string_view> t = SplitBlanks(s);
    const std::string atom = "atom " + std::to_string(g.atoms.size() + 1);
    if (t.size() != 4)
      in.FailOnLastLine("expected an atom line \"symbol x y z\" (" + atom + ") in " + section +
                        ", found " + QuoteForMessage(TrimBlanks(s)));
    Record row(in, s);
    const auto z = orca_molden::AtomicNumberOfSymbol(t[0]);
    row.TryReal();  // moves past the symbol
    if (!z)
      row.Fail("expected the element symbol of " + atom + " in " + section + ", found " +
               QuoteForMessage(t[0]) + ", which is no element");
    Atom a;
    a.z = *z;
    for (int c = 0; c < 3; ++c)
      a.xyz[c] = row.Real([&] { return std::string(1, "xyz"[c]) + " of " + atom; });
    g.atoms.push_back(a);
  }
  if (g.atoms.empty()) FailAt(in.Path(), g.line, 0, section + " lists no atoms");
}

// Reads the 3N rows. The line after them is read to make sure the list ends there; it is
// returned for the caller to look at, as any other line.
std::optional<std::string_view> readFrequencies(TextInput& in, Analysis& an) {
  const int n3 = an.coords();
  const std::string section =
      "the \"VIBRATIONAL FREQUENCIES\" section of line " + std::to_string(an.line);
  an.freq.assign(static_cast<std::size_t>(n3), 0.0);
  int j = 0;
  while (j < n3) {
    if (in.AtEnd())
      in.Fail("the file ends inside " + section + ", before row " + std::to_string(j));
    const std::string_view s = in.ReadLineView();
    const auto r = rowNumber(s);
    if (!r) {
      if (j == 0) continue;  // the scaling-factor, point-group and irrep lines before the rows
      in.FailOnLastLine(section + " has " + std::to_string(j) + " rows, but the geometry of line " +
                        std::to_string(an.geo.line) + " has " +
                        std::to_string(an.geo.atoms.size()) +
                        " atoms, which need 3N = " + std::to_string(n3));
    }
    Record row(in, s);
    row.Next();  // "j:"
    if (*r != j)
      row.Fail("expected row " + std::to_string(j) + " of " + section + ", found row " +
               std::to_string(*r));
    an.freq[static_cast<std::size_t>(j)] =
        row.Real([&] { return "the frequency of row " + std::to_string(j); });
    ++j;
  }
  if (in.AtEnd()) return std::nullopt;
  const std::string_view s = in.ReadLineView();
  if (const auto r = rowNumber(s))
    in.FailOnLastLine(section + " goes on past the 3N = " + std::to_string(n3) + " rows of the " +
                      std::to_string(an.geo.atoms.size()) + " atoms of the geometry of line " +
                      std::to_string(an.geo.line) + " (row " + std::to_string(*r) + ")");
  return s;
}

bool allIntegers(const std::vector<std::string_view>& t) {
  if (t.empty()) return false;
  for (std::string_view x : t)
    if (!ParseInt(x)) return false;
  return true;
}

void readNormalModes(TextInput& in, Analysis& an) {
  const int n3 = an.coords();
  an.modesLine = in.LastLine();
  const std::string section =
      "the \"NORMAL MODES\" section of line " + std::to_string(an.modesLine);
  // Every value of the 3N x 3N table is still to come, each at least a digit and a blank.
  const double values = static_cast<double>(n3) * n3;
  CheckInputHolds(BudgetAt(in, an.modesLine, 0, 0), values * sizeof(float), values * 2,
                  "the " + std::to_string(n3) + " x " + std::to_string(n3) + " normal modes of " +
                      std::to_string(an.geo.atoms.size()) + " atoms");
  an.modes.clear();  // grows a block at a time, as the file holds it
  int done = 0;      // columns read
  while (done < n3) {
    // The column numbers of the next block; the explanatory text comes before the first.
    std::string s;
    std::vector<std::string_view> cols;
    for (;;) {
      s = nextLine(in, section + ", before the block of column " + std::to_string(done));
      cols = SplitBlanks(s);
      if (allIntegers(cols)) break;
      if (done > 0 && !cols.empty())
        in.FailOnLastLine("expected the column numbers of the block of column " +
                          std::to_string(done) + " in " + section + ", found " +
                          QuoteForMessage(TrimBlanks(s)));
    }
    const int width = static_cast<int>(cols.size());
    {
      Record head(in, s);
      for (int c = 0; c < width; ++c) {
        const int32_t j = head.Int("a column number");
        if (j != done + c)
          head.Fail("expected column " + std::to_string(done + c) + " in " + section + ", found " +
                    std::to_string(j));
      }
      if (done + width > n3)
        head.Fail("the block goes past column " + std::to_string(n3 - 1) + ", the last of the " +
                  "3N = " + std::to_string(n3) + " columns");
    }
    // A block's values follow its column numbers, each at least a digit and a blank: a long line
    // of column numbers alone makes no large table.
    const double blockValues = static_cast<double>(width) * n3;
    if (blockValues * sizeof(float) > kBlockCheckBytes &&
        blockValues * 2 > static_cast<double>(in.Size() - in.Position()))
      in.FailOnLastLine("the block of columns " + std::to_string(done) + " to " +
                        std::to_string(done + width - 1) + " in " + section + " needs " +
                        std::to_string(n3) + " rows of " + std::to_string(width) +
                        " values, more than the file holds after this line");
    an.modes.resize(static_cast<std::size_t>(done + width) * static_cast<std::size_t>(n3));
    for (int r = 0; r < n3; ++r) {
      auto where = [&] {
        return section + ", at row " + std::to_string(r) + " of the block of columns " +
               std::to_string(done) + " to " + std::to_string(done + width - 1);
      };
      if (in.AtEnd()) in.Fail("the file ends inside " + where());
      std::string_view line = in.ReadLineView();
      Record row(in, line);
      std::string_view first = row.Next();
      if (r == 0 && !first.empty() && !ParseInt(first)) {
        // the irrep row under the column numbers (ORCA 6 with symmetry)
        if (in.AtEnd()) in.Fail("the file ends inside " + where());
        line = in.ReadLineView();
        row = Record(in, line);
        first = row.Next();
      }
      if (ParseInt(first) != r)
        row.Fail("expected row " + std::to_string(r) + " of " + section + ", found " +
                 (first.empty() ? std::string("a blank line") : QuoteForMessage(TrimBlanks(line))));
      float* out = an.modes.data() + static_cast<std::size_t>(done) * n3 + r;
      for (int c = 0; c < width; ++c, out += n3)
        *out = static_cast<float>(row.Real(
            [&] { return "column " + std::to_string(done + c) + " of row " + std::to_string(r); }));
      if (!row.Done()) {
        row.Next();
        row.Fail("row " + std::to_string(r) + " of " + section + " holds more than the " +
                 std::to_string(width) + " values of its block");
      }
    }
    done += width;
  }
}

// The rows of an IR or Raman table: after its header, every line that starts "j:" up to the
// first line that does not (blank, or the notes under the table). The table ends with row
// 3N - 1: a file that ends before it is cut short.
template <class ReadRow>
void readTableRows(TextInput& in, const std::string& section, int n3, ReadRow readRow) {
  bool started = false;
  int last = -1;
  while (!in.AtEnd()) {
    std::string s = in.ReadLine();
    const auto j = rowNumber(s);
    if (!j) {
      if (started) return;
      if (isBlankLine(s)) continue;
      continue;  // header, units and rule lines
    }
    started = true;
    last = *j;
    readRow(*j, s);
  }
  if (!started) in.Fail("the file ends inside " + section + ", before its first row");
  if (last < n3 - 1)
    in.FailOnLastLine("the file ends inside " + section + ", after row " + std::to_string(last) +
                      " of the rows up to " + std::to_string(n3 - 1));
}

void readIr(TextInput& in, Analysis& an) {
  const int n3 = an.coords();
  const std::string section = "the \"IR SPECTRUM\" table of line " + std::to_string(in.LastLine());
  an.ir.assign(static_cast<std::size_t>(n3), IrRow{});
  // The header tells the layout: "Int" (km/mol) from ORCA 5 on, T**2 (km/mol) before.
  std::string header;
  for (;;) {
    header = nextLine(in, section + ", before its header");
    const std::vector<std::string_view> t = SplitBlanks(header);
    if (!t.empty() && t[0] == "Mode") break;
    if (!t.empty() && t[0].find_first_not_of('-') != std::string_view::npos)
      in.FailOnLastLine("expected the header of " + section + " (\"Mode freq ...\"), found " +
                        QuoteForMessage(TrimBlanks(header)));
  }
  const std::vector<std::string_view> h = SplitBlanks(header);
  const bool intColumn = std::find(h.begin(), h.end(), "Int") != h.end();
  const int numbers = intColumn ? 7 : 5;      // freq [eps Int] T**2 TX TY TZ
  const int intensityAt = intColumn ? 2 : 1;  // 0-based among the numbers
  readTableRows(in, section, n3, [&](int j, std::string s) {
    std::replace(s.begin(), s.end(), '(', ' ');
    std::replace(s.begin(), s.end(), ')', ' ');
    Record row(in, s);
    if (j < 0 || j >= n3)
      row.Fail("row " + std::to_string(j) + " of " + section +
               " is beyond the 3N = " + std::to_string(n3) + " modes");
    row.TryInt();  // past "j:"
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < numbers; ++c)
      v[c] = row.Real([&] {
        return "column " + std::to_string(c + 2) + " of row " + std::to_string(j) + " of " +
               section + " (" + std::to_string(numbers) + " numbers after \"" + std::to_string(j) +
               ":\" in this layout)";
      });
    if (row.TryReal())
      row.Fail("row " + std::to_string(j) + " of " + section + " holds more than the " +
               std::to_string(numbers) + " numbers of its header's layout");
    IrRow& ir = an.ir[static_cast<std::size_t>(j)];
    ir.present = true;
    ir.intensity = static_cast<float>(v[intensityAt]);
    ir.d = gaussian_old::DipoleStrengthOfIr(
        row, v[intensityAt], static_cast<float>(an.freq[static_cast<std::size_t>(j)]), 0.00001L, j);
    for (int c = 0; c < 3; ++c) ir.t[c] = v[numbers - 3 + c];
  });
}

void readRaman(TextInput& in, Analysis& an) {
  const int n3 = an.coords();
  const std::string section =
      "the \"RAMAN SPECTRUM\" table of line " + std::to_string(in.LastLine());
  an.raman.assign(static_cast<std::size_t>(n3), RamanRow{});
  readTableRows(in, section, n3, [&](int j, const std::string& s) {
    Record row(in, s);
    if (j < 0 || j >= n3)
      row.Fail("row " + std::to_string(j) + " of " + section +
               " is beyond the 3N = " + std::to_string(n3) + " modes");
    row.TryInt();
    row.Real("the frequency of row " + std::to_string(j));
    RamanRow& r = an.raman[static_cast<std::size_t>(j)];
    r.activity = static_cast<float>(row.Real("the activity of row " + std::to_string(j)));
    r.depol = static_cast<float>(row.Real("the depolarisation of row " + std::to_string(j)));
    r.present = true;
  });
}

// Within 0.01 Angstrom of the line through the first atom and the atom farthest from it.
bool collinear(const std::vector<Atom>& atoms) {
  if (atoms.size() < 3) return true;
  const double* o = atoms[0].xyz;
  double u[3] = {0, 0, 0};
  double best = 0;
  for (const Atom& a : atoms) {
    double d[3], s = 0;
    for (int c = 0; c < 3; ++c) {
      d[c] = a.xyz[c] - o[c];
      s += d[c] * d[c];
    }
    if (s > best) {
      best = s;
      for (int c = 0; c < 3; ++c) u[c] = d[c];
    }
  }
  if (best == 0) return true;
  const double len = std::sqrt(best);
  for (double& c : u) c /= len;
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

// The number of leading rows that are translations and rotations. ORCA prints them as 0.00,
// six of them or five for a linear molecule; when the zero rows do not say it (a row printed
// unprojected, or a true vibration that rounds to zero next to them) the geometry does.
int rigidRows(const Analysis& an) {
  int zeros = 0;
  while (zeros < static_cast<int>(an.freq.size()) && zeros < 7 &&
         std::fabs(an.freq[static_cast<std::size_t>(zeros)]) < 0.005)
    ++zeros;
  if (zeros == 5 || zeros == 6) return zeros;
  return collinear(an.geo.atoms) ? 5 : 6;
}

void fillModel(TextInput& in, LoadContext& ctx, const Analysis& an) {
  MoleculeModel& m = ctx.model;
  const int n = static_cast<int>(an.geo.atoms.size());
  const int n3 = 3 * n;
  const std::string where = PositionPrefix(in.Path(), an.line);
  if (n == 1)
    throw LoadError(where +
                    "the vibrational analysis belongs to a single atom (the geometry of line " +
                    std::to_string(an.geo.line) + "), which has no vibrations");
  if (an.modesLine == 0)
    throw LoadError(where + "the vibrational analysis has no \"NORMAL MODES\" section");
  const int rigid = rigidRows(an);
  const int count = n3 - rigid;
  if (count < 1)
    throw LoadError(where + "all " + std::to_string(n3) +
                    " rows are translations and rotations; there are no vibrations");
  bool vibrates = false;
  for (int j = rigid; j < n3; ++j)
    vibrates = vibrates || !(std::fabs(an.freq[static_cast<std::size_t>(j)]) < 0.005);
  if (!vibrates)
    throw LoadError(where + "all " + std::to_string(n3) +
                    " frequencies are zero (translations and rotations); there are no vibrations "
                    "to show");

  // Sized for the vibrations, not for all 3N columns of the table.
  AllocateModel(m, n, count, CountedBudget(in));
  m.AtomCount = n;
  orca_molden::StoreAtoms(m, an.geo.atoms);
  CheckLinear(ctx);
  SetIrIntensityUnknown(m);

  for (int k = 1; k <= count; ++k) {
    const auto j = static_cast<std::size_t>(k - 1 + rigid);
    m.Freq[k] = static_cast<float>(an.freq[j]);
    if (!an.ir.empty() && an.ir[j].present) {
      m.IrIntensity[k] = an.ir[j].intensity;
      orca_molden::StoreDipoleStrength(m, k, an.ir[j].d, an.ir[j].t[0], an.ir[j].t[1],
                                       an.ir[j].t[2]);
    }
    if (!an.raman.empty() && an.raman[j].present) {
      m.RamanActivity[k] = an.raman[j].activity;
      m.DepolRatio[k] = an.raman[j].depol;
    }
  }
  // The table holds the modes one after the other and CartDisp side by side: a few modes at a
  // time keep both sides of the copy within the cache.
  constexpr int kTile = 16;
  for (int k0 = 1; k0 <= count; k0 += kTile) {
    const int k1 = std::min(count, k0 + kTile - 1);
    for (int r = 1; r <= n3; ++r) {
      float* to = m.CartDisp[r];
      for (int k = k0; k <= k1; ++k)
        to[k] = an.modes[static_cast<std::size_t>(k - 1 + rigid) * n3 + (r - 1)];
    }
  }
  m.StrengthsFromFile = !an.ir.empty();
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

// The force field of the .hess file beside the output (see the opening comment).
void keepHessFile(const TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  std::filesystem::path path(in.Path());
  path.replace_extension(".hess");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) return;
  const std::optional<OrcaHessFile> hess = ParseOrcaHessFile(text.str());
  if (!hess) return;
  const int n = m.AtomCount;
  if (hess->atoms != n) {
    ctx.warnings.push_back(path.string() + ": the Hessian file holds " +
                           std::to_string(hess->atoms) + " atoms, the output " + std::to_string(n) +
                           ": it is not kept, and other masses cannot give "
                           "new modes");
    return;
  }
  m.Hessian = hess->hessian;
  m.DipoleDerivatives = hess->dipoleDerivatives;
  for (int a = 1; a <= n; ++a) m.AtomMass[a] = static_cast<float>(hess->masses[a - 1]);
}

}  // namespace

void ReadOrca(TextInput& in, LoadContext& ctx) {
  Geometry geo;
  Analysis an;
  std::optional<std::string_view> carried;  // a line already read that is still to be looked at
  while (carried || !in.AtEnd()) {
    const std::string_view s = carried ? *carried : in.ReadLineView();
    carried.reset();
    const std::string_view t = TrimBlanks(s);
    if (t.empty() || t.size() > 33) continue;
    if (t == "CARTESIAN COORDINATES (ANGSTROEM)") {
      readGeometry(in, geo);
    } else if (t == "VIBRATIONAL FREQUENCIES") {
      if (geo.line == 0)
        in.FailOnLastLine(
            "the vibrational analysis comes before any \"CARTESIAN COORDINATES (ANGSTROEM)\" "
            "block, so there is no geometry for its modes");
      an = Analysis{};
      an.line = in.LastLine();
      an.geo = geo;
      carried = readFrequencies(in, an);
    } else if (an.line != 0 && an.modesLine == 0 && t == "NORMAL MODES") {
      readNormalModes(in, an);
    } else if (an.line != 0 && an.geo.atoms.size() > 1 && an.ir.empty() && t == "IR SPECTRUM") {
      // (a single atom's tables have no rows: the load refuses it for having no vibrations)
      readIr(in, an);
    } else if (an.line != 0 && an.geo.atoms.size() > 1 && an.raman.empty() &&
               t == "RAMAN SPECTRUM") {
      readRaman(in, an);
    }
  }
  if (an.line == 0)
    throw LoadError(in.Path() +
                    ": no vibrational analysis (no \"VIBRATIONAL FREQUENCIES\" section): the "
                    "job computed no frequencies, so there are no modes to show");
  fillModel(in, ctx, an);
  keepHessFile(in, ctx);
}

}  // namespace nmv
