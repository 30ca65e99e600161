// The vibration worker: frames by queued signal from a snapshot, prompt stop, errors, one
// worker at a time, a clean end when the program closes or loads while vibrating.
#include "ui/vibration_worker.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "render/mode_picture.h"
#include "render/qpainter_surface.h"
#include "tests/ui/viewer_fixture.h"

namespace nmv::test {
namespace {

class VibrationTest : public ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    LoadThroughMenu(ExampleFile());
    ClickPlot();
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  VibrationSnapshot Snapshot() {
    return VibrationSnapshot{state().model, state().vt, state().settings, 1.0, 200, 150};
  }
};

TEST_F(VibrationTest, WorkerHandsWholeFramesOverAndStopsAfterTheCurrentOne) {
  std::vector<QImage> frames;
  VibrationWorker worker(Snapshot(), 7);
  QObject::connect(
      &worker, &VibrationWorker::frameReady, &worker,
      [&] {
        const QImage frame = worker.TakeFrame();
        if (!frame.isNull()) frames.push_back(frame);
      },
      Qt::QueuedConnection);
  worker.Start();
  // 17 frames take 0.7 s at 25 per second; a loaded machine or a race-checking build may be
  // far slower, and the test is about what arrives, not when.
  ASSERT_TRUE(WaitFor([&] { return frames.size() >= 17; }, 30000));
  worker.RequestStop();
  worker.Wait();
  const int drawn = worker.framesDrawn();
  QTest::qWait(100);
  EXPECT_EQ(worker.framesDrawn(), drawn);

  // One cycle has 16 frames but only 9 phases (-0.5 up to +0.5 and back), so however many
  // frames a busy window skipped, at most 9 different pictures arrive, and more than one.
  std::vector<QImage> distinct;
  for (const QImage& f : frames) {
    EXPECT_EQ(f.size(), QSize(200, 150));
    if (std::find(distinct.begin(), distinct.end(), f) == distinct.end()) distinct.push_back(f);
  }
  EXPECT_GT(distinct.size(), 1u);
  EXPECT_LE(distinct.size(), 9u);
  // A standard frame: white bonds on black.
  bool white = false;
  for (int y = 0; y < 150 && !white; ++y)
    for (int x = 0; x < 200 && !white; ++x) white = (frames[4].pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_TRUE(white);
}

TEST_F(VibrationTest, WorkerDestroyedWhileRunningEndsCleanly) {
  // Destroyed at once (perhaps before its first frame), with its first notification still in
  // the event queue, and after 1 to 3 frames taken as the window takes them. Each time the
  // destructor must return with the thread ended, so nothing is announced after it, and the
  // notifications queued for the gone worker must be dropped rather than delivered to it.
  for (int framesTaken = -1; framesTaken <= 3; ++framesTaken) {
    SCOPED_TRACE("frames taken before the end: " + std::to_string(framesTaken));
    std::atomic<int> announced{0};  // counted on the worker thread as each frame is announced
    std::atomic<bool> gone{false};
    int delivered = 0;
    int deliveredToGone = 0;
    {
      VibrationWorker worker(Snapshot(), 1);
      QObject::connect(
          &worker, &VibrationWorker::frameReady, &worker, [&] { announced.fetch_add(1); },
          Qt::DirectConnection);
      // Queued with the worker as receiver, as the viewer connects it.
      QObject::connect(
          &worker, &VibrationWorker::frameReady, &worker,
          [&] {
            if (gone.load()) {
              ++deliveredToGone;
              return;
            }
            ++delivered;
            EXPECT_FALSE(worker.TakeFrame().isNull());
          },
          Qt::QueuedConnection);
      worker.Start();
      if (framesTaken == 0) {
        // Without running the event loop, so the notification stays queued.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (announced.load() == 0 && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(announced.load(), 1);
      } else if (framesTaken > 0) {
        ASSERT_TRUE(WaitFor([&] { return delivered >= framesTaken; }, 30000));
      }
    }
    gone.store(true);
    const int announcedAtEnd = announced.load();
    QTest::qWait(200);  // five frame periods: a thread still running would announce more
    EXPECT_EQ(announced.load(), announcedAtEnd);
    EXPECT_EQ(deliveredToGone, 0);
    if (framesTaken >= 0) {
      EXPECT_GE(announcedAtEnd, std::max(framesTaken, 1));
    }
  }
}

TEST_F(VibrationTest, WorkerReportsAFrameItCannotDraw) {
  VibrationSnapshot s = Snapshot();
  s.settings.UserDefinedPlotting = true;
  s.settings.ZClipHigh = "high";
  VibrationWorker worker(std::move(s), 3);
  // Queued like the viewer's own connection (a signal spy would record on the worker thread).
  QStringList failed;
  QObject::connect(
      &worker, &VibrationWorker::failed, &worker, [&] { failed << worker.FailureMessage(); },
      Qt::QueuedConnection);
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return failed.size() == 1; }));
  worker.Wait();
  EXPECT_NE(failed.front().indexOf("Z-Clip High"), -1);
}

