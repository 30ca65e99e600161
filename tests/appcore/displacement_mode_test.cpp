// The mode "Save displaced geometry" moves along.
#include "appcore/displacement_mode.h"

#include <gtest/gtest.h>

#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

TEST(DisplacementMode, TheShownModeThenTheMostImaginaryThenTheSpinner) {
  MoleculeModel m = test::Triatomic();
  m.SelectedMode = 2;
  EXPECT_EQ(ModeToDisplace(m, 1), 2);
  m.SelectedMode = 0;
  EXPECT_EQ(ModeToDisplace(m, 9), 2);  // the spinner clamped
  EXPECT_EQ(ModeToDisplace(m, -3), 1);
  m.Freq[2] = -120;
  EXPECT_EQ(ModeToDisplace(m, 1), 2);  // the saddle point's mode
  EXPECT_EQ(ModeToDisplace(MoleculeModel{}, 1), 0);
}

}  // namespace
}  // namespace nmv
