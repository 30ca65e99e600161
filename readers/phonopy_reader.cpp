// phonopy YAML reader: band.yaml, mesh.yaml and qpoints.yaml written with eigenvectors.
//
// Layout read: the YAML subset phonopy writes, one item per line, indented by two blanks per
// level, "key: value" maps, "- " list items, numbers in flow lists "[ a, b, c ]", "#" comments.
// - Top-level keys: "nqpoint:" the number of wave vectors W (the user picks one of 1..W; 1
//   without the key), "natom:" the atom count N, "length_unit:" ("angstrom", the default, or
//   "au" for Bohr), "lattice:" three rows "- [ x, y, z ]", the cell vectors a, b, c, and
//   "points:", N items "- symbol: S", "coordinates: [ u, v, w ]" (fractional), "mass: m" (amu).
//   Older files name the list "atoms:" and the coordinates "position:". Other keys are passed
//   over.
// - "phonon:", the last top-level key: W items "- q-position: [ ... ]", each with "band:", 3N
//   items "- # k" holding "frequency: f" (THz) and "eigenvector:", N items "- # atom i" of three
//   rows "- [ Re, Im ]" (x, y, z). Other keys (distance, weight, group_velocity ...) are passed
//   over.
// - qpoints.yaml has neither "lattice:" nor "points:": the structure then comes from
//   phonopy.yaml, or else phonopy_disp.yaml, in the same folder: its "primitive_cell:" (else
//   "unit_cell:") block, holding the same "lattice:" and "points:" keys indented, or in older
//   files top-level "lattice:" and "atoms:"; the cell taken has N atoms. The "length:" key of its
//   "physical_unit:" block gives the length unit.
// Conversions: frequencies THz x 1e12 / c (c = 29979245800 cm/s), i.e. x 33.35641, to cm-1;
// imaginary modes, printed negative, stay negative. Positions u a + v b + w c in Angstrom (Bohr
// x 0.529177210903). The real parts of the eigenvectors are kept, the imaginary parts dropped.
// They are unit-length eigenvectors e of the dynamical matrix, so mass-weighted, in the Cartesian
// frame of the lattice rows: atom i moves along e_i / sqrt(m_i) with its "mass:", and each mode's
// displacements (CartDisp) are these, scaled to unit length over all coordinates (as Gaussian and
// CP2K print theirs), as the CASTEP and VASP readers do.
// The file is streamed: the wave vectors before the chosen one are passed over line by line and
// reading stops after it, so the memory held is that of one wave vector whatever the file's
// size. A file without eigenvectors is refused. Phonon files give no intensities (unknown) and
// no transition dipoles (zero). The lattice makes the model periodic (a crystal's cell).
#include <algorithm>
#include <cstdint>
#include <filesystem>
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
#include "readers/model_helpers.h"
#include "readers/orca_molden_common.h"
#include "readers/readers.h"
#include "readers/record.h"
#include "vibrations/mass_weighted_modes.h"

