// Frames of the vibration: the skeleton drawn at one phase of the mode, off-screen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/drawing_surface.h"
#include "render/image.h"
#include "render/view_transform.h"

namespace nmv {

constexpr int kVibrationFrameCount = 16;
constexpr double kFrameDelaySeconds = 0.04;

// Before the first frame: the picture size becomes the frame's size and the stereo passes are
// set for vt.StereoOn. The fit of the last mode picture is kept.
void PrepareVibration(ViewTransform& vt, int width, int height);

// The phase of frame 0..15 of one cycle: k * (DisplacementScale * 0.25) / 2 - 0.5 with k = 0,
// 1, ..., 8, 7, ..., 1 (a triangle wave from -0.5 to DisplacementScale - 0.5 and back).
double VibrationPhase(int frame, double displacementScale);

// What a frame reads of the options, parsed once before the first frame rather than at every
// frame: the user-defined frame's background, molecule colour, label font, bond width and
// Z-clip window.
struct FrameOptions {
  bool UserDefined = false;
  int32_t Background = 0;
  int32_t MoleculeColour = 0;
  FontSpec Font;
  int BondWidth = 1;
  double ZClipHigh = 0, ZClipLow = 0;
};

// Reads the frame options from the settings; the texts are read only for the user-defined
// frame. Throws RenderError for a text that is not a number.
FrameOptions ReadFrameOptions(const PlotSettings& settings);

// Draws mode model.SelectedMode at `phase` on `frame`: the bonds between the atoms moved by
// phase * (raw displacement), screen coordinates truncated toward zero, in each stereo pass.
// The standard frame is white on black; with settings.UserDefinedPlotting the frame takes the
// background, molecule colour and bond width of the options and leaves out every atom outside
// the Z-clip window (and its bonds). Expects the fit of the last mode picture in `vt` and
// PrepareVibration; `vt` takes the pass state, so a worker thread draws with its own copy of
// it (and of the model and settings). Throws RenderError for no mode or an option text that is not
// a number, std::range_error for a pixel coordinate beyond int32.
void DrawVibrationFrame(DrawingSurface& frame, const MoleculeModel& model, ViewTransform& vt,
                        const PlotSettings& settings, double phase);
// The same with the options already read (the worker and the animation read them once).
void DrawVibrationFrame(DrawingSurface& frame, const MoleculeModel& model, ViewTransform& vt,
                        const FrameOptions& options, double phase);

// The 16 frames of one cycle at width x height, for the animated GIF: each frame is handed to
// `sink` (frame number 0..15 and its pixels) as soon as it is drawn; the image is reused for
// the next frame. Needs a QGuiApplication (EnsureGuiApplication).
void DrawVibrationCycle(const MoleculeModel& model, ViewTransform& vt, const PlotSettings& settings,
                        double displacementScale, int width, int height,
                        const std::function<void(int, const Image&)>& sink);
// The same, keeping all 16 frames.
std::vector<Image> DrawVibrationCycle(const MoleculeModel& model, ViewTransform& vt,
                                      const PlotSettings& settings, double displacementScale,
                                      int width, int height);

}  // namespace nmv
