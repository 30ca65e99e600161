// The viewer: start-up, the File menu exports, loads named on the command line, the corpus.
#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QUrl>
#include <filesystem>

#include "load/settings_files.h"
#include "output/bmp_file.h"
#include "readers/format_detection.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/help_window.h"
#include "ui/options_dialog.h"

namespace nmv::test {
namespace {

using ViewerTest = ViewerFixture;

TEST_F(ViewerTest, StartUpCreatesEveryWindowAndReadsTheSettings) {
  PlotSettings saved;
  saved.UserDefinedPlotting = true;
  saved.MoleculeColour = 0x0000FF;
  ASSERT_FALSE(WriteScrFile(config.path(), saved));
  TForm2State par;
  par.FileName = "/some/folder/x.out";
  par.CheckedFormat = InputFormatId::Gaussian98;
  ASSERT_FALSE(WriteParFile(config.path(), par));
  MakeViewer();

  EXPECT_TRUE(state().settings.UserDefinedPlotting);
  EXPECT_EQ(state().settings.MoleculeColour, 0x0000FF);
  EXPECT_EQ(state().form.CheckedFormat, InputFormatId::Gaussian98);
  EXPECT_TRUE(form().formatAction(InputFormatId::Gaussian98)->isChecked());
  EXPECT_EQ(state().form.InitialDir, "/some/folder");

  form().show();
  for (ViewerWindow w :
       {ViewerWindow::PlotWindow, ViewerWindow::HelpWindow, ViewerWindow::AlignmentDialog,
        ViewerWindow::AboutBox, ViewerWindow::SpectrumDialog, ViewerWindow::SpectrumWindow,
        ViewerWindow::ColourPicker, ViewerWindow::OptionsDialog, ViewerWindow::AnimationDialog,
        ViewerWindow::SpectraChooser, ViewerWindow::BandSpectrum}) {
    ASSERT_NE(viewer->window(w), nullptr) << static_cast<int>(w);
    EXPECT_FALSE(viewer->window(w)->isVisible()) << static_cast<int>(w);
  }
  EXPECT_TRUE(form().isVisible());
  EXPECT_EQ(form().windowTitle(), "Specify the parameters and load S-matrix from a file");
  EXPECT_EQ(plot().windowTitle(), "Press <esc> to see menu");
}

TEST_F(ViewerTest, EveryExportOfTheFileMenu) {
  // Before a load there is nothing to save: a message, no file.
  nextSave = out.file("early.bmp");
  form().findChild<QAction*>("SaveBMP1")->trigger();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(out.file("early.bmp")));
  errors.clear();

  LoadThroughMenu(ExampleFile());
  plot().resize(640, 480);
  struct Case {
    const char* action;
    const char* file;
    const char* filter;
    std::string magic;
  };
  for (const Case& c : {Case{"SaveBMP1", "p.bmp", "Bitmap file (*.bmp)", "BM"},
                        Case{"SaveJPG1", "p.jpg", "JPEG file (*.jpg)", "\xFF\xD8\xFF"},
                        Case{"SaveGIF1", "p.gif", "GIF file (*.gif)", "GIF89a"}}) {
    filters.clear();
    nextSave = out.file(c.file);
    form().findChild<QAction*>(c.action)->trigger();
    ASSERT_TRUE(errors.empty()) << c.file << ": " << errors.front();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0], c.filter);
    const std::string bytes = ReadFile(out.file(c.file));
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.file;
    EXPECT_FALSE(state().vt.DrawToBitmap);
  }
  // The BMP has the plot window's size.
  const std::string bmp = ReadFile(out.file("p.bmp"));
  auto le32 = [&](std::size_t at) {
    return int(uint8_t(bmp[at])) | int(uint8_t(bmp[at + 1])) << 8 |
           int(uint8_t(bmp[at + 2])) << 16 | int(uint8_t(bmp[at + 3])) << 24;
  };
  EXPECT_EQ(le32(18), 640);
  EXPECT_EQ(le32(22), 480);
  // The GIF encoder's last progress text stays in the main form's caption.
  EXPECT_EQ(form().windowTitle(), "Encoding 100%");

  // An unwritable path: a clear message and nothing written.
  nextSave = out.path() + "/missing/folder/p.jpg";
  form().findChild<QAction*>("SaveJPG1")->trigger();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing/folder"), std::string::npos) << errors[0];
  // Cancel: nothing at all.
  nextSave.clear();
  form().findChild<QAction*>("SaveGIF1")->trigger();
  EXPECT_EQ(errors.size(), 1u);
}

