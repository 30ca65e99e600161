// Mode range, linearity test and the page-header skip.
#include "readers/model_helpers.h"

#include <gtest/gtest.h>

#include "model/errors.h"

namespace nmv {
namespace {

struct Fixture {
  MoleculeModel model;
  TForm2State form;
  TspectraformState spectra;
  CollectingDialog user;
  LoadContext ctx{model, form, spectra, user, "mol.out", "."};
};

TEST(SetModeRange, PublishesTheCountToTheFormAndTheModel) {
  Fixture f;
  AllocateModel(f.model, 5, 15);
  f.model.Freq[12] = 1234.567f;
  SetModeRange(f.ctx, 12, f.model.FirstMode, f.model.LastMode);
  EXPECT_EQ(f.model.FirstMode, 1);
  EXPECT_EQ(f.model.LastMode, 12);
  EXPECT_EQ(f.form.Edit3, "12");
  EXPECT_EQ(f.form.Edit2, "1") << "First mode is not touched";
  EXPECT_EQ(f.form.SpinEdit1, 12);
  EXPECT_EQ(f.form.SpinEdit1Min, 1);
  EXPECT_EQ(f.form.SpinEdit1Max, 12);
  EXPECT_EQ(f.form.Edit1, "1234.57");
  EXPECT_THROW(SetModeRange(f.ctx, 16, f.model.FirstMode, f.model.LastMode), LoadError);
}

TEST(CheckLinear, FindsMoleculesOnACoordinateAxis) {
  Fixture f;
  AllocateModel(f.model, 2, 6);
  f.model.AtomCount = 2;
  f.model.Coords[1][3] = -0.56f;  // CO on the z axis
  f.model.Coords[2][3] = 0.57f;
  EXPECT_TRUE(CheckLinear(f.ctx));
  EXPECT_TRUE(f.form.Label3Visible);

  Fixture g;
  AllocateModel(g.model, 2, 6);
  g.model.AtomCount = 2;
  g.model.Coords[1][3] = -0.56f;
  g.model.Coords[2][3] = 0.57f;
  g.model.Coords[1][1] = g.model.Coords[2][1] = 1.0f;
  EXPECT_FALSE(CheckLinear(g.ctx));
  EXPECT_FALSE(g.form.Label3Visible);
}

TEST(SkipFormFeedLine, SkipsOnlyAPageMark) {
  PendingError slot;
  TextInput in = TextInput::FromString("1 PAGE 2\n ABC\n", "t", slot);
  SkipFormFeedLine(in);
  EXPECT_EQ(in.Line(), 2);
  SkipFormFeedLine(in);
  EXPECT_EQ(in.ReadLine(), "ABC");
}

}  // namespace
}  // namespace nmv
