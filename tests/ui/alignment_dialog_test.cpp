// The alignment dialog: typed atoms reach the state, the next alignment uses them once.
#include "ui/alignment_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "render/model_turns.h"
#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

void typeInto(QLineEdit* e, const QString& text) {
  e->selectAll();
  QTest::keyClicks(e, text);
}

TEST(AlignmentDialog, TheTypedAtomsAlignTheMoleculeOnceAndTheFieldsReadZeroAgain) {
  TForm6State state;
  TForm6 dialog(state);
  EXPECT_EQ(dialog.windowTitle(), "Alignment according individual atoms");
  dialog.show();
  EXPECT_EQ(dialog.Edit1->text(), "0");
  EXPECT_EQ(dialog.Edit2->text(), "0");
  EXPECT_EQ(dialog.Edit3->text(), "0");
  // The fields sit like the axes: the Y-axis atom above the origin, the X-axis atom right of it.
  EXPECT_LT(dialog.Edit2->y(), dialog.Edit1->y());
  EXPECT_EQ(dialog.Edit2->x(), dialog.Edit1->x());
  EXPECT_GT(dialog.Edit3->x(), dialog.Edit1->x());

  typeInto(dialog.Edit1, "2");  // origin
  typeInto(dialog.Edit2, "1");  // on the y axis
  typeInto(dialog.Edit3, "3");  // in the x-y plane
  EXPECT_EQ(state.Edit1, "2");
  EXPECT_EQ(state.Edit2, "1");
  EXPECT_EQ(state.Edit3, "3");
  auto* button = dialog.findChild<QPushButton*>("Button1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Continue");
  EXPECT_TRUE(button->font().bold());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());

  // What the next Plot does.
  MoleculeModel m = test::Triatomic();
  ApplyAtomAlignment(m, state);
  EXPECT_EQ(state.Edit1, "0");
  EXPECT_EQ(state.Edit2, "0");
  EXPECT_EQ(state.Edit3, "0");
  // Atom 1 now lies on the y axis as seen from atom 2.
  EXPECT_NEAR(m.Coords[1][1] - m.Coords[2][1], 0, 1e-5);
  EXPECT_NEAR(m.Coords[1][3] - m.Coords[2][3], 0, 1e-5);

  const MoleculeModel aligned = m;
  ApplyAtomAlignment(m, state);  // a second Plot: nothing pending, nothing turns
  for (int i = 1; i <= 3; ++i)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(m.Coords[i][c], aligned.Coords[i][c]);

  dialog.show();  // reopened, the fields show that the alignment was used
  EXPECT_EQ(dialog.Edit1->text(), "0");
  EXPECT_EQ(dialog.Edit3->text(), "0");
  // A change of "Rot X" clears the state behind the dialog's back; the open dialog follows.
  typeInto(dialog.Edit1, "1");
  state = TForm6State{};
  dialog.SyncFromState();
  EXPECT_EQ(dialog.Edit1->text(), "0");
  EXPECT_EQ(state.Edit1, "0");
}

}  // namespace
}  // namespace nmv
