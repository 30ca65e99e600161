// Speed of the viewer's windows: the next-mode repaint of a 300-atom molecule in the plot
// window, and the vibration of a 1000-atom molecule as the window receives its frames.
// Runs on whatever Qt platform is set (offscreen when no display; xcb under Xvfb or a desktop).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ui/main_form.h"
#include "ui/plot_window.h"
#include "ui/vibration_worker.h"
#include "ui/viewer.h"

namespace {

using namespace nmv;

namespace fs = std::filesystem;

std::string synthetic(int atoms, int modes) {
  const fs::path p = fs::temp_directory_path() / ("nmv_ui_bench_" + std::to_string(atoms) + "x" +
                                                  std::to_string(modes) + "f.inp");
  if (!fs::exists(p)) {
    const std::string cmd = std::string("'") + NMV_MAKE_EXAMPLE + "' synthetic " +
                            std::to_string(atoms) + " " + std::to_string(modes) + " '" +
                            p.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
  return p.string();
}

// A viewer with the molecule loaded and the plot window on show at 1280 x 1024.
std::unique_ptr<Viewer> viewerWith(int atoms, int modes, bool userDefined) {
  const fs::path dir = fs::temp_directory_path() / "nmv_ui_bench";
  fs::create_directories(dir);
  auto v = std::make_unique<Viewer>(ViewerOptions{"", dir.string()});
  v->state().settings.UserDefinedPlotting = userDefined;
  v->state().settings.ArrowStyle = 4;  // plastic arrows: the dearest picture
  v->LoadFile(synthetic(atoms, modes), InputFormatId::Kvat);
  v->mainForm().show();
  v->plotWindow().resize(1280, 1024);
  v->mainForm().Button4Click();
  QApplication::processEvents();
  return v;
}

// Key + in the plot window up to the repainted window (range(0): user-defined picture).
void BM_NextModeRepaint300Atoms(benchmark::State& state) {
  auto v = viewerWith(300, 900, state.range(0) != 0);
  TForm4& plot = v->plotWindow();
  for (auto _ : state) {
    plot.HandleKey(0, QStringLiteral("+"));
    plot.repaint();
  }
}
BENCHMARK(BM_NextModeRepaint300Atoms)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The vibration of a 1000-atom molecule for two seconds: frames shown per second, the longest
// gap between two frames shown, and the frames the worker drew but the window had no time for.
void BM_Vibration1000Atoms(benchmark::State& state) {
  auto v = viewerWith(1000, 300, state.range(0) != 0);
  TForm4& plot = v->plotWindow();
  double fps = 0, worstGap = 0, dropped = 0;
  for (auto _ : state) {
    v->StartVibration();
    VibrationWorker* worker = v->worker();
    std::vector<qint64> shown;
    QElapsedTimer clock;
    clock.start();
    const auto conn = QObject::connect(
        worker, &VibrationWorker::frameReady, &plot,
        [&] { shown.push_back(clock.nsecsElapsed()); },
        Qt::QueuedConnection);
    while (clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const int drawn = worker->framesDrawn();
    QObject::disconnect(conn);
    v->StopVibration();
    fps = shown.size() > 1 ? (shown.size() - 1) * 1e9 / double(shown.back() - shown.front()) : 0;
    worstGap = 0;
    for (std::size_t i = 1; i < shown.size(); ++i)
      worstGap = std::max(worstGap, (shown[i] - shown[i - 1]) / 1e6);
    dropped = drawn - double(shown.size());
  }
  state.counters["fps"] = fps;
  state.counters["worst_gap_ms"] = worstGap;
  state.counters["dropped"] = dropped;
}
BENCHMARK(BM_Vibration1000Atoms)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
