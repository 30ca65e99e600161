// The animation dialog: 16 GIF frames at the plot window's size, the progress bar, failures;
// movies with the progress dialog and its Cancel.
#include "ui/animated_gif_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "output/video_writer.h"
#include "render/qpainter_surface.h"
#include "tests/render/test_molecules.h"
#include "tests/test_support.h"
#include "tests/ui/fake_requests.h"
#include "ui/error_box.h"

namespace nmv {
namespace {

// What the GIF file holds, read block by block.
struct GifFacts {
  // Set only when the trailer byte is the very last byte of the file, so trailing junk or a
  // truncated file reads as invalid.
  bool valid = false;
  int width = 0, height = 0;
  // Stays -1 when no NETSCAPE2.0 application block is found.
  int loop = -1;
  // One entry per graphic control extension, in the order the frames appear.
  std::vector<int> delays;
  // Width and height taken from each image descriptor.
  std::vector<std::pair<int, int>> frameSizes;
};

GifFacts readGif(const std::string& path) {
  GifFacts g;
  const std::string s = test::ReadFile(path);
  // Reads past the end yield 0 instead of going out of range, so a truncated file ends the loop
  // rather than crashing.
  auto u8 = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  // Little-endian, as GIF stores its numbers: bytes 0x40 0x01 give 320.
  auto u16 = [&](size_t i) { return static_cast<int>(u8(i) | (u8(i + 1) << 8)); };
  // Each sub-block starts with its length byte; the walk jumps length + 1 bytes until the
  // zero-length terminator, then steps past it.
  auto skipSubBlocks = [&](size_t& pos) {
    while (pos < s.size() && u8(pos) != 0) pos += u8(pos) + 1;
    ++pos;
  };
  // Six header bytes plus the seven-byte logical screen descriptor make the 13 bytes needed before
  // any block.
  if (s.size() < 13 || s.substr(0, 6) != "GIF89a") return g;
  g.width = u16(6);
  g.height = u16(8);
  size_t pos = 13;
  // Bit 0x80 of the screen descriptor's packed byte flags a global colour table of 3 * 2^(n+1)
  // bytes, n being the low three bits: n = 7 gives 3 << 8 = 768 bytes.
  if (u8(10) & 0x80) pos += 3u << ((u8(10) & 7) + 1);
  while (pos < s.size()) {
    const unsigned block = u8(pos);
    // The GIF trailer byte ends the stream.
    if (block == 0x3B) {
      g.valid = pos + 1 == s.size();
      break;
    }
    if (block == 0x21) {
      const unsigned label = u8(pos + 1);
      // Skips the introducer and label, leaving pos on the first sub-block's length byte.
      pos += 2;
      // Graphic control extension: after the size byte and the packed byte comes the two-byte
      // frame delay.
      if (label == 0xF9) g.delays.push_back(u16(pos + 2));
      // Application extension: pos is on the length byte of the 11-byte identifier. The data
      // sub-block's length byte follows at pos + 12, then its id byte, and then the loop count at
      // pos + 14.
      if (label == 0xFF && s.compare(pos + 1, 11, "NETSCAPE2.0") == 0) g.loop = u16(pos + 12 + 2);
      skipSubBlocks(pos);
    } else if (block == 0x2C) {
      // Image descriptor: after the separator come left and top, then the width at +5 and the
      // height at +7. The packed byte sits at +9, and the descriptor is 10 bytes long.
      g.frameSizes.emplace_back(u16(pos + 5), u16(pos + 7));
      const unsigned packed = u8(pos + 9);
      pos += 10;
      // A local colour table uses the same size rule as the global one.
      if (packed & 0x80) pos += 3u << ((packed & 7) + 1);
      ++pos;  // LZW minimum code size
      skipSubBlocks(pos);
    } else {
      // Any other byte stops the walk with valid still false.
      break;
    }
  }
  return g;
}

// services is passed twice to each dialog, serving both of the dialog's request interfaces; the
// lambdas set in SetUp record what the dialog asks of the plot window and main form.
struct AnimatedGifDialog : ::testing::Test {
  test::TempDir tmp;
  MoleculeModel model = test::Triatomic();
  ViewTransform vt;
  PlotSettings settings;
  PictureFlags flags;
  TForm2State form;
  test::FakeRequests services;
  std::vector<QString> messages;
  std::vector<std::string> captions, mainCaptions;
  int framesShown = 0, framesEnded = 0, stops = 0;

