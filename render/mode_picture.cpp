// The mode picture: atoms, bonds, labels, displacements, dipoles and the mode texts.
#include "render/mode_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/arrow_primitives.h"
#include "render/atom_labels.h"
#include "render/colours.h"
#include "render/drawn_extent.h"
#include "render/field_parse.h"
#include "render/mode_texts.h"
#include "render/picture_fit.h"
#include "render/render_error.h"

namespace nmv {

namespace {

// Multiplied with a scale (the displacement scale in the standard picture, the "Scale" field in
// the user-defined one) and with the pass scale to turn a dipole into a pixel length; the magnetic
// factor is ten thousand times the electric one.
constexpr double kElectricFactor = 10;
constexpr double kMagneticFactor = 100000;

struct Pixel {
  int x = 0;
  int y = 0;
};

// Coords rows are 1-based with x, y, z in columns 1..3; the screen x depends on the atom's x and
// z, the screen y only on its y, both through the current pass of `vt`.
Pixel atomPixel(const MoleculeModel& model, const ViewTransform& vt, int i) {
  return {ScreenX(vt, model.Coords[i][1], model.Coords[i][3]), ScreenY(vt, model.Coords[i][2])};
}

void line(DrawingSurface& s, Pixel a, Pixel b) {
  s.MoveTo(a.x, a.y);
  s.LineTo(b.x, b.y);
}

// The screen point of model (0, 0, 0) in the current pass: where the dipoles start.
Pixel dipoleOrigin(const ViewTransform& vt) {
  // The stereo offset shifts only x, so each pass gets its own dipole origin, as each pass gets
  // its own atom positions.
  return {RoundPixel(vt.OffsetX) + vt.StereoOffset, RoundPixel(vt.OffsetY)};
}

// Tip of a dipole v drawn from the origin with the factor and the scale, and its depth.
struct DipoleTip {
  Pixel p;
  int depth = 0;
};
// k = scale × PassScale × factor. Example: scale 1, PassScale 1, factor 10, ScaleX 20, PassCos 1,
// PassSin 0 and vx 0.5 put the tip 100 pixels right of the origin. The depth uses the same k, is
// measured from 0 at the origin, and only the plastic and disk arrows use it.
DipoleTip dipoleTip(const ViewTransform& vt, Pixel o, double scale, double factor, double vx,
                    double vy, double vz) {
  const double k = scale * vt.PassScale * factor;
  return {{o.x + RoundPixel(k * vt.ScaleX * (vt.PassCos * vx + vt.PassSin * vz)),
           o.y + RoundPixel(k * vt.ScaleY * vy)},
          RoundPixel(k * vt.ScaleY * vz)};
}

struct TextPlace {
  int x, y;
};
// Anchors as fractions of the picture: number, frequency and dipole texts at 7/8 of the height,
// the rotatory text below them at 15/16. Example: 640 x 480 gives (80, 420), (160, 420), (480,
// 420) and (480, 450).
std::array<TextPlace, 4> modeTextPlaces(const ViewTransform& vt) {
  const double w = vt.PictureWidth, h = vt.PictureHeight;
  return {{{RoundPixel(0.125 * w), RoundPixel(0.875 * h)},
           {RoundPixel(0.25 * w), RoundPixel(0.875 * h)},
           {RoundPixel(0.75 * w), RoundPixel(0.875 * h)},
           {RoundPixel(0.75 * w), RoundPixel(0.9375 * h)}}};
}

// The rotational strength as printed where the loaded file's format keeps it so (its facts,
// never the Input Format menu's tick, which may have changed since the load).
void drawModeTexts(DrawingSurface& s, const MoleculeModel& model, const ViewTransform& vt,
                   const std::string& lead) {
  const ModeTexts t = MakeModeTexts(model, model.SelectedMode, model.Facts.RotStrengthAsPrinted);
  const auto at = modeTextPlaces(vt);
  // `lead` is "" in the standard picture and two blanks in the user-defined one.
  s.TextOut(at[0].x, at[0].y, lead + t.number);
  s.TextOut(at[1].x, at[1].y, lead + t.frequency);
  s.TextOut(at[2].x, at[2].y, lead + t.dipole);
  s.TextOut(at[3].x, at[3].y, lead + t.rotatory);
}

// The band character one text line below the mode number's line, kept inside the picture.
void drawBandCharacter(DrawingSurface& s, const MoleculeModel& model, const ViewTransform& vt,
                       const std::string& lead) {
  const std::string text = ModeBandCharacterText(model, model.SelectedMode);
  if (text.empty()) return;
  const auto at = modeTextPlaces(vt);
  const int h = s.TextHeight();
  // One line below the number's line, but not below PictureHeight − h and never above the number's
  // line. Example: at[0].y 420, h 13, height 480 gives min(433, 467) = 433; with h 70 the result
  // is max(420, 410) = 420, on the number's line.
  const int y = std::max(at[0].y, std::min(at[0].y + h, vt.PictureHeight - h));
  s.TextOut(at[0].x, y, lead + text);
}

void spectrumStep(DrawingSurface& s, MoleculeModel& model, const ViewTransform& vt,
                  const TForm2State& form, const PictureHooks& hooks) {
  // Runs after the picture, so the spectrum and circles go over it; the circles also need the
  // dialog and its CheckBox4.
  if (!form.CheckBox2) return;
  if (hooks.DrawSpectrum) hooks.DrawSpectrum();
  if (hooks.SpectrumDialog && hooks.SpectrumDialog->CheckBox4)
    DrawIntensityCircles(s, model, vt, *hooks.SpectrumDialog);
}

float computeAtomScores(MoleculeModel& model, int m, bool normalize) {
  const int n = model.AtomCount;
  for (int i = 1; i <= n; ++i) {
    const double dx = model.CartDisp[3 * i - 2][m], dy = model.CartDisp[3 * i - 1][m],
                 dz = model.CartDisp[3 * i][m];
    model.AtomScore[i] = static_cast<float>(dx * dx + dy * dy + dz * dz);
  }
  float maxScore = model.AtomScore[1];
  for (int i = 1; i <= n; ++i) maxScore = std::max(maxScore, model.AtomScore[i]);
  if (normalize) {
    if (maxScore != 0)
      for (int i = 1; i <= n; ++i) model.AtomScore[i] /= maxScore;
    maxScore = 1;
  }
  return maxScore;
}

// What a measuring pass drew, with the atoms' own screen points over every pass (the pass
// state is left at the last pass, as the drawing leaves it).
DrawnExtent extentOf(const ExtentSurface& drawn, const MoleculeModel& model, ViewTransform& vt) {
  // `first` takes the atom box from the first atom of the first pass; with no atoms `atoms` keeps
  // its default value.
  DrawnExtent e;
  e.any = drawn.Any();
  e.drawn = drawn.Box();
  bool first = true;
  for (int pass = 1; pass <= vt.PassCount; ++pass) {
    BeginPass(vt, pass);
    for (int i = 1; i <= model.AtomCount; ++i) {
      const Pixel p = atomPixel(model, vt, i);
      if (first) {
        e.atoms = {p.x, p.y, p.x, p.y};
        first = false;
      }
      e.atoms.left = std::min(e.atoms.left, p.x);
      e.atoms.right = std::max(e.atoms.right, p.x);
      e.atoms.top = std::min(e.atoms.top, p.y);
      e.atoms.bottom = std::max(e.atoms.bottom, p.y);
    }
  }
  return e;
}

// ---- The standard picture ----

// The molecule part of the standard picture, every pass, and the dipoles of the last pass.
void standardBody(DrawingSurface& s, bool printer, const MoleculeModel& model, ViewTransform& vt,
                  const TForm2State& form, const PictureFlags& flags) {
  const int m = model.SelectedMode;
  // Pass state is set up here, so each call of standardBody, measuring or drawing, starts from the
  // first pass.
  SetupPasses(vt);
  const double scale = flags.DisplacementScale;
  for (int pass = 1; pass <= vt.PassCount; ++pass) {
    BeginPass(vt, pass);
    for (int i = 1; i <= model.AtomCount; ++i) {
      if (printer) s.SetPenColour(kBlack);
      const float x = model.Coords[i][1], y = model.Coords[i][2], z = model.Coords[i][3];
      const Pixel p = atomPixel(model, vt, i);
      for (int slot = 1; slot <= model.NeighbourCount[i]; ++slot) {
        const int j = model.Neighbours[i][slot];
        // Only j > i draws, so each bond listed from both ends is drawn once.
        if (j > i) line(s, p, atomPixel(model, vt, j));
      }
      const std::string symbol = ShownAtomSymbol(model, i);
      if (flags.ShowAtomSymbols == 'y') s.TextOut(p.x, p.y, symbol);
      if (flags.ShowAtomNumbers == 'y') {
        if (flags.ShowAtomSymbols == 'y')
          s.TextOut(NumberAfterSymbolX(s, p.x, symbol), p.y, std::to_string(i));
        else
          s.TextOut(p.x, p.y, "  " + FormatRight(i, 2));
      }

      // Only x and y of the displacement are used here; z enters only through the atom's own z in
      // the screen x.
      const double dx = model.CartDisp[3 * i - 2][m] * scale;
      const double dy = model.CartDisp[3 * i - 1][m] * scale;
      // `plus` and `minus` are the atom displaced by ±scale × the mode vector: green towards plus,
      // red towards minus.
      const Pixel plus{ScreenXDisplaced(vt, x, z, dx), ScreenYDisplaced(vt, y, dy)};
      const Pixel minus{ScreenXDisplaced(vt, x, z, -dx), ScreenYDisplaced(vt, y, -dy)};
      s.SetPenColour(kGreen);
      // On paper both halves are black and told apart by width, 4 and 8; on screen both stay 2
      // wide.
      if (printer) {
        s.SetPenColour(kBlack);
        s.SetPenWidth(4);
      } else {
        s.SetPenWidth(2);
      }
      line(s, p, plus);
      s.SetPenColour(kRed);
      if (printer) {
        s.SetPenColour(kBlack);
        s.SetPenWidth(8);
      }
      line(s, p, minus);
      // Pen width 1 and white again so the next atom's bonds are drawn as the first atom's were.
      s.SetPenWidth(1);
      s.SetPenColour(kWhite);
    }
  }

  // After the loop, so the dipoles use the last pass's transform; both use the displacement scale.
  if (form.CheckBox1) {
    const Pixel o = dipoleOrigin(vt);
    const vector& mu = model.ElDipole[m];
    const vector& mm = model.MagDipole[m];
    s.SetPenColour(kYellow);
    line(s, o, dipoleTip(vt, o, scale, kElectricFactor, mu[1], mu[2], mu[3]).p);
    s.SetPenColour(kPurple);
    line(s, o, dipoleTip(vt, o, scale, kMagneticFactor, mm[1], mm[2], mm[3]).p);
  }
}

void drawStandard(DrawingSurface& s, PictureTarget target, MoleculeModel& model, ViewTransform& vt,
                  const TForm2State& form, const PictureFlags& flags, const PictureHooks& hooks,
                  bool bandCharacter) {
  // On paper the brush is clear and no background is filled; on screen a black rectangle fills the
  // picture and the clear brush keeps the texts without filled cells.
  const bool printer = target == PictureTarget::Printer;
  const int m = model.SelectedMode;
  if (printer) {
    s.SetPenColour(kBlack);
    s.SetBrushColour(kBlack);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetFontColour(kBlack);
  } else {
    if (hooks.SetCaption) hooks.SetCaption(ModePictureCaption(model, m));
    s.SetPenColour(kBlack);
    s.SetBrushColour(kBlack);
    s.SetBrushStyle(BrushStyle::Solid);
    s.Rectangle(0, 0, vt.PictureWidth, vt.PictureHeight);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetPenColour(kWhite);
    s.SetFontColour(kWhite);
  }

  FitToPicture(model, vt, form);
  const bool texts = flags.ShowAtomNumbers == 'y' || bandCharacter;
  // Each call of the closure measures on a new ExtentSurface, so no box carries over from an
  // earlier call; nothing is painted while measuring. Room for texts is asked when the mode texts
  // or the band character will be drawn.
  KeepDrawingInside(vt, PictureRoom(vt, texts), [&] {
    ExtentSurface extent(s);
    standardBody(extent, printer, model, vt, form, flags);
    return extentOf(extent, model, vt);
  });
  // The real drawing uses `vt` as KeepDrawingInside left it.
  standardBody(s, printer, model, vt, form, flags);
  if (flags.ShowAtomNumbers == 'y') drawModeTexts(s, model, vt, "");
  if (bandCharacter) drawBandCharacter(s, model, vt, "");
  spectrumStep(s, model, vt, form, hooks);
}

// ---- The user-defined picture ----

struct UserPicture {
  // References only, so `body` can be run on a measuring surface by building a second UserPicture
  // over it.
  DrawingSurface& s;
  MoleculeModel& model;
  ViewTransform& vt;
  const TForm2State& form;
  const PlotSettings& opt;
  const PictureFlags& flags;
  int32_t background;

