// Normal modes from the Hessian of a 300-atom molecule (900 x 900): mass-weighting, removing
// the rigid motions and diagonalising, as a checkpoint without stored modes is loaded. And the
// isotope substitution the viewer runs when the user asks for other masses: a 100-atom model
// with its Hessian and dipole derivatives, every hydrogen made deuterium, should take well under
// 0.1 s so that the viewer answers at once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vibrations/isotope_substitution.h"
#include "vibrations/isotopes.h"
#include "vibrations/hessian_modes.h"
#include "readers/model_helpers.h"

namespace {

constexpr int kAtoms = 300;
constexpr int kModelAtoms = 100;

// Atoms on a distorted grid, each joined by springs to its neighbours within 2.5 bohr.
struct Molecule {
  std::vector<double> xyz, masses, hessian;
};

Molecule makeMolecule(int atoms = kAtoms) {
  Molecule m;
  for (int a = 0; a < atoms; ++a) {
    m.xyz.insert(m.xyz.end(), {(a % 7) * 1.9 + 0.1 * std::sin(a), ((a / 7) % 7) * 1.9,
                               (a / 49) * 1.9 + 0.1 * std::cos(a)});
    m.masses.push_back(a % 3 == 0 ? 1.008 : 12.011);
  }
  const int dim = 3 * atoms;
  m.hessian.assign(static_cast<std::size_t>(dim) * dim, 0.0);
  for (int a = 0; a < atoms; ++a)
    for (int b = a + 1; b < atoms; ++b) {
      double u[3], len2 = 0;
      for (int c = 0; c < 3; ++c) {
        u[c] = m.xyz[3 * b + c] - m.xyz[3 * a + c];
        len2 += u[c] * u[c];
      }
      if (len2 > 2.5 * 2.5) continue;
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          const double v = 0.3 * u[c] * u[d] / len2;
          m.hessian[(3 * a + c) * dim + 3 * a + d] += v;
          m.hessian[(3 * b + c) * dim + 3 * b + d] += v;
          m.hessian[(3 * a + c) * dim + 3 * b + d] -= v;
          m.hessian[(3 * b + c) * dim + 3 * a + d] -= v;
        }
    }
  return m;
}

void BM_ModesFromHessian_300Atoms(benchmark::State& state) {
  const Molecule m = makeMolecule();
  for (auto _ : state) {
    nmv::HessianModes modes = nmv::ModesFromHessian(m.hessian, m.masses, m.xyz);
    benchmark::DoNotOptimize(modes.frequency.data());
  }
}

// A loaded model as a reader leaves it: atoms (every third a hydrogen), file modes, the Hessian
// and dipole derivatives (charges of +-0.2 e).
nmv::MoleculeModel makeModel(const Molecule& mol) {
  const int n = kModelAtoms;
  nmv::MoleculeModel model;
  nmv::AllocateModel(model, n, 3 * n - 6);
  model.AtomCount = n;
  model.ModeCount = 3 * n - 6;
  model.AtomTypeIsAtomicNumber = true;
  for (int a = 1; a <= n; ++a) {
    const bool hydrogen = mol.masses[a - 1] < 2;
    model.AtomType[a] = hydrogen ? 1 : 6;
    model.AtomSymbol[a] = hydrogen ? " H" : " C";
    model.AtomMass[a] = static_cast<float>(mol.masses[a - 1]);
    for (int c = 1; c <= 3; ++c)
      model.Coords[a][c] = static_cast<float>(mol.xyz[3 * (a - 1) + c - 1]);
  }
  for (int k = 1; k <= model.ModeCount; ++k) model.Freq[k] = 100.0f + k;
  model.Hessian = mol.hessian;
  model.DipoleDerivatives.assign(9 * static_cast<std::size_t>(n), 0.0);
  for (int a = 0; a < n; ++a)
    for (int c = 0; c < 3; ++c) model.DipoleDerivatives[(3 * a + c) * 3 + c] = a % 2 ? 0.2 : -0.2;
  return model;
}

void BM_IsotopeRecomputation_100Atoms(benchmark::State& state) {
  const nmv::MoleculeModel loaded = makeModel(makeMolecule(kModelAtoms));
  const std::vector<nmv::MassChange> changes = nmv::ParseMassChanges("H=D");
  for (auto _ : state) {
    state.PauseTiming();
    nmv::MoleculeModel model = loaded;
    nmv::TForm2State form;
    nmv::TspectraformState spectra;
    nmv::CollectingDialog user;
    nmv::LoadContext ctx(model, spectra, "bench.out");
    state.ResumeTiming();
    nmv::ApplyMassChanges(ctx.model, changes, ctx.path);
    benchmark::DoNotOptimize(model.Freq.data());
  }
}

}  // namespace

BENCHMARK(BM_ModesFromHessian_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IsotopeRecomputation_100Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
