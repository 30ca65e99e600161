// The main form: the load through the menu, the mode choice, the one-shot turns and fields.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>

#include "appcore/refresh_picture.h"
#include "readers/model_helpers.h"
#include "tests/ui/viewer_fixture.h"

namespace nmv::test {
namespace {

using MainForm = ViewerFixture;

TEST_F(MainForm, AnEnlargedFormKeepsItsFieldsTogetherAtTheTopLeft) {
  form().show();
  QApplication::processEvents();
  // These fields and buttons must keep both their top-left corner and their size when the form
  // grows.
  const char* names[] = {"Edit2", "Edit3",  "SpinEdit1", "Edit1",   "Edit7",  "Edit6",
                         "Edit8", "Edit11", "CheckBox3", "Button4", "Button1"};
  // The same names are read in the same order both times, so before[i] and after[i] describe one
  // widget, and SCOPED_TRACE names it on a failure.
  auto places = [&] {
    std::vector<QRect> r;
    for (const char* n : names) r.push_back(child<QWidget>(n)->geometry());
    return r;
  };
  const std::vector<QRect> before = places();
  form().resize(form().width() * 2, form().height() * 2);
  // The layout applies the resize only after events are processed, so the geometry is read
  // afterwards.
  QApplication::processEvents();
  const std::vector<QRect> after = places();
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(after[i].topLeft(), before[i].topLeft());
    EXPECT_EQ(after[i].size(), before[i].size());
  }
}

TEST_F(MainForm, LoadThroughTheMenuFillsTheFormAndWritesTheFiles) {
  EXPECT_FALSE(child<QPushButton>("Button4")->isVisibleTo(&form()));
  EXPECT_FALSE(child<QLabel>("Label2")->isVisibleTo(&form()));
  // A new user (no vimo.par) starts with Automatic; the S-matrix filter comes with KVAT.
  EXPECT_TRUE(form().findChild<QAction*>("Automatic1")->isChecked());
  form().FormatClick(InputFormatId::Kvat);
  EXPECT_TRUE(form().formatAction(InputFormatId::Kvat)->isChecked());

  LoadThroughMenu(ExampleFile());
  // The streamed text is built only when the assertion fails, that is when errors is non-empty, so
  // front() has an element.
  ASSERT_TRUE(errors.empty()) << errors.front();
  // With KVAT ticked, exactly one file dialog was opened, and it offered the S-matrix filter
  // first.
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0], "S-matrix (*f.inp);;All files (*)");
  EXPECT_EQ(state().model.AtomCount, 5);
  EXPECT_EQ(state().model.ModeCount, 9);
  EXPECT_TRUE(child<QPushButton>("Button4")->isVisibleTo(&form()));
  EXPECT_EQ(child<QLabel>("Label2")->text(), "5 atoms");
  EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), 9);
  EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "2995.90");
  EXPECT_TRUE(std::filesystem::exists(config.file("vimo.par")));
  for (const char* side : {"file.tab", "file.x", "file.sc", "dapo.txt"})
    EXPECT_TRUE(std::filesystem::exists(out.file(side))) << side;
  // InitialDir keeps the folder of the file just loaded.
  EXPECT_EQ(state().form.InitialDir, SourceDir() + "/examples");

  // The next File > Load starts in the folder of the last file, with the format's filter.
  form().FormatClick(InputFormatId::KvatOld);
  // With nextOpen empty, the file dialog returns nothing, as Cancel does.
  nextOpen.clear();
  form().Load1Click();
  EXPECT_EQ(dirs.back(), SourceDir() + "/examples");
  // The old KVAT format offers only the catch-all filter.
  EXPECT_EQ(filters.back(), "All files (*)");
  EXPECT_EQ(state().model.AtomCount, 5);  // Cancel loads nothing
}

