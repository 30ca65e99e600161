// Turbomole's vibrational analysis (and xtb's files of the same layout): a run folder, its
// control file, or the aoforce log on its own.
//
// Layout read.
// - Data groups (control and the files it points to): a line starting in column 1 with "$" opens
//   a group and ends the one before; "$end" ends the file. A group's data is the lines under its
//   header, or the same group in the file its header names with "file=NAME" (beside control).
//   Groups read: "$coord", "$vibrational spectrum", "$vibrational normal modes", "$hessian" (the
//   projected one Turbomole writes; "$nprhessian" is not read), "$dipgrad" (the Cartesian dipole
//   gradients in atomic units, one coordinate a line; kept with the Hessian, so that other masses
//   keep IR intensities; of several $dipgrad blocks the last is the file's). A group that the file
//   given does not hold is taken from the file of its usual name in the same folder: coord,
//   vibspectrum, vib_normal_modes, hessian, dipgrad. A folder is read through its control file, or
//   without one (xtb) from those files alone; the coordinates then come from coord or, failing
//   that, from an .xyz file (xtbopt.xyz, or the folder's only .xyz). Turbomole 5 keeps every group
//   inline in control.
// - "$coord": one atom a line, "x y z element" in Bohr (stored in Angstrom, x 0.529177210903);
//   a frozen-atom flag after the element is passed over. An .xyz file: the atom count, a comment
//   line, then "element x y z" in Angstrom.
// - "$vibrational spectrum": comment lines "#", then 3N rows "mode [symmetry] wavenumber IR
//   [selection rules]" (cm-1, km/mol), maybe followed by two numbers, the Raman activity (A^4/amu)
//   and the depolarisation ratio. The rows without a symmetry label are the translations and
//   rotations (Turbomole and xtb leave them unlabelled); they are left out, so the model holds the
//   vibrations only, in the file's order. Were every row labelled, the rows printed with a zero
//   wavenumber would be left out instead.
// - "$vibrational normal modes" and "$hessian": the 3N x 3N matrix, row by row, each row in
//   lines "row chunk v v v v v" of up to five numbers after two indices (both checked), or (xtb's
//   hessian) the numbers alone in free format. Normal modes: row = Cartesian coordinate (x, y, z
//   of atom 1, then atom 2 ...), column = the mode of the same row of $vibrational spectrum. The
//   columns are Cartesian displacements, not mass-weighted, each of unit length (as aoforce says
//   in its log): they are stored as read. Hessian: hartree/bohr^2; it gives the modes only when
//   no normal modes are found: the modes of ModesFromHessian (translations and rotations projected
//   out, masses by atomic number from the table of average atomic weights, the vibrations in
//   ascending order), each scaled to unit length, paired in order with the vibrations of
//   $vibrational spectrum, whose wavenumbers are kept (a warning says where the two differ by more
//   than 1 cm-1 and 1 %). Without $vibrational spectrum the Hessian's own wavenumbers are stored
//   and the IR intensities are unknown. A Hessian found is kept in the model (Hessian) also when
//   the normal modes are read, for new modes from other masses.
// - The aoforce log: the last "atomic coordinates" table before the modes ("x y z element charge
//   isotope", Bohr), "ATOMIC WEIGHTS" (the masses used, "index element mass"), and the last
//   "NORMAL MODES and VIBRATIONAL FREQUENCIES" section: blocks headed "mode" and the column
//   numbers, with rows "frequency" (an imaginary one printed "i123.45", stored negative),
//   "symmetry" (a label under each column; none for translations and rotations), "intensity
//   (km/mol)", other rows passed over, then the displacements "atom element x v ...", "y v ...",
//   "z v ..." of every atom (Cartesian, unit length, stored as printed).
// The IR intensity I (km/mol) is kept in IrIntensity and, as for Gaussian 98, gives the dipole
// strength D = I / sqrt(2 pi) / |freq + 0.00001| in DipStrength (strengths from the file). Masses:
// the log's, else the table of average atomic weights. Atoms are stored by atomic number.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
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
#include "vibrations/hessian_modes.h"