  void bonds(int i, Pixel p) {
    s.SetPenColour(ResolveColour(opt.MoleculeColour));
    // A Line Width that is not an integer throws RenderError at the first atom drawn, which is
    // already during the measuring pass.
    s.SetPenWidth(StrictInt(opt.BondWidth, "Line Width"));
    for (int slot = 1; slot <= model.NeighbourCount[i]; ++slot) {
      const int j = model.Neighbours[i][slot];
      if (j > i) line(s, p, atomPixel(model, vt, j));
    }
  }

  void textBrush() {
    // Text cells are filled with the background colour unless the text is set transparent.
    s.SetBrushColour(background);
    s.SetBrushStyle(opt.TransparentText ? BrushStyle::Clear : BrushStyle::Solid);
  }

  void labels(int i, Pixel p) {
    // Symbols are centred by moving them half a text height left and up: with h = 12 the symbol's
    // corner is (p.x − 6, p.y − 6).
    const int h = s.TextHeight();
    textBrush();
    const std::string symbol = ShownAtomSymbol(model, i);
    if (flags.ShowAtomSymbols == 'y') s.TextOut(p.x - h / 2, p.y - h / 2, symbol);
    if (flags.ShowAtomNumbers == 'y') {
      // After the symbol the number sits half a line lower, as an index: its top at the atom.
      if (flags.ShowAtomSymbols == 'y')
        s.TextOut(NumberAfterSymbolX(s, p.x - h / 2, symbol), p.y, std::to_string(i));
      else
        s.TextOut(p.x - h / 2, p.y - h / 2, FormatRight(i, 2));
    }
  }

