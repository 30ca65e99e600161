// The plot window: the key tables with the vibration off and on, the wheel, the drags, the
// turn about one axis and the repaint of the kept picture.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSpinBox>
#include <cmath>
#include <filesystem>

#include "appcore/plot_keys.h"
#include "model/molecule_model.h"
#include "readers/model_helpers.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/help_window.h"
#include "ui/vibration_worker.h"

namespace nmv::test {
namespace {

class PlotWindow : public ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    LoadThroughMenu(ExampleFile());
    ClickPlot();
    // The window takes its maximised size before a test starts (a vibration started earlier
    // would start again at that size).
    QApplication::processEvents();
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(state().model.SelectedMode, 9);
  }
  int spinner() { return child<QSpinBox>("SpinEdit1")->value(); }
  void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(x, y), plot().mapToGlobal(QPointF(x, y)), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(&plot(), &e);
  }
  void Drag(Qt::MouseButton button, int dx, int dy) {
    Mouse(QEvent::MouseButtonPress, button, 100, 100, button);
    Mouse(QEvent::MouseMove, Qt::NoButton, 100 + dx, 100 + dy, button);
    Mouse(QEvent::MouseButtonRelease, button, 100 + dx, 100 + dy, Qt::NoButton);
  }
};

TEST_F(PlotWindow, KeysWithTheVibrationOff) {
  Key('+');
  EXPECT_EQ(state().model.SelectedMode, 1);
  EXPECT_EQ(spinner(), 1);
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 1 "));
  Key('-');
  EXPECT_EQ(state().model.SelectedMode, 9);
  EXPECT_EQ(spinner(), 9);

  QWheelEvent towards(QPointF(10, 10), plot().mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&plot(), &towards);
  EXPECT_EQ(state().model.SelectedMode, 1);  // towards the user: next mode

  for (char k : {'n', 'y', 't'}) {
    const QImage before = plot().Picture();
    Key(k);
    EXPECT_NE(plot().Picture(), before) << k;
  }
  EXPECT_EQ(state().flags.ShowAtomNumbers, 'n');
  EXPECT_EQ(state().flags.ShowAtomSymbols, 'n');
  EXPECT_TRUE(state().vt.StereoOn);
  for (char k : {'n', 'y', 't'}) Key(k);
  EXPECT_EQ(state().flags.ShowAtomNumbers, 'y');
  EXPECT_EQ(state().flags.ShowAtomSymbols, 'y');
  EXPECT_FALSE(state().vt.StereoOn);

  Key('g');
  const QImage ellipsesOverMode = plot().Picture();
  Key('e');
  EXPECT_EQ(plot().windowTitle(), "<backspace> to quit");
  Key('g');
  EXPECT_EQ(state().DispersionKey, 'g');
  // Over the kinetic-energy table, g clears it: the same picture as g over the mode.
  EXPECT_EQ(plot().Picture(), ellipsesOverMode);
  EXPECT_NE(plot().windowTitle(), "<backspace> to quit");
  Key('T');
  EXPECT_EQ(state().DispersionKey, 'T');
  EXPECT_TRUE(errors.empty()) << errors.front();

  // P writes the plot file without a dialog; the caption says so and keeps its hint.
  const std::filesystem::path oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(out.path());
  Key('+');
  Key('P');
  std::filesystem::current_path(oldCwd);
  EXPECT_TRUE(std::filesystem::exists(out.file("vimo.plt")));
  EXPECT_TRUE(plot().windowTitle().endsWith("; written to vimo.plt; press <m> to see menu."))
      << plot().windowTitle().toStdString();

  Key('x');  // any other key: nothing
  Key(8);
  EXPECT_FALSE(plot().isVisible());
}

TEST_F(PlotWindow, KeyMShowsTheHelpAndItsCloseBringsThePictureBack) {
  Key('m');
  EXPECT_FALSE(plot().isVisible());
  EXPECT_TRUE(viewer->helpWindow().isVisible());
  QTest::keyClick(&viewer->helpWindow(), Qt::Key_A);
  EXPECT_TRUE(viewer->helpWindow().isVisible());
  QTest::keyClick(&viewer->helpWindow(), Qt::Key_Escape);
  EXPECT_FALSE(viewer->helpWindow().isVisible());
  EXPECT_TRUE(plot().isVisible());
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 9 "));
}