namespace nmv {

namespace {

constexpr double kThzToWavenumber = 1e12 / 29979245800.0;
constexpr double kBohrToAngstrom = 0.529177210903;
// The shortest eigenvector text of one atom in one band: three rows "- [0,0]" and their line
// ends.
constexpr double kShortestAtomInBand = 24;
// How phonopy starts an eigenvector row.
constexpr std::string_view kRowStart = "      - [";

// One line of the file: indentation, list-item mark, content without the comment.
struct YamlLine {
  std::string_view text;
  int line = 0;
  std::size_t indent = 0;    // blanks before the content, or before "- " of an item
  bool item = false;         // a "- " list item
  std::string_view content;  // after "- ", up to the comment; trailing blanks removed
  std::string_view key;      // "key" of "key: value"; empty when the content is no key
  std::string_view value;    // "value" of "key: value", blanks around removed
};

YamlLine splitLine(std::string_view s, int line) {
  YamlLine y;
  y.text = s;
  y.line = line;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  y.indent = i;
  if (i < s.size() && s[i] == '-' && (i + 1 == s.size() || IsBlank(s[i + 1]))) {
    y.item = true;
    ++i;
    while (i < s.size() && IsBlank(s[i])) ++i;
  }
  std::size_t end = i;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] == '#' && (k == i || IsBlank(s[k - 1]))) break;
    if (!IsBlank(s[k])) end = k + 1;
  }
  y.content = s.substr(i, end - i);
  const std::string_view c = y.content;
  if (!c.empty() && c[0] != '[' && c[0] != '{' && c[0] != '\'' && c[0] != '"') {
    for (std::size_t k = 0; k < c.size(); ++k) {
      if (c[k] == ':' && (k + 1 == c.size() || IsBlank(c[k + 1]))) {
        y.key = c.substr(0, k);
        y.value = TrimBlanks(c.substr(k + 1));
        break;
      }
      if (IsBlank(c[k])) break;
    }
  }
  return y;
}

YamlLine nextLine(TextInput& in) {
  const std::string_view s = in.ReadLineView();
  return splitLine(s, in.LastLine());
}

// A scalar without the quotes YAML may put around it.
std::string_view unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int columnOf(const YamlLine& y, std::string_view part) {
  return static_cast<int>(part.data() - y.text.data()) + 1;
}

// The `count` numbers of the flow list "[ a, b, ... ]" `v` (a part of y's text) into `out`;
// name(k) names number k in the message of a list that does not read.
template <class Name>
void readNumbers(const TextInput& in, const YamlLine& y, std::string_view v, double* out, int count,
                 const Name& name) {
  auto fail = [&](std::size_t p, const std::string& message) {
    Record(in, y.line, y.text).FailAtColumn(columnOf(y, v.substr(std::min(p, v.size()))), message);
  };
  auto found = [&](std::size_t p) {
    return p >= v.size() ? std::string("the end of the line") : QuoteForMessage(v.substr(p));
  };
  std::size_t p = 0;
  if (v.empty() || v[0] != '[')
    fail(0, "expected \"[\" opening the list of " + name(-1) + ", found " + found(0));
  ++p;
  for (int k = 0; k < count; ++k) {
    while (p < v.size() && IsBlank(v[p])) ++p;
    const std::size_t start = p;
    while (p < v.size() && v[p] != ',' && v[p] != ']' && !IsBlank(v[p])) ++p;
    const std::string_view tok = v.substr(start, p - start);
    if (const auto x = ParseReal(tok))
      out[k] = *x;
    else
      fail(start, "expected a number for " + name(k) + ", found " +
                      (tok.empty() ? found(start) : QuoteForMessage(tok)));
    while (p < v.size() && IsBlank(v[p])) ++p;
    const char want = k + 1 < count ? ',' : ']';
    if (p >= v.size() || v[p] != want)
      fail(p, std::string("expected \"") + want + "\" after " + name(k) + ", found " + found(p));
    ++p;
  }
  while (p < v.size() && IsBlank(v[p])) ++p;
  if (p < v.size() && v[p] != '#')
    fail(p, "expected the end of the list of " + name(-1) + ", found " + found(p));
}

// The real part of an eigenvector row "[ Re, Im ]" in one pass (the rows are nearly all of a
// file); false for any other text, which readNumbers then reads or refuses.
bool quickRealPart(std::string_view v, double& re) {
  const char* p = v.data();
  const char* const e = p + v.size();
  if (p == e || *p != '[') return false;
  ++p;
  for (int k = 0; k < 2; ++k) {
    while (p < e && *p == ' ') ++p;
    double x;
    p = ScanDecimal<Decimals::Many>(p, e, x);
    if (p == nullptr) return false;
    if (k == 0) re = x;
    while (p < e && *p == ' ') ++p;
    if (p == e || *p != (k == 0 ? ',' : ']')) return false;
    ++p;
  }
  while (p < e && IsBlank(*p)) ++p;
  return p == e;
}