  void displacement(int i, Pixel p) {
    const int m = model.SelectedMode;
    const double k = flags.DisplacementScale;
    const float x = model.Coords[i][1], y = model.Coords[i][2], z = model.Coords[i][3];
    const double dx = model.CartDisp[3 * i - 2][m] * k, dy = model.CartDisp[3 * i - 1][m] * k,
                 dz = model.CartDisp[3 * i][m] * k;
    const Pixel plus{ScreenXDisplaced(vt, x, z, dx), ScreenYDisplaced(vt, y, dy)};
    const Pixel minus{ScreenXDisplaced(vt, x, z, -dx), ScreenYDisplaced(vt, y, -dy)};
    const int32_t fill = ResolveColour(opt.ArrowColour);
    const int32_t outline = ResolveColour(opt.ArrowLineColour);
    // Any other style draws no displacement; bonds and labels are still drawn.
    switch (opt.ArrowStyle) {
      case 1: {
        const int w = StrictInt(opt.ArrowWidth, "Width");
        DrawPlainLine(s, kGreen, w, p.x, p.y, plus.x, plus.y);
        // The minus side is twice as wide as the plus side.
        DrawPlainLine(s, kRed, 2 * w, p.x, p.y, minus.x, minus.y);
        break;
      }
      case 2:
        DrawSimpleArrow(s, fill, StrictInt(opt.ArrowWidth, "Width"), plus.x, plus.y, minus.x,
                        minus.y, 8, 0.25);
        break;
      case 3:
        DrawFilledArrow(s, plus.x, plus.y, minus.x, minus.y,
                        StrictReal(opt.ArrowWidth, "Width") / 2,
                        StrictInt(opt.ArrowLineWidth, "Line Width"), 6, 0.25, outline, fill);
        break;
      case 4:
        // This arrow takes both x values first, then both y values.
        DrawPlasticArrow(s, plus.x, minus.x, plus.y, minus.y, ScreenDepthDisplaced(vt, z, dz),
                         ScreenDepthDisplaced(vt, z, -dz), 5, 0.6, fill, outline,
                         StrictInt(opt.ArrowLineWidth, "Line Width"));
        break;
      default:
        break;  // no displacement style chosen
    }
  }

