// Speed and size of the web report of a 50-atom molecule with 144 modes (3N - 6).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "appcore/web_report_job.h"
#include "model/post_load.h"
#include "output/web_report.h"
#include "tests/render/test_molecules.h"

namespace {

using namespace nmv;

// 50 atoms of C and H on a distorted grid, their bonds from the viewer's bond search, and 144
// modes with every atom moving, each with a frequency, strengths and a Raman activity.
MoleculeModel fiftyAtoms() {
  constexpr int kAtoms = 50, kModes = 3 * kAtoms - 6;
  MoleculeModel m;
  AllocateModel(m, kAtoms, kModes);
  m.AtomCount = kAtoms;
  m.ModeCount = kModes;
  m.SelectedMode = 1;
  m.AtomTypeIsAtomicNumber = true;
  unsigned seed = 2024;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 1000) / 1000.0f - 0.5f;
  };
  for (int i = 1; i <= kAtoms; ++i) {
    const bool carbon = i % 3 != 0;
    test::SetAtom(m, i, 1.4f * (i % 7) + 0.2f * next(), 1.4f * ((i / 7) % 4) + 0.2f * next(),
                  1.4f * (i / 28) + 0.2f * next(), carbon ? " C" : " H");
    m.AtomType[i] = carbon ? 6 : 1;
    for (int k = 1; k <= kModes; ++k) test::SetDisp(m, i, k, next(), next(), next());
  }
  for (int k = 1; k <= kModes; ++k) {
    m.Freq[k] = 100.0f + 3000.0f * static_cast<float>(k) / kModes;
    m.DipStrength[k] = 0.01f * (next() + 0.5f);
    m.RotStrength[k] = 1e-8f * next();
    m.RamanActivity[k] = 10 * (next() + 0.5f);
  }
  FindBonds(m, RadiusTable::ByAtomicNumber);
  return m;
}

// The section as the viewer and `nmv report` assemble it: the band spectrum through the
// band-spectrum job, the mode table with the band character.
ReportFile fileOf(const MoleculeModel& m) {
  return ReportFileOf(m, "fifty.out", "bench", ReportView{}, TspectraformState{}, ReportSpectrum{});
}

// The whole page as text: the assembly (spectrum, table, band character), the data, the layout.
void BM_WebReportHtml(benchmark::State& state) {
  const MoleculeModel m = fiftyAtoms();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = WebReportHtml({fileOf(m)}, {}, "fifty atoms");
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WebReportHtml)->Unit(benchmark::kMillisecond);

// The page written to a file through its temporary name, as `nmv report` does.
void BM_WriteWebReport(benchmark::State& state) {
  const MoleculeModel m = fiftyAtoms();
  const std::string path =
      (std::filesystem::temp_directory_path() / "nmv_report_bench.html").string();
  for (auto _ : state) WriteWebReport(path, {fileOf(m)}, {}, "fifty atoms");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteWebReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
