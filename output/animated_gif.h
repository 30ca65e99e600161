// The looping 16-frame animated GIF of one vibration period.
#pragma once

#include <functional>
#include <string>

#include "output/gif_encoder.h"
#include "render/image.h"

namespace nmv {

inline constexpr int kAnimationFrameCount = 16;

// One frame of the period: `index` 0..15 and the amplitude the vibration frame is drawn with.
struct AnimationFrame {
  int index = 0;
  double phase = 0;
};

// The amplitude of frame `index` (0..15): b * PhaseStep / 2 + PhaseStart with b = 0, 1, ..., 8,
// 7, ..., 1, PhaseStep = displacementScale * 0.25 and PhaseStart = -0.5 (both in single
// precision), as the on-screen vibration uses. At scale 1 it runs from -0.5 to +0.5 in steps of
// 0.125 and back.
double AnimationFramePhase(int index, double displacementScale);

// Draws one frame into `image` (already width x height; the drawing covers it all).
using AnimationFrameDrawer = std::function<void(const AnimationFrame& frame, Image& image)>;
// Told the number of frames written so far, 1..16, after each frame.
using AnimationProgress = std::function<void(int framesWritten)>;

struct AnimationRequest {
  std::string path;  // used exactly as given; no extension is added
  int width = 800;   // the picture size, at most 1024 x 768
  int height = 600;
  double displacementScale = 1;
  int delay = 20;  // 1/100 s, every frame
};

// Draws the 16 frames of one period into one bitmap in turn and writes them as one looping GIF
// (GifWriter). The size and the delay are checked before anything is drawn. Throws SaveError
// (size, delay, file) and whatever `draw` throws; the file is then left as it was before.
void WriteAnimatedGif(const AnimationRequest& request, const AnimationFrameDrawer& draw,
                      const AnimationProgress& progress = {}, const GifStatus& status = {});

}  // namespace nmv