TEST_F(PlotWindow, VibrationKeysWhileRunning) {
  Key('v');
  ASSERT_TRUE(state().VibrationRunning);
  VibrationWorker* worker = viewer->worker();
  ASSERT_NE(worker, nullptr);
  EXPECT_TRUE(plot().windowTitle().endsWith(";  <esc> to quit "));
  ASSERT_TRUE(WaitFor([&] { return plot().ShowingFrames(); }));

  const ViewerState before = state();
  for (char k : {'v', 'g', 'e', 'm', 'n', 't', char(8)}) Key(k);
  plot().FormClick();
  EXPECT_EQ(viewer->worker(), worker);  // never a second worker
  EXPECT_TRUE(plot().isVisible());
  EXPECT_FALSE(viewer->helpWindow().isVisible());
  EXPECT_EQ(state().flags.ShowAtomNumbers, before.flags.ShowAtomNumbers);
  EXPECT_EQ(state().vt.StereoOn, before.vt.StereoOn);
  EXPECT_EQ(state().DispersionKey, before.DispersionKey);

  // + changes the vibrating mode, the spinner and the caption; the drags are ignored.
  Key('+');
  EXPECT_EQ(state().model.SelectedMode, 1);
  EXPECT_EQ(spinner(), 1);
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 1 ")) << plot().windowTitle().toStdString();
  EXPECT_TRUE(plot().windowTitle().endsWith(";  <esc> to quit "));
  state().form.CheckBox3 = true;
  const float x = state().model.Coords[1][1];
  Drag(Qt::LeftButton, 30, 0);
  EXPECT_EQ(state().model.Coords[1][1], x);
  EXPECT_FALSE(state().drag.DragActive);

  Key(27);
  EXPECT_FALSE(state().VibrationRunning);
  EXPECT_EQ(viewer->worker(), nullptr);
  EXPECT_FALSE(plot().ShowingFrames());
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 1 ")) << plot().windowTitle().toStdString();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlotWindow, VibrationStartsWithAClickOnlyWithoutMouseControl) {
  state().form.CheckBox3 = true;
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 50, 50, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 50, 50, Qt::NoButton);
  EXPECT_FALSE(state().VibrationRunning);
  state().form.CheckBox3 = false;
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, 50, 50, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 50, 50, Qt::NoButton);
  EXPECT_TRUE(state().VibrationRunning);
  // Hiding the window (a double click) ends the vibration cleanly.
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 50, 50, Qt::LeftButton);
  EXPECT_FALSE(plot().isVisible());
  EXPECT_FALSE(state().VibrationRunning);
  EXPECT_EQ(viewer->worker(), nullptr);
}

TEST_F(PlotWindow, DragsTurnShiftAndZoomOnlyWithMouseControl) {
  const MoleculeModel start = state().model;
  Drag(Qt::LeftButton, 10, 0);  // Mouse Control off: no turn, and the release is a click
  EXPECT_EQ(state().model.Coords[1][1], start.Coords[1][1]);
  EXPECT_TRUE(state().VibrationRunning);
  Key(27);

  state().form.CheckBox3 = true;
  Drag(Qt::RightButton, 50, 0);
  EXPECT_FLOAT_EQ(state().vt.MouseShift[1], 0.5f);
  Drag(Qt::RightButton, 0, 50);
  EXPECT_FLOAT_EQ(state().vt.MouseShift[2], -0.5f);

  Drag(Qt::MiddleButton, 20, 0);
  EXPECT_GT(std::stof(state().form.Edit6), 1.0f);
  EXPECT_EQ(child<QLineEdit>("Edit6")->text().toStdString(), state().form.Edit6);
  const float zoomed = std::stof(state().form.Edit6);
  Drag(Qt::MiddleButton, -20, 0);
  EXPECT_NEAR(std::stof(state().form.Edit6), 1.0f, 1e-5);
  EXPECT_LT(std::stof(state().form.Edit6), zoomed);

  const QImage before = plot().Picture();
  Drag(Qt::LeftButton, 10, 0);
  EXPECT_NE(state().model.Coords[1][1], start.Coords[1][1]);
  EXPECT_NE(plot().Picture(), before);
  EXPECT_FALSE(state().drag.DragActive);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // A "Geometry" of 0 stops a shift step with a message and nothing applied.
  state().form.Edit6 = "0";
  Drag(Qt::RightButton, 50, 0);
  EXPECT_FLOAT_EQ(state().vt.MouseShift[1], 0.5f);
  EXPECT_EQ(errors.size(), 1u);
}