  // One dipole arrow from the origin in the style of its "Arrows" group.
  void dipole(int style, Pixel o, const DipoleTip& tip, int32_t colour, const std::string& width,
              int32_t lineColour, const std::string& lineWidth) {
    switch (style) {
      case 0:
        DrawPlainLine(s, colour, StrictInt(width, "Width"), o.x, o.y, tip.p.x, tip.p.y);
        break;
      case 1:
        DrawSimpleArrow(s, colour, StrictInt(width, "Width"), o.x, o.y, tip.p.x, tip.p.y, 8, 0.25);
        break;
      case 2:
        DrawFilledArrow(s, o.x, o.y, tip.p.x, tip.p.y, StrictReal(width, "Width") / 2,
                        StrictInt(lineWidth, "Width"), 6, 0.25, lineColour, colour);
        break;
      case 3:
        DrawPlasticArrow(s, o.x, tip.p.x, o.y, tip.p.y, 0, tip.depth, 5, 0.6, colour, lineColour,
                         StrictInt(lineWidth, "Width"));
        break;
      case 4:
        DrawDiskArrow(s, o.x, tip.p.x, o.y, tip.p.y, 0, tip.depth, colour, lineColour,
                      StrictInt(lineWidth, "Width"));
        break;
      default:
        break;
    }
  }