TEST_F(VibrationTest, ViewerRunsOneWorkerFollowsTheModeAndShowsTheStillPictureAfterEscape) {
  viewer->StartVibration();
  VibrationWorker* first = viewer->worker();
  ASSERT_NE(first, nullptr);
  viewer->StartVibration();
  EXPECT_EQ(viewer->worker(), first);
  ASSERT_TRUE(WaitFor([&] { return plot().ShowingFrames(); }));
  // The user-interface thread may change its own model meanwhile: the worker has its copy.
  state().model.Coords[1][1] += 1;
  Key('-');
  EXPECT_EQ(state().model.SelectedMode, 8);
  const QImage frame = plot().Frame();
  ASSERT_TRUE(WaitFor([&] { return plot().Frame() != frame; }));
  Key(27);
  EXPECT_EQ(viewer->worker(), nullptr);
  EXPECT_FALSE(plot().ShowingFrames());
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 8 "));
  QApplication::processEvents();  // late frames of the stopped worker are ignored
  EXPECT_FALSE(plot().ShowingFrames());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VibrationTest, FramesFollowThePlotWindowWhenItIsResizedWhileVibrating) {
  QApplication::processEvents();
  plot().showNormal();
  plot().resize(400, 300);
  QApplication::processEvents();
  Key('v');
  ASSERT_TRUE(WaitFor([&] { return plot().ShowingFrames(); }));
  EXPECT_EQ(plot().Frame().size(), plot().PictureSize());
  const QSize before = plot().PictureSize();

  // Enlarged, then made smaller: each time the next frames have the window's new size (no old
  // rectangle with grey around it), drawn with the picture fitted to it, and it keeps vibrating
  // the same mode.
  for (const QSize size : {QSize(520, 390), QSize(300, 260)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    plot().resize(size);
    QApplication::processEvents();
    ASSERT_NE(plot().PictureSize(), before);
    ASSERT_TRUE(state().VibrationRunning);
    ASSERT_NE(viewer->worker(), nullptr);
    EXPECT_EQ(viewer->worker()->frameSize(), plot().PictureSize());
    EXPECT_EQ(state().vt.PictureWidth, plot().PictureSize().width());
    ASSERT_TRUE(WaitFor([&] { return plot().Frame().size() == plot().PictureSize(); }, 30000));
    EXPECT_TRUE(plot().windowTitle().startsWith("Mode 9 "));
    EXPECT_TRUE(plot().windowTitle().endsWith(";  <esc> to quit "));
  }
  // A resize to the same size keeps the worker.
  VibrationWorker* worker = viewer->worker();
  plot().resize(300, 260);
  QApplication::processEvents();
  EXPECT_EQ(viewer->worker(), worker);

  Key(27);
  EXPECT_FALSE(state().VibrationRunning);
  EXPECT_EQ(plot().Picture().size(), plot().PictureSize());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VibrationTest, LoadingOrClosingWhileVibratingEndsTheWorkerFirst) {
  viewer->StartVibration();
  ASSERT_TRUE(WaitFor([&] { return plot().ShowingFrames(); }));
  LoadThroughMenu(DataFile("kvat/cof.inp"));
  EXPECT_EQ(viewer->worker(), nullptr);
  EXPECT_FALSE(state().VibrationRunning);
  ASSERT_TRUE(errors.empty()) << errors.front();

  ClickPlot();
  viewer->StartVibration();
  ASSERT_TRUE(WaitFor([&] { return plot().ShowingFrames(); }));
  form().close();
  EXPECT_EQ(viewer->worker(), nullptr);
  EXPECT_FALSE(plot().isVisible());
  viewer.reset();  // the owner goes last
}

}  // namespace
}  // namespace nmv::test