namespace nmv {

namespace {

namespace fs = std::filesystem;
using orca_molden::Atom;

constexpr double kBohrToAngstrom = 0.529177210903;

enum GroupKind { kCoord, kSpectrum, kModes, kHessian, kDipgrad, kGroupKinds };
constexpr const char* kGroupNames[kGroupKinds] = {
    "$coord", "$vibrational spectrum", "$vibrational normal modes", "$hessian", "$dipgrad"};
constexpr const char* kUsualFiles[kGroupKinds] = {"coord", "vibspectrum", "vib_normal_modes",
                                                  "hessian", "dipgrad"};

// A data group: its header and the lines under it, views into the input that holds them.
struct Group {
  const TextInput* in = nullptr;
  GroupKind kind = kCoord;
  int line = 0;           // of the header; 0 when not found
  int endLine = 0;        // of the line that ends the group ("$..." or the file's last line)
  std::string file;       // "file=NAME" of the header: the data is in that file
  std::string_view text;  // the lines under the header, line + 1 on
  bool found() const { return line != 0; }
  std::string what() const {
    return std::string("the ") + kGroupNames[kind] + " group of line " + std::to_string(line) +
           " of " + in->Path();
  }
};

using Groups = std::array<Group, kGroupKinds>;

bool startsWord(std::string_view s, std::string_view word) {
  return s.substr(0, word.size()) == word && (s.size() == word.size() || IsBlank(s[word.size()]));
}

std::optional<GroupKind> kindOf(std::string_view header) {
  for (int k = 0; k < kGroupKinds; ++k)
    if (startsWord(header, kGroupNames[k])) return static_cast<GroupKind>(k);
  return std::nullopt;
}

std::string fileOption(std::string_view header) {
  const std::size_t at = header.find("file=");
  if (at == std::string_view::npos) return {};
  std::size_t end = at + 5;
  while (end < header.size() && !IsBlank(header[end])) ++end;
  return std::string(header.substr(at + 5, end - at - 5));
}

// Calls fn(line number, line) for every line of a group's data.
template <class Fn>
void forEachLine(const Group& g, Fn fn) {
  std::string_view rest = g.text;
  int line = g.line + 1;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    std::string_view s = rest.substr(0, eol);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    fn(line++, s);
    if (eol == std::string_view::npos) break;
    rest.remove_prefix(eol + 1);
  }
}

// The groups of a data-group file from the line `first` (read already) on: the first of each
// kind, except "$dipgrad", of which the last counts: aoforce appends a new block after an old
// one, and the last is the one that reproduces the printed IR intensities.
void scanGroups(TextInput& in, std::string_view first, Groups& groups) {
  Group* current = nullptr;
  const char* begin = nullptr;  // of the current group's data
  const char* end = nullptr;
  const auto close = [&] {
    if (!current) return;
    current->endLine = in.LastLine();
    if (begin) current->text = std::string_view(begin, static_cast<std::size_t>(end - begin));
    current = nullptr;
  };
  std::string_view s = first;
  for (bool more = true; more;) {
    if (!s.empty() && s[0] == '$') {
      close();
      if (startsWord(s, "$end")) break;
      const auto k = kindOf(s);
      if (k && (!groups[*k].found() || *k == kDipgrad)) {
        Group& g = groups[*k];
        g = Group{};
        g.in = &in;
        g.kind = *k;
        g.line = in.LastLine();
        g.file = fileOption(s);
        if (g.file.empty()) {
          current = &g;
          begin = end = nullptr;
        }
      }
    } else if (current) {
      if (!begin) begin = s.data();
      end = s.data() + s.size();
    }
    more = !in.AtEnd();
    if (more) s = in.ReadLineView();
  }
  close();
}

// The files a load reads, and where each group was found.
struct Sources {
  fs::path folder;
  std::string mainPath;  // the file given, or empty for a folder
  std::deque<TextInput> files;
  Groups groups;
};

// Kind k from the file `path`; `pointer` names the header that sends there (empty: the usual
// file name).
Group groupInFile(Sources& src, LoadContext& ctx, GroupKind k, const fs::path& path,
                  const std::string& pointer) {
  TextInput* in = nullptr;
  try {
    in = &src.files.emplace_back(path.string(), ctx.pending);
  } catch (const LoadError& e) {
    if (pointer.empty()) throw;
    throw LoadError(pointer + " points to a file that cannot be read: " + e.what());
  }
  Groups found;
  if (!in->AtEnd()) {
    const std::string_view first = in->ReadLineView();
    scanGroups(*in, first, found);
  }
  if (!found[k].found() || !found[k].file.empty())
    throw LoadError(in->Path() + ": expected the data of the " + kGroupNames[k] + " group" +
                    (pointer.empty() ? std::string() : " (" + pointer + " points here)") +
                    ", found " + (found[k].found() ? "another file= reference" : "no such group"));
  return found[k];
}

// The group of kind k wherever it is, or null.
const Group* resolve(Sources& src, LoadContext& ctx, GroupKind k) {
  Group& g = src.groups[k];
  if (g.found() && g.file.empty()) return &g;
  if (g.found()) {
    const std::string pointer = PositionPrefix(g.in->Path(), g.line) + kGroupNames[k];
    g = groupInFile(src, ctx, k, src.folder / g.file, pointer);
    return &g;
  }
  const fs::path usual = src.folder / kUsualFiles[k];
  std::error_code ec;
  if (!fs::is_regular_file(usual, ec)) return nullptr;
  if (!src.mainPath.empty() && fs::equivalent(usual, src.mainPath, ec)) return nullptr;
  g = groupInFile(src, ctx, k, usual, "");
  return &g;
}

std::string atomName(std::size_t i) {
  return "atom " + std::to_string(i);
}

std::optional<int> elementOf(std::string_view symbol) {
  if (const auto z = orca_molden::AtomicNumberOfSymbol(symbol)) return z;
  if (const auto z = ParseInt(symbol); z && *z >= 1 && *z <= kMaxAtomicNumber) return *z;
  return std::nullopt;
}

void storeElement(Record& r, std::string_view sym, Atom& a, std::size_t index,
                  const std::string& where) {
  const auto z = elementOf(sym);
  if (sym.empty())
    r.Fail("expected the element of " + atomName(index) + " in " + where +
           ", found the end of the line");
  if (!z)
    r.Fail("expected the element of " + atomName(index) + " in " + where + ", found " +
           QuoteForMessage(sym) + ", which is no element");
  a.z = *z;
}

// Atoms of "$coord" (Bohr), in Angstrom.
std::vector<Atom> readCoord(const Group& g) {
  std::vector<Atom> atoms;
  const std::string where = g.what();
  forEachLine(g, [&](int line, std::string_view s) {
    if (TrimBlanks(s).empty()) return;
    Record r(*g.in, line, s);
    Atom a;
    const std::size_t index = atoms.size() + 1;
    for (int c = 0; c < 3; ++c)
      a.xyz[c] = r.Real([&] { return std::string(1, "xyz"[c]) + " of " + atomName(index); }) *
                 kBohrToAngstrom;
    storeElement(r, r.Next(), a, index, where);
    atoms.push_back(a);
  });
  if (atoms.empty()) FailAt(g.in->Path(), g.line, 0, where + " lists no atoms");
  return atoms;
}

// The .xyz file of a folder without coord: xtbopt.xyz (xtb's optimised geometry, where its
// Hessian was computed), else the only one.
fs::path xyzFile(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".xyz" && e.is_regular_file(ec)) found.push_back(e.path());
  for (const fs::path& p : found)
    if (p.filename() == "xtbopt.xyz") return p;
  if (found.size() == 1) return found.front();
  if (found.empty()) return {};
  std::sort(found.begin(), found.end());
  std::string names;
  for (const fs::path& p : found) names += (names.empty() ? "" : ", ") + p.filename().string();
  throw LoadError(folder.string() + ": no coord file, and several .xyz files (" + names +
                  "); expected one, or xtbopt.xyz, to give the geometry");
}

