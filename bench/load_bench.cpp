// Loading a large S-matrix file (500 atoms, 1500 modes, about 36 MB) through the whole pipeline,
// and a 7 MB Gaussian 09 log through its reader and through the whole pipeline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "load/load_pipeline.h"
#include "readers/readers.h"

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

// A Gaussian 09 frequency log of 300 atoms and 894 modes (about 7 MB) in Gaussian's layout.
const std::string& gaussianLog() {
  static const std::string path = [] {
    const std::string p =
        (std::filesystem::temp_directory_path() / "nmv_bench_g09_300.log").string();
    if (!std::filesystem::exists(p)) {
      const std::string cmd = std::string("'") + NMV_MAKE_EXAMPLE + "' gaussian09 300 '" + p + "'";
      if (std::system(cmd.c_str()) != 0) std::abort();
    }
    return p;
  }();
  return path;
}

// The reader alone: the scan of the text into the model.
void BM_ReadGaussian09Log(benchmark::State& state) {
  const std::string& path = gaussianLog();
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  const std::string out = (std::filesystem::temp_directory_path() / "nmv_bench_out").string();
  std::filesystem::create_directories(out);
  nmv::TspectraformState spectra;
  nmv::CollectingDialog user;
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    nmv::LoadContext ctx{model, form, spectra, user, {}, path, out, {}};
    nmv::TextInput in(path, ctx.pending, nmv::CheckMode::Checked);
    nmv::ReadGaussian09(in, ctx);
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadGaussian09Log)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole load as File > Load and nmv info do it: reader, bonds, the side files.
void BM_LoadGaussian09Log(benchmark::State& state) {
  const std::string& path = gaussianLog();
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
    form.CheckedFormat = nmv::InputFormatId::Gaussian09;
    if (!nmv::LoadAndReport(path, model, form, spectra, user, options).loaded)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_LoadGaussian09Log)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
