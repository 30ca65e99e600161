// The mode choice shared by the plot window and `nmv render`.
#include "appcore/refresh_picture.h"

#include <gtest/gtest.h>

namespace nmv {
namespace {

MoleculeModel fourModes() {
  MoleculeModel m;
  AllocateModel(m, 2, 4);
  m.AtomCount = 2;
  m.ModeCount = 4;
  const float freq[] = {0, 100, 300, 500, 500};
  for (int k = 1; k <= 4; ++k) m.Freq[k] = freq[k];
  return m;
}

TEST(ClosestMode, TakesTheNearestFrequencyAndTheLowerModeOnATie) {
  const MoleculeModel m = fourModes();
  const std::pair<float, int> cases[] = {{-50, 1}, {100, 1}, {199, 1}, {200, 1},
                                         {201, 2}, {450, 3}, {500, 3}, {9999, 3}};
  for (const auto& [f, mode] : cases) EXPECT_EQ(ClosestMode(m, f), mode) << f;
  EXPECT_EQ(ClosestMode(MoleculeModel{}, 100), 0);
}

TEST(ChooseMode, ClosestToMovesTheSpinnerOnlyForAModeOtherThanOne) {
  MoleculeModel m = fourModes();
  TForm2State form;
  form.RadioButton2 = false;
  form.RadioButton3 = true;
  form.SpinEdit1 = 4;
  form.Edit1 = "290";
  ChooseMode(m, form);
  EXPECT_EQ(m.SelectedMode, 2);
  EXPECT_EQ(form.SpinEdit1, 2);
  form.Edit1 = "90";
  ChooseMode(m, form);
  EXPECT_EQ(m.SelectedMode, 1);
  EXPECT_EQ(form.SpinEdit1, 2);  // mode 1 leaves the spinner where it was
  form.Edit1 = "x";
  EXPECT_ANY_THROW(ChooseMode(m, form));
}

}  // namespace
}  // namespace nmv