// RotateAboutAxis on one atom on +x and three modes: 10 degrees about y move the atom to
// (cos 10, 0, sin 10) about the pivot; only the modes First..Last (clamped) turn.
TEST(RotateAboutAxisTest, TurnsAboutThePivotAndOnlyTheModeRange) {
  ViewerState s;
  MoleculeModel& m = s.model;
  AllocateModel(m, 1, 3);
  m.AtomCount = 1;
  m.ModeCount = 3;
  m.Coords[1][1] = 1;
  for (int k = 1; k <= 3; ++k) {
    m.CartDisp[1][k] = 1;
    m.ElDipole[k][1] = 1;
    m.MagDipole[k][1] = 1;
  }
  s.form.Edit2 = "2";
  s.form.Edit3 = "9999";  // beyond the modes: clamped, no overrun
  RotateAboutAxis(s, 10, 2);
  const double c = std::cos(10 * M_PI / 180), sn = std::sin(10 * M_PI / 180);
  EXPECT_NEAR(m.Coords[1][1], c, 1e-6);
  EXPECT_NEAR(m.Coords[1][3], sn, 1e-6);
  EXPECT_EQ(m.CartDisp[1][1], 1);  // mode 1 is outside the range
  EXPECT_NEAR(m.CartDisp[3][2], sn, 1e-6);
  EXPECT_NEAR(m.ElDipole[3][3], sn, 1e-6);
  EXPECT_NEAR(m.MagDipole[3][3], sn, 1e-6);
  EXPECT_EQ(m.ElDipole[1][3], 0);

  // About a shifted pivot the pivot stays put.
  s.vt.MouseShift[1] = 1;
  const float x = m.Coords[1][1], z = m.Coords[1][3];
  RotateAboutAxis(s, 0, 2);
  EXPECT_FLOAT_EQ(m.Coords[1][1], x);
  EXPECT_FLOAT_EQ(m.Coords[1][3], z);

  s.form.Edit3 = "x";
  EXPECT_THROW(RotateAboutAxis(s, 10, 2), std::exception);
  EXPECT_FLOAT_EQ(m.Coords[1][1], x);
}

TEST(PlotKeyTableTest, OnlyPlusMinusAndEscapeActWhileVibrating) {
  for (int c = 1; c < 128; ++c) {
    const PlotAction running = PlotKeyAction(static_cast<char>(c), true);
    if (c == '+' || c == '-' || c == 27)
      EXPECT_NE(running, PlotAction::None) << c;
    else
      EXPECT_EQ(running, PlotAction::None) << c;
  }
  EXPECT_EQ(PlotKeyAction('P', false), PlotAction::PlotFile);
  EXPECT_EQ(PlotKeyAction('p', false), PlotAction::Print);
  EXPECT_EQ(PlotKeyAction('l', false), PlotAction::ModeTable);
  EXPECT_EQ(PlotKeyAction(27, false), PlotAction::None);
}

TEST_F(PlotWindow, PaintsTheKeptPictureAndDrawsAgainWhenResized) {
  plot().resize(400, 300);
  QApplication::processEvents();
  const QImage kept = plot().Picture();
  ASSERT_EQ(kept.size(), plot().PictureSize());
  // What the platform gets on an expose is the kept picture, not a blank window.
  const QImage shown = plot().grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, kept.convertToFormat(QImage::Format_RGB32));

  plot().resize(500, 350);
  QApplication::processEvents();
  EXPECT_EQ(plot().Picture().size(), plot().PictureSize());
  EXPECT_EQ(plot().Picture().width(), 500);
}

}  // namespace
}  // namespace nmv::test
