// The frame loop of the animated GIF.
#include "appcore/vibration_gif.h"

#include "render/qpainter_surface.h"

namespace nmv {

void WriteVibrationGif(const AnimationRequest& request, const MoleculeModel& model,
                       const ViewTransform& vt, const FrameOptions& options,
                       const AnimationProgress& progress, const GifStatus& status,
                       const std::function<void(const Image& frame)>& shown) {
  ViewTransform frameVt = vt;  // the frames set the size and the stereo passes on their own copy
  PrepareVibration(frameVt, request.width, request.height);
  ImageSurface surface(request.width, request.height);
  WriteAnimatedGif(
      request,
      [&](const AnimationFrame& frame, Image& image) {
        DrawVibrationFrame(surface, model, frameVt, options, frame.phase);
        surface.CopyTo(image);
        if (shown) shown(image);
      },
      progress, status);
}

}  // namespace nmv
