// MOPAC 2007-2016 and open-source MOPAC output of a FORCE job ("MOPAC 2016").
//
// Layout read (lines scanned whole; a section is recognised by its heading anywhere in the line):
// - "ORIENTATION OF MOLECULE IN FORCE CALCULATION" starts a job's geometry: after a blank line,
//   a caption line ("NO. ATOM X Y Z") and a blank line, one line per atom "serial symbol x y z"
//   (Angstrom), up to the first line that is not one. Symbols map onto atomic numbers.
// - "FREQUENCIES, REDUCED MASSES AND VIBRATIONAL DIPOLES": blocks of up to six roots, each with
//   the rows " I", " FREQ(I)" (cm-1), " MASS(I)", " DIPX(I)", " DIPY(I)", " DIPZ(I)" (Debye) and
//   " DIPT(I)"; all 3N roots, the vibrations first and the six (five) trivial roots after them.
// - "NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)": blocks headed "Root No." with the
//   root numbers, a line of symmetry labels, a line of frequencies (cm-1, one decimal), then 3N
//   rows "coordinate  value value ...": the Cartesian displacements of atom (r-1)/3+1 along x, y
//   or z, scaled by MOPAC so that the whole motion of a root is 1 Angstrom. The roots are the
//   3N-6 vibrations (3N-5 for a linear molecule) in MOPAC's order, ascending frequency; they are
//   the modes 1..M here, in that order, with that scale.
// Each mode takes the frequency and the transition dipole (ElDipole, Debye, so D = |ElDipole|^2
// is shown) of the root of the dipole table whose frequency is nearest its own (within 0.5
// cm-1; the dipole table prints four decimals, so its frequency is the one kept).
// A file may hold several jobs; the last one whose normal-coordinate analysis is complete (at
// least the 3N - 6 roots of its atoms, one for two atoms) is loaded; a file whose only analysis
// is cut short is refused, and one whose last analysis is cut short warns so. A job whose
// frequencies are all zero has no vibrations and is refused. The model is sized for the roots the
// analysis holds. A FORCE job that stopped ("GRADIENT IS TOO LARGE TO ALLOW FORCE MATRIX TO BE
// CALCULATED" and like messages) is refused with MOPAC's reason when no job of the file is
// complete.
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"

namespace nmv {

namespace {

constexpr std::string_view kOrientation = "ORIENTATION OF MOLECULE IN FORCE CALCULATION";
constexpr std::string_view kDipoles = "FREQUENCIES, REDUCED MASSES AND VIBRATIONAL DIPOLES";
constexpr std::string_view kNormal = "NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)";
// Messages with which MOPAC stops a FORCE calculation.
constexpr std::string_view kStops[] = {
    "GRADIENT IS TOO LARGE TO ALLOW FORCE",
    "FORCE CONSTANT MATRIX IS NOT POSITIVE DEFINITE",
    "CALCULATION ABANDONED",
    "ERROR DETECTED",
};

bool allReal(const std::vector<std::string_view>& t, std::size_t from) {
  for (std::size_t k = from; k < t.size(); ++k)
    if (!ParseReal(t[k])) return false;
  return t.size() > from;
}

// Atomic number of an element symbol as MOPAC prints it ("O", "Cl", "CL"); -1 when unknown.
int atomicNumberOf(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return -1;
  std::string want;
  want += static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  if (symbol.size() == 2)
    want += static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[1])));
  for (int z = 1; z <= kMaxAtomicNumber; ++z)
    if (TrimBlanks(ElementSymbols[z]) == want) return z;
  return -1;
}

struct Atom {
  std::string symbol;
  int z = 0;
  double x = 0, y = 0, z_ = 0;
};

struct DipoleRoot {
  double freq = 0;
  double dip[3] = {0, 0, 0};
  bool used = false;
};

struct Job {
  int orientationLine = 0;
  std::vector<Atom> atoms;
  std::vector<DipoleRoot> roots;          // the dipole table, all roots
  std::vector<double> freq;               // the normal-coordinate analysis, per mode
  std::vector<std::vector<double>> disp;  // [mode][coordinate 0..3N-1]
  int normalLine = 0;                     // of the normal-coordinate heading
  bool complete = false;
  std::string cut;  // why the analysis is not complete, with its line
};

