// Normal modes from the Hessian of a 300-atom molecule (900 x 900): mass-weighting, removing
// the rigid motions and diagonalising, as a checkpoint without stored modes is loaded.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "readers/hessian_modes.h"

namespace {

constexpr int kAtoms = 300;

// Atoms on a distorted grid, each joined by springs to its neighbours within 2.5 bohr.
struct Molecule {
  std::vector<double> xyz, masses, hessian;
};

Molecule makeMolecule() {
  Molecule m;
  for (int a = 0; a < kAtoms; ++a) {
    m.xyz.insert(m.xyz.end(), {(a % 7) * 1.9 + 0.1 * std::sin(a), ((a / 7) % 7) * 1.9,
                               (a / 49) * 1.9 + 0.1 * std::cos(a)});
    m.masses.push_back(a % 3 == 0 ? 1.008 : 12.011);
  }
  const int dim = 3 * kAtoms;
  m.hessian.assign(static_cast<std::size_t>(dim) * dim, 0.0);
  for (int a = 0; a < kAtoms; ++a)
    for (int b = a + 1; b < kAtoms; ++b) {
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

}  // namespace

BENCHMARK(BM_ModesFromHessian_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