double readScalar(const TextInput& in, const YamlLine& y, const std::string& what) {
  return Record(in, y.line, y.text).FieldReal(y.value, what);
}

int32_t readCount(const TextInput& in, const YamlLine& y, const std::string& what) {
  return Record(in, y.line, y.text).FieldInt(y.value, what);
}

// Angstrom per length unit of the file.
double lengthUnit(const TextInput& in, const YamlLine& y) {
  const std::string_view u = unquoted(y.value);
  if (u == "angstrom" || u == "Angstrom") return 1.0;
  if (u == "au" || u == "bohr" || u == "Bohr") return kBohrToAngstrom;
  Record(in, y.line, y.text)
      .FailAtColumn(
          columnOf(y, y.value),
          "expected the length unit \"angstrom\" or \"au\", found " + QuoteForMessage(y.value));
}

// ---- The structure: "lattice:" and "points:" (or "atoms:") ------------------------------------

struct CellAtom {
  int z = -1;
  bool haveCoords = false, haveMass = false;
  double frac[3] = {};
  double mass = 0;
  int line = 0;
};

struct Cell {
  int latticeLine = 0;  // 0: no "lattice:" key
  int latticeRows = 0;
  double lattice[3][3] = {};
  int pointsLine = 0;  // 0: no "points:" or "atoms:" key
  std::vector<CellAtom> atoms;
};

// Reads the "lattice:" and "points:" keys of one map whose keys stand at `base` blanks; lines
// of other keys are passed over.
class CellReader {
 public:
  explicit CellReader(std::size_t base) : base_(base) {}

  void feed(const TextInput& in, const YamlLine& y) {
    if (y.indent == base_ && !y.item) {
      in_ = In::Other;
      if (y.key == "lattice") {
        in_ = In::Lattice;
        cell.latticeLine = y.line;
        cell.latticeRows = 0;
      } else if (y.key == "points" || y.key == "atoms") {
        in_ = In::Points;
        cell.pointsLine = y.line;
        cell.atoms.clear();
      }
    } else if (y.indent == base_ && y.item && in_ == In::Lattice) {
      static const char* const names[3] = {"a", "b", "c"};
      if (cell.latticeRows == 3)
        Record(in, y.line, y.text).FailOnLine("expected three lattice rows, found a fourth");
      const char* v = names[cell.latticeRows];
      readNumbers(in, y, y.content, cell.lattice[cell.latticeRows], 3, [v](int k) {
        return k < 0 ? std::string("cell vector ") + v
                     : std::string("component ") + "xyz"[k] + " of cell vector " + v;
      });
      ++cell.latticeRows;
    } else if (y.indent == base_ && y.item && in_ == In::Points) {
      cell.atoms.emplace_back();
      cell.atoms.back().line = y.line;
      if (!y.key.empty()) atomKey(in, y);
    } else if (y.indent == base_ + 2 && !y.item && in_ == In::Points && !cell.atoms.empty()) {
      atomKey(in, y);
    }
  }

  Cell cell;

 private:
  enum class In { Other, Lattice, Points };

  void atomKey(const TextInput& in, const YamlLine& y) {
    CellAtom& a = cell.atoms.back();
    const std::string at = "atom " + std::to_string(cell.atoms.size());
    if (y.key == "symbol") {
      std::string_view s = unquoted(y.value);
      // Symbols may carry a number ("Fe1" for atoms told apart by their magnetic moment).
      while (!s.empty() && s.back() >= '0' && s.back() <= '9') s.remove_suffix(1);
      const auto z = orca_molden::AtomicNumberOfSymbol(s);
      if (!z || *z < 1)
        Record(in, y.line, y.text)
            .FailAtColumn(columnOf(y, y.value), "expected the element symbol of " + at +
                                                    ", found " + QuoteForMessage(y.value));
      a.z = *z;
    } else if (y.key == "coordinates" || y.key == "position") {
      readNumbers(in, y, y.value, a.frac, 3, [&at](int k) {
        return k < 0 ? "the fractional coordinates of " + at
                     : std::string("coordinate ") + "uvw"[k] + " of " + at;
      });
      a.haveCoords = true;
    } else if (y.key == "mass") {
      a.mass = readScalar(in, y, "the mass of " + at);
      a.haveMass = true;
    }
  }

