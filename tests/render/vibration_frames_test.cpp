// Vibration frames: the phases of a cycle, truncated screen points, clipping, stereo.
#include "render/vibration_frames.h"

#include <gtest/gtest.h>

#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "render/recording_surface.h"
#include "render/render_error.h"
#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

using Trace = std::vector<std::string>;

TEST(VibrationPhase, TriangleWaveOverSixteenFrames) {
  const double scale1[16] = {-0.5, -0.375, -0.25, -0.125, 0, 0.125,  0.25,  0.375,
                             0.5,  0.375,  0.25,  0.125,  0, -0.125, -0.25, -0.375};
  for (int f = 0; f < 16; ++f) EXPECT_DOUBLE_EQ(VibrationPhase(f, 1), scale1[f]) << f;
  // With 2 as the second argument, the wave still starts at -0.5 but climbs twice as fast. It
  // reaches 0.5 at frame 4 and 1.5 at frame 8, then falls back to -0.25 by frame 15.
  EXPECT_DOUBLE_EQ(VibrationPhase(0, 2), -0.5);
  EXPECT_DOUBLE_EQ(VibrationPhase(4, 2), 0.5);
  EXPECT_DOUBLE_EQ(VibrationPhase(8, 2), 1.5);
  EXPECT_DOUBLE_EQ(VibrationPhase(15, 2), -0.25);
}

// Holds the Triatomic molecule fitted to 800 x 600 once, so one fixture can draw several phases or
// modes after its fields are changed.
struct Frames {
  MoleculeModel model = test::Triatomic();
  ViewTransform vt;
  PlotSettings settings;
  RecordingSurface frame{800, 600};

  Frames() {
    SetPictureSize(vt, 800, 600);
    FitToPicture(model, vt, TForm2State{});
  }
  Trace Draw(double phase) {
    // Each Draw re-runs PrepareVibration and clears the recording, so the returned trace holds
    // this frame alone.
    PrepareVibration(vt, 800, 600);
    frame.Clear();
    DrawVibrationFrame(frame, model, vt, settings, phase);
    return frame.Trace();
  }
};

TEST(DrawVibrationFrame, StandardFrameTruncatesTowardZero) {
  Frames f;
  // Atom 1 at phase 0.125: y = 350 - 2.5 = 347.5, truncated to 347 (rounding would give 348);
  // atom 2: x = 400 + 1.0625 * 200 = 612.5 -> 612, y = 350 - 0.46875 * 200 = 256.25 -> 256.
  EXPECT_EQ(f.Draw(0.125),
            (Trace{"rect 0,0-800,600 pen=000000/1 brush=000000",
                   "line 400,347-612,256 pen=FFFFFF/1", "line 400,347-187,256 pen=FFFFFF/1"}));
  // At phase -0.5, atom 1 moves by -0.05 in y: 350 + 10 = 360. Atom 2 is at (0.75, 0.625), which
  // gives x 400 + 150 = 550 and y 350 - 125 = 225.
  EXPECT_EQ(f.Draw(-0.5)[1], "line 400,360-550,225 pen=FFFFFF/1");
}

TEST(DrawVibrationFrame, UserDefinedFrameTakesTheOptionsAndLeavesOutClippedAtoms) {
  Frames f;
  f.settings.UserDefinedPlotting = true;
  f.settings.MoleculeColour = 0x0000FF;
  f.settings.BondWidth = "3";
  f.model.Coords[3][3] = -0.5f;
  // At phase 0 atom 3 keeps z = -0.5, exactly the lower clip limit. So only the O-H2 bond remains,
  // drawn on a white background in the chosen colour and width.
  f.settings.ZClipLow = "-0.5";  // atom 3 lies on the limit: it and its bond go
  EXPECT_EQ(f.Draw(0), (Trace{"rect 0,0-800,600 pen=FFFFFF/1 brush=FFFFFF",
                              "line 400,350-600,250 pen=0000FF/3"}));
  // A clip limit that does not parse raises RenderError rather than being ignored.
  f.settings.ZClipHigh = "bad";
  EXPECT_THROW(f.Draw(0), RenderError);
}

TEST(DrawVibrationFrame, StereoFrameHoldsBothImages) {
  Frames f;
  f.vt.StereoOn = true;
  const Trace t = f.Draw(0);
  // The two half-size images are centred at 250 and 550, so H2 is at 400 + 100 - 150 = 350, y 300.
  // In the right image the second pass's rotation and truncation toward zero give 649 rather than
  // 650.
  EXPECT_EQ(t, (Trace{"rect 0,0-800,600 pen=000000/1 brush=000000",
                      "line 250,350-350,300 pen=FFFFFF/1", "line 250,350-150,300 pen=FFFFFF/1",
                      "line 550,350-649,300 pen=FFFFFF/1", "line 550,350-450,300 pen=FFFFFF/1"}));
}

TEST(DrawVibrationFrame, FollowsTheSelectedMode) {
  Frames f;
  f.model.SelectedMode = 2;
  // In mode 2 at phase 0.5, H2 moves by 0.125 in x: 400 + 1.125*200 = 625, with y unchanged at
  // 250.
  EXPECT_EQ(f.Draw(0.5)[1], "line 400,350-625,250 pen=FFFFFF/1");
  // Mode 7 is beyond the model's two modes, and drawing it raises RenderError.
  f.model.SelectedMode = 7;
  EXPECT_THROW(f.Draw(0), RenderError);
}

TEST(DrawVibrationCycle, SixteenFramesThatCloseTheLoop) {
  // Real images are drawn here, so the GUI application is set up first.
  EnsureGuiApplication();
  Frames f;
  const std::vector<Image> frames = DrawVibrationCycle(f.model, f.vt, f.settings, 1, 320, 240);
  ASSERT_EQ(frames.size(), 16u);
  EXPECT_EQ(frames[0].width, 320);
  // Frames 1 and 15 share phase -0.375, while frames 0 and 8 are at -0.5 and 0.5. Frame 0's corner
  // pixel lies in the background.
  EXPECT_EQ(frames[1].pixels, frames[15].pixels);  // same phase on the way up and down
  EXPECT_NE(frames[0].pixels, frames[8].pixels);
  EXPECT_EQ(frames[0].at(0, 0), 0u);
}

}  // namespace
}  // namespace nmv
