// The isotope dialog: the shortcuts build the list, Apply and "File's masses" ask the viewer.
#include "ui/isotope_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <vector>

#include "tests/ui/fake_requests.h"

namespace nmv {
namespace {

TEST(IsotopeDialog, ShortcutsBuildTheListAndApplyHandsItToTheViewer) {
  ViewerState state;
  state.model.AtomCount = 12;
  test::FakeRequests requests;
  std::vector<std::string> applied;
  // Each Apply appends the exact list handed to the viewer, so the test can count the calls and
  // compare their text.
  requests.applyMassChanges = [&](const std::string& list) { applied.push_back(list); };
  IsotopeDialog dialog(state, requests);
  dialog.show();
  // The spinner's top is the model's atom count, 12 here, so only existing atoms can be chosen.
  EXPECT_EQ(dialog.SpinEdit1->maximum(), 12);
  EXPECT_EQ(dialog.Label2->text(), "Masses now: the file's own.");

  // After Button1, and Button2 with the spinner at 7, the field reads "H=D,7=13C": each shortcut
  // appends an entry after a comma.
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  dialog.SpinEdit1->setValue(7);
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  EXPECT_EQ(dialog.Edit1->text(), "H=D,7=13C");
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button4"), Qt::LeftButton);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], "H=D,7=13C");

  // What the viewer applied comes back through the state.
  state.MassChanges = "H=D,7=13C";
  // SyncFromState copies MassChanges into Label2.
  dialog.SyncFromState();
  EXPECT_EQ(dialog.Label2->text(), "Masses now: H=D,7=13C");

  // Button3 empties the field and applies the empty list, which arrives as a second call.
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  EXPECT_TRUE(dialog.Edit1->text().isEmpty());
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[1], "");
}

}  // namespace
}  // namespace nmv