  std::size_t base_;
  In in_ = In::Other;
};

// Throws unless `cell` holds the lattice and `n` complete atoms. `what` names the cell and
// `path` its file in the messages.
void checkCell(const Cell& cell, int n, const std::string& path, int lastLine,
               const std::string& what) {
  if (cell.latticeLine == 0)
    FailAt(path, lastLine, 0,
           "expected the cell vectors (\"lattice:\") in " + what + ", found none");
  if (cell.latticeRows != 3)
    FailAt(path, cell.latticeLine, 0,
           "expected three rows of cell vectors, found " + std::to_string(cell.latticeRows));
  if (cell.pointsLine == 0)
    FailAt(path, lastLine, 0,
           "expected the atoms (\"points:\" or \"atoms:\") in " + what + ", found none");
  if (static_cast<int>(cell.atoms.size()) != n)
    FailAt(path, cell.pointsLine, 0,
           "expected " + std::to_string(n) + " atoms (\"natom\") in the list of " + what +
               ", found " + std::to_string(cell.atoms.size()));
  for (std::size_t i = 0; i < cell.atoms.size(); ++i) {
    const CellAtom& a = cell.atoms[i];
    const char* missing = a.z < 0         ? "\"symbol:\""
                          : !a.haveCoords ? "\"coordinates:\""
                          : !a.haveMass   ? "\"mass:\""
                                          : nullptr;
    if (missing)
      FailAt(path, a.line, 0,
             "expected " + std::string(missing) + " for atom " + std::to_string(i + 1) +
                 ", found none");
  }
}

// The structure of a qpoints.yaml, from phonopy.yaml or phonopy_disp.yaml beside it: the cell
// of `n` atoms; sets `unit` from the file's length unit.
Cell readSideCell(LoadContext& ctx, const TextInput& main, int n, double& unit) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ctx.path).parent_path();
  std::string path;
  for (const char* name : {"phonopy.yaml", "phonopy_disp.yaml"}) {
    const fs::path p = dir / name;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      path = p.string();
      break;
    }
  }
  if (path.empty())
    main.FailOnLastLine(
        "the file has no structure (no \"points:\" and no \"lattice:\", as in a qpoints.yaml), "
        "and neither phonopy.yaml nor phonopy_disp.yaml is beside it to give it");

  TextInput in(path, ctx.pending);
  CellReader top(0), primitive(2), unitCell(2);
  enum class Block { Other, Primitive, Unit, PhysicalUnit } block = Block::Other;
  while (!in.AtEnd()) {
    const YamlLine y = nextLine(in);
    if (y.content.empty() && !y.item) continue;
    if (y.indent == 0 && !y.item) {
      block = y.key == "primitive_cell"  ? Block::Primitive
              : y.key == "unit_cell"     ? Block::Unit
              : y.key == "physical_unit" ? Block::PhysicalUnit
                                         : Block::Other;
      top.feed(in, y);
    } else if (block == Block::Primitive) {
      primitive.feed(in, y);
    } else if (block == Block::Unit) {
      unitCell.feed(in, y);
    } else if (block == Block::PhysicalUnit) {
      if (y.indent == 2 && y.key == "length") unit = lengthUnit(in, y);
    } else {
      top.feed(in, y);
    }
  }
  for (auto [reader, what] : {std::pair{&primitive, "primitive_cell"},
                              std::pair{&unitCell, "unit_cell"}, std::pair{&top, "the file"}}) {
    if (static_cast<int>(reader->cell.atoms.size()) == n) {
      checkCell(reader->cell, n, path, in.LastLine(), what);
      return reader->cell;
    }
  }
  FailAt(path, in.LastLine(), 0,
         "expected a cell of " + std::to_string(n) + " atoms (\"natom\" of " + ctx.path +
             ") in primitive_cell, unit_cell or at the top, found cells of " +
             std::to_string(primitive.cell.atoms.size()) + ", " +
             std::to_string(unitCell.cell.atoms.size()) + " and " +
             std::to_string(top.cell.atoms.size()) + " atoms");
}

