// The movie export of the vibration: frame phases, the frame loop, progress and cancel.
#include "appcore/vibration_video.h"

#include <algorithm>
#include <cmath>

#include "model/replacing_file.h"
#include "render/qpainter_surface.h"

namespace nmv {

int VideoFramesPerCycle(int fps) {
  // One period is 16 x 0.04 = 0.64 s. At 25 fps that gives 16 frames, at 30 fps 19.2 rounds to 19,
  // and at 1 fps 0.64 rounds to 1, which is raised to 2.
  const double period = kVibrationFrameCount * kFrameDelaySeconds;
  return std::max(2, static_cast<int>(std::lround(fps * period)));
}

int VideoFrameCount(const VideoRequest& request) {
  // This is bounded once CheckVideoRequest passes: at most 1000 cycles x 77 frames (120 x 0.64 =
  // 76.8, rounded).
  return request.cycles * VideoFramesPerCycle(request.fps);
}

double VideoFramePhase(int frame, int framesPerCycle, double displacementScale) {
  // b as the vibration counts it, 0..8..1 over 16 steps, here at `framesPerCycle` even steps.
  const int i = frame % framesPerCycle;
  const double t = static_cast<double>(kVibrationFrameCount) * i / framesPerCycle;
  // b rises, then falls: with 16 frames per cycle, frame 4 gives t=4 and b=4, and frame 12 gives
  // t=12 and b=4.
  const double b = t <= kVibrationFrameCount / 2 ? t : kVibrationFrameCount - t;
  // The single-precision step matches the on-screen vibration. With scale 1 the step is 0.25: b=0
  // gives -0.5 and b=8 gives 0.5.
  const float phaseStep = static_cast<float>(displacementScale * 0.25);
  const float phaseStart = -0.5f;
  return b * static_cast<double>(phaseStep) / 2 + phaseStart;
}

void CheckVideoRequest(const VideoRequest& request) {
  if (!VideoFormatOf(request.path))
    throw SaveError("Cannot tell the movie format of " + request.path +
                    "; movies are written as .mp4 or .webm");
  CheckVideoFrameSize(request.width, request.height);
  CheckVideoFrameRate(request.fps);
  if (request.cycles < 1 || request.cycles > kMaxVideoCycles)
    throw SaveError("The movie must show 1 to " + std::to_string(kMaxVideoCycles) +
                    " cycles, not " + std::to_string(request.cycles));
}

bool WriteVibrationVideo(const VideoRequest& request, const MoleculeModel& model,
                         const ViewTransform& vt, const FrameOptions& options,
                         const Progress& progress, const VideoFrameShown& shown) {
  CheckVideoRequest(request);
  VideoSettings settings;
  settings.path = request.path;
  // The optional is known to hold a format here because CheckVideoRequest already rejected names
  // without one.
  settings.format = *VideoFormatOf(request.path);
  settings.width = request.width;
  settings.height = request.height;
  settings.fps = request.fps;
  VideoWriter writer(settings);

  ViewTransform frameVt = vt;  // the frames set the size and the stereo passes on their own copy
  // Preparing a copy leaves the caller's view transform as the mode picture fitted it.
  PrepareVibration(frameVt, request.width, request.height);
  const int perCycle = VideoFramesPerCycle(request.fps);
  const int total = VideoFrameCount(request);
  ImageSurface surface(request.width, request.height);
  Image frame(request.width, request.height);
  for (int f = 0; f < total; ++f) {
    DrawVibrationFrame(surface, model, frameVt, options,
                       VideoFramePhase(f, perCycle, request.displacementScale));
    surface.CopyTo(frame);
    writer.WriteFrame(frame);
    if (shown) shown(frame);
    // Progress is told after each frame is written. A false answer returns before Finish is
    // called.
    if (!progress(f + 1, total)) return false;
  }
  // Finish is reached only after every frame has been written.
  writer.Finish();
  return true;
}

}  // namespace nmv