std::vector<Atom> readXyz(Sources& src, LoadContext& ctx, const fs::path& path) {
  TextInput& in = src.files.emplace_back(path.string(), ctx.pending);
  const auto nextLine = [&](const std::string& what) {
    if (in.AtEnd()) in.Fail("the file ends before " + what);
    return in.ReadLineView();
  };
  const std::string_view head = nextLine("the atom count");
  Record count(in, head);
  const int n = count.Int("the atom count of the .xyz file");
  if (n < 1) count.Fail("expected a positive atom count, found " + std::to_string(n));
  nextLine("the comment line");
  std::vector<Atom> atoms;
  for (int i = 1; i <= n; ++i) {
    const std::string_view s =
        nextLine(atomName(i) + " of the " + std::to_string(n) + " the first line declares");
    Record r(in, s);
    Atom a;
    storeElement(r, r.Next(), a, i, "the .xyz file");
    for (int c = 0; c < 3; ++c)
      a.xyz[c] = r.Real([&] { return std::string(1, "xyz"[c]) + " of " + atomName(i); });
    atoms.push_back(a);
  }
  return atoms;
}

// One row of the spectrum: a mode as the file numbers it, translations and rotations included.
struct ModeRow {
  double freq = 0;                                       // cm-1
  double ir = std::numeric_limits<double>::quiet_NaN();  // km/mol
  bool labelled = false;                                 // has a symmetry label
  bool raman = false;
  double activity = 0;  // A^4/amu
  double depol = 0;
  // The text the IR intensity came from, for messages about it.
  const TextInput* in = nullptr;
  int line = 0;
  std::string_view text;
};

std::vector<ModeRow> readSpectrum(const Group& g) {
  std::vector<ModeRow> rows;
  const std::string where = g.what();
  forEachLine(g, [&](int line, std::string_view s) {
    const std::string_view t = TrimBlanks(s);
    if (t.empty() || t[0] == '#') return;
    Record r(*g.in, line, s);
    const int mode = static_cast<int>(rows.size()) + 1;
    const std::string name = "mode " + std::to_string(mode);
    if (r.Int([&] { return "the number of " + name + " in " + where; }) != mode)
      r.Fail("expected mode " + std::to_string(mode) + " in " + where + ", found mode " +
             std::string(r.Token(0)));
    ModeRow row;
    row.in = g.in;
    row.line = r.Line();
    row.text = s;
    const std::string_view second = r.Token(1);
    row.labelled = !second.empty() && !ParseReal(second);
    if (row.labelled) r.Next();
    row.freq = r.Real([&] { return "the wavenumber of " + name; });
    row.ir = r.Real([&] { return "the IR intensity of " + name; });
    // Selection rules (words), then the Raman activity and depolarisation when present.
    double extra[2];
    int extras = 0;
    while (!r.Done()) {
      const std::string_view tok = r.Next();
      const auto v = ParseReal(tok);
      if (!v) {
        if (extras > 0)
          r.Fail("expected the depolarisation ratio of " + name + ", found " +
                 QuoteForMessage(tok));
        continue;
      }
      if (extras == 2)
        r.Fail(name + " has more numbers than its Raman activity and depolarisation");
      extra[extras++] = *v;
    }
    if (extras == 1)
      r.Fail("expected the depolarisation ratio of " + name + " after its Raman activity");
    if (extras == 2) {
      row.raman = true;
      row.activity = extra[0];
      row.depol = extra[1];
    }
    rows.push_back(row);
  });
  return rows;
}