// The GIF's width and height from its logical screen descriptor.
std::pair<int, int> gifSize(const std::string& bytes) {
  auto u16 = [&](std::size_t at) {
    return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8;
  };
  return {u16(6), u16(8)};
}

TEST_F(ViewerTest, SaveGifFromAWindowLargerThanAGifFrameSavesThePictureFittedToTheLimit) {
  LoadThroughMenu(ExampleFile());
  ClickPlot();
  QApplication::processEvents();
  plot().showNormal();
  plot().resize(1280, 800);
  QApplication::processEvents();
  ASSERT_EQ(plot().PictureSize(), QSize(1280, 800));
  nextSave = out.file("big.gif");
  form().findChild<QAction*>("SaveGIF1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(gifSize(ReadFile(out.file("big.gif"))), (std::pair{1024, 640}));
  // The caption says so and keeps its menu hint; the window keeps its own picture and fit.
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 9 ")) << plot().windowTitle().toStdString();
  EXPECT_TRUE(
      plot().windowTitle().endsWith("; saved at 1024x640 (the GIF limit); press <m> to see menu."))
      << plot().windowTitle().toStdString();
  EXPECT_EQ(state().vt.PictureWidth, 1280);
  EXPECT_EQ(state().vt.PictureHeight, 800);
  EXPECT_EQ(plot().Picture().size(), QSize(1280, 800));

  // A window within the limit saves at its own size, with the plain caption.
  plot().resize(640, 480);
  QApplication::processEvents();
  nextSave = out.file("small.gif");
  form().findChild<QAction*>("SaveGIF1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(gifSize(ReadFile(out.file("small.gif"))), (std::pair{640, 480}));
  EXPECT_TRUE(plot().windowTitle().endsWith("); press <m> to see menu."))
      << plot().windowTitle().toStdString();
}

TEST_F(ViewerTest, SaveDialogsStartInTheLastFolderSavedTo) {
  LoadThroughMenu(ExampleFile());
  ClickPlot();
  const std::string pictures = out.path() + "/pictures";
  std::filesystem::create_directories(pictures);
  // The first starts in the input file's folder.
  nextSave = pictures + "/a.bmp";
  form().findChild<QAction*>("SaveBMP1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(saveDirs.size(), 1u);
  EXPECT_EQ(saveDirs[0], SourceDir() + "/examples");
  // Every later one, picture or not, in the folder of the last file written.
  nextSave = out.file("geometry.xyz");
  form().findChild<QAction*>("SaveDisplacedGeometry1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(saveDirs.size(), 2u);
  EXPECT_EQ(saveDirs[1], pictures);
  nextSave.clear();  // Cancel remembers nothing
  form().findChild<QAction*>("SaveJPG1")->trigger();
  ASSERT_EQ(saveDirs.size(), 3u);
  EXPECT_EQ(saveDirs[2], out.path());
  // A save that fails does not move it.
  nextSave = out.path() + "/missing/p.jpg";
  form().findChild<QAction*>("SaveJPG1")->trigger();
  ASSERT_EQ(errors.size(), 1u);
  nextSave.clear();
  form().findChild<QAction*>("SaveGIF1")->trigger();
  ASSERT_EQ(saveDirs.size(), 5u);
  EXPECT_EQ(saveDirs[4], out.path());

  // The band spectrum's export shares the one folder.
  const std::string spectra = out.path() + "/spectra";
  std::filesystem::create_directories(spectra);
  nextSave = spectra + "/band.csv";
  viewer->ShowWindow(ViewerWindow::BandSpectrum);
  viewer->window(ViewerWindow::BandSpectrum)->findChild<QPushButton*>("export")->click();
  ASSERT_EQ(errors.size(), 1u) << errors.back();
  ASSERT_EQ(saveDirs.size(), 6u);
  EXPECT_EQ(saveDirs[5], out.path());
  EXPECT_TRUE(std::filesystem::exists(spectra + "/band.csv"));
  nextSave.clear();
  form().findChild<QAction*>("SaveBMP1")->trigger();
  ASSERT_EQ(saveDirs.size(), 7u);
  EXPECT_EQ(saveDirs[6], spectra);
}

TEST_F(ViewerTest, MainFormAndSpectrumWindowStayAboveThePlotWindow) {
  // The spectrum window is a tool window of the main form: the window manager keeps it above
  // the form and raises it with it. The plot window belongs to neither, so it never holds them.
  QWidget* spectrum = viewer->window(ViewerWindow::SpectrumWindow);
  EXPECT_EQ(spectrum->parentWidget(), &form());
  EXPECT_EQ(spectrum->windowType(), Qt::Tool);
  EXPECT_EQ(form().parentWidget(), nullptr);
  EXPECT_EQ(plot().parentWidget(), nullptr);
  form().show();
  LoadThroughMenu(ExampleFile());
  state().form.CheckBox2 = true;  // "Draw Spectrum"
  ClickPlot();
  Key('+');
  EXPECT_TRUE(plot().isVisible());
  EXPECT_TRUE(spectrum->isVisible());
  EXPECT_TRUE(form().isVisible());
  // Still at the top left of the screen, half its width and a quarter of its height.
  const QRect area = spectrum->screen()->availableGeometry();
  EXPECT_EQ(spectrum->pos(), area.topLeft());
  EXPECT_EQ(spectrum->width(), area.width() / 2);

  // The Gaussian spectra chooser is the main form's own window, opened centred on it and wide
  // enough for its caption.
  QWidget* chooser = viewer->window(ViewerWindow::SpectraChooser);
  EXPECT_EQ(chooser->parentWidget(), &form());
  EXPECT_TRUE(chooser->isWindow());
  EXPECT_GE(chooser->width(),
            QFontMetrics(chooser->font()).horizontalAdvance(chooser->windowTitle()));
  form().move(100, 120);
  viewer->ShowWindow(ViewerWindow::SpectraChooser);
  QApplication::processEvents();
  const QPoint offset = chooser->frameGeometry().center() - form().frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

TEST_F(ViewerTest, CommandLineLoadRecognisesTheFormatAndAnswersTheWaveVector) {
  // With Automatic ticked (a new user) the tick stays there.
  viewer->LoadFromCommandLine(DataFile("gaussian98/h2o2_vcd.out"), std::nullopt, "");
  EXPECT_EQ(state().form.CheckedFormat, InputFormatId::Gaussian98);
  EXPECT_TRUE(state().form.AutomaticFormat);
  EXPECT_TRUE(form().findChild<QAction*>("Automatic1")->isChecked());
  // With a format ticked by hand the recognised one takes the tick.
  form().FormatClick(InputFormatId::Kvat);
  viewer->LoadFromCommandLine(DataFile("gaussian98/h2o2_vcd.out"), std::nullopt, "");
  EXPECT_EQ(state().form.CheckedFormat, InputFormatId::Gaussian98);
  EXPECT_TRUE(form().formatAction(InputFormatId::Gaussian98)->isChecked());
  EXPECT_GT(state().model.AtomCount, 0);

  int asked = 0;
  TestDialogHooks().InputBox = [&](const QString&, const QString&, const QString& d) {
    ++asked;
    return std::optional<QString>(d);
  };
  const std::string castep = DataFile("castep/water_two_vectors.phonon");
  viewer->LoadFromCommandLine(castep, InputFormatId::CastepPhonon, "");
  EXPECT_EQ(asked, 1);
  const float first = state().model.Freq[1];
  viewer->LoadFromCommandLine(castep, std::nullopt, "2");
  EXPECT_EQ(asked, 1);  // answered from the command line
  EXPECT_NE(state().model.Freq[1], first);

  const std::string unknown = out.file("notes.txt");
  WriteFile(unknown, "nothing a reader knows\n");
  EXPECT_THROW(viewer->LoadFromCommandLine(unknown, std::nullopt, ""), std::exception);
  EXPECT_EQ(state().form.CheckedFormat, InputFormatId::CastepPhonon);
}

TEST_F(ViewerTest, AFileDroppedOnTheMainFormOrThePlotWindowLoads) {
  form().show();
  plot().show();
  for (QWidget* target : {static_cast<QWidget*>(&form()), static_cast<QWidget*>(&plot())}) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(
        QString::fromStdString(target == &form() ? ExampleFile() : DataFile("kvat/cof.inp")))});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's event handler: outside a real drag the application's event
    // filter drops drop events.
    static_cast<QObject*>(target)->event(&drop);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(state().model.AtomCount, target == &form() ? 5 : 2);
  }
  // A folder, an xtb run, loads as the run it holds.
  QMimeData folder;
  folder.setUrls({QUrl::fromLocalFile(QString::fromStdString(DataFile("turbomole/xtb_water")))});
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject*>(&form())->event(&drop);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(state().model.AtomCount, 3);
}

// The geometry moved along the mode on show, for the next optimisation.
TEST_F(ViewerTest, SaveDisplacedGeometryWritesTheModeShown) {
  LoadThroughMenu(ExampleFile());
  ASSERT_TRUE(errors.empty()) << errors.front();
  ClickPlot();
  nextSave = out.file("moved.xyz");
  form().findChild<QAction*>("SaveDisplacedGeometry1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  const std::string xyz = ReadFile(out.file("moved.xyz"));
  EXPECT_NE(xyz.find("chfclbrf.inp mode " + std::to_string(state().model.SelectedMode)),
            std::string::npos)
      << xyz;
  EXPECT_EQ(std::count(xyz.begin(), xyz.end(), '\n'), 2 * (5 + 2));
  nextSave = out.file("moved.pdb");
  form().findChild<QAction*>("SaveDisplacedGeometry1")->trigger();
  EXPECT_EQ(errors.size(), 1u);
}

// The web report of the file on show: every mode in the table, the mode shown first.
TEST_F(ViewerTest, SaveWebReportWritesTheFileShown) {
  nextSave = out.file("early.html");
  form().findChild<QAction*>("SaveWebReport1")->trigger();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(out.file("early.html")));
  errors.clear();
  LoadThroughMenu(ExampleFile());
  ASSERT_TRUE(errors.empty()) << errors.front();
  child<QSpinBox>("SpinEdit1")->setValue(3);
  ClickPlot();
  ASSERT_EQ(state().model.SelectedMode, 3);
  nextSave = out.file("modes.html");
  form().findChild<QAction*>("SaveWebReport1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(filters.back(), "Web page (*.html)");
  const std::string page = ReadFile(out.file("modes.html"));
  EXPECT_NE(page.find("<h2>chfclbrf.inp</h2>"), std::string::npos);
  std::size_t rows = 0;
  for (auto at = page.find("<tr data-mode="); at != std::string::npos;
       at = page.find("<tr data-mode=", at + 1))
    ++rows;
  EXPECT_EQ(rows, static_cast<std::size_t>(state().model.ModeCount));
  EXPECT_NE(page.find("{\"mode\":3,"), std::string::npos);
}

// Isotopes load the file again with other masses; a file without a Hessian keeps its modes (the
// bundled example is a full analysis, from which the S-matrix reader rebuilds one).
TEST_F(ViewerTest, IsotopesNeedAHessianAndKeepThePreviousModesWhenRefused) {
  LoadThroughMenu(DataFile("kvat/cof.inp"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  const float first = state().model.Freq[1];
  form().findChild<QAction*>("Isotopes1")->trigger();
  EXPECT_TRUE(viewer->window(ViewerWindow::IsotopeDialog)->isVisible());
  try {
    viewer->ApplyMassChanges("1=13C");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("holds no Hessian"), std::string::npos) << e.what();
  }
  EXPECT_EQ(state().model.Freq[1], first);
  EXPECT_TRUE(state().MassChanges.empty());
  EXPECT_THROW(viewer->ApplyMassChanges("1=banana"), std::runtime_error);

  // A checkpoint holds its Hessian: deuterium lowers the C-H stretches, the file's masses
  // bring them back.
  const std::string fchk = CorpusDir() + "/fchk16_dvb_ir.fchk";
  if (CorpusDir().empty() || !std::filesystem::exists(fchk)) GTEST_SKIP() << "corpus absent";
  form().FormatClick(InputFormatId::Fchk);
  LoadThroughMenu(fchk);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const int top = state().model.ModeCount;
  const float stretch = state().model.Freq[top];
  viewer->ApplyMassChanges("H=D");
  EXPECT_EQ(state().MassChanges, "H=D");
  EXPECT_LT(state().model.Freq[top], 0.8f * stretch);
  viewer->ApplyMassChanges("");
  EXPECT_NEAR(state().model.Freq[top], stretch, 0.01);
  EXPECT_TRUE(state().MassChanges.empty());
}

// New masses are a change of the model as loaded: the file is not read again (here it is gone,
// and another format is ticked since the load), no side file or vimo.par is written, and ""
// gives back the loaded modes exactly.
TEST_F(ViewerTest, IsotopesChangeTheLoadedModelWithoutReadingOrWritingFiles) {
  TempDir input;
  const std::string path = input.file("water.fchk");
  WriteFile(path, ReadFile(DataFile("fchk/water_hessian.fchk")));
  form().FormatClick(InputFormatId::Fchk);
  LoadThroughMenu(path);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const MoleculeModel loaded = state().model;
  const int top = loaded.ModeCount;
  ASSERT_GE(top, 3);
  ASSERT_GT(state().SpectrumRowCount, 0);
  messages.clear();  // what the load said

  // Every file the load wrote, as it stands.
  std::vector<std::pair<std::string, std::string>> written;
  for (const TempDir* dir : {&out, &config})
    for (const auto& e : std::filesystem::directory_iterator(dir->path()))
      written.emplace_back(e.path().string(), ReadFile(e.path().string()));
  std::sort(written.begin(), written.end());
  ASSERT_FALSE(written.empty());
  const auto filesNow = [&] {
    std::vector<std::pair<std::string, std::string>> now;
    for (const TempDir* dir : {&out, &config})
      for (const auto& e : std::filesystem::directory_iterator(dir->path()))
        now.emplace_back(e.path().string(), ReadFile(e.path().string()));
    std::sort(now.begin(), now.end());
    return now;
  };

  form().FormatClick(InputFormatId::Orca);
  std::filesystem::remove(path);
  form().findChild<QAction*>("Isotopes1")->trigger();
  viewer->ApplyMassChanges(" H=D ");
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(state().MassChanges, "H=D");
  EXPECT_EQ(state().form.CheckedFormat, InputFormatId::Orca);
  EXPECT_EQ(state().form.FileName, path);
  EXPECT_EQ(state().model.InputFormat, static_cast<int>(InputFormatId::Fchk));
  EXPECT_LT(state().model.Freq[top], 0.8f * loaded.Freq[top]);
  // The loaded model stays as read; the sticks follow the masses shown.
  EXPECT_EQ(state().LoadedModel.Freq[top], loaded.Freq[top]);
  float highestStick = 0;
  for (int r = 1; r <= state().SpectrumRowCount; ++r)
    highestStick = std::max(highestStick, state().model.SpectrumTable[r][1]);
  EXPECT_NEAR(highestStick, state().model.Freq[top], 0.01);
  EXPECT_EQ(filesNow(), written);

  // A list that does not parse changes nothing.
  EXPECT_THROW(viewer->ApplyMassChanges("H=banana"), std::runtime_error);
  EXPECT_EQ(state().MassChanges, "H=D");

  viewer->ApplyMassChanges("");
  EXPECT_TRUE(state().MassChanges.empty());
  for (int k = 1; k <= top; ++k) EXPECT_EQ(state().model.Freq[k], loaded.Freq[k]) << k;
  for (int r = 1; r <= state().model.CoordCount; ++r)
    EXPECT_EQ(state().model.CartDisp[r][top], loaded.CartDisp[r][top]) << r;
  EXPECT_EQ(filesNow(), written);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ViewerTest, EveryLoadReadsTheSpectrumTableAgain) {
  LoadThroughMenu(ExampleFile());
  EXPECT_EQ(state().SpectrumRowCount, 9);
  LoadThroughMenu(DataFile("kvat/cof.inp"));
  EXPECT_EQ(state().SpectrumRowCount, state().model.ModeCount);
  EXPECT_NE(state().SpectrumRowCount, 9);
}

// Every corpus file through File > Load: the format recognised from the content is checked in
// the menu, then Plot, two steps, a short vibration and a BMP. A file of a format nmv reads must
// load (a message or no atoms fails the test); a file of no known format is passed over.
TEST_F(ViewerTest, CorpusFilesLoadStepVibrateAndExport) {
  const std::string corpus = CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus not present";
  TestDialogHooks().InputBox = [](const QString&, const QString&, const QString& d) {
    return std::optional<QString>(d);
  };
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string path = entry.path().string();
    if (entry.path().filename() == "PROVENANCE.md") continue;
    SCOPED_TRACE(path);
    errors.clear();
    const auto format = DetectFormat(path);
    if (!format) continue;
    form().FormatClick(*format);
    LoadThroughMenu(path);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(state().model.AtomCount, 0);
    if (!errors.empty() || state().model.AtomCount == 0) continue;
    ++loaded;
    ClickPlot();
    Key('+');
    Key('+');
    viewer->StartVibration();
    WaitFor([&] { return plot().ShowingFrames(); }, 2000);
    Key(27);
    nextSave = out.file("corpus.bmp");
    form().findChild<QAction*>("SaveBMP1")->trigger();
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  EXPECT_GT(loaded, 0) << "no corpus file was recognised";
}

}  // namespace
}  // namespace nmv::test