  void magneticDipole() {
    const int m = model.SelectedMode;
    // Without MagneticToScreenOrigin r stays zero and the magnetic dipole is used as stored.
    double r[4] = {0, 0, 0, 0};
    if (opt.MagneticToScreenOrigin)
      for (int a = 1; a <= 3; ++a) r[a] = model.Centroid[a];
    const vector& mu = model.ElDipole[m];
    const double f = -3.3248e-8 * model.Freq[m] / 2 / 0.529177;
    // Adds f · (r × mu) with r the centroid; f grows with the mode's frequency.
    const double mx = model.MagDipole[m][1] + f * (r[2] * mu[3] - r[3] * mu[2]);
    const double my = model.MagDipole[m][2] + f * (r[3] * mu[1] - r[1] * mu[3]);
    const double mz = model.MagDipole[m][3] + f * (r[1] * mu[2] - r[2] * mu[1]);
    const Pixel o = dipoleOrigin(vt);
    const DipoleTip tip =
        dipoleTip(vt, o, StrictReal(opt.MagneticScale, "Scale"), kMagneticFactor, mx, my, mz);
    dipole(opt.MagneticArrowStyle, o, tip, ResolveColour(opt.MagneticColour), opt.MagneticWidth,
           ResolveColour(opt.MagneticLineColour), opt.MagneticLineWidth);
  }

  void electricDipole() {
    const vector& mu = model.ElDipole[model.SelectedMode];
    const Pixel o = dipoleOrigin(vt);
    const DipoleTip tip = dipoleTip(vt, o, StrictReal(opt.ElectricScale, "Scale"), kElectricFactor,
                                    mu[1], mu[2], mu[3]);
    // Styles above 3, the disk arrow among them, draw no electric dipole.
    if (opt.ElectricArrowStyle <= 3)
      dipole(opt.ElectricArrowStyle, o, tip, ResolveColour(opt.ElectricColour), opt.ElectricWidth,
             ResolveColour(opt.ElectricLineColour), opt.ElectricLineWidth);
  }