  void SetUp() override {
    // Error boxes land in messages instead of opening; TearDown clears the sink so later tests do
    // not write into a dead fixture.
    ErrorBoxSink() = [this](const QString& m) { messages.push_back(m); };
    // The plot window: 320 x 240, the mode picture drawn as RefreshPicture does.
    services.plotPictureSize = [] { return std::pair{320, 240}; };
    // Each redraw sets vt to the window size, which the large-window test later checks to see that
    // the window's own fit came back.
    services.refreshPicture = [this] {
      ImageSurface window(320, 240);
      vt.PictureWidth = 320;
      vt.PictureHeight = 240;
      DrawModePicture(window, PictureTarget::Window, model, vt, form, settings, flags);
    };
    services.setPlotCaption = [this](const std::string& c) { captions.push_back(c); };
    services.setMainCaption = [this](const std::string& c) { mainCaptions.push_back(c); };
    services.showPlotFrame = [this](const QImage& f) {
      // A null image marks the end of the animation; any other image counts as one shown frame.
      f.isNull() ? ++framesEnded : ++framesShown;
    };
    services.stopVibration = [this] { ++stops; };
  }
  void TearDown() override { ErrorBoxSink() = nullptr; }
};

TEST_F(AnimatedGifDialog, SaveWritesSixteenLoopingFramesAtThePlotWindowSize) {
  Tanimationform dialog(model, vt, settings, flags, services, services);
  EXPECT_EQ(dialog.windowTitle(), "Options");
  EXPECT_EQ(dialog.Edit2->text(), "20");
  EXPECT_EQ(dialog.Edit1->text().toStdString(), DefaultAnimationPath());
  EXPECT_FALSE(dialog.ProgressBar1->isVisible());
  EXPECT_EQ(dialog.ProgressBar1->maximum(), 16);

  const std::string path = tmp.file("vib.gif");
  dialog.show();
  dialog.Edit1->setText(QString::fromStdString(path));
  dialog.Edit2->setText("7");
  std::vector<int> bar;
  // Runs after each frame is written; while saving, the dialog stays disabled and the bar is
  // visible, so bar collects the progress values one per frame.
  dialog.FrameWritten = [&](int written) {
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_TRUE(dialog.ProgressBar1->isVisible());
    bar.push_back(dialog.ProgressBar1->value());
    EXPECT_EQ(written, dialog.ProgressBar1->value());
  };
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();

  // Expected progress 1, 2, ... 16, one step per frame.
  std::vector<int> expected(16);
  for (int j = 0; j < 16; ++j) expected[j] = j + 1;
  EXPECT_EQ(bar, expected);  // at 16 just before the dialog closes
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.isEnabled());
  EXPECT_FALSE(dialog.ProgressBar1->isVisibleTo(&dialog));
  // The save stops the vibration once, shows all 16 frames and then ends with one null frame.
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(framesShown, 16);
  EXPECT_EQ(framesEnded, 1);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0].substr(0, 13), "Mode 1 (1595.");
  EXPECT_EQ(captions[0].substr(captions[0].size() - 6), " cm-1)");
  // The encoder's progress in the main form's caption, frame by frame; the last text stays.
  EXPECT_EQ(std::count(mainCaptions.begin(), mainCaptions.end(),
                       "checking number of different colors ..."),
            16);
  EXPECT_EQ(std::count(mainCaptions.begin(), mainCaptions.end(), "Encoding 100%"), 16);
  ASSERT_FALSE(mainCaptions.empty());
  EXPECT_EQ(mainCaptions.back(), "Encoding 100%");

  const GifFacts gif = readGif(path);
  ASSERT_TRUE(gif.valid);
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 240);
  // The looping block carries 65535 as its count.
  EXPECT_EQ(gif.loop, 65535);
  // Every frame carries the delay typed into Edit2.
  EXPECT_EQ(gif.delays, std::vector<int>(16, 7));
  EXPECT_EQ(gif.frameSizes, (std::vector<std::pair<int, int>>(16, {320, 240})));
}