[[noreturn]] void failLine(const TextInput& in, int line, const std::string& message) {
  FailAt(in.Path(), line, 0, message);
}

// A line a section reader stopped at without using it: the scan looks at it next.
struct Stop {
  int line = 0;
  std::string_view text;
};

Stop readOrientation(TextInput& in, Job& job) {
  job.atoms.clear();
  bool started = false;
  while (!in.AtEnd()) {
    const int line = in.Line();
    const std::string_view s = in.ReadLineView();
    const std::vector<std::string_view> t = SplitBlanks(s);
    if (t.empty()) {
      if (started) return {};
      continue;
    }
    if (!started && t[0] == "NO.") continue;
    if (t.size() != 5 || !ParseInt(t[0]) || !allReal(t, 2)) {
      if (started) return {line, s};
      failLine(in, line,
               "expected an atom line (number, symbol, x, y, z) of the orientation block, found " +
                   QuoteForMessage(s));
    }
    if (*ParseInt(t[0]) != static_cast<int>(job.atoms.size()) + 1)
      failLine(in, line,
               "expected atom " + std::to_string(job.atoms.size() + 1) +
                   " of the orientation block, found " + QuoteForMessage(s));
    Atom a;
    a.symbol = std::string(t[1]);
    a.z = atomicNumberOf(t[1]);
    a.x = *ParseReal(t[2]);
    a.y = *ParseReal(t[3]);
    a.z_ = *ParseReal(t[4]);
    job.atoms.push_back(a);
    started = true;
  }
  return {};
}

// The dipole table: blocks of rows labelled " I", " FREQ(I)" ... up to the first line that is
// neither blank nor such a row.
Stop readDipoleTable(TextInput& in, Job& job) {
  job.roots.clear();
  std::size_t blockStart = 0;
  bool any = false;
  while (!in.AtEnd()) {
    const int line = in.Line();
    const std::string_view s = in.ReadLineView();
    const std::vector<std::string_view> t = SplitBlanks(s);
    if (t.empty()) continue;
    const std::string_view label = t[0];
    auto values = [&](const char* what) {
      if (!allReal(t, 1))
        failLine(
            in, line,
            std::string("expected the ") + what + " of the roots, found " + QuoteForMessage(s));
      const std::size_t count = t.size() - 1;
      if (blockStart + count > job.roots.size())
        failLine(in, line,
                 std::string("the ") + what + " row holds " + std::to_string(count) +
                     " values, more than the roots of its block");
      std::vector<double> v;
      for (std::size_t k = 1; k < t.size(); ++k) v.push_back(*ParseReal(t[k]));
      return v;
    };
    if (label == "I") {
      blockStart = job.roots.size();
      if (!allReal(t, 1)) failLine(in, line, "expected root numbers, found " + QuoteForMessage(s));
      job.roots.resize(job.roots.size() + t.size() - 1);
      any = true;
    } else if (label == "FREQ(I)" && any) {
      const std::vector<double> v = values("frequencies");
      for (std::size_t k = 0; k < v.size(); ++k) job.roots[blockStart + k].freq = v[k];
    } else if ((label == "DIPX(I)" || label == "DIPY(I)" || label == "DIPZ(I)") && any) {
      const int axis = label[3] - 'X';
      const std::vector<double> v = values("transition dipoles");
      for (std::size_t k = 0; k < v.size(); ++k) job.roots[blockStart + k].dip[axis] = v[k];
    } else if ((label == "MASS(I)" || label == "DIPT(I)") && any) {
      values("values");
    } else {
      return {line, s};
    }
  }
  return {};
}

// The roots a complete analysis of n atoms holds at least: 3N - 6 (3N - 5 when linear), one for
// two atoms.
std::size_t rootsOf(std::size_t n) {
  return n < 3 ? 1 : 3 * n - 6;
}

