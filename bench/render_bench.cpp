// Speed of the off-screen drawing: vibration frames and mode pictures of a 1000-atom molecule.
#include <benchmark/benchmark.h>

#include "render/mode_picture.h"
#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "render/vibration_frames.h"
#include "tests/render/test_molecules.h"

namespace {

using namespace nmv;

struct Scene {
  MoleculeModel model = test::Chain(1000);
  ViewTransform vt;
  TForm2State form;
  PlotSettings settings;
  Scene(bool user, bool stereo) {
    settings.UserDefinedPlotting = user;
    settings.ArrowStyle = 2;
    vt.StereoOn = stereo;
    SetPictureSize(vt, 800, 600);
    FitToPicture(model, vt, form);
    PrepareVibration(vt, 800, 600);
  }
};

// One frame drawn into the frame image, as the vibration worker does (range(0): user-defined,
// range(1): stereo).
void BM_VibrationFrame(benchmark::State& state) {
  EnsureGuiApplication();
  Scene s(state.range(0) != 0, state.range(1) != 0);
  ImageSurface frame(800, 600);
  int f = 0;
  for (auto _ : state) {
    DrawVibrationFrame(frame, s.model, s.vt, s.settings, VibrationPhase(f, 1.0));
    f = (f + 1) % kVibrationFrameCount;
    benchmark::ClobberMemory();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VibrationFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// A frame and its copy as a plain image (what the animated GIF encodes).
void BM_VibrationFrameToImage(benchmark::State& state) {
  EnsureGuiApplication();
  Scene s(false, false);
  ImageSurface frame(800, 600);
  Image pixels;
  int f = 0;
  for (auto _ : state) {
    DrawVibrationFrame(frame, s.model, s.vt, s.settings, VibrationPhase(f, 1.0));
    frame.CopyTo(pixels);
    benchmark::DoNotOptimize(pixels.pixels.data());
    f = (f + 1) % kVibrationFrameCount;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VibrationFrameToImage)->Unit(benchmark::kMicrosecond);

// The 16 frames of the animated GIF, each handed on as a plain image.
void BM_VibrationCycle(benchmark::State& state) {
  EnsureGuiApplication();
  Scene s(false, false);
  uint32_t sum = 0;
  for (auto _ : state)
    DrawVibrationCycle(s.model, s.vt, s.settings, 1.0, 800, 600,
                       [&sum](int, const Image& image) { sum += image.pixels[0]; });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_VibrationCycle)->Unit(benchmark::kMillisecond);

// The still mode picture with labels (range(0): user-defined with simple arrows).
void BM_ModePicture(benchmark::State& state) {
  EnsureGuiApplication();
  Scene s(state.range(0) != 0, false);
  s.model.SelectedMode = 1;
  PictureFlags flags;
  ImageSurface image(800, 600);
  for (auto _ : state)
    DrawModePicture(image, PictureTarget::Bitmap, s.model, s.vt, s.form, s.settings, flags);
}
BENCHMARK(BM_ModePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
