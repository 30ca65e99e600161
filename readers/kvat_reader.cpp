// S-matrix reader, both variants ("KVAT": atomic numbers; "KVAT/OLD": short type codes).
//
// Free-format file: a header "M M2 N" (modes, second count, atoms); N atom records "t x y z"
// (Angstrom), each ending its line; one heading line; the displacement block atom-major, one
// record "atom mode dx dy dz" per line for each atom and each of its M modes; the frequency
// count F and F frequencies (cm-1) six to a line; F dipole records "ex ey ez mx my mz".
// A missing frequency or dipole block reads as zeros (S-matrix files written by this program
// have no dipole records); a file cut inside the atom or displacement block is an error.
// The file holds no force field, but a full harmonic analysis is one in other words: when the
// atoms are given by atomic number (so their masses are the element table's), every frequency is
// there and the modes are the 3N-6 (3N-5 for a linear molecule) vibrations whose mass-weighted
// vectors are orthonormal, the Hessian is rebuilt from them (HessianFromModes) and kept, with
// those masses, for new modes of other masses. Any other file (the old variant, fewer modes,
// vectors of other masses) gets no Hessian: a rebuilt one would not be the molecule's.
#include <stdexcept>
#include <string>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "vibrations/hessian_modes.h"

namespace nmv {

namespace {

void cutShort(TextInput& in, const std::string& record) {
  if (in.AtEndSkippingBlanks()) in.Fail("the file ends inside " + record);
}

// The Hessian of a full analysis (see the opening comment); nothing otherwise.
void rebuildHessian(MoleculeModel& m) {
  const int n = m.AtomCount;
  const int modes = m.ModeCount;
  const int n3 = 3 * n;
  std::vector<double> masses, coords, frequency, displacement;
  for (int i = 1; i <= n; ++i) {
    if (m.AtomType[i] < 1 || m.AtomType[i] > kMaxAtomicNumber) return;
    masses.push_back(AtomicMasses[m.AtomType[i]]);
    for (int a = 1; a <= 3; ++a) coords.push_back(m.Coords[i][a]);
  }
  for (int k = 1; k <= modes; ++k) {
    if (m.Freq[k] == 0) return;  // a frequency the file does not give
    frequency.push_back(m.Freq[k]);
    for (int r = 1; r <= n3; ++r) displacement.push_back(m.CartDisp[r][k]);
  }
  try {
    m.Hessian = HessianFromModes(frequency, displacement, masses, coords);
  } catch (const std::invalid_argument&) {
    m.Hessian.clear();
  }
  if (m.Hessian.empty()) return;
  for (int i = 1; i <= n; ++i) m.AtomMass[i] = static_cast<float>(masses[i - 1]);
}

void readSMatrix(TextInput& in, LoadContext& ctx, bool old) {
  MoleculeModel& m = ctx.model;

  in.SetMode(CheckMode::Deferred);
  const int headerLine = in.Line();
  const int32_t modes = in.ReadInt();
  const int32_t modes2 = in.ReadInt();
  const int32_t atoms = in.ReadInt();
  in.SkipLine();
  const bool headerBad = in.TakeError() != kErrNone || atoms < 0 || modes < 0;
  if (headerBad) {
    ctx.messages.push_back("Cannot read the file " + ctx.path + ".");
    m.LoadOk = false;
    return;
  }
  // Every atom record "t x y z" and displacement record "i j dx dy dz" is still to come.
  const InputBudget budget = BudgetAt(in, headerLine, 7, 9);
  // Without atoms no record is owed, yet the modes' own arrays are sized: a few bytes of header
  // must not claim a large model that can never load.
  if (atoms == 0)
    CheckInputHolds(budget, ModelBytesFor(0, modes), modes,
                    std::to_string(modes) + " modes without atoms");
  AllocateModel(m, atoms, modes, budget);
  m.AtomCount = atoms;
  m.ModeCountAlt = modes2;

  in.SetMode(CheckMode::Checked);
  m.FirstMode = 1;
  m.LastMode = modes;
  m.ModeCount = m.LastMode - m.FirstMode + 1;

  for (int i = 1; i <= atoms; ++i) {
    const std::string record = "atom record " + std::to_string(i) + " of " + std::to_string(atoms);
    cutShort(in, record);
    const int32_t t = in.ReadInt();
    m.AtomType[i] = t;
    for (int a = 1; a <= 3; ++a) {
      cutShort(in, record);
      m.Coords[i][a] = static_cast<float>(in.ReadReal());
    }
    in.SkipLine();
    if (old) {
      if (t < 0)
        in.FailOnLastLine("atom " + std::to_string(i) + " has type " + std::to_string(t) +
                          ", expected 0 or more");
      m.AtomSymbol[i] = OldTypeSymbol(t);
    } else {
      if (t < 0 || t > kMaxAtomicNumber)
        in.FailOnLastLine("atom " + std::to_string(i) + " has atomic number " + std::to_string(t) +
                          ", expected 0.." + std::to_string(kMaxAtomicNumber));
      m.AtomSymbol[i] = ElementSymbols[t];
    }
  }
  in.SkipLine();

  for (int i = 1; i <= atoms; ++i) {
    float* row[4] = {nullptr, m.CartDisp[3 * (i - 1) + 1], m.CartDisp[3 * (i - 1) + 2],
                     m.CartDisp[3 * (i - 1) + 3]};
    for (int j = 1; j <= modes; ++j) {
      if (in.AtEndSkippingBlanks())
        in.Fail("the file ends inside the displacement block, at atom " + std::to_string(i) +
                " mode " + std::to_string(j) + " of " + std::to_string(atoms) + " atoms and " +
                std::to_string(modes) + " modes");
      in.ReadInt();
      in.ReadInt();
      for (int a = 1; a <= 3; ++a) {
        if (in.AtEndSkippingBlanks())
          in.Fail("the file ends inside the displacement record of atom " + std::to_string(i) +
                  " mode " + std::to_string(j));
        row[a][j] = static_cast<float>(in.ReadReal());
      }
      in.SkipLine();
    }
  }

  const int32_t freqs = in.ReadInt();
  in.SkipLine();
  if (freqs > modes || freqs < 0)
    in.FailOnLastLine("frequency count " + std::to_string(freqs) + " does not fit the " +
                      std::to_string(modes) + " modes of the header");
  for (int k = 1; k <= freqs; ++k) {
    m.Freq[k] = static_cast<float>(in.ReadReal());
    if (k % 6 == 0) in.SkipLine();
  }
  for (int k = 1; k <= freqs; ++k) {
    vector& e = m.ElDipole[k];
    vector& g = m.MagDipole[k];
    for (int a = 1; a <= 3; ++a) e[a] = static_cast<float>(in.ReadReal());
    for (int a = 1; a <= 3; ++a) g[a] = static_cast<float>(in.ReadReal());
    in.SkipLine();
    double r = 0, d = 0;
    for (int a = 1; a <= 3; ++a) {
      r += static_cast<double>(e[a]) * g[a];
      d += static_cast<double>(e[a]) * e[a];
    }
    m.RotStrength[k] = static_cast<float>(r);
    m.DipStrength[k] = static_cast<float>(d);
  }
  SetIrIntensityUnknown(m);
  if (modes >= 1) SetModeRange(ctx, modes, m.FirstMode, m.LastMode);
  if (!old && atoms >= 2 && freqs == modes && modes >= 1) rebuildHessian(m);
}

}  // namespace

void ReadKvat(TextInput& in, LoadContext& ctx) {
  readSMatrix(in, ctx, false);
}
void ReadKvatOld(TextInput& in, LoadContext& ctx) {
  readSMatrix(in, ctx, true);
}

}  // namespace nmv
