// The mode picture as sequences of surface calls: standard and user-defined variants, printer
// and export targets, options, depth order, clipping, stereo, intensity circles.
#include "render/mode_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/mode_texts.h"
#include "render/model_turns.h"
#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "render/recording_surface.h"
#include "render/render_error.h"
#include "tests/render/test_molecules.h"
#include "tests/render/test_surface.h"

namespace nmv {
namespace {

using Trace = std::vector<std::string>;

// A fixture that bundles every argument DrawModePicture takes with an 800 × 600 recording surface.
// Each test builds its own Picture because Draw changes the model (AtomScore) and the view
// transform (scale, offsets), and because the surface keeps every op it records. The hooks capture
// `this`, so a Picture is used where it was built: a copy's hooks would still write into the
// original's caption and counter.
struct Picture {
  MoleculeModel model = test::Triatomic();
  ViewTransform vt;
  TForm2State form;
  PlotSettings settings;
  PictureFlags flags;
  TspecformState spectrum;
  PictureHooks hooks;
  std::string caption;
  int spectrumCalls = 0;
  // The 800 × 600 size is what the expected coordinates rest on, for example the mode-text row at
  // 525 = 0.875 × 600 and the centre at x = 400.
  RecordingSurface surface{800, 600};

  Picture() {
    // Dipoles a tenth of the fixture's, so that they stay inside the window and the picture
    // keeps the atoms' own fit: electric tip at (500, 300), magnetic tip at (420, 390).
    for (int a = 1; a <= 3; ++a) {
      model.ElDipole[1][a] /= 10;
      model.MagDipole[1][a] /= 10;
    }
    // Instead of touching a window, the hooks record their effects here. The caption lands in
    // `caption`, each spectrum draw bumps `spectrumCalls`, and the dialog state is read from
    // `spectrum`, so tests switch intensity circles on through p.spectrum.
    hooks.SetCaption = [this](const std::string& c) { caption = c; };
    hooks.DrawSpectrum = [this] { ++spectrumCalls; };
    hooks.SpectrumDialog = &spectrum;
  }
  // Window is the default target. Tests pass Printer or Bitmap to compare the other code paths
  // against it.
  ModePictureResult Draw(PictureTarget target = PictureTarget::Window) {
    return DrawModePicture(surface, target, model, vt, form, settings, flags, hooks);
  }
  // Only the text ops, filtered by the trace's "text" prefix, so label and mode-text checks ignore
  // lines and rectangles.
  Trace Texts() const { return surface.Trace("text"); }
  // Counts the trace lines that contain `fragment` anywhere. "pen=00FFFF" therefore matches every
  // pen width, and "'1'" matches only a text whose whole string is 1.
  int Count(const std::string& fragment) const {
    const Trace t = surface.Trace();
    return static_cast<int>(std::count_if(t.begin(), t.end(), [&](const std::string& s) {
      return s.find(fragment) != std::string::npos;
    }));
  }
};

// ---- The standard picture ----

const Trace kStandardWindow = {
    "rect 0,0-800,600 pen=000000/1 brush=000000",
    "line 400,350-600,250 pen=FFFFFF/1",
    "line 400,350-200,250 pen=FFFFFF/1",
    "text 400,350 'O' font=FFFFFF/8 brush=clear",
    "text 409,350 '1' font=FFFFFF/8 brush=clear",  // after the symbol's width 7 and a gap of 2
    "line 400,350-400,330 pen=008000/2",
    "line 400,350-400,370 pen=0000FF/2",
    "text 600,250 'H' font=FFFFFF/8 brush=clear",
    "text 609,250 '2' font=FFFFFF/8 brush=clear",
    "line 600,250-700,300 pen=008000/2",
    "line 600,250-500,200 pen=0000FF/2",
    "text 200,250 'H' font=FFFFFF/8 brush=clear",
    "text 209,250 '3' font=FFFFFF/8 brush=clear",
    "line 200,250-100,300 pen=008000/2",
    "line 200,250-300,200 pen=0000FF/2",
    "line 400,350-500,300 pen=00FFFF/1",
    "line 400,350-420,390 pen=800080/1",
    "text 100,525 '   1' font=FFFFFF/8 brush=clear",
    "text 200,525 '   1595.25' font=FFFFFF/8 brush=clear",
    "text 600,525 'D =    0.31250 D^2' font=FFFFFF/8 brush=clear",
    "text 600,562 'R =   -0.25000 1E-8 D^2' font=FFFFFF/8 brush=clear",
};

// In the caption the frequency 1595.25 is rounded to one decimal (1595.3). spectrumCalls stays 0
// because the form's CheckBox2 (the spectrum switch) is off by default.
TEST(StandardPicture, WhiteOnBlackWithGreenAndRedDisplacements) {
  Picture p;
  const ModePictureResult r = p.Draw();
  EXPECT_EQ(p.surface.Trace(), kStandardWindow);
  EXPECT_EQ(p.caption, "Mode 1 (1595.3 cm-1); press <m> to see menu.");
  EXPECT_FLOAT_EQ(r.MaxAtomScore, 0.3225f);
  EXPECT_FLOAT_EQ(p.model.AtomScore[1], 0.01f);
  EXPECT_EQ(p.vt.PictureWidth, 800);
  EXPECT_EQ(p.spectrumCalls, 0);
}

// The bitmap export and the window must produce the same calls and the same caption, op for op.
TEST(StandardPicture, ExportDrawsExactlyTheScreenPicture) {
  Picture window, bitmap;
  window.Draw(PictureTarget::Window);
  bitmap.Draw(PictureTarget::Bitmap);
  EXPECT_EQ(bitmap.surface.Trace(), window.surface.Trace());
  EXPECT_EQ(bitmap.caption, window.caption);
}

// The printer gets no background rectangle, so t[0] is already the first bond. Arrows turn black,
// with the plus line widened from 2 to 4 and the minus line to 8. The ten black texts are six
// labels (O, 1, H, 2, H, 3) plus four mode texts.
TEST(StandardPicture, PrinterDrawsBlackWithWidePensAndNoBackground) {
  Picture p;
  p.Draw(PictureTarget::Printer);
  const Trace t = p.surface.Trace();
  EXPECT_EQ(p.Count("rect"), 0);
  EXPECT_EQ(p.caption, "");
  EXPECT_EQ(t[0], "line 400,350-600,250 pen=000000/1");
  EXPECT_EQ(t[2], "text 400,350 'O' font=000000/8 brush=clear");
  EXPECT_EQ(t[4], "line 400,350-400,330 pen=000000/4");
  EXPECT_EQ(t[5], "line 400,350-400,370 pen=000000/8");
  EXPECT_EQ(p.Count("pen=00FFFF/1"), 1);  // the dipoles keep their colours
  EXPECT_EQ(p.Count("font=000000/8"), 10);
}

// With both label flags 'n' and CheckBox1 off, no text is drawn at all, mode texts included. The 8
// lines are the 2 bonds plus a plus and a minus arrow for each of the 3 atoms.
TEST(StandardPicture, FlagsLeaveOutLabelsDipolesAndModeTexts) {
  Picture p;
  p.flags.ShowAtomNumbers = 'n';
  p.flags.ShowAtomSymbols = 'n';
  p.form.CheckBox1 = false;
  p.Draw();
  EXPECT_TRUE(p.Texts().empty());
  EXPECT_EQ(p.Count("pen=00FFFF"), 0);
  EXPECT_EQ(p.Count("pen=800080"), 0);
  EXPECT_EQ(p.surface.Trace("line").size(), 8u);
}

// The scale multiplies offsets from the start point. Atom 2's plus arrow grows from (100, 50) to
// (200, 100), ending at 800,350. The electric dipole's (100, −50) becomes (200, −100), ending at
// 600,250.
TEST(StandardPicture, DisplacementScaleStretchesArrowsAndDipoles) {
  Picture p;
  p.flags.DisplacementScale = 2;
  p.Draw();
  EXPECT_EQ(p.Count("line 600,250-800,350 pen=008000/2"), 1);
  EXPECT_EQ(p.Count("line 400,350-600,250 pen=00FFFF/1"), 1);
}

// t[6] is the first label of the second image, because the first image draws six labels (O, 1, H,
// 2, H, 3). The dipole's offset (100, −50) is halved to (50, −25) from the origin 550,350.
TEST(StandardPicture, StereoDrawsAtomsTwiceAndDipolesAndTextsOnce) {
  Picture p;
  p.vt.StereoOn = true;
  p.Draw();
  EXPECT_EQ(p.Count("'O'"), 2);
  EXPECT_EQ(p.Count("pen=00FFFF/1"), 1);
  EXPECT_EQ(p.Count("1595.25"), 1);
  const Trace t = p.surface.Trace("text");
  EXPECT_EQ(t[0], "text 250,350 'O' font=FFFFFF/8 brush=clear");  // half size, 150 left
  EXPECT_EQ(t[6], "text 550,350 'O' font=FFFFFF/8 brush=clear");  // 150 right
  // The dipoles start from the origin of the second image.
  EXPECT_EQ(p.Count("line 550,350-600,325 pen=00FFFF/1"), 1);
}

// What the loaded file holds decides, never the Input Format menu's tick.
TEST(StandardPicture, GaussianNinetyEightShowsTheRowsAsRead) {
  // With RotStrengthAsPrinted set, R is taken from RotStrengthRead as is, whatever format is
  // ticked.
  Picture p;
  p.model.Facts.RotStrengthAsPrinted = true;   // a Gaussian 98 output's
  p.form.CheckedFormat = InputFormatId::Orca;  // ticked after the load
  p.model.DipStrength[1] = 12.5f;              // the dipole strength the Gaussian 98 reader keeps
  p.model.RotStrengthRead[1] = -3.25f;
  p.model.RotStrength[1] = 7e-8f;
  p.Draw();
  EXPECT_EQ(p.Count("'D =   12.50000 D^2'"), 1);
  EXPECT_EQ(p.Count("'R =   -3.25000 1E-8 D^2'"), 1);

  // Without that fact, R comes from RotStrength in units of 1E-8: 7e-8 / 1e-8 gives 7.00000, and
  // the read value −3.25 is never shown.
  Picture q;  // another format's file with Gaussian 98 ticked since
  q.form.CheckedFormat = InputFormatId::Gaussian98;
  q.model.RotStrengthRead[1] = -3.25f;
  q.model.RotStrength[1] = 7e-8f;
  q.Draw();
  EXPECT_EQ(q.Count("-3.25000"), 0);
  EXPECT_EQ(q.Count(" 7.00000 1E-8 D^2'"), 1);
}

// A single atom lands at the picture centre 400,300, not at the triatomic fixture's 350 row. Its
// arrows run 15 pixels either way along x.
TEST(StandardPicture, OneAtomIsDrawnInTheCentre) {
  Picture p;
  p.model = test::OneAtom(2, 3, 0);
  p.form.CheckBox1 = false;
  p.flags.ShowAtomNumbers = 'n';
  p.Draw();
  EXPECT_EQ(p.surface.Trace(),
            (Trace{"rect 0,0-800,600 pen=000000/1 brush=000000",
                   "text 400,300 'C' font=FFFFFF/8 brush=clear",
                   "line 400,300-415,300 pen=008000/2", "line 400,300-385,300 pen=0000FF/2"}));
}

// The zoom text is parsed after the background is painted, so an unreadable value leaves exactly
// one rectangle behind the thrown error.
TEST(StandardPicture, BadZoomStopsAfterTheBackground) {
  Picture p;
  p.form.Edit6 = "two";
  EXPECT_THROW(p.Draw(), RenderError);
  EXPECT_EQ(p.surface.Trace(), Trace{"rect 0,0-800,600 pen=000000/1 brush=000000"});
}

// Mode 0 means none is selected, and mode 3 lies beyond the fixture's modes. An empty model has no
// molecule. Each case throws before any op is recorded.
TEST(ModePicture, NoModeOrNoMoleculeIsAnError) {
  Picture p;
  p.model.SelectedMode = 0;
  EXPECT_THROW(p.Draw(), RenderError);
  p.model.SelectedMode = 3;
  EXPECT_THROW(p.Draw(), RenderError);
  Picture q;
  q.model = MoleculeModel{};
  EXPECT_THROW(q.Draw(), RenderError);
  EXPECT_TRUE(p.surface.ops().empty());
}

// With no displacement at all, normalising still returns a maximum score of 1 rather than dividing
// by zero, and the atom's own score is 0.
TEST(ModePicture, NormalisingAModeWhereNothingMoves) {
  Picture p;
  p.model = test::OneAtom();
  test::SetDisp(p.model, 1, 1, 0, 0, 0);
  p.settings.NormalizeDisplacements = true;
  EXPECT_FLOAT_EQ(p.Draw().MaxAtomScore, 1);
  EXPECT_FLOAT_EQ(p.model.AtomScore[1], 0);
  // In the triatomic fixture atom 2 moves most, so after normalising its score is exactly 1.
  Picture q;
  q.settings.NormalizeDisplacements = true;
  EXPECT_FLOAT_EQ(q.Draw().MaxAtomScore, 1);
  EXPECT_FLOAT_EQ(q.model.AtomScore[2], 1);
}

// This case draws through a real QPainter image, so a GUI application must exist first. The
// sampled points are midpoints of segments from the standard trace. For example, (650, 275) is
// halfway along atom 2's plus line from 600,250 to 700,300.
TEST(StandardPicture, RealPixelsOnAnImage) {
  EnsureGuiApplication();
  Picture p;
  ImageSurface image(800, 600);
  DrawModePicture(image, PictureTarget::Bitmap, p.model, p.vt, p.form, p.settings, p.flags);
  const Image img = image.ToImage();
  EXPECT_EQ(img.at(10, 10), 0u);           // black background
  EXPECT_EQ(img.at(300, 300), 0xFFFFFFu);  // middle of the bond 1-3
  EXPECT_EQ(img.at(650, 275), 0x008000u);  // the +d line of atom 2
  EXPECT_EQ(img.at(550, 225), 0x0000FFu);  // the -d line of atom 2
}

// ---- The user-defined picture ----

PlotSettings UserSettings(int arrowStyle = 1) {
  // User-defined plotting with the given displacement style. The default style 1 draws a plus and
  // a minus line for each atom that passes the cut-off.
  PlotSettings s;
  s.UserDefinedPlotting = true;
  s.ArrowStyle = arrowStyle;
  return s;
}

// The user-defined picture inverts the colours, with a white background and black bonds. Symbols
// are shifted up-left by half the text height (5 pixels at 8 points) on an opaque white brush. The
// number sits at the symbol's x + 7 + 2 but keeps y 350. Magnetic dipole comes first, in FF00FF at
// width 2, and the mode texts gain two leading blanks.
TEST(UserDefinedPicture, OptionsColoursLabelsArrowsDipolesAndTexts) {
  Picture p;
  p.settings = UserSettings();
  p.Draw();
  const Trace expected = {
      "rect 0,0-800,600 pen=FFFFFF/1 brush=FFFFFF",
      "line 400,350-600,250 pen=000000/1",
      "line 400,350-200,250 pen=000000/1",
      "text 395,345 'O' font=000000/8 brush=FFFFFF",
      "text 404,350 '1' font=000000/8 brush=FFFFFF",  // after the symbol's width and a gap
      // atom 1 moves less than 10 % of the most: no arrow
      "text 595,245 'H' font=000000/8 brush=FFFFFF",
      "text 604,250 '2' font=000000/8 brush=FFFFFF",
      "line 600,250-700,300 pen=008000/2",
      "line 600,250-500,200 pen=0000FF/4",
      "text 195,245 'H' font=000000/8 brush=FFFFFF",
      "text 204,250 '3' font=000000/8 brush=FFFFFF",
      "line 200,250-100,300 pen=008000/2",
      "line 200,250-300,200 pen=0000FF/4",
      "line 400,350-420,390 pen=FF00FF/2",  // magnetic first
      "line 400,350-500,300 pen=00FFFF/2",  // then electric
      "text 100,525 '     1' font=000000/8 brush=FFFFFF",
      "text 200,525 '     1595.25' font=000000/8 brush=FFFFFF",
      "text 600,525 '  D =    0.31250 D^2' font=000000/8 brush=FFFFFF",
      "text 600,562 '  R =   -0.25000 1E-8 D^2' font=000000/8 brush=FFFFFF",
  };
  EXPECT_EQ(p.surface.Trace(), expected);
  EXPECT_EQ(p.caption, "Mode 1 (1595.3 cm-1); press <m> to see menu.");
}

// On the printer the picture keeps the printer's font and never calls SetFont, yet it still sets
// the caption.
TEST(UserDefinedPicture, PrinterKeepsItsOwnFontAndStillSetsTheCaption) {
  Picture p;
  p.settings = UserSettings();
  p.Draw(PictureTarget::Printer);
  for (const RecordedOp& op : p.surface.ops()) EXPECT_NE(op.kind, OpKind::SetFont);
  EXPECT_FALSE(p.caption.empty());
  // At 12 points the text height is 16, so the symbol moves up-left by 16 / 2 = 8, from 400,350 to
  // 392,342.
  Picture w;
  w.settings = UserSettings();
  w.settings.LabelFontSize = 12;
  w.Draw();
  EXPECT_EQ(w.Count("text 392,342 'O' font=000000/12"), 1);  // h = 16
}

// With symbols off, the number takes the symbol's shifted place (395,345) with one leading blank.
// With both flags off, atom 1 gets no label.
TEST(UserDefinedPicture, LabelPlacesFollowTheFlags) {
  const struct {
    char symbols, numbers;
    Trace texts;  // of atom 1
  } cases[] = {
      {'y', 'y', {"text 395,345 'O'", "text 404,350 '1'"}},
      {'n', 'y', {"text 395,345 ' 1'"}},
      {'y', 'n', {"text 395,345 'O'"}},
      {'n', 'n', {}},
  };
  for (const auto& c : cases) {
    Picture p;
    p.settings = UserSettings();
    p.flags.ShowAtomSymbols = c.symbols;
    p.flags.ShowAtomNumbers = c.numbers;
    p.Draw();
    // Only texts starting at atom 1's two label positions are kept, with the font part cut off, so
    // other atoms and the mode texts do not interfere.
    Trace got;
    for (const std::string& t : p.Texts())
      if (t.rfind("text 395,", 0) == 0 || t.rfind("text 404,", 0) == 0)
        got.push_back(t.substr(0, t.find(" font")));
    EXPECT_EQ(got, c.texts) << c.symbols << c.numbers;
  }
}

// Atoms 2 and 3 are at 100 % and atom 1 falls between 3.1 % and 3.2 %. An atom gets its two arrow
// lines only when its share is strictly above the cut-off: "100" removes all, "3.2" removes atom
// 1, "3.1" keeps it. Blanks around the number are accepted.
TEST(UserDefinedPicture, CutOffChoosesWhichAtomsGetArrows) {
  const struct {
    const char* cutOff;
    int arrowLines;
  } cases[] = {{"0", 6}, {"10", 4}, {"99.9", 4}, {"100", 0}, {" 3.2 ", 4}, {"3.1", 6}};
  for (const auto& c : cases) {
    Picture p;
    p.settings = UserSettings();
    p.settings.CutOffPercent = c.cutOff;
    p.Draw();
    EXPECT_EQ(p.Count("pen=008000/2") + p.Count("pen=0000FF/4"), c.arrowLines) << c.cutOff;
  }
}

// A z exactly on a clip limit excludes the atom, with its label and arrow. Atom 1's bond to atom 3
// is still drawn, because bonds belong to the lower-numbered atom.
TEST(UserDefinedPicture, AtomOnAClipLimitIsLeftOutButItsBondFromALowerAtomStays) {
  Picture p;
  p.model.Coords[2][3] = 0.5f;
  p.model.Coords[3][3] = -0.5f;
  p.settings = UserSettings();
  p.settings.ZClipLow = "-0.5";
  p.Draw();
  EXPECT_EQ(p.Count("'3'"), 0);
  EXPECT_EQ(p.Count("'2'"), 1);
  EXPECT_EQ(p.Count("line 200,250-"), 0);  // no arrow of atom 3
  EXPECT_EQ(p.Count("line 400,350-200,250 pen=000000/1"), 1);
  // The surface keeps every op, so it is cleared before the second draw. Once atom 1 at z = 0 is
  // clipped, both bonds drawn from it vanish.
  p.surface.Clear();
  p.settings.ZClipHigh = "0";
  p.Draw();
  EXPECT_EQ(p.Count("'1'"), 0);  // z = 0 is on the upper limit now
  EXPECT_EQ(p.Count("pen=000000/1"), 0);
  EXPECT_EQ(p.Count("'O'"), 0);
}

// Collects, in drawing order, the texts that are exactly one digit, that is the atom numbers. Mode
// texts such as '     1' are longer and are skipped.
std::vector<int> NumberOrder(const Picture& p) {
  std::vector<int> order;
  for (const std::string& t : p.Texts()) {
    if (t.size() > 4 && t.find("font") != std::string::npos) {
      const auto open = t.find('\'');
      const std::string s = t.substr(open + 1, t.find('\'', open + 1) - open - 1);
      if (s.size() == 1 && std::isdigit(static_cast<unsigned char>(s[0])))
        order.push_back(s[0] - '0');
    }
  }
  return order;
}

// Atoms are drawn in rising z, so the lowest z comes first. In the case z = (0, 0.5, −0.5) that
// gives 3, 1, 2. The sort is not stable: equal depths 1, 1 come out 2 before 1.
TEST(UserDefinedPicture, AtomsAreDrawnFarthestFirstByTheExchangeSort) {
  const struct {
    float z1, z2, z3;
    std::vector<int> order;
  } cases[] = {
      {0, 0, 0, {1, 2, 3}},
      {0, 0.5f, -0.5f, {3, 1, 2}},
      {1, 1, 0, {3, 2, 1}},  // equal depths: the exchange sort leaves 2 before 1
      {1, 0, 0, {2, 3, 1}},
  };
  for (const auto& c : cases) {
    Picture p;
    p.model.Coords[1][3] = c.z1;
    p.model.Coords[2][3] = c.z2;
    p.model.Coords[3][3] = c.z3;
    p.settings = UserSettings();
    p.Draw();
    EXPECT_EQ(NumberOrder(p), c.order) << c.z1 << " " << c.z2 << " " << c.z3;
  }
}

// With cut-off 0 even atom 1 gets an arrow. Its ops then run label O (t[1]) and number (t[2]),
// plus and minus arrow (t[3], t[4]), and then its first bond (t[5]). The two bonds are repeated
// just before the magnetic dipole.
TEST(UserDefinedPicture, BondsAboveDrawsBondsAfterTheArrowsAndAgainAtTheEnd) {
  Picture p;
  p.settings = UserSettings();
  p.settings.CutOffPercent = "0";
  p.settings.BondsAbove = true;
  p.Draw();
  const Trace t = p.surface.Trace();
  // Atom 1: labels, its arrow, then its bonds; after all atoms the bonds once more.
  EXPECT_EQ(t[1], "text 395,345 'O' font=000000/8 brush=FFFFFF");
  EXPECT_EQ(t[3], "line 400,350-400,330 pen=008000/2");
  EXPECT_EQ(t[5], "line 400,350-600,250 pen=000000/1");
  EXPECT_EQ(p.Count("line 400,350-600,250 pen=000000/1"), 2);
  const auto last = std::find(t.begin(), t.end(), "line 400,350-420,390 pen=FF00FF/2");
  ASSERT_NE(last, t.end());
  EXPECT_EQ(*(last - 1), "line 400,350-200,250 pen=000000/1");
  EXPECT_EQ(*(last - 2), "line 400,350-600,250 pen=000000/1");
}

// Each H label is drawn twice, after the arrows and once more at the end, giving 4 with the clear
// brush. Atom 1 has no arrow, so atom 2's plus arrow is t[5], its minus arrow t[6] and its H label
// t[7].
TEST(UserDefinedPicture, TextAboveDrawsLabelsAfterTheArrowsAndAgainAtTheEnd) {
  Picture p;
  p.settings = UserSettings();
  p.settings.TextAbove = true;
  p.settings.TransparentText = true;
  p.Draw();
  EXPECT_EQ(p.Count("'H' font=000000/8 brush=clear"), 4);
  const Trace t = p.surface.Trace();
  EXPECT_EQ(t[5], "line 600,250-700,300 pen=008000/2");
  EXPECT_EQ(t[7], "text 595,245 'H' font=000000/8 brush=clear");
  EXPECT_EQ(p.Count("'     1' font=000000/8 brush=clear"), 1);  // mode texts follow too
}

// Per case, for the two atoms with arrows: style 0 draws nothing. Style 1 draws one green plus
// line each, with ArrowColour unused. Style 2 draws three lines each in ArrowColour, style 3 one
// filled polygon each, and style 4 two filled shapes each.
TEST(UserDefinedPicture, EveryDisplacementStyle) {
  const struct {
    int style;
    const char* fragment;
    int count;
  } cases[] = {
      {0, "pen=008000", 0},   {1, "pen=008000/2", 2},
      {2, "pen=123456/2", 6},  // simple: shaft and two barbs per arrow
      {3, "polygon", 2},       // filled
      {4, "brush=123456", 4},  // plastic: shaft and cone per arrow
  };
  for (const auto& c : cases) {
    Picture p;
    p.settings = UserSettings(c.style);
    p.settings.ArrowColour = 0x123456;
    p.settings.ArrowLineColour = 0x654321;
    p.Draw();
    EXPECT_EQ(p.Count(c.fragment), c.count) << c.style;
  }
  // Only the polygon's leading points and its black width-2 outline with the ArrowColour fill are
  // checked, with the width given as a real number.
  Picture filled;
  filled.settings = UserSettings(3);
  filled.settings.ArrowWidth = "4.5";  // "Filled" reads the width as a real
  filled.settings.ArrowColour = 0x123456;
  filled.Draw();
  EXPECT_EQ(filled.surface.Trace("polygon").front().rfind("polygon 699,302 549,227 ", 0), 0u);
  EXPECT_NE(filled.surface.Trace("polygon").front().find("pen=000000/2 brush=123456"),
            std::string::npos);
}

// Here the electric style 1 yields three cyan width-2 lines, and magnetic style 2 yields a single
// four-point polygon filled in FF00FF.
TEST(UserDefinedPicture, DipoleStylesAndTheMagneticOriginCorrection) {
  Picture p;
  p.settings = UserSettings(0);
  p.settings.ElectricArrowStyle = 1;
  p.settings.MagneticArrowStyle = 2;
  p.Draw();
  EXPECT_EQ(p.Count("pen=00FFFF/2"), 3);
  EXPECT_EQ(p.Count("polygon 4"), 1);
  EXPECT_EQ(p.Count("brush=FF00FF"), 1);

  // With MagneticToScreenOrigin set, the magnetic dipole is corrected for the centroid's offset R
  // = (0, 0, 1). Its tip moves from 420,390 to 445,440.
  Picture q;
  q.settings = UserSettings(0);
  q.settings.MagneticToScreenOrigin = true;
  q.model.Centroid[3] = 1;
  q.form.CheckBox1 = true;
  q.Draw();
  // m' = m + f (R x mu) with f = -3.3248e-8 * 1595.25 / 2 / 0.529177.
  EXPECT_EQ(q.Count("line 400,350-445,440 pen=FF00FF/2"), 1);

  // The disk needs a z component in the magnetic dipole, and it is drawn as many separate ops
  // (more than 100 here).
  Picture disk;
  disk.settings = UserSettings(0);
  disk.settings.MagneticArrowStyle = 4;
  disk.model.MagDipole[1][3] = 1e-5f;
  disk.Draw();
  EXPECT_GT(disk.Count("FF00FF"), 100);  // the disk's pixels
}

// ElectricDipoleOn removes only the electric dipole. CheckBox1 off removes both dipoles even in
// the user-defined picture.
TEST(UserDefinedPicture, DipolesFollowTheirSwitches) {
  Picture p;
  p.settings = UserSettings(0);
  p.settings.ElectricDipoleOn = false;
  p.Draw();
  EXPECT_EQ(p.Count("pen=00FFFF"), 0);
  EXPECT_EQ(p.Count("pen=FF00FF"), 1);
  Picture q;
  q.settings = UserSettings(0);
  q.form.CheckBox1 = false;
  q.Draw();
  EXPECT_EQ(q.Count("pen=FF00FF") + q.Count("pen=00FFFF"), 0);
}

// Atoms are drawn once per stereo image, but dipoles and mode texts are drawn only once.
TEST(UserDefinedPicture, StereoDrawsAtomsTwiceAndDipolesOnce) {
  Picture p;
  p.settings = UserSettings();
  p.vt.StereoOn = true;
  p.Draw();
  EXPECT_EQ(p.Count("'O'"), 2);
  EXPECT_EQ(p.Count("pen=00FFFF/2"), 1);
  EXPECT_EQ(p.Count("'     1'"), 1);
}

// Each bad option text throws a RenderError. Its message quotes the field's label and the
// offending text, and says whether a real or an integer was expected. An empty text is invalid
// too.
TEST(UserDefinedPicture, BadOptionTextStopsThePictureWithItsName) {
  const struct {
    void (*set)(PlotSettings&);
    const char* message;
  } cases[] = {
      {[](PlotSettings& s) { s.CutOffPercent = "ten"; },
       "\"Cut Off [%]\": 'ten' is not a valid floating point value"},
      {[](PlotSettings& s) { s.BondWidth = "1.5"; },
       "\"Line Width\": '1.5' is not a valid integer value"},
      {[](PlotSettings& s) { s.ZClipLow = ""; },
       "\"Z-Clip Low\": '' is not a valid floating point value"},
      {[](PlotSettings& s) { s.MagneticScale = "x"; },
       "\"Scale\": 'x' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    Picture p;
    p.settings = UserSettings();
    c.set(p.settings);
    // If Draw returns normally, the case fails explicitly, since no error was raised.
    try {
      p.Draw();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const RenderError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The white background is always painted before the options are parsed.
    EXPECT_EQ(p.surface.Trace().front(), "rect 0,0-800,600 pen=FFFFFF/1 brush=FFFFFF");
  }
}

// The band-character text is the only addition: one more text at x 100, one text height below the
// mode-number row at 525. It carries the user-defined picture's two extra blanks and its style.
TEST(ModePicture, BandCharacterSwitchWritesItBelowTheModeNumber) {
  const std::string character = ModeBandCharacterText(test::Triatomic(), 1);
  ASSERT_NE(character.find(" %"), std::string::npos) << character;
  struct Case {
    bool userDefined;
    const char* lead;
    const char* style;
  };
  for (const Case& c : {Case{false, "", "font=FFFFFF/8 brush=clear"},
                        Case{true, "  ", "font=000000/8 brush=FFFFFF"}}) {
    SCOPED_TRACE(c.userDefined);
    Picture off, on;
    if (c.userDefined) off.settings = on.settings = UserSettings();
    on.settings.BandCharacter = true;
    off.Draw();
    on.Draw();
    Trace expected = off.surface.Trace();
    expected.push_back("text 100," + std::to_string(525 + on.surface.TextHeight()) + " '" + c.lead +
                       character + "' " + c.style);
    EXPECT_EQ(on.surface.Trace(), expected);
  }
  // Nothing moves inside the molecule (a shift of the whole): no line at all.
  Picture still, stillOff;
  still.settings.BandCharacter = true;
  for (int i = 1; i <= 3; ++i) {
    test::SetDisp(still.model, i, 1, 0.1f, 0, 0);
    test::SetDisp(stillOff.model, i, 1, 0.1f, 0, 0);
  }
  still.Draw();
  stillOff.Draw();
  EXPECT_EQ(still.surface.Trace(), stillOff.surface.Trace());
}

// ---- Spectrum step and intensity circles ----

TEST(IntensityCircles, RedCirclesSizedByTheAtomsShareInTheWindow) {
  // CheckBox2 draws the spectrum through the hook, and the dialog's CheckBox4 adds circles. Only
  // table rows with a frequency inside Edit6..Edit7 (1000..2000) count, so the row at 3657.5 is
  // ignored. The radii 2 and 10 keep atom 1's share of 0.2, which also replaces its AtomScore.
  Picture p;
  p.form.CheckBox2 = true;
  p.spectrum.CheckBox4 = true;
  p.spectrum.Edit6 = "1000";
  p.spectrum.Edit7 = "2000";
  p.model.SpectrumTable[1][1] = 1595.25f;
  p.model.SpectrumTable[1][2] = 2;
  p.model.SpectrumTable[2][1] = 3657.5f;
  p.model.SpectrumTable[2][2] = 5;  // outside wmin..wmax
  p.Draw();
  EXPECT_EQ(p.spectrumCalls, 1);
  EXPECT_EQ(p.surface.Trace("ellipse"),
            (Trace{"ellipse 398,348-402,352 pen=0000FF/1 brush=clear",
                   "ellipse 590,240-610,260 pen=0000FF/1 brush=clear",
                   "ellipse 190,240-210,260 pen=0000FF/1 brush=clear"}));
  EXPECT_NEAR(p.model.AtomScore[1], 0.2f, 1e-6);
}

// A negative sum turns the pen to FF0000 and gives a negative radius, so the ellipse's corners
// come out reversed.
TEST(IntensityCircles, NegativeSumsAreBlueAndNothingWhenAllAreZero) {
  Picture p;
  p.form.CheckBox2 = true;
  p.spectrum.CheckBox4 = true;
  p.model.SpectrumTable[1][1] = 1000;
  p.model.SpectrumTable[1][2] = -2;
  p.Draw();
  EXPECT_EQ(p.surface.Trace("ellipse")[1], "ellipse 610,260-590,240 pen=FF0000/1 brush=clear");
  // With an empty table every sum is zero, and no circle is drawn.
  Picture q;
  q.form.CheckBox2 = true;
  q.spectrum.CheckBox4 = true;
  q.Draw();
  EXPECT_TRUE(q.surface.Trace("ellipse").empty());
  Picture r;  // "Draw Spectrum" off: neither spectrum nor circles
  r.spectrum.CheckBox4 = true;
  r.model.SpectrumTable[1][1] = 1000;
  r.model.SpectrumTable[1][2] = 1;
  r.Draw();
  EXPECT_EQ(r.spectrumCalls, 0);
  EXPECT_TRUE(r.surface.Trace("ellipse").empty());
}

// The spectrum hook runs before the window limits are parsed, so it has already been called once
// when the bad "low" throws.
TEST(IntensityCircles, BadWindowTextStops) {
  Picture p;
  p.form.CheckBox2 = true;
  p.spectrum.CheckBox4 = true;
  p.spectrum.Edit6 = "low";
  EXPECT_THROW(p.Draw(), RenderError);
  EXPECT_EQ(p.spectrumCalls, 1);
}

// ---- The fit keeps what is drawn inside the window ----

// Every call of the picture but the background and the mode texts lies inside the picture and
// above the row the mode texts start on.
void ExpectInsideAndAboveTheTexts(const RecordingSurface& s, const std::string& name) {
  // The last four texts drawn are taken to be the mode texts, which are exempt from the bounds
  // check.
  std::vector<const RecordedOp*> texts;
  for (const RecordedOp& op : s.ops())
    if (op.kind == OpKind::TextOut) texts.push_back(&op);
  ASSERT_GE(texts.size(), 4u) << name;
  const std::vector<const RecordedOp*> modeTexts(texts.end() - 4, texts.end());
  const int textRow = 525;  // 0.875 * 600
  int checked = 0;
  bool background = true;
  for (const RecordedOp& op : s.ops()) {
    Rect r;
    // Ops that DrawnBox cannot give a box for are skipped.
    if (!test::DrawnBox(op, r)) continue;
    if (background) {  // the first call paints the whole picture
      background = false;
      continue;
    }
    if (std::find(modeTexts.begin(), modeTexts.end(), &op) != modeTexts.end()) continue;
    ++checked;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom <= 600)
        << name << ": " << Describe(op) << " reaches " << test::BoxText(r);
    EXPECT_LT(r.bottom, textRow) << name << ": " << Describe(op) << " runs into the mode texts";
  }
  // Requiring more than 10 checked boxes keeps the helper from passing when almost nothing was
  // drawn.
  EXPECT_GT(checked, 10) << name;
}

// Each case stresses the fit with a large displacement scale, a 90° turn about x, stereo, or
// dipoles 200 times the fixture's. ArrowWidth "6" widens every user-defined arrow.
TEST(PictureFit, ArrowsAndDipolesAsDrawnStayInTheWindowAndOffTheModeTexts) {
  struct Case {
    const char* name;
    int arrowStyle;  // 0: the standard picture
    double displacement;
    const char* rotX;
    bool stereo = false;
    float dipoleFactor = 1;  // times the fixture's dipoles
    int magneticStyle = 0;
  };
  const Case cases[] = {
      {"standard, Displacement 3, Rot X 90", 0, 3, "90"},
      {"standard stereo, Displacement 3, Rot X 90", 0, 3, "90", true},
      {"no arrows, Displacement 3, Rot X 90", 1, 3, "90"},
      {"simple, Displacement 3, Rot X 90", 2, 3, "90"},
      {"filled, Displacement 3, Rot X 90", 3, 3, "90"},
      {"plastic, Displacement 3, Rot X 90", 4, 3, "90"},
      {"plastic stereo, Displacement 3, Rot X 90", 4, 3, "90", true},
      {"standard, dipoles 200 times", 0, 1, "0", false, 200},
      {"simple, dipoles 200 times, magnetic disk", 2, 1, "0", false, 200, 4},
      {"standard, Displacement 12", 0, 12, "0"},
  };
  for (const Case& c : cases) {
    Picture p;
    if (c.arrowStyle > 0) {
      p.settings = UserSettings(c.arrowStyle);
      p.settings.ArrowWidth = "6";
      p.settings.MagneticArrowStyle = c.magneticStyle;
    }
    p.form.Edit8 = c.rotX;
    // The rotation text is applied to the coordinates before drawing, so the fit sees the turned
    // molecule.
    ApplyAxisRotations(p.model, p.form);
    p.flags.DisplacementScale = c.displacement;
    p.vt.StereoOn = c.stereo;
    for (int a = 1; a <= 3; ++a) {
      p.model.ElDipole[1][a] *= c.dipoleFactor;
      p.model.MagDipole[1][a] *= c.dipoleFactor;
    }
    p.model.MagDipole[1][3] = p.model.MagDipole[1][1];  // the disk needs depth
    p.Draw();
    ExpectInsideAndAboveTheTexts(p.surface, c.name);
  }
}

// The transform after drawing is compared with a fresh FitToPicture of the same model and form at
// 800 × 600. Equal scale and offsets show the drawing did not refit.
TEST(PictureFit, ADrawingThatFitsKeepsTheAtomsWhereTheFitPutThem) {
  // Mode 2 moves the hydrogens a little and has no dipoles: the atoms' own fit stands.
  for (const int style : {0, 2, 4}) {
    Picture p;
    if (style > 0) p.settings = UserSettings(style);
    p.model.SelectedMode = 2;
    p.Draw();
    ViewTransform plain;
    SetPictureSize(plain, 800, 600);
    FitToPicture(p.model, plain, p.form);
    EXPECT_EQ(p.vt.ScaleX, plain.ScaleX) << style;
    EXPECT_EQ(p.vt.OffsetX, plain.OffsetX) << style;
    EXPECT_EQ(p.vt.OffsetY, plain.OffsetY) << style;
    EXPECT_EQ(p.Count("line 400,350-600,250"), 1) << style;  // the bond O-H2 where it was
  }
}

// The full-size dipoles force a smaller scale (between 40 and 200) with y flipped. The stored box
// still spans the atoms alone: x from −1 to 1 and y up to 0.5. The electric dipole, being widest,
// ends at 800 − 12 = 788.
TEST(PictureFit, ABigDipoleMakesThePictureSmallerAndKeepsTheAtomsBoxForThePlotFile) {
  Picture p;
  p.model = test::Triatomic();  // its dipoles run far beyond the window at the atoms' own fit
  p.Draw();
  EXPECT_LT(p.vt.ScaleX, 200);
  EXPECT_GT(p.vt.ScaleX, 40);
  EXPECT_FLOAT_EQ(p.vt.ScaleY, -p.vt.ScaleX);
  EXPECT_FLOAT_EQ(p.vt.BoxMinX, -1);
  EXPECT_FLOAT_EQ(p.vt.BoxMaxX, 1);
  EXPECT_FLOAT_EQ(p.vt.BoxMaxY, 0.5f);
  ExpectInsideAndAboveTheTexts(p.surface, "fixture");
  // The electric dipole, the widest part, spans the picture less a margin of 12 pixels.
  const Trace yellow = p.surface.Trace("line");
  const auto dipole = std::find_if(yellow.begin(), yellow.end(), [](const std::string& t) {
    return t.find("pen=00FFFF") != std::string::npos;
  });
  ASSERT_NE(dipole, yellow.end());
  EXPECT_NE(dipole->find("-788,"), std::string::npos) << *dipole;
}

// A zoom that pushes atoms off the picture is honoured. With the dipoles off, the scale equals the
// plain fit that includes the zoom, and the draw does not shrink it back.
TEST(PictureFit, AZoomThatPutsAtomsBeyondTheEdgeIsKept) {
  Picture p;
  p.form.CheckBox1 = false;
  p.form.Edit6 = "2.5";
  p.Draw();
  ViewTransform plain;
  SetPictureSize(plain, 800, 600);
  FitToPicture(p.model, plain, p.form);
  EXPECT_EQ(p.vt.ScaleX, plain.ScaleX);
}

// ---- Atom labels ----

TEST(AtomLabels, TheNumberFollowsTheSymbolsMeasuredWidthWhateverItsPadding) {
  // At 8 points the recording surface measures 7 pixels a character; the gap is 11 / 5 = 2.
  const struct {
    // The number's offset is the trimmed symbol's width plus the gap. One visible character gives
    // 7 + 2 = 9 and two give 14 + 2 = 16, whatever blanks pad the symbol.
    const char* symbol;
    int numberDx;  // from the symbol's x
  } cases[] = {{"H ", 9}, {" H", 9}, {"Cl", 16}, {"Mg", 16}, {" O", 9}};
  for (const auto& c : cases) {
    for (const bool user : {false, true}) {
      Picture p;
      if (user) p.settings = UserSettings();
      p.form.CheckBox1 = false;  // no dipoles: the atoms' own fit
      p.model.AtomSymbol[2] = c.symbol;
      p.Draw();
      const std::string shown = std::string(TrimBlanks(c.symbol));
      // The user-defined symbol is shifted up-left by 5, while the number stays on the atom's row,
      // y 250, in both pictures.
      const int x = user ? 595 : 600, y = user ? 245 : 250;
      const std::string at = "text " + std::to_string(x) + "," + std::to_string(y) + " '" + shown;
      EXPECT_EQ(p.Count(at + "'"), 1) << c.symbol << (user ? " user" : " standard");
      const std::string number = "text " + std::to_string(x + c.numberDx) + ",250 '2'";
      EXPECT_EQ(p.Count(number), 1) << c.symbol << (user ? " user" : " standard");
    }
  }
}

TEST(AtomLabels, WithoutSymbolsTheNumberKeepsItsPlace) {
  for (const bool user : {false, true}) {
    Picture p;
    if (user) p.settings = UserSettings();
    p.flags.ShowAtomSymbols = 'n';
    p.form.CheckBox1 = false;
    p.Draw();
    // Without symbols the number is padded in place of the symbol: '   2' at the atom in the
    // standard picture, ' 2' at the shifted symbol position in the user-defined one.
    EXPECT_EQ(p.Count(user ? "text 595,245 ' 2'" : "text 600,250 '   2'"), 1) << user;
  }
}

}  // namespace
}  // namespace nmv
