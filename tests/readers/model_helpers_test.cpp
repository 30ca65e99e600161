// Mode range, linearity test, elements, the wave vector and the page-header skip.
#include "readers/model_helpers.h"

#include <gtest/gtest.h>

#include "model/errors.h"

namespace nmv {
namespace {

// ctx is declared after model and spectra because members are built in declaration order and ctx
// is made from both.
struct Fixture {
  MoleculeModel model;
  TspectraformState spectra;
  LoadContext ctx{model, spectra, "mol.out", "."};
};

// SetModeRange always starts the range at mode 1. It copies the count and the last mode's
// frequency into the form, so a later change to Freq[12] is not seen there. A count of 16, past
// the 15 given to AllocateModel, throws and leaves the form as it was.
TEST(SetModeRange, SetsTheModelAndNotesTheCountForTheForm) {
  Fixture f;
  AllocateModel(f.model, 5, 15);
  f.model.Freq[12] = 1234.567f;
  SetModeRange(f.ctx, 12, f.model.FirstMode, f.model.LastMode);
  EXPECT_EQ(f.model.FirstMode, 1);
  EXPECT_EQ(f.model.LastMode, 12);
  EXPECT_EQ(f.ctx.form.modeCount, 12);
  EXPECT_EQ(f.ctx.form.modeFrequency, 1234.567f) << "the frequency as it is when the range is set";
  f.model.Freq[12] = 99.0f;
  EXPECT_EQ(f.ctx.form.modeFrequency, 1234.567f);
  EXPECT_THROW(SetModeRange(f.ctx, 16, f.model.FirstMode, f.model.LastMode), LoadError);
  EXPECT_EQ(f.ctx.form.modeCount, 12) << "a refused count notes nothing";
}

// Two atoms with x = y = 0 lie on the z axis and count as linear. Moving both to x = 1 keeps them
// on a line, but not on an axis, so the test fails and form.linear is cleared.
TEST(CheckLinear, FindsMoleculesOnACoordinateAxis) {
  Fixture f;
  AllocateModel(f.model, 2, 6);
  f.model.AtomCount = 2;
  f.model.Coords[1][3] = -0.56f;  // CO on the z axis
  f.model.Coords[2][3] = 0.57f;
  EXPECT_TRUE(CheckLinear(f.ctx));
  EXPECT_TRUE(f.ctx.form.linear);

  Fixture g;
  AllocateModel(g.model, 2, 6);
  g.model.AtomCount = 2;
  g.model.Coords[1][3] = -0.56f;
  g.model.Coords[2][3] = 0.57f;
  g.model.Coords[1][1] = g.model.Coords[2][1] = 1.0f;
  EXPECT_FALSE(CheckLinear(g.ctx));
  EXPECT_FALSE(g.ctx.form.linear);
}

// "1 PAGE 2" is a page mark and is consumed. " ABC" is not, so the second call leaves it to
// ReadLine.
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
