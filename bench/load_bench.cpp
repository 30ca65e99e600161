// Loading a large S-matrix file (500 atoms, 1500 modes, about 36 MB) through the whole pipeline,
// and a 7 MB Gaussian 09 log through its reader and through the whole pipeline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "load/load_pipeline.h"
#include "readers/readers.h"

namespace {

namespace fs = std::filesystem;

// A file the project's generator writes once into the temp folder: `nmv_make_example ARGS PATH`.
std::string generated(const std::string& name, const std::string& args) {
  const std::string p = (fs::temp_directory_path() / name).string();
  if (!fs::exists(p)) {
    const std::string cmd = std::string("'") + NMV_MAKE_EXAMPLE + "' " + args + " '" + p + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
  return p;
}

const std::string& bigFile() {
  static const std::string path = generated("nmv_bench_500x1500f.inp", "synthetic 500 1500");
  return path;
}

// A Gaussian 09 frequency log of 300 atoms and 894 modes (about 7 MB) in Gaussian's layout.
const std::string& gaussianLog() {
  static const std::string path = generated("nmv_bench_g09_300.log", "gaussian09 300");
  return path;
}

// Where the side files of the loads go.
std::string outputDir() {
  const std::string out = (fs::temp_directory_path() / "nmv_bench_out").string();
  fs::create_directories(out);
  return out;
}

// The whole load as File > Load and nmv info do it: reader, bonds, the side files.
void loadLoop(benchmark::State& state, const std::string& path, nmv::InputFormatId format) {
  nmv::TspectraformState spectra;
  nmv::CollectingDialog user;
  nmv::LoadOptions options;
  options.outputDir = outputDir();
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    form.CheckedFormat = format;
    if (!nmv::LoadAndReport(path, model, form, spectra, user, options).loaded)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
    state.counters["model_MB"] = static_cast<double>(model.Bytes()) / (1 << 20);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void BM_LoadLargeSMatrix(benchmark::State& state) {
  loadLoop(state, bigFile(), nmv::InputFormatId::Kvat);
}
BENCHMARK(BM_LoadLargeSMatrix)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reader alone: the scan of the text into the model.
void BM_ReadGaussian09Log(benchmark::State& state) {
  const std::string& path = gaussianLog();
  const std::string out = outputDir();
  nmv::TspectraformState spectra;
  nmv::CollectingDialog user;
  for (auto _ : state) {
    nmv::MoleculeModel model;
    nmv::TForm2State form;
    nmv::LoadContext ctx(model, spectra, path, out);
    nmv::TextInput in(path, ctx.pending, nmv::CheckMode::Checked);
    nmv::ReadGaussian09(in, ctx);
    benchmark::DoNotOptimize(model.CartDisp[1][1]);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ReadGaussian09Log)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadGaussian09Log(benchmark::State& state) {
  loadLoop(state, gaussianLog(), nmv::InputFormatId::Gaussian09);
}
BENCHMARK(BM_LoadGaussian09Log)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