// Refuses, before anything is allocated, a 3N x 3N matrix of `memoryBytes` that the group's text
// cannot hold (at least a digit and a blank a number).
void checkMatrixFits(const Group& g, int n3, double memoryBytes) {
  InputBudget budget;
  budget.where = PositionPrefix(g.in->Path(), g.line);
  budget.bytesLeft = static_cast<double>(g.text.size());
  const double values = static_cast<double>(n3) * n3;
  CheckInputHolds(budget, memoryBytes, values * 2,
                  "the 3N x 3N = " + std::to_string(n3) + " x " + std::to_string(n3) +
                      " numbers of " + g.what());
}

// The 3N x 3N matrix of a group, row by row: sink(row, column, value), both 0-based.
template <class Sink>
void readMatrix(const Group& g, int n3, Sink sink) {
  const std::string where = g.what();
  const auto un3 = static_cast<std::size_t>(n3);
  const std::size_t total = un3 * un3;
  std::size_t pos = 0, row = 0, col = 0;  // row and column of the value at pos
  forEachLine(g, [&](int line, std::string_view s) {
    Record r(*g.in, line, s);
    std::string_view tok = r.Next();
    if (tok.empty()) return;
    std::size_t limit = total;  // the values this line may hold end before position limit
    if (const auto index = ParseInt(tok)) {
      // "row chunk" and the five values of the chunk (fewer at the row's end).
      const int32_t chunk = r.Int("the chunk number after the row number");
      const std::size_t wantRow = row + 1, wantChunk = col / 5 + 1;
      if (pos >= total || static_cast<std::size_t>(*index) != wantRow ||
          static_cast<std::size_t>(chunk) != wantChunk)
        r.FailAtColumn(1, "expected row " + std::to_string(wantRow) + ", chunk " +
                              std::to_string(wantChunk) + " of " + where + ", found row " +
                              std::to_string(*index) + ", chunk " + std::to_string(chunk));
      limit = std::min(pos + 5, wantRow * un3);
      tok = r.Next();
    }
    const std::size_t from = pos;
    for (; !tok.empty(); tok = r.Next()) {
      const auto v = ParseDecimal<Decimals::Many>(tok);
      if (!v)
        r.Fail("expected a number (value " + std::to_string(col + 1) + " of row " +
               std::to_string(row + 1) + ") in " + where + ", found " + QuoteForMessage(tok));
      if (pos >= limit)
        r.Fail(pos >= total
                   ? where + " holds more than its 3N x 3N = " + std::to_string(total) + " numbers"
                   : "the line holds more values than the " + std::to_string(limit - from) +
                         " of its chunk");
      sink(row, col, *v);
      ++pos;
      if (++col == un3) {
        col = 0;
        ++row;
      }
    }
    if (limit != total && pos != limit)
      r.FailOnLine("expected the " + std::to_string(limit - from) + " values of the chunk, found " +
                   std::to_string(pos - from) + " (" + where + ")");
  });
  if (pos < total)
    FailAt(g.in->Path(), g.endLine, 0,
           where + " ends after " + std::to_string(pos) + " of the 3N x 3N = " +
               std::to_string(total) + " numbers of its " + std::to_string(n3 / 3) + " atoms");
}

// The matrix of a group as numbers (a Hessian).
std::vector<double> readMatrix(const Group& g, int n3) {
  const double values = static_cast<double>(n3) * n3;
  checkMatrixFits(g, n3, values * 8);
  std::vector<double> out(static_cast<std::size_t>(values));
  const auto un3 = static_cast<std::size_t>(n3);
  readMatrix(g, n3, [&](std::size_t r, std::size_t c, double v) { out[r * un3 + c] = v; });
  return out;
}

// What a load found, in the file's terms: atoms, masses, the 3N mode rows, and the 3N x 3N
// modes (or a Hessian to make them from).
struct Analysis {
  std::vector<Atom> atoms;
  std::vector<double> masses;         // amu; empty: by atomic number
  std::vector<ModeRow> rows;          // 3N, or empty when there was no spectrum
  std::vector<double> modes;          // [coordinate][column], 3N x 3N (the log's)
  const Group* modesGroup = nullptr;  // or the group to read them from into the model
  std::vector<double> hessian;
  std::vector<double> dipoleDerivatives;  // 3N x 3, atomic units; empty without $dipgrad
  std::string source;                     // names where the modes come from, for messages
};