TEST_F(MainForm, AutomaticLoadsEachFileAsItsContentShowsAndAFixedFormatNamesTheOther) {
  QAction* automatic = form().findChild<QAction*>("Automatic1");
  ASSERT_NE(automatic, nullptr);
  EXPECT_EQ(automatic->text(), "Automatic (from the content)");
  EXPECT_EQ(form().findChild<QMenu*>("Smatrix1")->actions().first(), automatic);
  LoadThroughMenu(DataFile("gaussian09/ch2o_vcd_banner.log"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(filters.back(), "All files (*)");
  EXPECT_EQ(state().model.AtomCount, 4);
  EXPECT_EQ(state().form.CheckedFormat, InputFormatId::Gaussian09);
  EXPECT_TRUE(automatic->isChecked());
  // vimo.par holds the loaded path and then 99, each line ended by \r\n.
  EXPECT_EQ(ReadFile(config.file("vimo.par")),
            DataFile("gaussian09/ch2o_vcd_banner.log") + "\r\n99\r\n");

  // KVAT ticked by hand: the Gaussian file is named instead of "Cannot read the file".
  form().FormatClick(InputFormatId::Kvat);
  // Ticking a fixed format unticks Automatic.
  EXPECT_FALSE(automatic->isChecked());
  LoadThroughMenu(DataFile("gaussian09/ch2o_vcd_banner.log"));
  ASSERT_EQ(errors.size(), 1u);
  // The hint only has to appear somewhere in the message.
  EXPECT_NE(errors[0].find("this looks like a Gaussian 09 output: choose Gaussian09 or Automatic "
                           "in Input Format"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(messages.empty()) << messages.front();
  // A load refused for a wrong format keeps the molecule already loaded.
  EXPECT_EQ(state().model.AtomCount, 4);  // the loaded file stays
}

TEST_F(MainForm, PlotDrawsTheSpinnerModeAndTheSpinnerWritesItsFrequency) {
  LoadThroughMenu(ExampleFile());
  child<QSpinBox>("SpinEdit1")->setValue(2);
  // The spinner writes the mode's frequency with two decimals, 269.49, while the title rounds it
  // to one, 269.5.
  EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "269.49");
  ClickPlot();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(plot().isVisible());
  EXPECT_EQ(state().model.SelectedMode, 2);
  EXPECT_TRUE(plot().windowTitle().startsWith("Mode 2 (269.5 cm-1)"))
      << plot().windowTitle().toStdString();
  EXPECT_FALSE(plot().Picture().isNull());
}

// ChooseMode over frequencies 100, 200, 300: the closest wins, equal distances keep the lower
// mode, and mode 1 leaves the spinner and the field alone.
TEST(ChooseModeTest, ClosestFrequencyTable) {
  MoleculeModel m;
  // Freq is indexed from 1, so the three modes use Freq[1] to Freq[3].
  AllocateModel(m, 1, 3);
  m.AtomCount = 1;
  m.ModeCount = 3;
  m.Freq[1] = 100, m.Freq[2] = 200, m.Freq[3] = 300;
  struct Case {
    const char* target;
    int mode;
    int spinner;
    const char* field;
  };
  // Traced: 260 is 40 from 300 and 60 from 200, giving mode 3 and "300.00"; 150 is 50 from both
  // 100 and 200, so the lower mode 1 wins; 90 is nearest 100, giving mode 1; 201 gives mode 2 and
  // "200.00". Mode 1 leaves the spinner at 0 and the typed text as it was.
  for (const Case c : {Case{"260", 3, 3, "300.00"}, Case{"150", 1, 0, "150"},
                       Case{"90", 1, 0, "90"}, Case{"201", 2, 2, "200.00"}}) {
    TForm2State f;
    f.RadioButton2 = false;
    f.RadioButton3 = true;
    f.SpinEdit1Min = 1, f.SpinEdit1Max = 3;
    // The spinner starts at 0 so the test can tell whether ChooseMode wrote it.
    f.SpinEdit1 = 0;
    f.Edit1 = c.target;
    ChooseMode(m, f);
    EXPECT_EQ(m.SelectedMode, c.mode) << c.target;
    EXPECT_EQ(f.SpinEdit1, c.spinner) << c.target;
    EXPECT_EQ(f.Edit1, c.field) << c.target;
  }
  TForm2State f;
  f.RadioButton2 = false;
  f.Edit1 = "abc";
  // A field that is not a number makes ChooseMode throw instead of picking a mode.
  EXPECT_THROW(ChooseMode(m, f), std::exception);
}

TEST_F(MainForm, ClosestToThroughPlotAndABadFrequencyKeepsThePicture) {
  LoadThroughMenu(ExampleFile());
  child<QRadioButton>("RadioButton3")->click();
  Type("Edit1", "300");
  ClickPlot();
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Among the example's modes, 300 is closest to mode 2's 269.49, and the field is rewritten with
  // that frequency.
  EXPECT_EQ(state().model.SelectedMode, 2);
  EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), 2);
  EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "269.49");
  // The picture is kept so the test can show that a rejected frequency redraws nothing.
  const QImage before = plot().Picture();

  Type("Edit1", "12x");
  ClickPlot();
  ASSERT_EQ(errors.size(), 1u);
  // The error quotes the text that could not be read.
  EXPECT_NE(errors[0].find("12x"), std::string::npos) << errors[0];
  EXPECT_EQ(plot().Picture(), before);
}

