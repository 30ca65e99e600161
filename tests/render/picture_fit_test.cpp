// The fit of the molecule into the picture: scales, offsets, zoom, shifts, aspect.
#include "render/picture_fit.h"

#include <gtest/gtest.h>

#include "render/render_error.h"
#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

// Builds a fitted view in the order the tests rely on: the picture size first, then a fresh form
// whose Edit6 carries the zoom text, then the fit.
ViewTransform Fit(const MoleculeModel& m, int w, int h, const std::string& zoom = "1") {
  ViewTransform vt;
  SetPictureSize(vt, w, h);
  TForm2State form;
  form.Edit6 = zoom;
  FitToPicture(m, vt, form);
  return vt;
}

// The box spans x from -1 to 1, so ScaleX 200 puts its 2 A on 400 of the 800 pixels. ScaleY is
// negative so that larger y lands higher on the screen. OffsetY 350 is 300 plus 0.25 * 200, which
// puts the box's y centre at the picture's middle.
TEST(FitToPicture, WideMoleculeFillsTheMiddleHalfOfTheWidth) {
  const ViewTransform vt = Fit(test::Triatomic(), 800, 600);
  EXPECT_FLOAT_EQ(vt.ScaleX, 200);
  EXPECT_FLOAT_EQ(vt.ScaleY, -200);
  EXPECT_FLOAT_EQ(vt.OffsetX, 400);
  EXPECT_FLOAT_EQ(vt.OffsetY, 350);
  EXPECT_FLOAT_EQ(vt.BoxMinX, -1);
  EXPECT_FLOAT_EQ(vt.BoxMaxY, 0.5f);
  EXPECT_FLOAT_EQ(vt.Zoom, 1);
}

// Each side would allow its own scale: the width gives 800 / 2 / 2 = 200 and the height 150. The
// smaller one wins, as the expected ScaleX shows.
TEST(FitToPicture, OneAtomSitsInTheCentreOfATwoAngstromBox) {
  const ViewTransform vt = Fit(test::OneAtom(3, -2, 1), 800, 600);
  EXPECT_FLOAT_EQ(vt.BoxMaxX - vt.BoxMinX, 2);
  EXPECT_FLOAT_EQ(vt.BoxMaxY - vt.BoxMinY, 2);
  EXPECT_EQ(ScreenX(vt, 3, 1), 400);
  EXPECT_EQ(ScreenY(vt, -2), 300);
  EXPECT_FLOAT_EQ(vt.ScaleX, 150);  // the height limits: 600 / 2 / 2 A
}

// Zoom 2 doubles 200 to 400 pixels per A, so the 2 A width runs from pixel 0 to 800.
TEST(FitToPicture, ZoomTwoMakesTheLimitingSideSpanThePicture) {
  const ViewTransform vt = Fit(test::Triatomic(), 800, 600, "2");
  EXPECT_EQ(ScreenX(vt, -1, 0), 0);
  EXPECT_EQ(ScreenX(vt, 1, 0), 800);
  EXPECT_EQ(ScreenY(vt, 0.25f), 300);  // the box's centre stays in the middle
}

// Here the height allows 75 and the 0.5 A width would allow 800. The smaller scale is used on both
// axes, so y = 4 maps to 300 - 2 * 75 = 150.
TEST(FitToPicture, TallMoleculeIsLimitedByTheHeight) {
  MoleculeModel m = test::OneAtom();
  AllocateModel(m, 2, 1);
  m.AtomCount = 2;
  test::SetAtom(m, 2, 0.5f, 4, 0, " C");
  const ViewTransform vt = Fit(m, 800, 600);
  EXPECT_FLOAT_EQ(vt.ScaleY, -75);  // 600 / 2 / 4 A
  EXPECT_FLOAT_EQ(vt.ScaleX, 75);
  EXPECT_EQ(ScreenY(vt, 4), 150);
  EXPECT_EQ(ScreenY(vt, 0), 450);
  EXPECT_EQ(ScreenX(vt, 0.25f, 0), 400);
}

TEST(FitToPicture, ShiftsMoveTheMoleculeRightAndUp) {
  MoleculeModel m = test::OneAtom(0.5f, 0.25f, 0);
  m.PlotShift[1] = 0.5f;
  m.PlotShift[2] = 0.25f;
  // MouseShift belongs to the view and PlotShift to the model; both are set before the fit takes
  // the box.
  ViewTransform vt;
  vt.MouseShift[1] = 0.5f;
  SetPictureSize(vt, 800, 600);
  TForm2State form;
  FitToPicture(m, vt, form);
  // The box is taken less both shifts, so the atom ends 1 A right, 0.25 A up of the centre.
  EXPECT_EQ(ScreenX(vt, 0.5f, 0), 400 + 150);
  EXPECT_EQ(ScreenY(vt, 0.25f), 262);  // 300 - 37.5 = 262.5 rounds to the even 262
}

// A comma as the decimal mark fails to parse, and the message names the "Geometry" field.
TEST(FitToPicture, BadZoomTextStopsWithAMessage) {
  ViewTransform vt;
  SetPictureSize(vt, 800, 600);
  TForm2State form;
  form.Edit6 = "1,5";
  try {
    FitToPicture(test::Triatomic(), vt, form);
    FAIL() << "no error";
  } catch (const RenderError& e) {
    EXPECT_STREQ(e.what(), "\"Geometry\": '1,5' is not a valid floating point value");
  }
}