// "$dipgrad": one line per Cartesian coordinate (x, y, z of atom 1, then atom 2 ...) with
// d mu_x, d mu_y, d mu_z in atomic units, Fortran "D" exponents allowed.
std::vector<double> readDipgrad(const Group& g, int n3) {
  std::vector<double> out;
  out.reserve(3 * static_cast<std::size_t>(n3));
  forEachLine(g, [&](int line, std::string_view s) {
    std::size_t at = 0;
    while (true) {
      while (at < s.size() && IsBlank(s[at])) ++at;
      if (at >= s.size()) break;
      std::size_t end = at;
      while (end < s.size() && !IsBlank(s[end])) ++end;
      const std::string_view written = s.substr(at, end - at);
      std::string tok(written);
      std::replace(tok.begin(), tok.end(), 'D', 'E');
      std::replace(tok.begin(), tok.end(), 'd', 'e');
      const auto v = ParseReal(tok);
      if (!v || !std::isfinite(*v))
        FailAt(g.in->Path(), line, static_cast<int>(at) + 1,
               "expected a dipole gradient of " + g.what() + ", found " + QuoteForMessage(written));
      if (out.size() == 3 * static_cast<std::size_t>(n3))
        FailAt(g.in->Path(), line, static_cast<int>(at) + 1,
               g.what() + " holds more than the 3 x " + std::to_string(n3) +
                   " gradients of its atoms");
      out.push_back(*v);
      at = end;
    }
  });
  if (out.size() != 3 * static_cast<std::size_t>(n3))
    FailAt(g.in->Path(), g.endLine, 0,
           g.what() + " holds " + std::to_string(out.size()) + " gradients, expected 3 x " +
               std::to_string(n3));
  return out;
}

// Which rows are vibrations: the labelled ones; when all are labelled, the nonzero ones.
std::vector<int> vibrationRows(const std::vector<ModeRow>& rows) {
  std::vector<int> vib;
  const bool anyUnlabelled =
      std::any_of(rows.begin(), rows.end(), [](const ModeRow& r) { return !r.labelled; });
  for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
    const ModeRow& r = rows[static_cast<std::size_t>(j)];
    if (anyUnlabelled ? r.labelled : std::fabs(r.freq) >= 0.005) vib.push_back(j);
  }
  return vib;
}

