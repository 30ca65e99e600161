// Loading a large S-matrix file (500 atoms, 1500 modes, about 36 MB) through the whole pipeline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "load/load_pipeline.h"

namespace {

// The file is made once by the project's generator next to the benchmark binary.
const std::string& bigFile() {
  static const std::string path = [] {
    const std::string p =
        (std::filesystem::temp_directory_path() / "nmv_bench_500x1500f.inp").string();
    if (!std::filesystem::exists(p)) {
      const std::string cmd =
          std::string("'") + NMV_MAKE_EXAMPLE + "' synthetic 500 1500 '" + p + "'";
      if (std::system(cmd.c_str()) != 0) std::abort();
    }
    return p;
  }();
  return path;
}

void BM_LoadLargeSMatrix(benchmark::State& state) {
  const std::string& path = bigFile();
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  const std::string out = (std::filesystem::temp_directory_path() / "nmv_bench_out").string();
  std::filesystem::create_directories(out);
  nmv::TspectraformState spectra;
  nmv::CollectingDialog user;
  nmv::LoadOptions options;
  options.outputDir = out;
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    const auto r = nmv::LoadAndReport(path, model, form, spectra, user, options);
    if (!r.loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
    state.counters["model_MB"] = static_cast<double>(model.Bytes()) / (1 << 20);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_LoadLargeSMatrix)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