// The normal-coordinate analysis: blocks "Root No." up to the first other non-blank line.
Stop readNormalCoordinates(TextInput& in, Job& job) {
  job.freq.clear();
  job.disp.clear();
  job.cut.clear();
  const std::size_t coords = 3 * job.atoms.size();
  for (;;) {
    // Up to the next block, or the end of the section.
    std::vector<std::string_view> t;
    int line = 0;
    std::string_view s;
    while (!in.AtEnd()) {
      line = in.Line();
      s = in.ReadLineView();
      t = SplitBlanks(s);
      if (!t.empty()) break;
    }
    if (t.size() < 3 || t[0] != "Root" || t[1] != "No.") {
      const std::size_t want = rootsOf(job.atoms.size());
      job.complete = job.freq.size() >= want;
      if (!job.complete)
        job.cut = PositionPrefix(in.Path(), job.normalLine) + "the normal-coordinate analysis " +
                  "holds " + std::to_string(job.freq.size()) + " of the " + std::to_string(want) +
                  " roots of its " + std::to_string(job.atoms.size()) + " atoms" +
                  (t.empty() ? ": the file ends after line " + std::to_string(in.LastLine())
                             : ": it ends at line " + std::to_string(line));
      return t.empty() ? Stop{} : Stop{line, s};
    }
    const std::size_t cols = t.size() - 2;
    const std::size_t first = job.freq.size();
    // Symmetry labels, then the frequencies: the first line of exactly `cols` numbers.
    for (;;) {
      if (in.AtEnd())
        failLine(in, line, "the file ends inside the normal-coordinate block of this line");
      const std::string_view f = in.ReadLineView();
      const std::vector<std::string_view> ft = SplitBlanks(f);
      if (ft.size() == cols && allReal(ft, 0)) {
        for (std::string_view v : ft) job.freq.push_back(*ParseReal(v));
        break;
      }
    }
    // The rows of the block as read, [coordinate][column]: memory only for what the file holds.
    std::vector<double> rows;
    std::size_t r = 0;
    while (r < coords) {
      if (in.AtEnd())
        failLine(in, in.Line(),
                 "the file ends inside the normal-coordinate block of roots " +
                     std::to_string(first + 1) + ".." + std::to_string(first + cols));
      const int rowLine = in.Line();
      const std::string_view row = in.ReadLineView();
      const std::vector<std::string_view> rt = SplitBlanks(row);
      if (rt.empty()) continue;
      const auto index = ParseInt(rt[0]);
      if (!index || *index != static_cast<int>(r) + 1 || rt.size() != cols + 1 || !allReal(rt, 1))
        failLine(in, rowLine,
                 "expected coordinate row " + std::to_string(r + 1) + " with " +
                     std::to_string(cols) + " displacements, found " + QuoteForMessage(row));
      for (std::size_t k = 0; k < cols; ++k) rows.push_back(*ParseReal(rt[k + 1]));
      ++r;
    }
    job.disp.resize(job.freq.size(), std::vector<double>(coords, 0.0));
    for (std::size_t c = 0; c < coords; ++c)
      for (std::size_t k = 0; k < cols; ++k) job.disp[first + k][c] = rows[c * cols + k];
  }
}

std::string stopReason(std::string_view s) {
  for (std::string_view stop : kStops)
    if (s.find(stop) != std::string_view::npos) return std::string(TrimBlanks(s));
  return {};
}

}  // namespace

