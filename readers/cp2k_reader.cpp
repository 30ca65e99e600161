// CP2K vibrational-analysis reader, with the S-matrix and force-constant files it leaves.
//
// Lines are scanned whole and recognised by fixed 1-based columns:
// - " - Atoms: " in columns 29-38: the atom count N in columns 61-80; the model is sized for N
//   atoms, and for as many modes as the file turns out to hold (3N with a Hessian).
// - "  Atom  Kind  Element" in columns 1-21: after one more line, N atom lines with the atomic
//   number in columns 19-21, x, y, z (Angstrom) in 22-33, 34-45, 46-57 and the mass (amu) in
//   68-80.
// - " VIB| Hessian in cartesian coordinates" in columns 1-38: blocks of five columns, each two
//   heading lines and 3N rows of a 10-character label and the values. The Hessian is
//   mass-weighted back (sqrt(m_i m_j) H / 548.58) into the force constants of "FILE.FC".
//   CP2K prints it mass-weighted, H_ij / sqrt(m_i m_j) in 1e-6 hartree / (bohr^2 m_e), m_e the
//   electron mass (so 548.58 times hartree / (bohr^2 amu): the file's frequencies come back from
//   it so). Un-weighted with the atom table's masses it is kept as the model's Cartesian Hessian
//   (hartree/bohr^2) for new modes of other masses. The printed matrix is not quite symmetric
//   (finite differences); CP2K diagonalises its upper triangle (row <= column), which gives the
//   file's frequencies back to 0.001 cm-1 where the mean of the two triangles is 0.6 cm-1 off, so
//   that triangle is the one kept. A mode-selective Hessian is not kept: it
//   covers the active atoms only, and new modes need the whole molecule's.
// - " VIB|                        NORMAL MODES - CARTESIAN DISPLACEMENTS" in columns 1-67 ends
//   the scan. Mode blocks of up to three modes follow: two lines; the frequency line, a
//   22-character label and the frequencies (cm-1); four lines; N rows of a 10-character label
//   and dx dy dz per mode; one line. The first block whose frequency line holds no number ends
//   the modes; the modes are those of the blocks read whole. The file does not say how many
//   modes there are: when it ends right after a block, the load warns how many of the 3A - 6
//   modes of its A atoms it holds (3A when there are more).
// - " CELL| Vector a" (or " CELL_TOP| Vector a"): the run has a cell. A line whose label ends in
//   "|" and whose text starts "Periodicity" (" POISSON| Periodicity   XYZ") names the periodic
//   directions, its last word: NONE, or some of X, Y, Z. Without such a line the cell has CP2K's
//   default, XYZ. A cell periodic in some direction makes the model periodic (a crystal's cell,
//   whose rotations are vibrations) unless the Hessian shows its rotations free (a molecule in a
//   box; the load decides).
// CP2K prints its modes as Cartesian displacements (normalised to unit length; orthogonal in the
// mass-weighted metric, and the sum of m_i d_i^2 is the printed reduced mass), which CartDisp
// holds as printed.
// Numbers in fixed columns may be padded with blanks. A successful load leaves "filef.inp" and,
// with a Hessian, "FILE.FC"; a file that cannot be written is a warning of the load.
// A mode-selective analysis (&MODE_SELECTIVE, or INVOLVED_ATOMS) covers some atoms only: its
// Hessian has 3 rows per active atom (the first column block ends at a blank line, so its rows
// give the order), and its mode blocks one row per active atom, labelled with the atom's number.
// Every atom is drawn; the atoms left out do not move. FILE.FC then holds the active atoms'
// force constants, in their order, mass-weighted with their masses.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/castep_cp2k_lines.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/record.h"