void fillModel(const TextInput& in, LoadContext& ctx, Analysis& an) {
  MoleculeModel& m = ctx.model;
  const int n = static_cast<int>(an.atoms.size());
  const int n3 = 3 * n;
  if (n == 1) throw LoadError(an.source + " belongs to a single atom, which has no vibrations");
  std::vector<double> masses = an.masses;
  if (masses.size() != an.atoms.size()) {
    masses.clear();
    for (const Atom& a : an.atoms) masses.push_back(AtomicMasses[a.z]);
  }

  std::optional<HessianModes> fromHessian;
  if (an.modes.empty() && !an.modesGroup) {
    std::vector<double> xyz;
    for (const Atom& a : an.atoms) xyz.insert(xyz.end(), a.xyz, a.xyz + 3);
    try {
      fromHessian = ModesFromHessian(an.hessian, masses, xyz);
    } catch (const std::invalid_argument& e) {
      throw LoadError(an.source + ": " + e.what());
    }
  }
  std::vector<int> vib;
  if (!an.rows.empty()) {
    vib = vibrationRows(an.rows);
  } else {
    for (int k = 0; k < fromHessian->ModeCount(); ++k) vib.push_back(k);
  }
  const int count = static_cast<int>(vib.size());
  if (count < 1)
    throw LoadError(an.source + ": all " + std::to_string(an.rows.size()) +
                    " modes are translations and rotations; there are no vibrations");
  if (fromHessian && count != fromHessian->ModeCount())
    throw LoadError(an.source + " gives " + std::to_string(fromHessian->ModeCount()) +
                    " vibrations, but the spectrum lists " + std::to_string(count));

  if (an.modesGroup) checkMatrixFits(*an.modesGroup, n3, ModelBytesFor(n, count));
  AllocateModel(m, n, count, CountedBudget(in));
  m.AtomCount = n;
  orca_molden::StoreAtoms(m, an.atoms);
  for (int i = 1; i <= n; ++i) m.AtomMass[i] = static_cast<float>(masses[i - 1]);
  CheckLinear(ctx);
  SetIrIntensityUnknown(m);

  for (int k = 1; k <= count; ++k) {
    const auto j = static_cast<std::size_t>(vib[static_cast<std::size_t>(k - 1)]);
    if (an.rows.empty()) {
      m.Freq[k] = static_cast<float>(fromHessian->frequency[j]);
      continue;
    }
    const ModeRow& row = an.rows[j];
    m.Freq[k] = static_cast<float>(row.freq);
    if (fromHessian) {
      const double h = fromHessian->frequency[static_cast<std::size_t>(k - 1)];
      if (std::fabs(h - row.freq) > 1.0 && std::fabs(h - row.freq) > 0.01 * std::fabs(row.freq))
        ctx.warnings.push_back(PositionPrefix(row.in->Path(), row.line) + "vibration " +
                               std::to_string(k) + " has " + FixedText(row.freq, 2) +
                               " cm-1 in the spectrum but " + FixedText(h, 2) +
                               " cm-1 from the Hessian");
    }
    if (!std::isnan(row.ir)) {
      m.IrIntensity[k] = static_cast<float>(row.ir);
      const Record r(*row.in, row.line, row.text);
      orca_molden::StoreDipoleStrength(
          m, k, gaussian_old::DipoleStrengthOfIr(r, row.ir, m.Freq[k], 0.00001L, k), 0, 0, 0);
      m.StrengthsFromFile = true;
    }
    if (row.raman) {
      m.RamanActivity[k] = static_cast<float>(row.activity);
      m.DepolRatio[k] = static_cast<float>(row.depol);
    }
  }
  if (an.modesGroup) {
    // Straight into the model: column j of the group is vibration k, or nothing.
    std::vector<int> modeOfColumn(static_cast<std::size_t>(n3), 0);
    for (int k = 1; k <= count; ++k) modeOfColumn[static_cast<std::size_t>(vib[k - 1])] = k;
    readMatrix(*an.modesGroup, n3, [&](std::size_t r, std::size_t c, double v) {
      if (const int k = modeOfColumn[c])
        m.CartDisp[static_cast<int>(r) + 1][k] = static_cast<float>(v);
    });
  }
  for (int r = 1; r <= n3 && !an.modesGroup; ++r) {
    float* to = m.CartDisp[r];
    if (fromHessian) {
      for (int k = 1; k <= count; ++k)
        to[k] = static_cast<float>(fromHessian->Displacement(k - 1, r - 1));
    } else {
      const double* row = an.modes.data() + static_cast<std::size_t>(r - 1) * n3;
      for (int k = 1; k <= count; ++k) to[k] = static_cast<float>(row[vib[k - 1]]);
    }
  }
  m.Hessian = std::move(an.hessian);
  m.DipoleDerivatives = std::move(an.dipoleDerivatives);
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

// ---- Control, the data-group files and folders ------------------------------------------------

void readRun(TextInput& in, LoadContext& ctx, Sources& src) {
  Analysis an;
  if (const Group* g = resolve(src, ctx, kCoord)) {
    an.atoms = readCoord(*g);
  } else {
    const fs::path xyz = xyzFile(src.folder);
    if (xyz.empty())
      throw LoadError(in.Path() + ": no $coord group, and no coord or .xyz file in " +
                      src.folder.string() + " to give the geometry");
    an.atoms = readXyz(src, ctx, xyz);
  }
  const int n3 = 3 * static_cast<int>(an.atoms.size());
  if (const Group* g = resolve(src, ctx, kSpectrum)) {
    an.rows = readSpectrum(*g);
    if (static_cast<int>(an.rows.size()) != n3)
      FailAt(g->in->Path(), g->endLine, 0,
             g->what() + " lists " + std::to_string(an.rows.size()) + " modes, but its " +
                 std::to_string(an.atoms.size()) + " atoms have 3N = " + std::to_string(n3));
  }
  if (const Group* g = resolve(src, ctx, kModes)) {
    if (an.rows.empty())
      throw LoadError(g->what() +
                      " has no $vibrational spectrum (or vibspectrum file) to say "
                      "which of its columns are vibrations and at what wavenumbers");
    an.modesGroup = g;
    an.source = g->what();
    // Kept for new modes from other masses.
    if (const Group* h = resolve(src, ctx, kHessian)) an.hessian = readMatrix(*h, n3);
  } else if (const Group* h = resolve(src, ctx, kHessian)) {
    an.hessian = readMatrix(*h, n3);
    an.source = h->what();
  } else {
    throw LoadError(in.Path() +
                    ": no normal modes: neither a $vibrational normal modes group (or "
                    "vib_normal_modes file) nor a $hessian group (or hessian file) was found");
  }
  // Kept with the Hessian: IR intensities of the modes of other masses.
  if (const Group* g = resolve(src, ctx, kDipgrad)) an.dipoleDerivatives = readDipgrad(*g, n3);
  fillModel(in, ctx, an);
}

// ---- The aoforce log -------------------------------------------------------------------------

std::string_view nextLogLine(TextInput& in, const std::string& where) {
  if (in.AtEnd()) in.Fail("the file ends inside " + where);
  return in.ReadLineView();
}

std::vector<Atom> readLogAtoms(TextInput& in) {
  std::vector<Atom> atoms;
  const std::string where =
      "the \"atomic coordinates\" table of line " + std::to_string(in.LastLine());
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    if (TrimBlanks(s).empty()) break;
    Record r(in, s);
    Atom a;
    const std::size_t index = atoms.size() + 1;
    for (int c = 0; c < 3; ++c)
      a.xyz[c] = r.Real([&] { return std::string(1, "xyz"[c]) + " of " + atomName(index); }) *
                 kBohrToAngstrom;
    storeElement(r, r.Next(), a, index, where);
    atoms.push_back(a);
  }
  if (atoms.empty()) in.FailOnLastLine(where + " lists no atoms");
  return atoms;
}

