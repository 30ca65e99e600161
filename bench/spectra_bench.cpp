// Band spectra: broadening many modes onto a grid, and the scale-factor fit against a measurement.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "spectra/agreement.h"
#include "spectra/band_spectrum.h"

namespace nmv {
namespace {

// Modes spread over the mid infrared with strengths of both signs (a VCD-like set).
std::vector<Stick> randomSticks(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> freq(400, 3600), strength(-100, 100);
  std::vector<Stick> out;
  for (int i = 0; i < count; ++i) out.push_back({i + 1, freq(rng), strength(rng), 1.0});
  return out;
}

BroadeningSettings grid4000(SpectrumKind kind, LineShape shape) {
  BroadeningSettings s;
  s.kind = kind;
  s.shape = shape;
  s.fwhm = 10;
  s.from = 0;
  s.to = 3999;
  s.step = 1;  // 4000 points
  return s;
}

// 10,000 modes onto 4,000 points (target: under 20 ms with the Lorentzian, whose tails reach
// every point).
void BM_Broaden10000ModesOnto4000Points(benchmark::State& state) {
  const auto sticks = randomSticks(10000, 1);
  const auto s = grid4000(SpectrumKind::Ir, static_cast<LineShape>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BroadenSticks(sticks, s));
  state.SetLabel(state.range(0) == 0 ? "lorentzian" : "gaussian");
}
BENCHMARK(BM_Broaden10000ModesOnto4000Points)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The fit of the scale factor of a 100-mode VCD spectrum to a 4000-point measurement over the
// default interval 0.94..1.02 (target: under 50 ms).
void BM_ScaleFactorFit100ModeVcd(benchmark::State& state) {
  const auto sticks = randomSticks(100, 2);
  auto s = grid4000(SpectrumKind::Vcd, LineShape::Lorentzian);
  BroadeningSettings truth = s;
  truth.scale = 0.9713;
  auto measured = BroadenSticks(sticks, truth);
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 0.002);
  for (double& v : measured) v += noise(rng);
  ScaleFit fit;
  for (auto _ : state) benchmark::DoNotOptimize(fit = FitScaleFactor(sticks, s, measured));
  state.counters["scale"] = fit.scale;
  state.counters["overlap"] = fit.overlap;
  state.counters["spectra"] = fit.evaluations;
}
BENCHMARK(BM_ScaleFactorFit100ModeVcd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nmv

BENCHMARK_MAIN();