TEST_F(AnimatedGifDialog, AFailedSaveIsReportedAndLeavesTheDialogUsable) {
  Tanimationform dialog(model, vt, settings, flags, services, services);
  dialog.show();
  struct Case {
    const char* what;
    std::string path;
    const char* delay;
  };
  // A regular file named afile makes afile/vib.gif impossible to create; it is checked untouched
  // afterwards.
  test::WriteFile(tmp.file("afile"), "x");
  const Case cases[] = {
      {"no such folder", tmp.file("missing/vib.gif"), "20"},
      {"a file in place of the folder", tmp.file("afile/vib.gif"), "20"},
      {"a delay that is not a number", tmp.file("vib.gif"), "abc"},
      {"a delay beyond 65535", tmp.file("vib.gif"), "70000"},
  };
  // Each bad input must give exactly one message, write no file and leave the dialog open, enabled
  // and without its progress bar.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    dialog.Edit1->setText(QString::fromStdString(c.path));
    dialog.Edit2->setText(c.delay);
    dialog.Button2Click();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(c.path));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_FALSE(dialog.ProgressBar1->isVisibleTo(&dialog));
  }
  EXPECT_EQ(test::ReadFile(tmp.file("afile")), "x");

  // Corrected, the same dialog writes the file.
  messages.clear();
  // The corrected save reuses the same dialog, now with a 64 x 48 plot window.
  services.plotPictureSize = [] { return std::pair{64, 48}; };
  dialog.Edit2->setText("20");
  dialog.Button2Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(readGif(tmp.file("vib.gif")).frameSizes.size(), 16u);
  EXPECT_FALSE(dialog.isVisible());

  // No molecule loaded: a message, no file.
  MoleculeModel empty;
  // A dialog over an empty model must refuse with a message and create no file.
  Tanimationform none(empty, vt, settings, flags, services, services);
  services.refreshPicture = nullptr;
  messages.clear();
  none.Edit1->setText(QString::fromStdString(tmp.file("none.gif")));
  none.Button2Click();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(tmp.file("none.gif")));
}

