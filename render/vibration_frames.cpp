// The vibration frames and the phases of one cycle.
#include "render/vibration_frames.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/number_text.h"
#include "render/colours.h"
#include "render/field_parse.h"
#include "render/mode_picture.h"
#include "render/qpainter_surface.h"
#include "render/render_error.h"

namespace nmv {

namespace {

// Truncates toward zero. The negated range test also rejects NaN, whose comparisons are all false,
// so 3e9 or an infinite coordinate throws instead of reaching an undefined cast.
int truncPixel(double v) {
  const double t = std::trunc(v);
  if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max()))
    throw std::range_error("pixel coordinate " + FixedText(v, 6) + " is out of range");
  return static_cast<int>(t);
}

}  // namespace

void PrepareVibration(ViewTransform& vt, int width, int height) {
  vt.PictureWidth = width;
  vt.PictureHeight = height;
  SetupPasses(vt);
}

double VibrationPhase(int frame, double displacementScale) {
  const float phaseStart = -0.5f;
  const float phaseStep = static_cast<float>(displacementScale * 0.25);
  // k runs 0..8 over frames 0..8 and 7..1 over frames 9..15, so a sixteenth frame would repeat
  // frame 0. With displacementScale 2 the step is 0.5f, and frame 8 gets 8 * 0.5 / 2 - 0.5 = 1.5.
  const int k = frame < 9 ? frame : kVibrationFrameCount - frame;
  return k * static_cast<double>(phaseStep) / 2 + phaseStart;
}

FrameOptions ReadFrameOptions(const PlotSettings& settings) {
  FrameOptions o;
  o.UserDefined = settings.UserDefinedPlotting;
  // The standard frame reads none of the texts, so a malformed option text throws only with
  // UserDefinedPlotting set.
  if (!o.UserDefined) return o;
  o.Background = ResolveColour(settings.BackgroundColour);
  o.MoleculeColour = ResolveColour(settings.MoleculeColour);
  o.Font = LabelFont(settings);
  o.BondWidth = StrictInt(settings.BondWidth, "Line Width");
  o.ZClipHigh = StrictReal(settings.ZClipHigh, "Z-Clip High");
  o.ZClipLow = StrictReal(settings.ZClipLow, "Z-Clip Low");
  return o;
}

namespace {

void checkMode(const MoleculeModel& model) {
  const int m = model.SelectedMode;
  // Modes are numbered from 1. A SelectedMode of 0 or one beyond ModeCount throws before any
  // column of CartDisp is indexed.
  if (m < 1 || m > model.ModeCount)
    throw RenderError("Mode " + std::to_string(m) + " does not exist: the calculation has " +
                      std::to_string(model.ModeCount) + " modes.");
}

}  // namespace

void DrawVibrationFrame(DrawingSurface& frame, const MoleculeModel& model, ViewTransform& vt,
                        const PlotSettings& settings, double phase) {
  // The mode is checked before the options are parsed, so a missing mode is reported ahead of a
  // bad option text.
  checkMode(model);
  DrawVibrationFrame(frame, model, vt, ReadFrameOptions(settings), phase);
}

void DrawVibrationFrame(DrawingSurface& frame, const MoleculeModel& model, ViewTransform& vt,
                        const FrameOptions& options, double phase) {
  checkMode(model);
  const int m = model.SelectedMode;
  const bool user = options.UserDefined;
  if (user) {
    // The pen takes the background colour as well, so the cleared rectangle gets no outline of
    // another colour.
    frame.SetPenColour(options.Background);
    frame.SetBrushColour(options.Background);
    frame.SetBrushStyle(BrushStyle::Solid);
    frame.Rectangle(0, 0, vt.PictureWidth, vt.PictureHeight);
    frame.SetFont(options.Font);
    frame.SetPenColour(options.MoleculeColour);
    frame.SetPenWidth(options.BondWidth);
  } else {
    frame.SetBrushColour(kBlack);
    frame.SetBrushStyle(BrushStyle::Solid);
    frame.SetPenColour(kBlack);
    frame.Rectangle(0, 0, vt.PictureWidth, vt.PictureHeight);
    frame.SetPenColour(kWhite);
  }

  const int n = model.AtomCount;
  // Indexed from 1 like the model's atoms, with slot 0 unused. Every atom starts inside, and the
  // standard frame keeps it so.
  std::vector<int> xs(static_cast<std::size_t>(n) + 1), ys(xs.size());
  std::vector<char> inside(xs.size(), 1);
  for (int pass = 1; pass <= vt.PassCount; ++pass) {
    BeginPass(vt, pass);
    if (user) {
      const double zHigh = options.ZClipHigh, zLow = options.ZClipLow;
      // The clip tests the resting z, not the displaced one, and both bounds are exclusive: an
      // atom exactly at ZClipLow is left out.
      for (int i = 1; i <= n; ++i) {
        const double z = model.Coords[i][3];
        inside[i] = zLow < z && z < zHigh;
      }
    }
    const double c = vt.PassCos, s = vt.PassSin, k = vt.PassScale;
    for (int i = 1; i <= n; ++i) {
      // Atom i's displacement fills rows 3i-2, 3i-1 and 3i of mode column m.
      const double x = model.Coords[i][1] + phase * model.CartDisp[3 * i - 2][m];
      const double y = model.Coords[i][2] + phase * model.CartDisp[3 * i - 1][m];
      const double z = model.Coords[i][3] + phase * model.CartDisp[3 * i][m];
      // The pass rotation mixes x and z only. The stereo offset is added after truncation, so it
      // shifts the whole pass by whole pixels.
      xs[i] = truncPixel((c * x + s * z) * vt.ScaleX * k + vt.OffsetX) + vt.StereoOffset;
      ys[i] = truncPixel(y * vt.ScaleY * k + vt.OffsetY);
    }
    for (int i = 1; i <= n; ++i) {
      if (!inside[i]) continue;
      for (int slot = 1; slot <= model.NeighbourCount[i]; ++slot) {
        const int j = model.Neighbours[i][slot];
        // Only pairs with j > i are drawn, so a bond listed under both atoms is drawn once. A bond
        // with either end outside the clip window is dropped.
        if (j <= i || !inside[j]) continue;
        frame.MoveTo(xs[i], ys[i]);
        frame.LineTo(xs[j], ys[j]);
      }
    }
  }
}

void DrawVibrationCycle(const MoleculeModel& model, ViewTransform& vt, const PlotSettings& settings,
                        double displacementScale, int width, int height,
                        const std::function<void(int, const Image&)>& sink) {
  // The options are read once and serve all 16 frames.
  PrepareVibration(vt, width, height);
  ImageSurface surface(width, height);
  Image pixels;
  checkMode(model);
  const FrameOptions options = ReadFrameOptions(settings);
  for (int f = 0; f < kVibrationFrameCount; ++f) {
    DrawVibrationFrame(surface, model, vt, options, VibrationPhase(f, displacementScale));
    // The pixels are overwritten at every frame, so a sink that keeps a frame must copy it.
    surface.CopyTo(pixels);
    sink(f, pixels);
  }
}

std::vector<Image> DrawVibrationCycle(const MoleculeModel& model, ViewTransform& vt,
                                      const PlotSettings& settings, double displacementScale,
                                      int width, int height) {
  std::vector<Image> frames;
  frames.reserve(kVibrationFrameCount);
  DrawVibrationCycle(model, vt, settings, displacementScale, width, height,
                     [&frames](int, const Image& image) { frames.push_back(image); });
  return frames;
}

}  // namespace nmv