void ReadMopac2016(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  Job current;
  Job kept;
  std::string stopped;  // MOPAC's reason for stopping a FORCE job, with its line
  std::string cut;      // why the last analysis read is not complete; empty when it is
  bool sawOrientation = false;
  Stop next;
  while (next.line > 0 || !in.AtEnd()) {
    int line = next.line;
    std::string_view s = next.text;
    if (line == 0) {
      line = in.Line();
      s = in.ReadLineView();
    }
    next = Stop{};
    if (s.find(kOrientation) != std::string_view::npos) {
      current = Job{};
      current.orientationLine = line;
      next = readOrientation(in, current);
      sawOrientation = true;
    } else if (s.find(kDipoles) != std::string_view::npos) {
      if (current.orientationLine > 0) next = readDipoleTable(in, current);
    } else if (s.find(kNormal) != std::string_view::npos) {
      if (current.orientationLine == 0)
        failLine(in, line,
                 "the normal-coordinate analysis comes before any \"" + std::string(kOrientation) +
                     "\" block");
      current.normalLine = line;
      next = readNormalCoordinates(in, current);
      if (current.complete) kept = current;
      cut = current.cut;  // the last analysis read decides whether the file is cut
    } else if (std::string reason = stopReason(s); !reason.empty()) {
      stopped = PositionPrefix(in.Path(), line) +
                "the FORCE calculation stopped: " + QuoteForMessage(reason);
    }
  }
  if (!kept.complete) {
    if (!cut.empty()) throw LoadError(cut);
    if (!stopped.empty()) throw LoadError(stopped);
    if (!sawOrientation)
      throw LoadError(in.Path() + ": no \"" + std::string(kOrientation) +
                      "\" block: is this the output of a MOPAC FORCE job?");
    throw LoadError(in.Path() + ": no complete \"" + std::string(kNormal) + "\" section was found");
  }

  if (!cut.empty())
    ctx.warnings.push_back(cut + "; the complete analysis of line " +
                           std::to_string(kept.normalLine) + " is loaded");
  const int n = static_cast<int>(kept.atoms.size());
  const int modes = static_cast<int>(kept.freq.size());
  if (n < 2)
    failLine(in, kept.orientationLine,
             "the orientation block holds a single atom, which has no vibrations");
  if (modes > 3 * n)
    throw LoadError(in.Path() + ": the normal-coordinate analysis holds " + std::to_string(modes) +
                    " roots, more than the 3N = " + std::to_string(3 * n) + " of " +
                    std::to_string(n) + " atoms");

  bool vibrates = false;
  for (double f : kept.freq) vibrates = vibrates || !(std::fabs(f) < 0.005);
  if (!vibrates)
    failLine(in, kept.normalLine,
             "all " + std::to_string(modes) +
                 " frequencies of the normal-coordinate analysis are zero (translations and "
                 "rotations); there are no vibrations to show");

  // Sized for the roots the file holds: a large molecule may come with a few roots only.
  AllocateModel(m, n, modes, CountedBudget(in));
  m.AtomCount = n;
  for (int i = 1; i <= n; ++i) {
    const Atom& a = kept.atoms[static_cast<std::size_t>(i - 1)];
    int z = a.z;
    if (z < 0) {
      ReportUnknownAtom(ctx, i, a.symbol);
      z = 0;
    }
    m.AtomType[i] = z;
    m.AtomSymbol[i] = ElementSymbols[z];
    m.Coords[i][1] = static_cast<float>(a.x);
    m.Coords[i][2] = static_cast<float>(a.y);
    m.Coords[i][3] = static_cast<float>(a.z_);
    m.AtomCharge[i] = 0.0f;
  }
  CheckLinear(ctx);
  for (int k = 1; k <= modes; ++k) {
    const double f = kept.freq[static_cast<std::size_t>(k - 1)];
    m.Freq[k] = static_cast<float>(f);
    for (int r = 1; r <= 3 * n; ++r)
      m.CartDisp[r][k] = static_cast<float>(
          kept.disp[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(r - 1)]);
    DipoleRoot* best = nullptr;
    for (DipoleRoot& root : kept.roots)
      if (!root.used && std::fabs(root.freq - f) <= 0.5 &&
          (!best || std::fabs(root.freq - f) < std::fabs(best->freq - f)))
        best = &root;
    if (best) {
      best->used = true;
      m.Freq[k] = static_cast<float>(best->freq);
      for (int a = 1; a <= 3; ++a) m.ElDipole[k][a] = static_cast<float>(best->dip[a - 1]);
    }
  }
  SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  SetIrIntensityUnknown(m);
  m.ModeCount = modes;
}

}  // namespace nmv
