// Band character of every mode of a 300-atom molecule (894 modes, the Gaussian 09 log the
// project's generator writes): the internal coordinates, and the texts `nmv info` and the mode
// table show for all modes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "load/load_pipeline.h"
#include "vibrations/band_character.h"

namespace {

namespace fs = std::filesystem;

const nmv::MoleculeModel& loaded() {
  static const nmv::MoleculeModel model = [] {
    const std::string path = (fs::temp_directory_path() / "nmv_bench_g09_300.log").string();
    if (!fs::exists(path)) {
      const std::string cmd =
          std::string("'") + NMV_MAKE_EXAMPLE + "' gaussian09 300 '" + path + "'";
      if (std::system(cmd.c_str()) != 0) std::abort();
    }
    const std::string out = (fs::temp_directory_path() / "nmv_bench_out").string();
    fs::create_directories(out);
    nmv::MoleculeModel m;
    nmv::TForm2State form;
    form.CheckedFormat = nmv::InputFormatId::Gaussian09;
    nmv::CollectingDialog user;
    nmv::LoadOptions options;
    options.outputDir = out;
    if (!nmv::LoadAndReport(path, m, form, nmv::TspectraformState{}, user, options).loaded)
      std::abort();
    return m;
  }();
  return model;
}

void BM_InternalCoordinates_300Atoms(benchmark::State& state) {
  const nmv::MoleculeModel& m = loaded();
  for (auto _ : state) benchmark::DoNotOptimize(nmv::MakeInternalCoordinates(m).size());
}

// Every mode, as `nmv info` and the mode table ask for them: coordinates made once.
void BM_BandCharacterTexts_300Atoms(benchmark::State& state) {
  const nmv::MoleculeModel& m = loaded();
  for (auto _ : state) benchmark::DoNotOptimize(nmv::BandCharacterTexts(m).size());
  state.counters["modes"] = m.ModeCount;
  state.counters["atoms"] = m.AtomCount;
}

// One mode, as the mode picture asks for it on a draw.
void BM_BandCharacterOneMode_300Atoms(benchmark::State& state) {
  const nmv::MoleculeModel& m = loaded();
  const auto coords = nmv::MakeInternalCoordinates(m);
  int mode = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nmv::BandCharacter(m, coords, mode, nmv::kShownPercent).size());
    mode = mode % m.ModeCount + 1;
  }
}

}  // namespace

BENCHMARK(BM_InternalCoordinates_300Atoms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandCharacterTexts_300Atoms)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BandCharacterOneMode_300Atoms)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