namespace nmv {

using castep_cp2k::NextLine;

namespace {

const char* const kModesHeading =
    " VIB|                        NORMAL MODES - CARTESIAN DISPLACEMENTS";
// Mass-weighted Hessian (hartree / (bohr^2 amu) as CP2K prints it) to mdyn/A.
constexpr double kHessianDivisor = 548.58;
// The same, exact: 1e6 electron masses in amu (CODATA 2018).
constexpr double kPrintedPerHartreeBohr2Amu = 1e6 * 5.48579909065e-4;
// The shortest atom-table line: the model is sized only when the rest of the file can hold them.
constexpr double kShortestAtomLine = 68;

struct Scan {
  int atoms = 0;
  bool atomTable = false;
  bool modesHeading = false;
  int hessianOrder = 0;  // rows of the Hessian read; 3 x atoms unless mode-selective
  bool cell = false;
  std::string periodicity = "XYZ";  // CP2K's default
};

// " POISSON| Periodicity   XYZ": the last word of a line whose text after its "LABEL|" starts
// "Periodicity"; nothing for any other line.
std::optional<std::string> periodicityOf(std::string_view s) {
  const std::size_t bar = s.find('|');
  if (bar == std::string_view::npos || bar > 20) return std::nullopt;
  const std::string_view text = TrimBlanks(s.substr(bar + 1));
  if (!text.starts_with("Periodicity")) return std::nullopt;
  const std::vector<std::string_view> words = SplitBlanks(text);
  if (words.size() < 2) return std::nullopt;
  return std::string(words.back());
}

bool blankLine(std::string_view s) {
  return TrimBlanks(s).empty();
}

void sizeModel(TextInput& in, LoadContext& ctx, Scan& scan, const std::string& line) {
  MoleculeModel& m = ctx.model;
  const int32_t n = in.FieldToInt(Copy(line, 61, 20), "the number of atoms");
  if (n < 1) in.FailOnLastLine("expected a positive number of atoms, found " + std::to_string(n));
  // A table read for another atom count no longer describes these atoms.
  if (n != scan.atoms) scan.atomTable = false;
  m.AtomCount = n;
  // The atom table is still to come; the modes may be printed for some atoms only.
  InputBudget budget = BudgetAt(in, in.LastLine(), kShortestAtomLine, 0);
  budget.counts = std::to_string(n) + " atoms";
  // Refused as before when the atom table cannot follow, though no modes are sized yet: the
  // mode blocks (or a Hessian) size them when they come.
  CheckInputHolds(budget, ModelBytesFor(n, 3LL * n), n * kShortestAtomLine, budget.counts);
  AllocateModel(m, n, 0, budget);
  m.ModeCountAlt = 3 * n;
  m.ModeCount = 3 * n;
  m.FirstMode = 1;
  m.LastMode = 3 * n;
  scan.atoms = n;
}

void readAtomTable(TextInput& in, LoadContext& ctx, Scan& scan) {
  MoleculeModel& m = ctx.model;
  if (scan.atoms < 1)
    in.FailOnLastLine("the atom table comes before the number of atoms (\" - Atoms: \")");
  const int n = scan.atoms;
  NextLine(in, "the atom table");
  for (int i = 1; i <= n; ++i) {
    const std::string at = "atom " + std::to_string(i);
    const std::string_view s =
        NextLine(in, "the atom table, at " + at + " of " + std::to_string(n));
    const int32_t z = in.FieldToInt(Copy(s, 19, 3), "the atomic number of " + at);
    if (z < 0 || z > kMaxAtomicNumber)
      in.FailOnLastLine(at + " has atomic number " + std::to_string(z) + ", expected 0.." +
                        std::to_string(kMaxAtomicNumber));
    m.AtomType[i] = z;
    m.AtomSymbol[i] = ElementSymbols[z];
    m.Coords[i][1] = static_cast<float>(in.FieldToReal(Copy(s, 22, 12), "the x of " + at));
    m.Coords[i][2] = static_cast<float>(in.FieldToReal(Copy(s, 34, 12), "the y of " + at));
    m.Coords[i][3] = static_cast<float>(in.FieldToReal(Copy(s, 46, 12), "the z of " + at));
    m.AtomMass[i] = static_cast<float>(in.FieldToReal(Copy(s, 68, 13), "the mass of " + at));
  }
  scan.atomTable = true;
}

// Reads the Hessian block into ForceConst. The first column block ends at a blank line; its rows
// give the order: 3N, or 3 per active atom of a mode-selective analysis. The full Hessian is
// asked for as "FILE.FC" (mass-weighted back by the load) here; a partial one waits for the
// modes, which name the active atoms. Returns the order.
int ReadCp2kHessian(TextInput& in, LoadContext& ctx, bool massesKnown) {
  MoleculeModel& m = ctx.model;
  const int full = m.CoordCount;
  if (m.AtomCount < 1)
    in.FailOnLastLine("the Hessian comes before the number of atoms (\" - Atoms: \")");
  if (!massesKnown)
    in.FailOnLastLine("the Hessian comes before the atom table, so the masses are not known");
  // ForceConst holds the 3N x 3N force constants: sized only when the file can hold the
  // Hessian, at least a digit and a blank for each of its values.
  InputBudget budget = BudgetAt(in, in.LastLine(), 0, 6);
  budget.counts = "the " + std::to_string(full) + " x " + std::to_string(full) + " Hessian";
  AllocateModel(m, m.AtomCount, std::max<int64_t>(full, m.ModeCapacity()), budget);
  std::vector<double> printed(static_cast<std::size_t>(full) * full);  // as read, [r - 1][c - 1]
  auto readRow = [&](std::string_view text, int r, int b, int e, const std::string& block) {
    if (r > full)
      in.FailOnLastLine(block + " has more than the " + std::to_string(full) +
                        " rows of 3 coordinates per atom");
    if (e > full)
      in.FailOnLastLine(block + " has " + std::to_string(e) + " values in row " +
                        std::to_string(r) + ", more than the " + std::to_string(full) +
                        " columns of 3 coordinates per atom");
    const Record line(in, text, 11);
    for (int c = b; c <= e; ++c) {
      const double v = line.Real(c - b, [&] {
        return "the Hessian row " + std::to_string(r) + " column " + std::to_string(c);
      });
      m.ForceConst[r][c] = static_cast<float>(v);
      printed[static_cast<std::size_t>(r - 1) * full + c - 1] = v;
    }
  };
  // First block: columns 1..5 of every row, up to the blank line after them.
  std::string block = "the Hessian, columns 1..5";
  NextLine(in, block);
  NextLine(in, block);
  int order = 0;
  int shortest = 5;  // values in the shortest row of the block
  for (;;) {
    const std::string_view text =
        NextLine(in, [&] { return block + ", at row " + std::to_string(order + 1); });
    if (blankLine(text)) break;
    ++order;
    const int values = std::clamp(Record(in, text, 11).Count(), 1, 5);
    readRow(text, order, 1, values, block);
    shortest = std::min(shortest, values);
  }
  if (order < 1 || order % 3 != 0)
    in.FailOnLastLine("the Hessian has " + std::to_string(order) +
                      " rows, expected 3 per atom (of all atoms, or of the active atoms of a "
                      "mode-selective analysis)");
  if (shortest < std::min(5, order))
    in.FailOnLastLine(block + " has a row of " + std::to_string(shortest) + " values, expected " +
                      std::to_string(std::min(5, order)));
  for (int b = 6; b <= order; b += 5) {
    const int e = std::min(b + 4, order);
    block = "the Hessian, columns " + std::to_string(b) + ".." + std::to_string(e);
    if (b > 6) NextLine(in, block);
    NextLine(in, block);
    for (int r = 1; r <= order; ++r)
      readRow(NextLine(in, [&] { return block + ", at row " + std::to_string(r); }), r, b, e,
              block);
  }
  if (order == full) {
    ctx.kvatFiles.forceConst = KvatProgramFiles::ForceConst::FromHessian;
    ctx.kvatFiles.hessianDivisor = kHessianDivisor;
    m.Hessian.resize(printed.size());
    for (int i = 0; i < full; ++i)
      for (int j = 0; j < full; ++j) {
        const std::size_t upper = static_cast<std::size_t>(std::min(i, j)) * full + std::max(i, j);
        m.Hessian[static_cast<std::size_t>(i) * full + j] =
            std::sqrt(static_cast<double>(m.AtomMass[i / 3 + 1]) *
                      static_cast<double>(m.AtomMass[j / 3 + 1])) *
            printed[upper] / kPrintedPerHartreeBohr2Amu;
      }
  }
  return order;
}

// Passes over a line, if there is one, as a line read: the load can then name the last line.
void passLine(TextInput& in) {
  if (!in.AtEnd()) in.ReadLineView();
}

// The modes as the blocks give them, before the model is sized for them.
struct ModeBlocks {
  std::vector<float> freq;  // per mode
  std::vector<float> disp;  // [mode][coordinate 0..3N-1], zero for atoms the blocks leave out
  std::vector<int> active;  // the atoms the blocks list (every atom unless mode-selective)
  bool fileEnds = false;    // the file ends after the last block read
};

// Reads the mode blocks that follow the heading. The atoms listed are every atom, or the active
// atoms of a mode-selective analysis (rows up to a blank line, each labelled with its atom's
// number); these have 3 modes each at most.
ModeBlocks readModeBlocks(TextInput& in, int n) {
  ModeBlocks mb;
  std::vector<int>& active = mb.active;
  const std::size_t coords = 3 * static_cast<std::size_t>(n);
  int capacity = 3 * n;
  int done = 0;
  while (done < capacity) {
    const int first = done + 1;
    const int want = std::min(first + 2, capacity) - first + 1;
    passLine(in);
    passLine(in);
    if (in.AtEnd()) {
      mb.fileEnds = true;
      break;
    }
    const Record freq(in, in.ReadLineView(), 23);
    if (!freq.IsReal(0)) break;
    int count = 0;
    while (count < freq.Count() && freq.IsReal(count)) ++count;
    if (count < freq.Count())
      freq.Real(count, "the frequency of mode " + std::to_string(first + count));
    if (count > want)
      freq.FailOnLine("the frequency line of modes " + std::to_string(first) + ".." +
                      std::to_string(first + want - 1) + " holds " + std::to_string(count) +
                      " frequencies, expected at most " + std::to_string(want) +
                      " (3 modes per atom, " + std::to_string(capacity) + " in all)");
    const int last = first + count - 1;
    const std::string block =
        "the mode block " + std::to_string(first) + ".." + std::to_string(last);
    for (int k = 0; k < count; ++k)
      mb.freq.push_back(static_cast<float>(freq.Real(k, "the frequency")));
    mb.disp.resize(mb.freq.size() * coords, 0.0f);
    for (int s = 0; s < 4; ++s) NextLine(in, block);
    std::vector<int> listed;
    bool endedByBlank = false;
    for (int i = 1; i <= n; ++i) {
      const std::string_view text =
          NextLine(in, [&] { return block + ", at atom " + std::to_string(i); });
      if (i > 1 && blankLine(text)) {
        endedByBlank = true;
        break;
      }
      // The row's own atom number when it reads as one beyond the row before; a row that does
      // not is taken for atom i, so that its numbers are what the error names.
      int atom = i;
      const std::vector<std::string_view> label = [&] {
        std::vector<std::string_view> t;
        const std::string_view f = TrimBlanks(text.substr(0, 10));
        if (!f.empty()) t.push_back(f.substr(0, f.find(' ')));
        return t;
      }();
      if (!label.empty())
        if (const auto v = ParseInt(label[0]);
            v && *v >= 1 && *v <= n && (listed.empty() || *v > listed.back()))
          atom = *v;
      listed.push_back(atom);
      const Record row(in, text, 11);
      for (int k = 0; k < count; ++k) {
        static const char* const axes[3] = {"dx", "dy", "dz"};
        for (int a = 0; a < 3; ++a)
          mb.disp[static_cast<std::size_t>(first + k - 1) * coords + 3 * (atom - 1) + a] =
              static_cast<float>(row.Real(3 * k + a, [&] {
                return std::string(axes[a]) + " of atom " + std::to_string(atom) + " in mode " +
                       std::to_string(first + k);
              }));
      }
    }
    if (first == 1) {
      active = listed;
      capacity = std::min(capacity, 3 * static_cast<int>(active.size()));
    } else if (listed != active)
      in.FailOnLastLine(block + " lists " + std::to_string(listed.size()) +
                        " atoms other than the " + std::to_string(active.size()) +
                        " of the first mode block");
    if (!endedByBlank) passLine(in);
    done = last;
    if (count < want) break;
  }
  return mb;
}

}  // namespace

void ReadCp2k(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  Scan scan;
  while (!in.AtEnd()) {
    const std::string s = in.ReadLine();
    if (Copy(s, 29, 10) == " - Atoms: ") sizeModel(in, ctx, scan, s);
    if (s.find("| Vector a") != std::string::npos && Copy(s, 1, 5) == " CELL") scan.cell = true;
    if (Copy(s, 2, 1) != " ")
      if (const auto p = periodicityOf(s)) scan.periodicity = *p;
    if (Copy(s, 1, 16) == " Number of branc")
      m.ModeCountAlt = in.FieldToInt(Copy(s, 23, 5), "the number of branches");
    if (Copy(s, 1, 38) == " VIB| Hessian in cartesian coordinates")
      scan.hessianOrder = ReadCp2kHessian(in, ctx, scan.atomTable);
    if (Copy(s, 1, 21) == "  Atom  Kind  Element") readAtomTable(in, ctx, scan);
    if (Copy(s, 1, 67) == kModesHeading) {
      scan.modesHeading = true;
      break;
    }
  }
  if (scan.atoms < 1)
    in.Fail("no number of atoms (a \" - Atoms: \" line) was found: is this CP2K output?");
  if (!scan.atomTable)
    in.Fail("no atom table (a line starting \"  Atom  Kind  Element\") was found");
  if (!scan.modesHeading)
    in.Fail("end of file: no normal modes (\"NORMAL MODES - CARTESIAN DISPLACEMENTS\") were found");

  const int headingLine = in.LastLine();
  const int n = scan.atoms;
  ModeBlocks mb = readModeBlocks(in, n);
  const std::vector<int>& active = mb.active;
  const int modes = static_cast<int>(mb.freq.size());
  if (modes < 1)
    FailAt(in.Path(), headingLine, 0,
           std::string("no normal mode could be read after this heading") +
               (n == 1 ? " (a single atom has no vibrations)" : ""));
  if (n == 1)
    FailAt(in.Path(), headingLine, 0,
           "the normal modes belong to a single atom, which has no vibrations");
  // Sized for the modes read (3N when a Hessian came first), the model takes them over.
  AllocateModel(m, n, std::max(modes, m.ModeCapacity()), CountedBudget(in));
  const std::size_t coords = 3 * static_cast<std::size_t>(n);
  for (int k = 1; k <= modes; ++k) m.Freq[k] = mb.freq[static_cast<std::size_t>(k - 1)];
  for (int r = 1; r <= 3 * n; ++r) {
    float* to = m.CartDisp[r];
    for (int k = 1; k <= modes; ++k)
      to[k] = mb.disp[static_cast<std::size_t>(k - 1) * coords + static_cast<std::size_t>(r - 1)];
  }
  if (mb.fileEnds) {
    // A cut file: CP2K prints more after its modes. 3A - 6 vibrations of A atoms, or 3A when
    // the blocks hold more than that.
    const int a3 = 3 * static_cast<int>(active.size());
    const int expected = modes < a3 - 6 ? a3 - 6 : a3;
    if (modes < expected)
      ctx.warnings.push_back(in.Path() + ": " + std::to_string(modes) + " of " +
                             std::to_string(expected) + " modes: the file ends after line " +
                             std::to_string(in.LastLine()));
  }
  m.ModeCount = modes;
  SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  for (int k = 1; k <= m.ModeCapacity(); ++k) {
    m.ElDipole[k] = vector{};
    m.MagDipole[k] = vector{};
    m.RotStrength[k] = 0.0f;
    m.DipStrength[k] = 0.0f;
  }
  SetIrIntensityUnknown(m);  // the output gives no IR intensities
  if (scan.hessianOrder > 0 && scan.hessianOrder != 3 * scan.atoms) {
    // A mode-selective Hessian: its rows are the active atoms' coordinates, in their order.
    if (3 * static_cast<int>(active.size()) != scan.hessianOrder)
      throw LoadError(in.Path() + ": the Hessian has " + std::to_string(scan.hessianOrder) +
                      " rows but the mode blocks list " + std::to_string(active.size()) +
                      " atoms (3 rows each)");
    ctx.kvatFiles.forceConst = KvatProgramFiles::ForceConst::FromHessian;
    ctx.kvatFiles.hessianDivisor = kHessianDivisor;
    ctx.kvatFiles.hessianAtoms = active;
  }
  ctx.kvatFiles.smatrix = true;
  if (scan.cell && scan.periodicity != "NONE") {
    m.Periodic = true;
    m.PeriodicBasis = "the run's cell, periodic in " + scan.periodicity;
  } else if (scan.cell) {
    m.PeriodicBasis = "the run's cell is not periodic (PERIODIC NONE)";
  }
}

}  // namespace nmv