// "index element mass" rows (an isotope marked "*"), after the title's rule and note.
std::vector<double> readLogWeights(TextInput& in) {
  std::vector<double> masses;
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    const std::vector<std::string_view> t = SplitBlanks(s);
    if (t.empty()) {
      if (masses.empty()) continue;
      break;
    }
    if (t.size() < 3 || !ParseInt(t[0])) {
      if (masses.empty()) continue;  // the rule and the note under the title
      break;
    }
    Record r(in, s);
    const auto v = ParseReal(t.back());
    if (!v)
      r.FailAtColumn(static_cast<int>(t.back().data() - s.data()) + 1,
                     "expected the mass of atom " + std::string(t[0]) + ", found " +
                         QuoteForMessage(t.back()));
    masses.push_back(*v);
  }
  return masses;
}

double logFrequency(Record& r, const std::string& what) {
  const std::string_view tok = r.Next();
  const bool imaginary = !tok.empty() && tok[0] == 'i';
  if (const auto v = ParseReal(imaginary ? tok.substr(1) : tok)) return imaginary ? -*v : *v;
  r.Fail("expected " + what + ", found " +
         (tok.empty() ? std::string("the end of the line") : QuoteForMessage(tok)));
}

struct LogModes {
  std::vector<ModeRow> rows;
  std::vector<double> modes;
};

LogModes readLogModes(TextInput& in, int atoms) {
  const int n3 = 3 * atoms;
  const std::string section = "the \"NORMAL MODES and VIBRATIONAL FREQUENCIES\" section of line " +
                              std::to_string(in.LastLine());
  LogModes out;
  out.rows.assign(static_cast<std::size_t>(n3), ModeRow{});
  out.modes.assign(static_cast<std::size_t>(n3) * static_cast<std::size_t>(n3), 0.0);
  int done = 0;
  while (done < n3) {
    // The block's header "mode a b c ..."; explanations and the reduced masses come between.
    std::string_view s;
    for (;;) {
      s = nextLogLine(in, section + ", before the block of mode " + std::to_string(done + 1));
      if (startsWord(TrimBlanks(s), "mode")) break;
    }
    std::vector<int> ends;  // 1-based column just past each mode number
    {
      Record head(in, s);
      head.Next();
      while (!head.Done()) {
        const int mode = head.Int("a mode number");
        const int want = done + 1 + static_cast<int>(ends.size());
        if (mode != want)
          head.Fail("expected mode " + std::to_string(want) + " in " + section + ", found mode " +
                    std::to_string(mode));
        if (want > n3)
          head.Fail("mode " + std::to_string(want) + " is beyond the 3N = " + std::to_string(n3) +
                    " modes of the " + std::to_string(atoms) + " atoms");
        ends.push_back(head.Column() + static_cast<int>(std::to_string(mode).size()));
      }
    }
    const int width = static_cast<int>(ends.size());
    const std::string block = section + ", block of modes " + std::to_string(done + 1) + " to " +
                              std::to_string(done + width);
    bool haveFrequency = false;
    for (;;) {
      s = nextLogLine(in, block + ", before its displacements");
      const std::string_view t = TrimBlanks(s);
      if (t.empty()) continue;
      Record r(in, s);
      if (startsWord(t, "frequency")) {
        r.Next();
        for (int c = 0; c < width; ++c)
          out.rows[static_cast<std::size_t>(done + c)].freq =
              logFrequency(r, "the frequency of mode " + std::to_string(done + c + 1));
        haveFrequency = true;
      } else if (startsWord(t, "symmetry")) {
        r.Next();
        while (!r.Done()) {
          const std::string_view label = r.Next();
          const int end = r.Column() + static_cast<int>(label.size());
          int best = 0;
          for (int c = 1; c < width; ++c)
            if (std::abs(ends[c] - end) < std::abs(ends[best] - end)) best = c;
          out.rows[static_cast<std::size_t>(done + best)].labelled = true;
        }
      } else if (t.substr(0, 18) == "intensity (km/mol)") {
        r.Next();
        r.Next();
        for (int c = 0; c < width; ++c) {
          ModeRow& row = out.rows[static_cast<std::size_t>(done + c)];
          row.ir =
              r.Real([&] { return "the IR intensity of mode " + std::to_string(done + c + 1); });
          row.in = &in;
          row.line = r.Line();
          row.text = s;
        }
      } else if (ParseInt(r.Token(0)) && r.Token(2) == "x") {
        break;
      }
    }
    if (!haveFrequency) in.FailOnLastLine(block + " has no \"frequency\" row");
    for (int a = 1; a <= atoms; ++a) {
      for (int axis = 0; axis < 3; ++axis) {
        const std::string where =
            block + ", " + atomName(static_cast<std::size_t>(a)) + " " + "xyz"[axis];
        if (a > 1 || axis > 0) s = nextLogLine(in, where);
        Record r(in, s);
        if (axis == 0) {
          if (r.Int("the atom number") != a)
            r.Fail("expected the displacements of " + atomName(static_cast<std::size_t>(a)) +
                   " in " + block + ", found " + QuoteForMessage(TrimBlanks(s)));
          r.Next();
        }
        const std::string_view label = r.Next();
        if (label != std::string_view(&"xyz"[axis], 1))
          r.Fail(std::string("expected the ") + "xyz"[axis] + " row of " +
                 atomName(static_cast<std::size_t>(a)) + " in " + block + ", found " +
                 QuoteForMessage(TrimBlanks(s)));
        double* to = out.modes.data() + static_cast<std::size_t>(3 * (a - 1) + axis) * n3 + done;
        for (int c = 0; c < width; ++c) {
          const std::string_view tok = r.Next();
          const auto v = ParseDecimal<Decimals::Many>(tok);
          if (!v)
            r.Fail("expected the displacement of mode " + std::to_string(done + c + 1) +
                   ", found " +
                   (tok.empty() ? std::string("the end of the line") : QuoteForMessage(tok)));
          to[c] = *v;
        }
        if (!r.Done()) {
          r.Next();
          r.Fail("the row holds more than the " + std::to_string(width) + " modes of its block");
        }
      }
    }
    done += width;
  }
  return out;
}