// ---- The header and the wave vector ----------------------------------------------------------

struct Header {
  int32_t atoms = 0;
  int32_t vectors = 0;  // 0: no "nqpoint:" key
  int natomLine = 0;
  double unit = 1.0;  // Angstrom per length unit
  Cell cell;
};

// Reads up to and with the "phonon:" line.
Header readHeader(TextInput& in) {
  Header h;
  CellReader cell(0);
  for (;;) {
    if (in.AtEnd())
      in.Fail(
          "the file ends in the header: no \"phonon:\" line (the list of wave vectors) was "
          "found");
    const YamlLine y = nextLine(in);
    if (y.content.empty() && !y.item) continue;
    if (y.indent == 0 && !y.item) {
      if (y.key == "phonon") break;
      if (y.key == "nqpoint") {
        h.vectors = readCount(in, y, "the number of wave vectors (\"nqpoint\")");
        if (h.vectors < 1)
          Record(in, y.line, y.text)
              .FailAtColumn(
                  columnOf(y, y.value),
                  "expected a positive number of wave vectors, found " + QuoteForMessage(y.value));
      } else if (y.key == "natom") {
        h.atoms = readCount(in, y, "the number of atoms (\"natom\")");
        h.natomLine = y.line;
        if (h.atoms < 1)
          Record(in, y.line, y.text)
              .FailAtColumn(columnOf(y, y.value), "expected a positive number of atoms, found " +
                                                      QuoteForMessage(y.value));
      } else if (y.key == "length_unit") {
        h.unit = lengthUnit(in, y);
      }
    }
    cell.feed(in, y);
  }
  if (h.natomLine == 0)
    in.FailOnLastLine("expected the number of atoms (\"natom:\") before this line, found none");
  h.cell = std::move(cell.cell);
  return h;
}

// Passes over the wave vectors before the chosen one; returns the line of the chosen one.
void findWaveVector(TextInput& in, int32_t chosen) {
  int32_t seen = 0;
  for (;;) {
    if (in.AtEnd())
      in.Fail("the file ends after " + std::to_string(seen) + " wave vectors: wave vector " +
              std::to_string(chosen) + " was not found");
    const std::string_view s = in.ReadLineView();
    if (s.empty() || s[0] == ' ' || s[0] == '#') continue;
    if (s[0] != '-' || (s.size() > 1 && !IsBlank(s[1])))
      in.FailOnLastLine("the list of wave vectors ends after " + std::to_string(seen) +
                        " of them: wave vector " + std::to_string(chosen) + " was not found");
    if (++seen == chosen) return;
  }
}

// ---- The bands of the chosen wave vector ----------------------------------------------------

class BandReader {
 public:
  BandReader(TextInput& in, MoleculeModel& m, int atoms, int32_t chosen)
      : in_(in),
        m_(m),
        atoms_(atoms),
        bands_(3 * atoms),
        q_("wave vector " + std::to_string(chosen)) {}

