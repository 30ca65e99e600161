// CASTEP phonon reader (".phonon" files), with the S-matrix and force-constant files it leaves.
//
// Layout (columns are 1-based):
// - Header lines up to the one with " Fractional" in columns 1-11. Columns 1-16 name the line:
//   " Number of ions " (count N in columns 23-27), " Number of branc" (branches M, 23-27),
//   " Number of wavev" (wave vectors W, 23-27; the user picks one of 1..W, 1 without this line),
//   " Unit cell vecto" followed by three lines of three reals: the cell vectors a, b, c (A).
// - N ion lines: ion number, fractional u v w, then the rest R with the element symbol (a
//   two-letter symbol in columns 4-5 of R, a one-letter one in column 4, found as " X" in
//   columns 3-4; two-letter matches win) and the mass in amu from column 7 of R.
// - Per wave vector: a line with "q-pt=" in columns 6-10 and its number in columns 11-15; M lines
//   "mode frequency(cm-1) ..."; two heading lines; M x N lines, mode-major,
//   "mode ion Re(x) Im(x) Re(y) Im(y) Re(z) Im(z)".
// Every ion, frequency and eigenvector line carries its numbers: they are checked against the
// place of the line (ions 1..N in order, each mode once among the frequencies, eigenvectors mode
// by mode and ion by ion), so a line out of place ends the load instead of moving values to
// another atom or mode. Numbers in fixed columns may be padded with blanks. Positions are u a + v b
// + w c: CASTEP gives the eigenvectors in the frame of the cell vectors as printed, so the atoms
// are placed in the same frame. The real parts of the eigenvectors are kept, the imaginary parts
// dropped. They are eigenvectors e of the mass-weighted dynamical matrix: atom i moves along
// e_i / sqrt(m_i) with the ion's mass m_i, and each mode's displacements (CartDisp) are these,
// scaled to unit length over all coordinates (as Gaussian and CP2K print theirs), so the largest
// atom's displacement compares with theirs. A successful load leaves "filef.inp" and, when
// M = 3N, "FILE.FC" with the force constants rebuilt from the modes: both are made from e as
// printed, which the force-field program reads; a file that cannot be written is a warning of the
// load. The unit cell makes the model periodic (a crystal's cell, whose rotations are
// vibrations).
#include <string>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/castep_cp2k_lines.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/record.h"
#include "vibrations/mass_weighted_modes.h"