void readLog(TextInput& in, LoadContext& ctx) {
  Analysis an;
  std::vector<Atom> atoms;
  std::vector<double> masses;
  bool haveModes = false;
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    if (s.size() < 20) continue;
    if (s.find("atomic coordinates") != std::string_view::npos &&
        s.find("charge") != std::string_view::npos) {
      atoms = readLogAtoms(in);
    } else if (s.find("ATOMIC WEIGHTS") != std::string_view::npos) {
      masses = readLogWeights(in);
    } else if (s.find("NORMAL MODES and VIBRATIONAL FREQUENCIES") != std::string_view::npos) {
      if (atoms.empty())
        in.FailOnLastLine(
            "the normal modes come before any \"atomic coordinates\" table, so "
            "there is no geometry for them");
      an.source = PositionPrefix(in.Path(), in.LastLine()) + "the normal modes";
      LogModes lm = readLogModes(in, static_cast<int>(atoms.size()));
      an.atoms = atoms;
      an.masses = masses;
      an.rows = std::move(lm.rows);
      an.modes = std::move(lm.modes);
      haveModes = true;
    }
  }
  if (!haveModes)
    throw LoadError(in.Path() +
                    ": no \"NORMAL MODES and VIBRATIONAL FREQUENCIES\" section: not an aoforce "
                    "log of a frequency run, and not a data-group file (control, vibspectrum)");
  fillModel(in, ctx, an);
}

bool holds(const fs::path& folder, const char* name) {
  std::error_code ec;
  return fs::is_regular_file(folder / name, ec);
}

}  // namespace

bool SniffTurbomoleFolder(const std::string& folder) {
  const fs::path f(folder);
  return holds(f, "control") ||
         (holds(f, "vibspectrum") && (holds(f, "hessian") || holds(f, "vib_normal_modes")));
}

// A data-group file ("$" and a lower-case keyword on its first line) or the aoforce log.
bool SniffTurbomole(std::string_view head) {
  std::size_t at = 0;
  while (at < head.size() && IsBlank(head[at])) ++at;
  if (at + 1 < head.size() && head[at] == '$' && head[at + 1] >= 'a' && head[at + 1] <= 'z')
    return true;
  return head.find("a o f o r c e - program") != std::string_view::npos ||
         (head.find("TURBOMOLE") != std::string_view::npos &&
          head.find("NORMAL MODES and VIBRATIONAL FREQUENCIES") != std::string_view::npos);
}

void ReadTurbomole(TextInput& in, LoadContext& ctx) {
  Sources src;
  std::error_code ec;
  if (fs::is_directory(in.Path(), ec)) {
    src.folder = in.Path();
    if (holds(src.folder, "control")) {
      TextInput& control = src.files.emplace_back((src.folder / "control").string(), ctx.pending);
      src.mainPath = control.Path();
      if (!control.AtEnd()) scanGroups(control, control.ReadLineView(), src.groups);
      readRun(control, ctx, src);
    } else {
      readRun(in, ctx, src);
    }
    return;
  }
  src.folder = fs::path(in.Path()).parent_path();
  if (src.folder.empty()) src.folder = ".";
  src.mainPath = in.Path();
  std::string_view first;
  while (!in.AtEnd() && TrimBlanks(first).empty()) first = in.ReadLineView();
  if (first.substr(0, 1) == "$") {
    scanGroups(in, first, src.groups);
    readRun(in, ctx, src);
  } else {
    readLog(in, ctx);
  }
}

}  // namespace nmv