  // Every pass of atoms, bonds, labels and arrows, then the dipoles of the last pass.
  void body(float maxScore) {
    const int n = model.AtomCount;
    std::vector<int> order(static_cast<std::size_t>(n) + 1);
    for (int pass = 1; pass <= vt.PassCount; ++pass) {
      BeginPass(vt, pass);
      // Parsed on every pass; a bad field throws RenderError.
      const double zHigh = StrictReal(opt.ZClipHigh, "Z-Clip High");
      const double zLow = StrictReal(opt.ZClipLow, "Z-Clip Low");
      for (int i = 1; i <= n; ++i) order[i] = i;
      // The plain exchange sort, kept for the order it leaves atoms of equal depth in.
      for (int a = 1; a <= n - 1; ++a)
        for (int b = a + 1; b <= n; ++b)
          if (model.Coords[order[b]][3] < model.Coords[order[a]][3]) std::swap(order[a], order[b]);
      auto inside = [&](int i) {
        const double z = model.Coords[i][3];
        // Strict bounds: with Z-Clip Low −10 and High 10 an atom at z = 10 is left out.
        return zLow < z && z < zHigh;
      };

      for (int k = 1; k <= n; ++k) {
        const int i = order[k];
        if (!inside(i)) continue;
        const Pixel p = atomPixel(model, vt, i);
        if (!opt.BondsAbove) bonds(i, p);
        if (!opt.TextAbove) labels(i, p);
        // Example: Cut Off 5 with maxScore 1 draws arrows for scores above 0.05 only; with 0,
        // atoms that do not move get no arrow either, as the test is strict.
        if (model.AtomScore[i] > StrictReal(opt.CutOffPercent, "Cut Off [%]") * maxScore / 100)
          displacement(i, p);
        if (opt.BondsAbove) bonds(i, p);
        if (opt.TextAbove) labels(i, p);
      }
      // With BondsAbove or TextAbove these are drawn a second time over every atom's arrow, so no
      // later atom's arrow covers them.
      if (opt.BondsAbove || opt.TextAbove) {
        for (int k = 1; k <= n; ++k) {
          const int i = order[k];
          if (!inside(i)) continue;
          const Pixel p = atomPixel(model, vt, i);
          if (opt.BondsAbove) bonds(i, p);
          if (opt.TextAbove) labels(i, p);
        }
      }
    }

    textBrush();
    // The dipoles come once, with the last pass's transform.
    if (form.CheckBox1) {
      if (opt.MagneticDipoleOn) magneticDipole();
      if (opt.ElectricDipoleOn) electricDipole();
    }
  }

