// The plot options dialog and the colour picker: vimo.scr round trip, colour targets, font.
#include "ui/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "load/settings_files.h"
#include "tests/test_support.h"
#include "ui/error_box.h"

namespace nmv {
namespace {

// A temporary XDG config folder and the message sink, restored afterwards.
struct Fixture : ::testing::Test {
  // Used as XDG_CONFIG_HOME for the whole test, so DefaultConfigDir and vimo.scr resolve under
  // this folder.
  test::TempDir tmp;
  // An empty value makes TearDown unset the variable instead of restoring it.
  std::string oldXdg;
  std::vector<QString> messages;

  void SetUp() override {
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) oldXdg = x;
    setenv("XDG_CONFIG_HOME", tmp.path().c_str(), 1);
    // Boxes go to this list instead of being shown; the lambda captures this, so TearDown clears
    // the sink before the fixture is destroyed.
    ErrorBoxSink() = [this](const QString& m) { messages.push_back(m); };
  }
  void TearDown() override {
    ErrorBoxSink() = nullptr;
    if (oldXdg.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
  }
  std::string scrPath() const { return DefaultConfigDir() + "/vimo.scr"; }
};

// EXPECT is used here rather than ASSERT, because gtest's ASSERT macros need a function returning
// void; a missing widget is reported by name, and null is returned.
template <class W>
W* child(QWidget& w, const char* name) {
  W* c = w.findChild<W*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Returns the first label whose text matches exactly; ADD_FAILURE records the miss and lets the
// function go on to return null.
QLabel* labelWithText(QWidget& w, const QString& text) {
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->text() == text) return l;
  ADD_FAILURE() << "no label " << text.toStdString();
  return nullptr;
}

using OptionsDialog = Fixture;

// The inner block destroys the first dialog before a fresh one reads the stored file.
TEST_F(OptionsDialog, CloseStoresTheOptionsAndTheNextStartReadsThem) {
  {
    PlotSettings s;
    Tcform picker(s);
    Toform form(s, picker, DefaultConfigDir());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Plot Options");
    // Defaults: Edit10 shows 9999, CheckBox9 is ticked, and none of the four arrow buttons is
    // checked.
    EXPECT_EQ(child<QLineEdit>(form, "Edit10")->text(), "9999");
    EXPECT_TRUE(child<QCheckBox>(form, "CheckBox9")->isChecked());
    for (int i = 1; i <= 4; ++i)
      EXPECT_FALSE(
          child<QRadioButton>(form, QString("RadioButton%1").arg(i).toUtf8())->isChecked());

    // "Molecular Color", then "Red": the bonds' colour and its panel turn red, the picker closes.
    QTest::mouseClick(labelWithText(form, "Molecular Color"), Qt::LeftButton);
    EXPECT_TRUE(picker.isVisible());
    // Target 2 is the molecule colour, as in the table of targets below.
    EXPECT_EQ(picker.ColourTarget, 2);
    QTest::mouseClick(picker.findChild<QWidget*>("Red"), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    // The stored 0x0000FF shows as QColor(255, 0, 0), so stored colours keep red in the low byte,
    // the reverse of Qt's RGB order.
    EXPECT_EQ(s.MoleculeColour, 0x0000FF);
    EXPECT_EQ(form.Panel(2)->Colour(), 0x0000FF);
    EXPECT_EQ(form.Panel(2)->palette().color(QPalette::Window), QColor(255, 0, 0));

    child<QLineEdit>(form, "Edit1")->setText("3");
    // Edits write into the settings at once, not when the dialog closes.
    EXPECT_EQ(s.BondWidth, "3");
    QTest::mouseClick(child<QRadioButton>(form, "RadioButton4"), Qt::LeftButton);
    EXPECT_EQ(s.ArrowStyle, 4);
    child<QRadioButton>(form, "RadioGroup2Item4")->setChecked(true);  // "Disk"
    EXPECT_EQ(s.MagneticArrowStyle, 4);
    child<QCheckBox>(form, "CheckBox1")->setChecked(true);
    EXPECT_FALSE(child<QCheckBox>(form, "CheckBox10")->isChecked());
    child<QCheckBox>(form, "CheckBox10")->setChecked(true);  // band character, stored
    EXPECT_TRUE(s.BandCharacter);
    child<QCheckBox>(form, "CheckBox5")->setChecked(true);  // not stored
    child<QLineEdit>(form, "Edit13")->setText("77");        // not stored
    EXPECT_TRUE(s.UserDefinedPlotting && s.TransparentText);

    // Button1 both hides the dialog and writes vimo.scr.
    QTest::mouseClick(child<QWidget>(form, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(std::filesystem::exists(scrPath()));
  }
  PlotSettings s;
  Tcform picker(s);
  Toform form(s, picker, DefaultConfigDir());
  // The constructor reads vimo.scr, so the values are back before the dialog is shown.
  EXPECT_EQ(s.MoleculeColour, 0x0000FF);
  EXPECT_EQ(s.BondWidth, "3");
  EXPECT_EQ(s.ArrowStyle, 4);
  EXPECT_EQ(s.MagneticArrowStyle, 4);
  EXPECT_TRUE(s.UserDefinedPlotting);
  EXPECT_TRUE(s.BandCharacter);
  // TransparentText was set before closing, but it is not stored and comes back false.
  EXPECT_FALSE(s.TransparentText);
  EXPECT_EQ(s.Temperature, "300");
  // The controls show what was read, before the dialog is first opened.
  EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "3");
  EXPECT_TRUE(child<QRadioButton>(form, "RadioButton4")->isChecked());
  EXPECT_TRUE(child<QRadioButton>(form, "RadioGroup2Item4")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(form, "CheckBox1")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(form, "CheckBox10")->isChecked());
  EXPECT_EQ(form.Panel(2)->Colour(), 0x0000FF);
  EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsDialog, TheCloseBoxStoresNothing) {
  PlotSettings s;
  Tcform picker(s);
  {
    Toform form(s, picker, DefaultConfigDir());
    form.show();
    // The defaults are written first, so there is a file to compare with after the close box.
    form.Button1Click();  // the defaults are stored
  }
  const std::string before = test::ReadFile(scrPath());
  Toform form(s, picker, DefaultConfigDir());
  form.show();
  // Target 1 is the background, and picker panel 7 is Black, whose value is 0.
  form.ChooseColour(1);
  picker.PanelClick(7);  // Black background
  EXPECT_EQ(s.BackgroundColour, 0);
  // Closing through the window's close box writes nothing, so the file keeps its earlier bytes.
  form.close();  // the title bar's close box
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(test::ReadFile(scrPath()), before);

  PlotSettings next;
  Toform again(next, picker, DefaultConfigDir());
  // A new instance reads white from the file, while the shared settings object s still holds 0 and
  // the reopened dialog shows it.
  EXPECT_EQ(next.BackgroundColour, kColourWhite);
  // Within one run the change survives closing and reopening.
  form.show();
  EXPECT_EQ(form.Panel(1)->Colour(), 0);
}

TEST_F(OptionsDialog, AFailedSaveIsShownAndKeepsTheDialogOpen) {
  // The settings folder cannot be made: a file stands where it should be.
  test::WriteFile(tmp.file("nmv"), "not a folder");
  PlotSettings s;
  Tcform picker(s);
  Toform form(s, picker, DefaultConfigDir());
  form.show();
  form.Button1Click();
  // The failure arrives as exactly one message, and the dialog stays open so the options are not
  // lost.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains("Cannot save the plot options")) << messages[0].toStdString();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(test::ReadFile(tmp.file("nmv")), "not a folder");
}

TEST_F(OptionsDialog, WithoutASettingsFolderNoFileIsReadOrWritten) {
  const auto oldCwd = std::filesystem::current_path();
  // The working folder holds a vimo.scr, so an empty folder name is shown neither to read it,
  // since BondWidth stays "1", nor to overwrite it.
  std::filesystem::current_path(tmp.path());
  PlotSettings stored;
  stored.BondWidth = "7";
  test::WriteFile(tmp.file("vimo.scr"), ScrFileText(stored));
  PlotSettings s;
  Tcform picker(s);
  Toform form(s, picker, "");
  EXPECT_EQ(s.BondWidth, "1");
  form.show();
  form.Button1Click();
  EXPECT_FALSE(form.isVisible());
  std::filesystem::current_path(oldCwd);
  EXPECT_EQ(test::ReadFile(tmp.file("vimo.scr")), ScrFileText(stored));
  EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsDialog, TheFontButtonSetsTheLabelFont) {
  PlotSettings s;
  Tcform picker(s);
  Toform form(s, picker, DefaultConfigDir());
  QString offered;
  // ChooseFont can be replaced, so the test answers instead of a real font dialog; an empty
  // optional means Cancel.
  form.ChooseFont = [&](const QFont& initial, QWidget*) -> std::optional<QFont> {
    offered = initial.family();
    QFont f("Courier New", 14);
    f.setBold(true);
    return f;
  };
  QTest::mouseClick(child<QWidget>(form, "Button2"), Qt::LeftButton);
  // The dialog is offered the current label font, whose default family is MS Sans Serif.
  EXPECT_EQ(offered, "MS Sans Serif");
  EXPECT_EQ(s.LabelFontName, "Courier New");
  EXPECT_EQ(s.LabelFontSize, 14);
  EXPECT_TRUE(s.LabelFontBold);
  form.ChooseFont = [](const QFont&, QWidget*) { return std::optional<QFont>(); };  // Cancel
  // A cancelled choice leaves the font as it was.
  form.Button2Click();
  EXPECT_EQ(s.LabelFontName, "Courier New");
}

using ColourPicker = Fixture;

TEST_F(ColourPicker, EveryLabelAndPanelSetsItsOwnColour) {
  PlotSettings s;
  Tcform picker(s);
  Toform form(s, picker, DefaultConfigDir());
  form.show();
  struct Case {
    int target;
    // A pointer to member lets one loop check each target against its own field.
    int32_t PlotSettings::*field;
    const char* label;  // the clickable caption, if any
  };
  const Case cases[] = {
      {1, &PlotSettings::BackgroundColour, "Background Color"},
      {2, &PlotSettings::MoleculeColour, "Molecular Color"},
      {3, &PlotSettings::ArrowColour, "Arrow Color"},
      {4, &PlotSettings::ElectricColour, nullptr},
      {5, &PlotSettings::MagneticColour, nullptr},
      {6, &PlotSettings::ArrowLineColour, "Line"},
      {7, &PlotSettings::ElectricLineColour, nullptr},
      {8, &PlotSettings::MagneticLineColour, nullptr},
  };
  // Stepping by 5 modulo 14 gives 5, 10, 1, 6, 11, 2, 7, 12, 3, 8, 13, 4 over the 12 clicks;
  // because 5 and 14 share no factor, every click picks a colour not used before.
  int colour = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    for (bool viaLabel : {false, true}) {
      // Targets 4, 5, 7 and 8 have no caption and are clicked only through their panel.
      if (viaLabel && !c.label) continue;
      const PlotSettings before = s;
      QTest::mouseClick(
          viaLabel ? static_cast<QWidget*>(labelWithText(form, c.label)) : form.Panel(c.target),
          Qt::LeftButton);
      ASSERT_TRUE(picker.isVisible());
      EXPECT_EQ(picker.ColourTarget, c.target);
      colour = (colour + 5) % 14;
      QTest::mouseClick(picker.Panel(colour), Qt::LeftButton);
      EXPECT_FALSE(picker.isVisible());
      EXPECT_EQ(s.*c.field, kPickerColours[colour].value);
      EXPECT_EQ(form.Panel(c.target)->Colour(), kPickerColours[colour].value);
      // Nothing else changed.
      PlotSettings expected = before;
      expected.*c.field = kPickerColours[colour].value;
      // Comparing the whole file text shows that no other stored field moved.
      EXPECT_EQ(ScrFileText(s), ScrFileText(expected));
    }
  }
}

TEST_F(ColourPicker, HoverNamesTheColourAndANoTargetClickOnlyCloses) {
  PlotSettings s;
  Tcform picker(s);
  EXPECT_EQ(picker.windowTitle(), "Select Color");
  picker.show();
  QWidget* bottomLeft = picker.Panel(7);
  QTest::mouseMove(bottomLeft);
  QTest::mouseMove(bottomLeft, QPoint(5, 5));
  EXPECT_EQ(picker.windowTitle(), "Black");
  // PanelMouseMove can be called directly, without a mouse event, and names panel 1 Fuchsia.
  picker.PanelMouseMove(1);
  EXPECT_EQ(picker.windowTitle(), "Fuchsia");
  // Layout: two rows of seven, White top-left and Black bottom-left.
  EXPECT_LT(picker.Panel(0)->y(), picker.Panel(7)->y());
  EXPECT_EQ(picker.Panel(0)->x(), picker.Panel(7)->x());
  EXPECT_EQ(picker.Panel(0)->objectName(), "White");

  const std::string before = ScrFileText(s);
  // A picker never opened from the dialog has target 0, so a click on a panel only closes it and
  // changes no setting.
  EXPECT_EQ(picker.ColourTarget, 0);
  QTest::mouseClick(picker.Panel(2), Qt::LeftButton);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(ScrFileText(s), before);
  picker.show();
  // Showing the picker again does not reset the caption.
  EXPECT_EQ(picker.windowTitle(), "Fuchsia");  // the caption keeps the last name
}

}  // namespace
}  // namespace nmv