TEST_F(AnimatedGifDialog, AWindowLargerThanAGifFrameGivesTheSamePictureFittedToTheLimit) {
  // A 1280 x 600 plot window: the frames are 1024 x 480, drawn with the picture fitted to that
  // size (not cropped), and the window's own fit comes back afterwards.
  services.plotPictureSize = [] { return std::pair{1280, 600}; };
  std::vector<std::pair<int, int>> drawnAt;
  // Records each size the dialog asks to draw at; one 1024 x 480 draw is expected for the whole
  // animation.
  services.drawPictureAt = [this, &drawnAt](int w, int h) {
    drawnAt.emplace_back(w, h);
    ImageSurface bitmap(w, h);
    DrawModePicture(bitmap, PictureTarget::Bitmap, model, vt, form, settings, flags);
  };
  QImage lastFrame;
  services.showPlotFrame = [&](const QImage& f) {
    if (!f.isNull()) lastFrame = f;
  };
  Tanimationform dialog(model, vt, settings, flags, services, services);
  const std::string path = tmp.file("big.gif");
  dialog.Edit1->setText(QString::fromStdString(path));
  dialog.Button2Click();
  ASSERT_TRUE(messages.empty()) << messages.front().toStdString();

  const GifFacts gif = readGif(path);
  ASSERT_TRUE(gif.valid);
  EXPECT_EQ(gif.width, 1024);
  EXPECT_EQ(gif.height, 480);
  EXPECT_EQ(gif.frameSizes, (std::vector<std::pair<int, int>>(16, {1024, 480})));
  EXPECT_EQ(drawnAt, (std::vector<std::pair<int, int>>{{1024, 480}}));
  // refreshPicture sets the width to 320, so this shows the window redraw ran after the bitmap
  // draw.
  EXPECT_EQ(vt.PictureWidth, 320);  // RefreshPicture on the window ran last

  // The whole molecule is inside the frame, with a margin: fitted, not cut.
  ASSERT_EQ(lastFrame.size(), QSize(1024, 480));
  // Finds the bounding box of all non-black pixels; the mask drops the alpha byte. Strict bounds
  // inside the edges show that the molecule was fitted rather than cut.
  int left = lastFrame.width(), right = -1, top = lastFrame.height(), bottom = -1;
  for (int y = 0; y < lastFrame.height(); ++y)
    for (int x = 0; x < lastFrame.width(); ++x)
      if ((lastFrame.pixel(x, y) & 0xFFFFFF) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, 1023);
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, 479);

  // The caption says the size and keeps the menu hint.
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0].substr(0, 13), "Mode 1 (1595.");
  EXPECT_EQ(captions[1].substr(0, 13), "Mode 1 (1595.");
  const std::string tail = "; saved at 1024x480 (the GIF limit); press <m> to see menu.";
  EXPECT_EQ(captions[1].substr(captions[1].size() - tail.size()), tail);
}

TEST_F(AnimatedGifDialog, BrowseReplacesTheOutputFileOnlyOnOk) {
  Tanimationform dialog(model, vt, settings, flags, services, services);
  dialog.Edit1->setText("/x/a.gif");
  QString start;
  // ChooseFile stands in for the file dialog. It receives the current name as its start, and
  // nullopt stands for a cancelled choice, which must keep Edit1 as it is.
  dialog.ChooseFile = [&](QWidget*, const QString&, const QString& p) -> std::optional<QString> {
    start = p;
    return std::nullopt;
  };
  dialog.Button1Click();
  EXPECT_EQ(start, "/x/a.gif");
  EXPECT_EQ(dialog.State().Edit1, "/x/a.gif");
  dialog.ChooseFile = [](QWidget*, const QString&, const QString&) {
    return std::optional<QString>("/y/b.gif");
  };
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_EQ(dialog.State().Edit1, "/y/b.gif");
  EXPECT_EQ(dialog.Edit1->text(), "/y/b.gif");
  dialog.show();
  // Cancel hides the dialog but keeps the chosen name in its state.
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);  // Cancel
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.State().Edit1, "/y/b.gif");  // kept for the next use
}

TEST_F(AnimatedGifDialog, SaveWritesAMovieWithACancellableProgressDialog) {
  Tanimationform dialog(model, vt, settings, flags, services, services);
  EXPECT_EQ(dialog.Edit3->text(), "25");
  EXPECT_EQ(dialog.Edit4->text(), "4");
  // An odd plot window: the movie leaves out the last column and row.
  services.plotPictureSize = [] { return std::pair{321, 241}; };
  const std::string path = tmp.file("vib.mp4");
  dialog.show();
  dialog.Edit1->setText(QString::fromStdString(path));
  dialog.Edit3->setText("10");  // 6 frames a period
  dialog.Edit4->setText("2");
  EXPECT_EQ(dialog.State().Edit3, "10");
  EXPECT_EQ(dialog.State().Edit4, "2");
  std::vector<int> bar;
  dialog.FrameWritten = [&](int written) {
    // The progress dialog is looked up by object name; it exists only during the save, as the
    // later null lookup checks.
    auto* progress = dialog.findChild<QProgressDialog*>("ProgressDialog1");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
    // Twelve frames: two cycles at six frames each.
    EXPECT_EQ(progress->maximum(), 12);
    EXPECT_EQ(progress->value(), written);
    bar.push_back(written);
  };
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
  EXPECT_EQ(bar, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.findChild<QProgressDialog*>("ProgressDialog1"), nullptr);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(framesShown, 12);
  EXPECT_EQ(framesEnded, 1);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0].substr(0, 13), "Mode 1 (1595.");
  // Only the GIF encoder writes the main caption, so a movie leaves it untouched.
  EXPECT_TRUE(mainCaptions.empty());  // the GIF encoder's texts only

  const VideoFileFacts facts = ReadVideoFileFacts(path);
  EXPECT_EQ(facts.codec, "h264");
  EXPECT_EQ(facts.pixelFormat, "yuv420p");
  EXPECT_EQ(facts.width, 320);
  EXPECT_EQ(facts.height, 240);
  EXPECT_EQ(facts.frames, 12);
  EXPECT_NEAR(facts.fps, 10, 0.01);
}

