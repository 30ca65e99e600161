// The Gaussian spectra chooser and the About box.
#include "ui/spectra_chooser.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/about_box.h"

namespace nmv {
namespace {

// Checks both directions between the form and its state: typing and clicking write straight into
// the state object, and SyncFromState copies the state back into the widgets.
TEST(SpectraChooser, FieldsMirrorTheNineSelectionStrings) {
  TspectraformState state;
  Tspectraform form(state);
  EXPECT_EQ(form.windowTitle(), "Which Spectra to Read from Gaussian and Write to file.tab:");
  form.show();
  // Entry 0 is an unused empty string, so defaults[k] lines up with Edit[k] for k from 1 to 9.
  const char* defaults[] = {"",
                            "Dip. str.   --",
                            "Rot. str.   --",
                            "Raman1 Fr= 1--",
                            "Depolar (P) --",
                            "Depolar (U) --",
                            "CID1        --",
                            "ROA1   Fr= 1--",
                            "ROA1   Fr= 2--",
                            "IR Inten    --"};
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(form.Edit[k]->objectName(), QString("Edit%1").arg(k));
    EXPECT_EQ(form.Edit[k]->text(), defaults[k]);  // 14 characters, inner blanks kept
    EXPECT_EQ(form.Edit[k]->text().size(), 14);
    const QFontMetrics fm(form.Edit[k]->font());
    EXPECT_EQ(fm.horizontalAdvance('i'), fm.horizontalAdvance('M'));  // fixed pitch
  }
  EXPECT_EQ(form.findChild<QLabel*>("Label11")->text(), "9");
  EXPECT_EQ(form.findChild<QLabel*>("Label10")->text(), "Exact Gaussian String (12 chars):");

  // A typed label (trailing blanks are part of it) is what the next load reads.
  form.Edit[3]->selectAll();
  // selectAll first makes the typed text replace the whole default rather than insert into it.
  QTest::keyClicks(form.Edit[3], "Raman2 Fr= 2 ");
  // The state changes as each key is typed, with no button press, and keeps the trailing blank
  // untrimmed.
  EXPECT_EQ(state.Edit[3], "Raman2 Fr= 2 ");
  EXPECT_EQ(state.Edit[4], "Depolar (P) --");
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  EXPECT_TRUE(state.CheckBox1);
  EXPECT_EQ(form.CheckBox1->text(), "Use Specific Name");

  // Button1 only hides the form, so showing it again finds the typed text still there.
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  form.show();  // the texts live as long as the program
  EXPECT_EQ(form.Edit[3]->text(), "Raman2 Fr= 2 ");

  // Assigning a fresh state leaves the widgets unchanged until SyncFromState pushes the defaults
  // back into the fields and the check box.
  state = TspectraformState{};
  form.SyncFromState();
  EXPECT_EQ(form.Edit[3]->text(), "Raman1 Fr= 1--");
  EXPECT_FALSE(form.CheckBox1->isChecked());
}

TEST(AboutBox, NamesTheProgramAndOkCloses) {
  TAboutBox box;
  box.show();
  EXPECT_EQ(box.windowTitle(), "About");
  // The program's name is nmv with its version.
  auto* name = box.findChild<QLabel*>("ProductName");
  ASSERT_NE(name, nullptr);
  // Index 4 is the first character after "nmv ", so a digit must follow the name directly.
  EXPECT_TRUE(name->text().startsWith("nmv ") && name->text().size() > 4 &&
              name->text()[4].isDigit())
      << name->text().toStdString();
  auto* ok = box.findChild<QPushButton*>("OKButton");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  // Clicking OK hides the box.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
}

}  // namespace
}  // namespace nmv
