// The 16-frame loop of the animated GIF export.
#include "output/animated_gif.h"

#include "model/replacing_file.h"
#include "output/gif_writer.h"

namespace nmv {

double AnimationFramePhase(int index, double displacementScale) {
  // The step and the start are single precision, as the vibration keeps them, so the frames of
  // the file are the frames shown on screen.
  const int b = index < 9 ? index : kAnimationFrameCount - index;
  const float phaseStep = static_cast<float>(displacementScale * 0.25);
  const float phaseStart = -0.5f;
  return b * static_cast<double>(phaseStep) / 2 + phaseStart;
}

void WriteAnimatedGif(const AnimationRequest& request, const AnimationFrameDrawer& draw,
                      const AnimationProgress& progress, const GifStatus& status) {
  // Refused up front: every frame has this size, so drawing 16 frames to refuse each would only
  // repeat the message.
  CheckGifFrameSize(request.width, request.height);
  CheckGifDelay(request.delay);
  GifWriter writer(request.path, kAnimationFrameCount, status);
  Image frameBitmap(request.width, request.height);
  for (int i = 0; i < kAnimationFrameCount; ++i) {
    draw(AnimationFrame{i, AnimationFramePhase(i, request.displacementScale)}, frameBitmap);
    writer.WriteFrame(frameBitmap, request.delay);
    if (progress) progress(i + 1);
  }
}

}  // namespace nmv