// An empty model throws even without a picture size.
TEST(FitToPicture, NoMoleculeIsAnError) {
  ViewTransform vt;
  TForm2State form;
  EXPECT_THROW(FitToPicture(MoleculeModel{}, vt, form), RenderError);
}

// Only the size matters here. CopyRect is not overridden, and the last check expects the inherited
// one to throw std::logic_error.
TEST(SetPictureSize, TakesTheTargetsSize) {
  struct Fixed : DrawingSurface {
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetPixel(int, int, int32_t) override {}
    void Ellipse(int, int, int, int) override {}
    void Polygon(const std::vector<Point>&) override {}
    void Rectangle(int, int, int, int) override {}
    void TextOut(int, int, const std::string&) override {}
    void SetPenColour(int32_t) override {}
    int32_t PenColour() const override { return 0; }
    void SetPenWidth(int) override {}
    void SetBrushColour(int32_t) override {}
    void SetBrushStyle(BrushStyle) override {}
    void SetFont(const FontSpec&) override {}
    void SetFontColour(int32_t) override {}
    void SetFontSize(int) override {}
    int TextHeight() const override { return 11; }
    int Width() const override { return 4961; }
    int Height() const override { return 3508; }
  } page;
  ViewTransform vt;
  SetPictureSize(vt, page);
  EXPECT_EQ(vt.PictureWidth, 4961);
  EXPECT_EQ(vt.PictureHeight, 3508);
  EXPECT_THROW(page.CopyRect({}, page, {}), std::logic_error);
}

// A factor of 0.5 halves each distance from the centre (400, 300), then moves the result 10 right
// and 20 up. H2 at (600, 250) ends at (510, 255).
TEST(MoveFit, ScalesAboutThePictureCentreThenShifts) {
  ViewTransform vt = Fit(test::Triatomic(), 800, 600);
  const int x = ScreenX(vt, 1, 0), y = ScreenY(vt, 0.5f);  // H2 at (600, 250)
  MoveFit(vt, 0.5, 10, -20);
  EXPECT_EQ(ScreenX(vt, 1, 0), (x - 400) / 2 + 400 + 10);
  EXPECT_EQ(ScreenY(vt, 0.5f), (y - 300) / 2 + 300 - 20);
  EXPECT_FLOAT_EQ(vt.ScaleX, 100);
  EXPECT_FLOAT_EQ(vt.BoxMaxX, 1) << "the atoms' box stays for the plot file";
}

// The shown mode texts take the bottom 600 - 524 = 76 pixels.
TEST(PictureRoom, LeavesOutTheModeTextsWhenTheyAreShown) {
  ViewTransform vt;
  SetPictureSize(vt, 800, 600);
  const Rect all = PictureRoom(vt, false), above = PictureRoom(vt, true);
  EXPECT_EQ(all.bottom, 600);
  EXPECT_EQ(above.bottom, 524);
  EXPECT_EQ(above.right, 800);
}

// The target is the room less 12 pixels at each edge. Right by 50: 788 - 850 = -62. Up and down:
// 1000 pixels do not fit in 524, so halving about y = 300 maps -200 to 50 and 800 to 550, and
// moving 550 onto 512 gives -38.
TEST(FitMoveInto, ShiftsWhatFitsShrinksWhatDoesNotAndLeavesZoomedAxesAlone) {
  const Rect room{0, 0, 800, 524};
  const Rect target{12, 12, 788, 512};
  const struct {
    const char* name;
    Rect drawn, atoms;
    bool needed;
    double factor, dx, dy;
  } cases[] = {
      {"inside", {100, 100, 700, 500}, {200, 200, 600, 400}, false, 1, 0, 0},
      {"on the edge", {0, 0, 800, 524}, {200, 200, 600, 400}, false, 1, 0, 0},
      {"right by 50: shifted left", {300, 200, 850, 300}, {300, 200, 500, 300}, true, 1, -62, 0},
      {"up and down: half as high, then down to the target",
       {350, -200, 450, 800},
       {350, 250, 450, 350},
       true,
       0.5,
       0,
       -38},
      {"atoms beyond both sides: zoom kept",
       {-100, 200, 900, 300},
       {-50, 200, 850, 300},
       false,
       1,
       0,
       0},
  };
  for (const auto& c : cases) {
    DrawnExtent e;
    e.any = true;
    e.drawn = c.drawn;
    e.atoms = c.atoms;
    // The last two arguments are the centre of scaling, which the -38 of the halving case bears
    // out.
    const FitMove m = FitMoveInto(e, room, target, 400, 300);
    EXPECT_EQ(m.needed, c.needed) << c.name;
    EXPECT_DOUBLE_EQ(m.factor, c.factor) << c.name;
    EXPECT_DOUBLE_EQ(m.dx, c.dx) << c.name;
    EXPECT_DOUBLE_EQ(m.dy, c.dy) << c.name;
  }
}

}  // namespace
}  // namespace nmv
