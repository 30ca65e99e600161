/*
 * Recomputes a loaded calculation's vibrational modes for user-chosen atomic masses, using the
 * Cartesian Hessian the model already holds. ApplyMassChanges gathers the current masses (via
 * AtomMassOf) and the coordinates, then overrides them change by change. It passes the Hessian,
 * masses and coordinates to ModesFromHessian. Every check and the mode computation happen before
 * the model is written, so a thrown LoadError leaves it as it was. It then swaps in freshly
 * allocated per-mode arrays and fills frequencies and displacements, plus IR and Raman values when
 * the derivative tensors are present. For each quantity that cannot follow the new masses, it
 * returns one warning.
 */
#include "vibrations/isotope_substitution.h"

#include <cmath>
#include <numbers>
#include <string>

#include "model/elements.h"
#include "model/errors.h"
#include "vibrations/atom_masses.h"
#include "vibrations/hessian_modes.h"

namespace nmv {

namespace {

// Entries are 1-based, so index 0 is skipped. The loop stops at count or at the array's end,
// whichever comes first: count 5 with an array of size 4 checks entries 1 to 3. Entries holding
// the unknown marker or zero do not count as real data.
bool anyKnownNonZero(const Array1<float>& values, int count) {
  for (int k = 1; k <= count && k < static_cast<int>(values.size()); ++k)
    if (!IsUnknownValue(values[k]) && values[k] != 0) return true;
  return false;
}

std::string atomName(const MoleculeModel& m, int atom) {
  std::string symbol = m.AtomSymbol[atom];
  while (!symbol.empty() && symbol.front() == ' ') symbol.erase(0, 1);
  return "atom " + std::to_string(atom) + " (" + symbol + ")";
}

}  // namespace

std::vector<std::string> ApplyMassChanges(MoleculeModel& m, const std::vector<MassChange>& changes,
                                          const std::string& source) {
  std::vector<std::string> warnings;
  const int n = m.AtomCount;
  const std::size_t dim = 3 * static_cast<std::size_t>(n);
  // The Hessian must be a flattened 3N by 3N matrix: 4 atoms give dim 12 and 144 entries.
  if (m.Hessian.size() != dim * dim)
    throw LoadError(source +
                    ": the file holds no Hessian (Cartesian force constants), so new masses "
                    "cannot give new modes");

  // masses is 0-based, and coords interleaves x, y, z per atom. The model's Coords are 1-based in
  // both atom and component, hence the offsets.
  std::vector<double> masses(n), coords(dim);
  for (int a = 1; a <= n; ++a) {
    masses[a - 1] = AtomMassOf(m, a);
    for (int c = 0; c < 3; ++c) coords[3 * (a - 1) + c] = m.Coords[a][c + 1];
  }
  for (const MassChange& change : changes) {
    // The parser already rejects atom numbers below 1, and 0 means every atom of an element, so
    // only the upper bound is checked here.
    if (change.atom > n)
      throw LoadError(source + ": there is no atom " + std::to_string(change.atom) + " (" +
                      std::to_string(n) + " atoms) for \"" + change.label + "\"");
    // A negative element marks an isotope written after an atom number; its absolute value is the
    // isotope's atomic number, which is checked once the atom is known.
    const int element = change.element < 0 ? -change.element : change.element;
    for (int a = 1; a <= n; ++a) {
      // A change with an atom number hits that atom only; one with atom 0 hits every atom whose
      // atomic number equals element. Changes are applied in order, so a later change overwrites
      // an earlier one for the same atom.
      const bool named = change.atom ? a == change.atom : AtomicNumberOf(m, a) == change.element;
      if (!named) continue;
      // The check runs only for an isotope given against an atom number. An atom whose atomic
      // number is not positive passes unchecked.
      if (change.atom && change.element < 0 && AtomicNumberOf(m, a) > 0 &&
          AtomicNumberOf(m, a) != element)
        throw LoadError(source + ": " + change.label + " is not an isotope of " + atomName(m, a));
      masses[a - 1] = change.mass;
    }
  }

  HessianModes modes;
  try {
    modes = ModesFromHessian(
        m.Hessian, masses, coords,
        m.Periodic ? RigidMotions::Translations : RigidMotions::TranslationsAndRotations);
  } catch (const std::invalid_argument& e) {
    // The solver's invalid_argument is rethrown as LoadError so the message carries the file's
    // name like the others.
    throw LoadError(source + ": new modes from the Hessian: " + e.what());
  }
  const int count = modes.ModeCount();
  // Zero modes means nothing remains once the rigid motions are removed.
  if (count < 1) throw LoadError(source + ": one atom has no vibrations");

  // These flags must be read before the old per-mode arrays are replaced below, since they
  // describe what the file itself held.
  const int oldCount = m.ModeCount;
  const bool hadIr =
      anyKnownNonZero(m.IrIntensity, oldCount) || anyKnownNonZero(m.DipStrength, oldCount);
  const bool hadRaman = anyKnownNonZero(m.RamanActivity, oldCount);
  const bool hadRot =
      anyKnownNonZero(m.RotStrength, oldCount) || anyKnownNonZero(m.RotStrengthRead, oldCount);
  // Derivative tensors are used only at the exact sizes: 3 dipole components, or 6 polarisability
  // components, per Cartesian coordinate.
  const bool dipoles = m.DipoleDerivatives.size() == 3 * dim;
  const bool polar = m.PolarizabilityDerivatives.size() == 6 * dim;

  // Fresh per-mode arrays: nothing of the file's own modes may survive in a slot. ForceConst
  // stays: it is the file's (its program's files are made from it).
  MoleculeModel sized;
  // A scratch model is allocated for n atoms and count modes, and only its per-mode arrays are
  // moved over. Atoms, coordinates, Hessian, derivatives and ForceConst keep their values.
  AllocateModel(sized, n, count);
  m.Freq = std::move(sized.Freq);
  m.ElDipole = std::move(sized.ElDipole);
  m.MagDipole = std::move(sized.MagDipole);
  m.DipStrength = std::move(sized.DipStrength);
  m.RotStrength = std::move(sized.RotStrength);
  m.IrIntensity = std::move(sized.IrIntensity);
  m.RamanActivity = std::move(sized.RamanActivity);
  m.DepolRatio = std::move(sized.DepolRatio);
  m.RotStrengthRead = std::move(sized.RotStrengthRead);
  m.SpectraCols = std::move(sized.SpectraCols);
  m.CartDisp = std::move(sized.CartDisp);
  m.ModeCount = count;
  m.ModeCountAlt = count;

  static const double sqrt2Pi = std::sqrt(2 * std::numbers::pi);
  for (int k = 1; k <= count; ++k) {
    m.Freq[k] = static_cast<float>(modes.frequency[k - 1]);
    for (std::size_t i = 0; i < dim; ++i)
      m.CartDisp[static_cast<int>(i) + 1][k] = static_cast<float>(modes.Displacement(k - 1, i));
    if (dipoles) {
      const double ir = IrIntensityFromDipoleDerivatives(modes, m.DipoleDerivatives, k - 1);
      m.IrIntensity[k] = static_cast<float>(ir);
      // The small offset keeps a zero frequency from dividing by zero. With IR 100 and a frequency
      // of 1000: 100 / 2.5066 / 1000 ≈ 0.0399.
      m.DipStrength[k] = static_cast<float>(ir / sqrt2Pi / std::abs(m.Freq[k] + 0.00001));
    } else {
      // Without dipole derivatives, the IR intensity is marked unknown and DipStrength keeps its
      // freshly allocated value.
      m.IrIntensity[k] = kUnknownValue;
    }
    if (polar) {
      const RamanOfMode r =
          RamanFromPolarizabilityDerivatives(modes, m.PolarizabilityDerivatives, k - 1);
      m.RamanActivity[k] = static_cast<float>(r.activity);
      m.DepolRatio[k] = static_cast<float>(r.depolarisation);
    } else if (hadRaman) {
      m.RamanActivity[k] = kUnknownValue;
      m.DepolRatio[k] = kUnknownValue;
    }
  }
  m.StrengthsFromFile = true;
  // The masses actually used are stored, so the model's masses agree with its new modes.
  for (int a = 1; a <= n; ++a) m.AtomMass[a] = static_cast<float>(masses[a - 1]);

  // IR is lost only when the file had it and there are no dipole derivatives to recompute it.
  if (hadIr && !dipoles)
    warnings.push_back(source +
                       ": the file's IR intensities belong to its own masses and it holds no "
                       "dipole derivatives: the modes of the new masses have no IR intensity");
  if (hadRaman && !polar)
    warnings.push_back(source +
                       ": the file's Raman activities belong to its own masses and it holds "
                       "no polarisability derivatives: the new modes have no Raman activity");
  // Rotational strengths are never recomputed, so any that the file held always produce this
  // warning.
  if (hadRot)
    warnings.push_back(source +
                       ": rotational strengths cannot be derived for new masses: the new "
                       "modes have none");
  return warnings;
}

}  // namespace nmv