  void read() {
    const int qLine = in_.LastLine();
    bool band = false;             // in the "band:" key of the wave vector
    std::optional<YamlLine> next;  // the line after the wave vector; none at the end of the file
    while (!in_.AtEnd()) {
      const std::string_view s = in_.ReadLineView();
      // The rows of an eigenvector are nearly every line of a file: read them straight away.
      if (inEigenvector_ && s.starts_with(kRowStart)) {
        const std::string_view list = s.substr(kRowStart.size() - 1);
        row(YamlLine{s, in_.LastLine(), 6, true, list, {}, {}}, list);
        continue;
      }
      const YamlLine y = splitLine(s, in_.LastLine());
      if (y.content.empty() && !y.item) continue;
      if (y.indent == 0) {  // the next wave vector or top-level key
        next = y;
        break;
      }
      if (y.indent == 6 && y.item && inEigenvector_) {
        row(y, y.content);
      } else if (y.indent == 4 && y.item && inEigenvector_) {
        closeAtom(&y);
        if (++atom_ > atoms_)
          fail(&y, "expected " + std::to_string(atoms_) + " atoms in the eigenvector of " +
                       bandName() + ", found more");
        rows_ = 0;
      } else if (y.indent == 4 && !y.item && band && k_ > 0) {
        bandKey(y);
      } else if (y.indent == 2 && y.item && band) {
        closeBand(&y);
        if (++k_ > bands_)
          fail(&y, "expected " + std::to_string(bands_) + " bands (3 x natom) at " + q_ +
                       ", found more");
        if (!y.key.empty()) bandKey(y);
      } else if (y.indent == 2 && !y.item) {
        closeBand(&y);
        band = y.key == "band";
      }
    }
    const YamlLine* end = next ? &*next : nullptr;
    closeBand(end);
    if (k_ < bands_)
      fail(end, "expected " + std::to_string(bands_) + " bands (3 x natom) at " + q_ + ", found " +
                    std::to_string(k_));
    if (withVectors_ == 0)
      FailAt(in_.Path(), qLine, 0,
             "the file has no eigenvectors (phonopy writes them with --eigvecs or "
             "EIGENVECTORS = .TRUE.), so there are no displacements to show");
  }

 private:
  std::string bandName() const { return "band " + std::to_string(k_) + " of " + q_; }

  // At line y, or at the end of the file when y is null.
  [[noreturn]] void fail(const YamlLine* y, const std::string& message) const {
    if (y) Record(in_, y->line, y->text).FailOnLine(message);
    in_.FailOnLastLine("the file ends early: " + message);
  }

  void bandKey(const YamlLine& y) {
    inEigenvector_ = false;
    if (y.key == "frequency") {
      m_.Freq[k_] = static_cast<float>(readScalar(in_, y, "the frequency of " + bandName()) *
                                       kThzToWavenumber);
      haveFrequency_ = true;
    } else if (y.key == "eigenvector") {
      if (!y.value.empty())
        Record(in_, y.line, y.text)
            .FailAtColumn(columnOf(y, y.value),
                          "expected the eigenvector rows on the lines below, found " +
                              QuoteForMessage(y.value));
      inEigenvector_ = true;
      haveVector_ = true;
      atom_ = 0;
      rows_ = 0;
    }
  }

  // Row `list` ("[ Re, Im ]") of line y.
  void row(const YamlLine& y, std::string_view list) {
    if (atom_ == 0)
      fail(&y,
           "expected an atom item (\"- # atom 1\") before the first row of the eigenvector "
           "of " +
               bandName());
    if (rows_ == 3)
      fail(&y, "expected three rows (x, y, z) for atom " + std::to_string(atom_) +
                   " in the eigenvector of " + bandName() + ", found a fourth");
    double v[2];
    const int a = atom_;
    const int axis = rows_;
    if (!quickRealPart(list, v[0]))
      readNumbers(in_, y, list, v, 2, [&](int k) {
        return std::string(k == 1 ? "Im " : "Re ") + "xyz"[axis] + " of atom " + std::to_string(a) +
               " in the eigenvector of " + bandName();
      });
    m_.CartDisp[3 * (atom_ - 1) + rows_ + 1][k_] = static_cast<float>(v[0]);
    ++rows_;
  }

