// nmv compare on two 300-atom calculations (900 modes each): alignment, the 900 x 900 overlap
// matrix, the assignment and the pairs, as `nmv compare` runs them after loading.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>
#include <vector>

#include "vibrations/mode_overlap.h"

namespace {

constexpr int kAtoms = 300;
constexpr int kModes = 3 * kAtoms;

// Atoms on a distorted grid (a third hydrogen, the rest carbon) with 900 modes orthonormal in
// mass-weighted coordinates, frequencies rising from 10 cm-1.
nmv::MoleculeModel makeModel(std::mt19937& rng) {
  nmv::MoleculeModel m;
  nmv::AllocateModel(m, kAtoms, kModes);
  m.AtomCount = kAtoms;
  m.ModeCount = kModes;
  for (int a = 1; a <= kAtoms; ++a) {
    const bool hydrogen = a % 3 == 0;
    m.AtomSymbol[a] = hydrogen ? " H" : " C";
    m.AtomMass[a] = hydrogen ? 1.008f : 12.011f;
    m.Coords[a][1] = static_cast<float>((a % 7) * 1.9 + 0.1 * std::sin(a));
    m.Coords[a][2] = static_cast<float>(((a / 7) % 7) * 1.9);
    m.Coords[a][3] = static_cast<float>((a / 49) * 1.9 + 0.1 * std::cos(a));
  }
  std::normal_distribution<double> gauss;
  Eigen::MatrixXd random(kModes, kModes);
  for (Eigen::Index i = 0; i < random.size(); ++i) random.data()[i] = gauss(rng);
  const Eigen::MatrixXd q = Eigen::HouseholderQR<Eigen::MatrixXd>(random).householderQ();
  for (int k = 1; k <= kModes; ++k) {
    m.Freq[k] = static_cast<float>(10.0 + 4.0 * k);
    for (int i = 0; i < kModes; ++i)
      m.CartDisp[i + 1][k] = static_cast<float>(q(i, k - 1) / std::sqrt(m.AtomMass[i / 3 + 1]));
  }
  return m;
}

// The same molecule as another program might give it: turned and moved, every mode mixed a
// little with its neighbours (some pairs strongly, so that they trade places), frequencies
// shifted.
nmv::MoleculeModel otherRun(const nmv::MoleculeModel& a, std::mt19937& rng) {
  nmv::MoleculeModel b = a;
  const double c = std::cos(0.8), s = std::sin(0.8);
  auto turn = [&](float x, float y, float& outX, float& outY) {
    outX = static_cast<float>(c * x - s * y);
    outY = static_cast<float>(s * x + c * y);
  };
  for (int at = 1; at <= kAtoms; ++at) {
    turn(a.Coords[at][1], a.Coords[at][2], b.Coords[at][1], b.Coords[at][2]);
    b.Coords[at][3] = a.Coords[at][3] + 5.0f;
    for (int k = 1; k <= kModes; ++k)
      turn(a.CartDisp[3 * at - 2][k], a.CartDisp[3 * at - 1][k], b.CartDisp[3 * at - 2][k],
           b.CartDisp[3 * at - 1][k]);
  }
  std::uniform_real_distribution<double> mix(-0.3, 0.3), angle(0.0, 1.2);
  for (int k = 1; k + 1 <= kModes; k += 2) {
    const double t = k % 10 == 1 ? angle(rng) : mix(rng);
    const double ct = std::cos(t), st = std::sin(t);
    for (int i = 1; i <= 3 * kAtoms; ++i) {
      const double x = b.CartDisp[i][k], y = b.CartDisp[i][k + 1];
      b.CartDisp[i][k] = static_cast<float>(ct * x + st * y);
      b.CartDisp[i][k + 1] = static_cast<float>(-st * x + ct * y);
    }
  }
  for (int k = 1; k <= kModes; ++k) b.Freq[k] = a.Freq[k] * 0.98f + 3.0f;
  return b;
}

void BM_CompareModes_300Atoms(benchmark::State& state) {
  std::mt19937 rng(42);
  const nmv::MoleculeModel a = makeModel(rng);
  const nmv::MoleculeModel b = otherRun(a, rng);
  for (auto _ : state) {
    const nmv::ModeComparison c = nmv::CompareModes(a, b);
    const std::vector<nmv::ModePair> pairs = nmv::ModePairs(c);
    benchmark::DoNotOptimize(pairs.data());
  }
}

// The same with the atoms matched by element and distance (B listing them in another order).
void BM_CompareModes_300Atoms_MatchAtoms(benchmark::State& state) {
  std::mt19937 rng(42);
  const nmv::MoleculeModel a = makeModel(rng);
  const nmv::MoleculeModel b = otherRun(a, rng);
  for (auto _ : state) {
    const nmv::ModeComparison c = nmv::CompareModes(a, b, true);
    const std::vector<nmv::ModePair> pairs = nmv::ModePairs(c);
    benchmark::DoNotOptimize(pairs.data());
  }
}

}  // namespace

BENCHMARK(BM_CompareModes_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CompareModes_300Atoms_MatchAtoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