namespace nmv {

using castep_cp2k::NextLine;
using castep_cp2k::WideField;

namespace {

// The shortest ion and eigenvector lines ("1 1 0 0 0 0 0 0" and its line end): the model is
// sized only when the rest of the file can hold them.
constexpr double kShortestRecord = 16;

struct Header {
  int32_t ions = 0;
  int32_t branches = 0;
  int32_t chosen = 1;
  bool haveCell = false;
  double cell[3][3] = {};  // a, b, c; x y z each
};

Header readHeader(TextInput& in, LoadContext& ctx) {
  Header h;
  for (;;) {
    if (in.AtEnd())
      in.Fail("the file ends in the header: no \" Fractional Co-ordinates\" line was found");
    const std::string s = in.ReadLine();
    if (Copy(s, 1, 11) == " Fractional") break;
    const std::string_view key = Copy(s, 1, 16);
    if (key == " Number of ions ") {
      h.ions = in.FieldToInt(WideField(s, 23, 5), "the number of ions");
      ctx.model.AtomCount = h.ions;
    } else if (key == " Number of branc") {
      h.branches = in.FieldToInt(WideField(s, 23, 5), "the number of branches");
      ctx.model.ModeCountAlt = h.branches;
    } else if (key == " Number of wavev") {
      const int32_t w = in.FieldToInt(WideField(s, 23, 5), "the number of wave vectors");
      h.chosen = AskWaveVector(in, ctx, w);
    } else if (key == " Unit cell vecto") {
      static const char* names[3] = {"a", "b", "c"};
      for (int v = 0; v < 3; ++v) {
        const Record r(in, NextLine(in, "the unit cell vectors"));
        for (int k = 0; k < 3; ++k)
          h.cell[v][k] = r.Real(k, std::string("cell vector ") + names[v]);
      }
      h.haveCell = true;
    }
  }
  if (h.ions < 1)
    in.FailOnLastLine(
        "expected a positive number of ions (\" Number of ions\") before this line, found " +
        std::to_string(h.ions));
  if (h.branches < 1)
    in.FailOnLastLine(
        "expected a positive number of branches (\" Number of branches\") before this line, "
        "found " +
        std::to_string(h.branches));
  if (!h.haveCell) in.FailOnLastLine("expected the unit cell vectors before this line, found none");
  return h;
}

int matchElement(std::string_view rest) {
  const std::string_view two = Copy(rest, 4, 2);
  const std::string_view one = Copy(rest, 3, 2);
  for (int z = 1; z <= kMaxAtomicNumber; ++z)
    if (two == ElementSymbols[z]) return z;
  for (int z = 1; z <= kMaxAtomicNumber; ++z)
    if (one == ElementSymbols[z]) return z;
  return -1;
}

void readIons(TextInput& in, LoadContext& ctx, const Header& h) {
  MoleculeModel& m = ctx.model;
  const int n = h.ions;
  for (int i = 1; i <= n; ++i) {
    auto at = [i] { return "ion " + std::to_string(i); };
    const Record r(
        in, NextLine(in, [&] { return "the ion list, at " + at() + " of " + std::to_string(n); }));
    const int32_t number = r.Int(0, [&] { return "the number of " + at(); });
    if (number != i)
      r.FailOnLine("expected the line of ion " + std::to_string(i) + " of " + std::to_string(n) +
                   ", found ion " + std::to_string(number));
    const double f[3] = {r.Real(1, [&] { return "the u coordinate of " + at(); }),
                         r.Real(2, [&] { return "the v coordinate of " + at(); }),
                         r.Real(3, [&] { return "the w coordinate of " + at(); })};
    const std::string_view rest = r.After(3);
    const int z = matchElement(rest);
    if (z > 0) {
      m.AtomType[i] = z;
      m.AtomSymbol[i] = ElementSymbols[z];
    }
    m.AtomMass[i] =
        static_cast<float>(in.FieldToReal(WideField(rest, 7, 15), "the mass of " + at()));
    for (int k = 0; k < 3; ++k)
      m.Coords[i][k + 1] =
          static_cast<float>(f[0] * h.cell[0][k] + f[1] * h.cell[1][k] + f[2] * h.cell[2][k]);
  }
}

// True for a line that reads as an ion line: a number, three coordinates and more.
bool looksLikeIonLine(const TextInput& in, std::string_view s) {
  const Record r(in, s);
  return r.Count() >= 5 && ParseInt(r.Token(0)) && r.IsReal(1) && r.IsReal(2) && r.IsReal(3);
}

void findWaveVector(TextInput& in, int32_t chosen, int32_t ions) {
  for (bool first = true;; first = false) {
    if (in.AtEnd())
      in.Fail("end of file: wave vector " + std::to_string(chosen) +
              " (a \"q-pt=\" line with that number) was not found");
    const std::string s = in.ReadLine();
    // More ions than the header counts would leave atoms out and read modes from wrong lines.
    if (first && looksLikeIonLine(in, s))
      in.FailOnLastLine("expected the end of the ion list after the " + std::to_string(ions) +
                        " ions that \" Number of ions\" counts, found another ion line");
    if (Copy(s, 6, 5) == "q-pt=" &&
        in.FieldToInt(WideField(s, 11, 5), "the wave vector number") == chosen)
      return;
  }
}

void readModes(TextInput& in, LoadContext& ctx, const Header& h) {
  MoleculeModel& m = ctx.model;
  const int n = h.ions;
  const int modes = h.branches;
  const std::string q = "wave vector " + std::to_string(h.chosen);
  std::vector<int> lineOfMode(static_cast<std::size_t>(modes) + 1, 0);
  for (int l = 1; l <= modes; ++l) {
    const Record r(in, NextLine(in, [&] {
                     return "the frequencies of " + q + ", at line " + std::to_string(l) + " of " +
                            std::to_string(modes);
                   }));
    const int32_t k = r.Int(0, "the mode number");
    const double f = r.Real(1, [&] { return "the frequency of mode " + std::to_string(k); });
    if (k < 1 || k > modes)
      r.FailOnLine("mode number " + std::to_string(k) + " is outside the " + std::to_string(modes) +
                   " branches (1.." + std::to_string(modes) + ")");
    // The lines may come in any order, but each mode once: M lines then name every mode.
    if (lineOfMode[k] != 0)
      r.FailOnLine("mode number " + std::to_string(k) + " appears twice among the frequencies of " +
                   q + " (first on line " + std::to_string(lineOfMode[k]) + ")");
    lineOfMode[k] = r.Line();
    m.Freq[k] = static_cast<float>(f);
  }
  for (int l = 0; l < 2; ++l) {
    const std::string_view heading = NextLine(in, "the eigenvector headings of " + q);
    // A numbered line here is a frequency line beyond the branches the header counts.
    if (const Record r(in, heading); r.Count() >= 2 && ParseInt(r.Token(0)) && r.IsReal(1))
      r.FailOnLine("expected the eigenvector headings after the " + std::to_string(modes) +
                   " frequency lines of " + q + ", found another numbered line");
  }
  static const char* const axes[3] = {"x", "y", "z"};
  for (int j = 1; j <= modes; ++j) {
    for (int i = 1; i <= n; ++i) {
      auto at = [i, j] { return "mode " + std::to_string(j) + " ion " + std::to_string(i); };
      const Record r(in, NextLine(in, [&] { return "the eigenvectors of " + q + ", at " + at(); }));
      const int32_t mode = r.Int(0, [&] { return "the mode number of " + at(); });
      const int32_t ion = r.Int(1, [&] { return "the ion number of " + at(); });
      if (mode != j || ion != i)
        r.FailOnLine("expected the eigenvector line of " + at() + ", found mode " +
                     std::to_string(mode) + " ion " + std::to_string(ion));
      for (int a = 0; a < 3; ++a) {
        m.CartDisp[3 * (i - 1) + a + 1][j] = static_cast<float>(
            r.Real(2 + 2 * a, [&] { return std::string("Re ") + axes[a] + " of " + at(); }));
        r.Real(3 + 2 * a, [&] { return std::string("Im ") + axes[a] + " of " + at(); });
      }
    }
  }
}

}  // namespace

void ReadCastepPhonon(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  const Header h = readHeader(in, ctx);
  const int n = h.ions;
  const int modes = h.branches;

  // The ion lines and the eigenvector lines of every mode are still to come.
  InputBudget budget = BudgetAt(in, in.LastLine(), kShortestRecord, kShortestRecord);
  budget.counts = std::to_string(n) + " ions and " + std::to_string(modes) + " branches";
  AllocateModel(m, n, modes, budget);
  m.AtomCount = n;
  m.ModeCountAlt = modes;
  m.ModeCount = modes;
  m.FirstMode = 1;
  m.LastMode = modes;

  readIons(in, ctx, h);
  findWaveVector(in, h.chosen, n);
  readModes(in, ctx, h);

  for (int k = 1; k <= modes; ++k) {
    m.ElDipole[k] = vector{};
    m.MagDipole[k] = vector{};
    m.DipStrength[k] = 0.0f;
    m.RotStrength[k] = 0.0f;
  }
  // Published once the frequencies are known, so that the frequency field shows Freq[M].
  SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
  SetIrIntensityUnknown(m);  // a phonon file gives no IR intensities

  ctx.kvatFiles.smatrix = true;
  if (3 * n == modes) ctx.kvatFiles.forceConst = KvatProgramFiles::ForceConst::FromModes;
  ctx.kvatFiles.modesAsRead = m;
  DisplacementsFromMassWeighted(m, modes);
  m.Periodic = true;
  m.PeriodicBasis = "the file's periodic cell";
}

}  // namespace nmv
