// Other masses as a change of the model as loaded.
#include "appcore/mass_changes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Holds the model and the form that one load fills together, so the tests can reload water for
// each case.
struct Loaded {
  MoleculeModel model;
  TForm2State form;
};

// Loads the water Hessian as fchk into a fresh model and form, writing output to a temporary
// folder, and expects the load to succeed.
Loaded loadWater() {
  Loaded l;
  l.form.CheckedFormat = InputFormatId::Fchk;
  test::TempDir out;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = out.path();
  EXPECT_TRUE(LoadAndReport(test::SourceDir() + "/tests/data/fchk/water_hessian.fchk", l.model,
                            l.form, TspectraformState{}, user, options)
                  .loaded);
  return l;
}

TEST(MassChanges, ApplyToACopyOfTheLoadedModelAndBlankGivesItBack) {
  const Loaded l = loadWater();
  const MoleculeModel& loaded = l.model;
  const int top = loaded.ModeCount;
  ASSERT_GE(top, 3);
  // A copy with a selected mode and a plot shift, to check that a mass change keeps these view
  // settings.
  MoleculeModel shown = loaded;
  shown.SelectedMode = 2;
  shown.PlotShift[1] = 0.5f;

  // The list is trimmed to "H=D". Swapping H for D cuts the top frequency below 0.8 of the loaded
  // value, since heavier atoms vibrate more slowly.
  const MassChangeOutcome d = ChangeMasses(loaded, shown, "  H=D ", "water.fchk");
  EXPECT_EQ(d.list, "H=D");
  EXPECT_LT(d.model.Freq[top], 0.8f * loaded.Freq[top]);
  EXPECT_EQ(d.model.SelectedMode, 2);
  EXPECT_EQ(d.model.PlotShift[1], 0.5f);
  // The same list on the outcome would be applied twice; on the loaded model it is the same.
  const MassChangeOutcome again = ChangeMasses(loaded, d.model, "H=D", "water.fchk");
  for (int k = 1; k <= top; ++k) EXPECT_EQ(again.model.Freq[k], d.model.Freq[k]) << k;

  // A blank list returns the loaded frequencies, an empty list and no warnings, and the selected
  // mode is still kept.
  const MassChangeOutcome back = ChangeMasses(loaded, d.model, " ", "water.fchk");
  EXPECT_EQ(back.list, "");
  EXPECT_TRUE(back.warnings.empty());
  for (int k = 1; k <= top; ++k) EXPECT_EQ(back.model.Freq[k], loaded.Freq[k]) << k;
  EXPECT_EQ(back.model.SelectedMode, 2);
}

// An unreadable list raises an error that starts "Isotopes: ". A model without a Hessian cannot be
// reweighed and raises LoadError.
TEST(MassChanges, ABadListOrAFileWithoutHessianIsRefused) {
  const Loaded l = loadWater();
  try {
    ChangeMasses(l.model, l.model, "1=banana", "water.fchk");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Isotopes: ", 0), 0u) << e.what();
  }
  MoleculeModel noHessian = l.model;
  noHessian.Hessian.clear();
  EXPECT_THROW(ChangeMasses(noHessian, noHessian, "H=D", "water.fchk"), LoadError);
}

// The spinner keeps a mode that exists, its maximum becomes the mode count, and Edit3 shows
// LastMode.
TEST(MassChanges, TheModeFieldsKeepTheSpinnersModeWhileItExists) {
  Loaded l = loadWater();
  const int count = l.model.ModeCount;
  l.form.SpinEdit1 = 2;
  ShowModeRange(l.form, l.model);
  EXPECT_EQ(l.form.SpinEdit1, 2);
  EXPECT_EQ(l.form.SpinEdit1Max, count);
  EXPECT_EQ(l.form.Edit3, std::to_string(l.model.LastMode));
  // A spinner at count + 5 and a LastMode of 9999 are both clamped to the mode count.
  l.form.SpinEdit1 = count + 5;
  l.model.LastMode = 9999;
  ShowModeRange(l.form, l.model);
  EXPECT_EQ(l.form.SpinEdit1, count);
  EXPECT_EQ(l.model.LastMode, count);
  EXPECT_EQ(l.form.Edit3, std::to_string(count));
}

}  // namespace
}  // namespace nmv