  void closeAtom(const YamlLine* y) {
    if (atom_ > 0 && rows_ != 3)
      fail(y, "expected three rows (x, y, z) for atom " + std::to_string(atom_) +
                  " in the eigenvector of " + bandName() + ", found " + std::to_string(rows_));
  }

  void closeBand(const YamlLine* y) {
    if (k_ == 0 || closed_ == k_) return;
    closed_ = k_;
    if (!haveFrequency_) fail(y, "expected \"frequency:\" in " + bandName() + ", found none");
    if (haveVector_) {
      closeAtom(y);
      if (atom_ != atoms_)
        fail(y, "expected " + std::to_string(atoms_) + " atoms in the eigenvector of " +
                    bandName() + ", found " + std::to_string(atom_));
      ++withVectors_;
    }
    if (withVectors_ != 0 && withVectors_ != k_)
      fail(y, "expected an eigenvector in every band of " + q_ +
                  ", found bands with and "
                  "without one");
    haveFrequency_ = haveVector_ = inEigenvector_ = false;
    atom_ = rows_ = 0;
  }

  TextInput& in_;
  MoleculeModel& m_;
  int atoms_;
  int bands_;
  std::string q_;
  int k_ = 0;       // the band read
  int closed_ = 0;  // the last band checked complete
  int withVectors_ = 0;
  bool haveFrequency_ = false, haveVector_ = false, inEigenvector_ = false;
  int atom_ = 0;
  int rows_ = 0;
};

}  // namespace

bool SniffPhonopy(std::string_view head) {
  bool nqpoint = false, natom = false;
  while (!head.empty()) {
    const std::size_t end = head.find('\n');
    const std::string_view line = head.substr(0, end);
    nqpoint = nqpoint || line.starts_with("nqpoint:");
    natom = natom || line.starts_with("natom:");
    if (end == std::string_view::npos) break;
    head.remove_prefix(end + 1);
  }
  return nqpoint && natom;
}

void ReadPhonopy(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  Header h = readHeader(in);
  const int n = h.atoms;
  if (h.cell.latticeLine == 0 && h.cell.pointsLine == 0)
    h.cell = readSideCell(ctx, in, n, h.unit);
  else
    checkCell(h.cell, n, in.Path(), in.LastLine(), "the file");
  const int32_t chosen = h.vectors > 0 ? AskWaveVector(in, ctx, h.vectors) : 1;

  const int modes = 3 * n;
  InputBudget budget = BudgetAt(in, h.natomLine, 0, kShortestAtomInBand);
  budget.counts =
      std::to_string(n) + " atoms (\"natom\") and their " + std::to_string(modes) + " bands";
  AllocateModel(m, n, modes, budget);
  m.AtomCount = n;
  m.ModeCountAlt = modes;
  m.ModeCount = modes;
  m.FirstMode = 1;
  m.LastMode = modes;

  const Cell& c = h.cell;
  for (int i = 1; i <= n; ++i) {
    const CellAtom& a = c.atoms[static_cast<std::size_t>(i - 1)];
    m.AtomType[i] = a.z;
    m.AtomSymbol[i] = ElementSymbols[a.z];
    m.AtomMass[i] = static_cast<float>(a.mass);
    for (int k = 0; k < 3; ++k)
      m.Coords[i][k + 1] =
          static_cast<float>(h.unit * (a.frac[0] * c.lattice[0][k] + a.frac[1] * c.lattice[1][k] +
                                       a.frac[2] * c.lattice[2][k]));
  }

  findWaveVector(in, chosen);
  BandReader(in, m, n, chosen).read();
  DisplacementsFromMassWeighted(m, modes);
  m.Periodic = true;
  m.PeriodicBasis = "the file's periodic lattice";

  for (int k = 1; k <= modes; ++k) {
    m.ElDipole[k] = vector{};
    m.MagDipole[k] = vector{};
    m.DipStrength[k] = 0.0f;
    m.RotStrength[k] = 0.0f;
  }
  SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
  SetIrIntensityUnknown(m);
}

}  // namespace nmv