  void draw(PictureTarget target, float maxScore, const PictureHooks& hooks) {
    if (hooks.SetCaption) hooks.SetCaption(ModePictureCaption(model, model.SelectedMode));
    // Pen and brush in the background colour fill the picture, with no visible outline.
    s.SetPenColour(background);
    s.SetBrushColour(background);
    s.SetBrushStyle(BrushStyle::Solid);
    s.Rectangle(0, 0, vt.PictureWidth, vt.PictureHeight);
    // The printer keeps the font it was given.
    if (target != PictureTarget::Printer) s.SetFont(LabelFont(opt));
    FitToPicture(model, vt, form);
    // Set up here, not in `body`, so the measuring call and the drawing call both run over the
    // same passes.
    SetupPasses(vt);

    const bool texts = flags.ShowAtomNumbers == 'y' || opt.BandCharacter;
    KeepDrawingInside(vt, PictureRoom(vt, texts), [&] {
      ExtentSurface extent(s);
      // The same calls as the drawing below, on the measuring surface; field errors are already
      // thrown here, after the background is filled.
      UserPicture{extent, model, vt, form, opt, flags, background}.body(maxScore);
      return extentOf(extent, model, vt);
    });
    body(maxScore);
    textBrush();
    if (flags.ShowAtomNumbers == 'y') drawModeTexts(s, model, vt, "  ");
    if (opt.BandCharacter) drawBandCharacter(s, model, vt, "  ");
    spectrumStep(s, model, vt, form, hooks);
  }
};

}  // namespace

FontSpec LabelFont(const PlotSettings& settings) {
  // `face`, size, style and resolved colour from the label settings; FontSpec's own defaults are
  // all replaced.
  FontSpec font;
  font.face = settings.LabelFontName;
  font.sizePoints = settings.LabelFontSize;
  font.bold = settings.LabelFontBold;
  font.italic = settings.LabelFontItalic;
  font.colour = ResolveColour(settings.LabelFontColour);
  return font;
}

ModePictureResult DrawModePicture(DrawingSurface& surface, PictureTarget target,
                                  MoleculeModel& model, ViewTransform& vt, const TForm2State& form,
                                  const PlotSettings& settings, const PictureFlags& flags,
                                  const PictureHooks& hooks) {
  // Both checks throw before the picture size is set or anything is drawn.
  if (model.AtomCount < 1) throw RenderError("No molecule is loaded: load a file first.");
  const int m = model.SelectedMode;
  if (m < 1 || m > model.ModeCount)
    throw RenderError("Mode " + std::to_string(m) + " does not exist: the calculation has " +
                      std::to_string(model.ModeCount) + " modes.");
  SetPictureSize(vt, surface);
  ModePictureResult result;
  // The scores are written into the model before either picture. The spectrum step may overwrite
  // AtomScore with intensity sums afterwards, while MaxAtomScore still holds the displacement
  // maximum.
  result.MaxAtomScore = computeAtomScores(model, m, settings.NormalizeDisplacements);
  if (settings.UserDefinedPlotting) {
    UserPicture{surface, model, vt, form, settings, flags, ResolveColour(settings.BackgroundColour)}
        .draw(target, result.MaxAtomScore, hooks);
  } else {
    drawStandard(surface, target, model, vt, form, flags, hooks, settings.BandCharacter);
  }
  return result;
}

void DrawIntensityCircles(DrawingSurface& surface, MoleculeModel& model, const ViewTransform& vt,
                          const TspecformState& dialog) {
  const double wmin = StrictReal(dialog.Edit6, "wmin");
  const double wmax = StrictReal(dialog.Edit7, "wmax");
  const double scale = StrictReal(dialog.Edit8, "scale factor");
  const int n = model.AtomCount;
  // Row 0 of SpectrumTable is not used, so at most rows − 1 modes are counted.
  const int modes = std::min(model.ModeCount, model.SpectrumTable.rows() - 1);
  // Both start at 0, so hi − lo covers zero and is at least the largest absolute score.
  double hi = 0, lo = 0;
  for (int i = 1; i <= n; ++i) {
    double sum = 0;
    for (int j = 1; j <= modes; ++j) {
      const double f = model.SpectrumTable[j][1];
      // Only modes whose column 1 lies in [wmin, wmax] count; each adds the displacement length
      // times column 2.
      if (!(wmin <= f && f <= wmax)) continue;
      const double vx = model.CartDisp[3 * i - 2][j], vy = model.CartDisp[3 * i - 1][j],
                   vz = model.CartDisp[3 * i][j];
      sum += std::sqrt(vx * vx + vy * vy + vz * vz) * model.SpectrumTable[j][2];
    }
    model.AtomScore[i] = static_cast<float>(sum);
    hi = std::max(hi, static_cast<double>(model.AtomScore[i]));
    lo = std::min(lo, static_cast<double>(model.AtomScore[i]));
  }
  // Returns before the brush is changed when every score is 0 or there are no atoms.
  if (hi - lo <= 0) return;
  surface.SetBrushStyle(BrushStyle::Clear);
  for (int i = 1; i <= n; ++i) {
    // The same screen point as the atoms in the current pass, kept unrounded until the corners.
    const double x = (vt.PassCos * vt.PassScale * static_cast<double>(model.Coords[i][1]) +
                      vt.PassScale * vt.PassSin * static_cast<double>(model.Coords[i][3])) *
                         vt.ScaleX +
                     vt.OffsetX + vt.StereoOffset;
    const double y =
        model.Coords[i][2] * static_cast<double>(vt.ScaleY) * vt.PassScale + vt.OffsetY;
    // Example: scores 2 and −1 with scale 1 give hi − lo = 3 and radii 6.67 and −3.33; a negative
    // radius swaps the corners and gets a blue pen.
    const double k = 10 * scale * model.AtomScore[i] / (hi - lo);
    surface.SetPenColour(model.AtomScore[i] >= 0 ? kRed : kBlue);
    surface.Ellipse(RoundPixel(x - k), RoundPixel(y - k), RoundPixel(x + k), RoundPixel(y + k));
  }
}

}  // namespace nmv
