// Speed of the movie export: 100 frames of a 100-atom molecule at 1280 x 720, drawn and written
// as MP4 (and WebM), and the writer alone on frames drawn beforehand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appcore/vibration_video.h"
#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "render/vibration_frames.h"
#include "tests/render/test_molecules.h"

namespace {

using namespace nmv;

constexpr int kWidth = 1280, kHeight = 720;

struct Scene {
  MoleculeModel model = test::Chain(100);
  ViewTransform vt;
  TForm2State form;
  PlotSettings settings;
  Scene() {
    SetPictureSize(vt, kWidth, kHeight);
    FitToPicture(model, vt, form);
  }
};

std::string outputPath(const char* extension) {
  return (std::filesystem::temp_directory_path() / ("nmv_video_bench" + std::string(extension)))
      .string();
}

// 39 frames per second make 25 frames per period; 4 periods are 100 frames.
VideoRequest hundredFrames(const char* extension) {
  VideoRequest r;
  r.path = outputPath(extension);
  r.width = kWidth;
  r.height = kHeight;
  r.fps = 39;
  r.cycles = 4;
  return r;
}

// The whole export as `nmv animate -o OUT.mp4` runs it after the load: frames drawn, converted,
// encoded and the file written.
void BM_VibrationVideo(benchmark::State& state, const char* extension) {
  EnsureGuiApplication();
  Scene s;
  const VideoRequest r = hundredFrames(extension);
  if (VideoFrameCount(r) != 100) state.SkipWithError("not 100 frames");
  const FrameOptions options = ReadFrameOptions(s.settings);
  for (auto _ : state) WriteVibrationVideo(r, s.model, s.vt, options);
  state.counters["frames/s"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(r.path));
  std::filesystem::remove(r.path);
}
BENCHMARK_CAPTURE(BM_VibrationVideo, mp4, ".mp4")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_VibrationVideo, webm, ".webm")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The writer alone: the 25 frames of a period drawn once, then 100 frames converted and encoded.
void BM_VideoWriter(benchmark::State& state) {
  EnsureGuiApplication();
  Scene s;
  const VideoRequest r = hundredFrames(".mp4");
  ViewTransform vt = s.vt;
  PrepareVibration(vt, kWidth, kHeight);
  const FrameOptions options = ReadFrameOptions(s.settings);
  ImageSurface surface(kWidth, kHeight);
  std::vector<Image> frames(25);
  for (int f = 0; f < 25; ++f) {
    DrawVibrationFrame(surface, s.model, vt, options, VideoFramePhase(f, 25, 1.0));
    surface.CopyTo(frames[f]);
  }
  for (auto _ : state) {
    VideoWriter writer({r.path, VideoFormat::Mp4, kWidth, kHeight, r.fps});
    for (int f = 0; f < 100; ++f) writer.WriteFrame(frames[f % 25]);
    writer.Finish();
  }
  std::filesystem::remove(r.path);
}
BENCHMARK(BM_VideoWriter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Drawing alone: 100 frames drawn and copied out as plain images.
void BM_VideoFramesDrawn(benchmark::State& state) {
  EnsureGuiApplication();
  Scene s;
  ViewTransform vt = s.vt;
  PrepareVibration(vt, kWidth, kHeight);
  const FrameOptions options = ReadFrameOptions(s.settings);
  ImageSurface surface(kWidth, kHeight);
  Image frame;
  for (auto _ : state) {
    for (int f = 0; f < 100; ++f) {
      DrawVibrationFrame(surface, s.model, vt, options, VideoFramePhase(f, 25, 1.0));
      surface.CopyTo(frame);
    }
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_VideoFramesDrawn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