TEST_F(AnimatedGifDialog, ACancelledOrRefusedMovieWritesNothing) {
  Tanimationform dialog(model, vt, settings, flags, services, services);
  dialog.show();
  const std::string path = tmp.file("vib.webm");
  // The existing file must still read "old" after a cancelled or refused save.
  test::WriteFile(path, "old");
  dialog.Edit1->setText(QString::fromStdString(path));
  dialog.FrameWritten = [&](int written) {
    // Cancelling during the third frame stops the save after three shown frames.
    if (written == 3) dialog.findChild<QProgressDialog*>("ProgressDialog1")->cancel();
  };
  dialog.Button2Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(framesShown, 3);
  EXPECT_EQ(test::ReadFile(path), "old");
  EXPECT_TRUE(dialog.isVisible());  // open for another try
  EXPECT_TRUE(dialog.isEnabled());
  dialog.FrameWritten = nullptr;

  struct Case {
    const char* what;
    std::string path;
    const char* fps;
    const char* cycles;
    const char* phrase;
  };
  // Each case must give one message containing its phrase, with the dialog left open and enabled.
  const Case cases[] = {
      {"no frames per second", path, "0", "4", "Frames per second must be a whole number"},
      {"a rate that is not a number", path, "x", "4", "from 1 to 120, found \"x\""},
      {"no cycles", path, "25", "0", "Cycles must be a whole number from 1 to 1000"},
      {"no such folder", tmp.file("missing/vib.mp4"), "25", "4", "Cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    dialog.Edit1->setText(QString::fromStdString(c.path));
    dialog.Edit3->setText(c.fps);
    dialog.Edit4->setText(c.cycles);
    dialog.Button2Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(c.phrase)) << messages[0].toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
  }
  EXPECT_EQ(test::ReadFile(path), "old");
  // A refused save does not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(tmp.file("missing")));
}

TEST_F(AnimatedGifDialog, BrowseOffersTheTypeOfTheCurrentNameFirst) {
  // The type matching the current extension comes first, regardless of case (".MP4"); a name
  // without a known extension gets the GIF order.
  const std::pair<const char*, const char*> cases[] = {
      {"/x/a.gif", "GIF file (*.gif);;MP4 movie (*.mp4);;WebM movie (*.webm)"},
      {"/x/a", "GIF file (*.gif);;MP4 movie (*.mp4);;WebM movie (*.webm)"},
      {"/x/a.MP4", "MP4 movie (*.mp4);;WebM movie (*.webm);;GIF file (*.gif)"},
      {"/x/a.webm", "WebM movie (*.webm);;MP4 movie (*.mp4);;GIF file (*.gif)"},
  };
  Tanimationform dialog(model, vt, settings, flags, services, services);
  for (const auto& [name, filter] : cases) {
    dialog.Edit1->setText(name);
    QString offered;
    dialog.ChooseFile = [&](QWidget*, const QString& f, const QString&) -> std::optional<QString> {
      offered = f;
      return std::nullopt;
    };
    dialog.Button1Click();
    EXPECT_EQ(offered, filter) << name;
  }
}

}  // namespace
}  // namespace nmv
