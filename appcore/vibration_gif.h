// The vibration of one mode as a looping animated GIF: the 16 frames of a period drawn as the
// on-screen vibration draws them, for the animation dialog and `nmv animate` alike.
#pragma once

#include <functional>

#include "model/molecule_model.h"
#include "output/animated_gif.h"
#include "render/image.h"
#include "render/vibration_frames.h"
#include "render/view_transform.h"

namespace nmv {

// Draws the frames of mode model.SelectedMode with DrawVibrationFrame (with `vt`, the fit of the
// last mode picture, prepared for the request's size on a copy) and writes them as
// WriteAnimatedGif does; `shown` is told each frame after it is drawn, on the calling thread.
// The request's size is taken as given (FitGifPicture is the caller's). Needs a
// QGuiApplication (EnsureGuiApplication). Throws what WriteAnimatedGif and DrawVibrationFrame
// throw; the old file of that name is then left as it was.
void WriteVibrationGif(const AnimationRequest& request, const MoleculeModel& model,
                       const ViewTransform& vt, const FrameOptions& options,
                       const AnimationProgress& progress = {}, const GifStatus& status = {},
                       const std::function<void(const Image& frame)>& shown = {});

}  // namespace nmv