TEST_F(MainForm, RotXTurnsOnceAndCancelsAPendingAlignment) {
  LoadThroughMenu(ExampleFile());
  ClickPlot();
  const MoleculeModel start = state().model;
  state().align.Edit1 = "1";
  state().align.Edit2 = "2";
  // A Rot Y value keeps the pending alignment, while any Rot X value resets the three alignment
  // fields to "0".
  Type("Edit9", "15");  // Rot Y keeps a pending alignment
  EXPECT_EQ(state().align.Edit1, "1");
  Type("Edit9", "0");
  Type("Edit8", "30");  // Rot X drops it
  EXPECT_EQ(state().align.Edit1, "0");
  EXPECT_EQ(state().align.Edit2, "0");

  ClickPlot();
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Plot resets Rot X to "0" after turning, so the second Plot below leaves the coordinates as
  // they are.
  EXPECT_EQ(child<QLineEdit>("Edit8")->text(), "0");
  const MoleculeModel once = state().model;
  EXPECT_NE(once.Coords[1][2], start.Coords[1][2]);
  ClickPlot();
  EXPECT_EQ(state().model.Coords[1][2], once.Coords[1][2]);
  EXPECT_EQ(state().model.Coords[1][3], once.Coords[1][3]);
}

TEST_F(MainForm, AlignThroughTheDialogFieldsIsAppliedOnce) {
  LoadThroughMenu(ExampleFile());
  form().Button5Click();
  // The three alignment fields take atom numbers; after Plot the first is "0" again, so the
  // alignment runs only once.
  state().align = TForm6State{"1", "2", "3"};
  ClickPlot();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(state().align.Edit1, "0");
  // Atom 1 at the origin before the recentring puts the centre back: the line from atom 1 to
  // atom 2 now runs along y.
  const auto& c = state().model.Coords;
  // Coordinates are indexed [atom][axis] from 1; differences in x and z below 1e-4 mean the bond
  // from atom 1 to atom 2 lies along y.
  EXPECT_NEAR(c[2][1] - c[1][1], 0, 1e-4);
  EXPECT_NEAR(c[2][3] - c[1][3], 0, 1e-4);
}

TEST_F(MainForm, MouseControlFreezesTheShiftFields) {
  LoadThroughMenu(ExampleFile());
  Type("Edit11", "1.5");
  ClickPlot();
  EXPECT_FLOAT_EQ(state().model.PlotShift[1], 1.5f);
  // With CheckBox3 on, Plot ignores Edit11, so PlotShift[1] keeps its 1.5.
  child<QCheckBox>("CheckBox3")->click();
  EXPECT_TRUE(state().form.CheckBox3);
  Type("Edit11", "3");
  ClickPlot();
  EXPECT_FLOAT_EQ(state().model.PlotShift[1], 1.5f);
}

TEST_F(MainForm, ModeFieldsAreCheckedWhenEditingIsFinished) {
  LoadThroughMenu(ExampleFile());
  QLineEdit* first = child<QLineEdit>("Edit2");
  Type("Edit2", "3");
  // Return finishes editing, and that is when the text is read into FirstMode.
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_EQ(state().model.FirstMode, 3);
  errors.clear();

  // No message while typing: the field keeps every keystroke.
  Type("Edit2", "3abc");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(first->text(), "3abc");
  // The form state keeps the raw text even when it is not a number.
  EXPECT_EQ(state().form.Edit2, "3abc");
  QTest::keyClick(first, Qt::Key_Return);
  // The bad text is reported once; FirstMode and the typed text both stay.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(state().model.FirstMode, 3);
  EXPECT_EQ(first->text(), "3abc");
  errors.clear();

  // An empty field is treated as text still being retyped, so Return reports nothing.
  Type("Edit2", "");  // retyping: no message
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_TRUE(errors.empty());

  // Plot checks a field that was never finished.
  Type("Edit2", "1");
  Type("Edit3", "abc");
  // Plot reads Edit3 even though editing was never finished, reports it, and keeps LastMode at 9.
  ClickPlot();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(state().model.LastMode, 9);
}

TEST_F(MainForm, AFailedLoadLeavesThePreviousMoleculeAndPicture) {
  LoadThroughMenu(ExampleFile());
  ClickPlot();
  const QImage before = plot().Picture();
  const QString caption = plot().windowTitle();
  ASSERT_FALSE(before.isNull());

  LoadThroughMenu(DataFile("kvat/bad/binary.bin"));
  // The bad file may be reported either as an error or as a message, so the two are counted
  // together.
  ASSERT_EQ(errors.size() + messages.size(), 1u);
  EXPECT_EQ(state().model.AtomCount, 5);
  EXPECT_EQ(child<QLabel>("Label2")->text(), "5 atoms");
  EXPECT_EQ(plot().Picture(), before);
  EXPECT_EQ(plot().windowTitle(), caption);

  // A path that does not exist also keeps the model loaded before.
  LoadThroughMenu(config.file("does-not-exist.inp"));
  ASSERT_EQ(errors.size() + messages.size(), 2u);
  EXPECT_EQ(state().model.AtomCount, 5);
  EXPECT_EQ(plot().Picture(), before);
}

}  // namespace
}  // namespace nmv::test
