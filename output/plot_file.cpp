// The HP-GL/2 plot file, built in memory and written whole.
#include "output/plot_file.h"

#include <cmath>
#include <vector>

#include "model/replacing_file.h"
#include "render/field_parse.h"
#include "render/mode_texts.h"
#include "render/render_error.h"

namespace nmv {

namespace {

// The plot area: 5000 x 4000 plotter units from (2500, 2000); plotter y grows upwards.
constexpr double kAreaLeft = 2500, kAreaBottom = 2000;
// The area's width over its height is 1.25; the fit below compares the box's own ratio with it to
// decide which axis gives way.
constexpr double kAreaWidth = 5000, kAreaHeight = 4000;
constexpr double kAreaRatio = kAreaWidth / kAreaHeight;

// A position in whole plotter units, the form every HP-GL command here writes.
struct PlotPoint {
  int x = 0;
  int y = 0;
};

// Collects the HP-GL/2 text in `out`. Every command ends in CR LF, and line and label leave the
// pen up, so calls can follow one another in any order.
class PlotWriter {
 public:
  std::string out;

  void move(PlotPoint p) {
    out += "pa" + std::to_string(p.x) + "," + std::to_string(p.y) + ";\r\n";
  }
  // Lifting the pen before the move keeps the jump to `a` from being drawn.
  void line(PlotPoint a, PlotPoint b) {
    out += "pu;\r\n";
    move(a);
    out += "pd;\r\n";
    move(b);
    out += "pu;\r\n";
  }
  // The text is ended by the ETX character, HP-GL's default label terminator, and the pen moves
  // back to `p` afterwards, so a second label at the same point starts from the same place.
  void label(const std::string& text, PlotPoint p) {
    out += "pu;\r\n";
    move(p);
    out += "pd;\r\n";
    out += "lb " + text + '\x03' + ";\r\n";
    out += "pu;\r\n";
    move(p);
  }
  // Appends the caller's command as it stands, so the command must carry its own semicolon.
  void pen(const char* width) { out += width; }
};

// Each image of the stereo pair moves by three quarters of a quarter of the area's width, as
// the two images on screen do.
int stereoShift() {
  // The integer division comes first: 5000 / 4 = 1250, times StereoFraction, rounded to whole
  // units.
  return RoundPixel((static_cast<int>(kAreaWidth) / 4) * StereoFraction);
}

}  // namespace

std::string PlotFileBytes(const MoleculeModel& model, ViewTransform& vt, const TForm2State& form,
                          const PictureFlags& flags) {
  if (model.AtomCount < 1) throw RenderError("No molecule is loaded: load a file first.");
  const int k = model.SelectedMode;
  if (k < 1 || k > model.ModeCount)
    throw RenderError("Mode " + std::to_string(k) + " does not exist: the calculation has " +
                      std::to_string(model.ModeCount) + " modes.");
  const double boxWidth = static_cast<double>(vt.BoxMaxX) - vt.BoxMinX;
  const double boxHeight = static_cast<double>(vt.BoxMaxY) - vt.BoxMinY;
  // The test is negated so that a NaN width or height is refused along with a zero or negative
  // one.
  if (!(boxWidth > 0 && boxHeight > 0))
    throw RenderError("The plot file needs the picture's fit: draw the mode picture first.");

  PlotWriter w;
  w.out +=
      "\x1b"
      "E";
  w.out += "\x1b&l1O";
  w.out += "\x1b%0B ";

  // First each axis stretches the box over the whole area, so BoxMinX lands on 2500 and BoxMinY on
  // 2000.
  vt.ScaleX = static_cast<float>(kAreaWidth / boxWidth);
  vt.ScaleY = static_cast<float>(kAreaHeight / boxHeight);
  vt.OffsetX = static_cast<float>(kAreaLeft - vt.ScaleX * static_cast<double>(vt.BoxMinX));
  vt.OffsetY = static_cast<float>(kAreaBottom - vt.ScaleY * static_cast<double>(vt.BoxMinY));
  const double r = boxWidth / boxHeight;
  // A box narrower than the area takes the vertical scale for both axes and is centred across. For
  // a box from 0 to 100 each way, ScaleY = 4000 / 100 = 40 and OffsetX = 5000 - 100 * 40 / 2 =
  // 3000, so x runs from 3000 to 7000 around the area's middle at 5000. An equal ratio changes
  // nothing.
  if (r < kAreaRatio) {
    vt.ScaleX = vt.ScaleY;
    vt.OffsetX = static_cast<float>(kAreaWidth -
                                    (static_cast<double>(vt.BoxMaxX) + vt.BoxMinX) * vt.ScaleY / 2);
  }
  // A wider box keeps the horizontal scale and is centred vertically in the same way, around y =
  // 4000.
  if (r > kAreaRatio) {
    vt.ScaleY = vt.ScaleX;
    vt.OffsetY = static_cast<float>(kAreaHeight -
                                    (static_cast<double>(vt.BoxMaxY) + vt.BoxMinY) * vt.ScaleX / 2);
  }

  w.out += "sp1;pw 0.1;";

  const int passes = vt.StereoOn ? 2 : 1;
  const double passScale = vt.StereoOn ? 0.5 : 1.0;
  const float stereoCos = static_cast<float>(std::cos(-0.0872664626));
  const float stereoSin = static_cast<float>(std::sin(-0.0872664626));
  const double scale = flags.DisplacementScale;
  double cs = 1, sn = 0, q = 1;
  int offset = 0;
  // The second stereo pass is turned about the vertical axis by a fixed small angle, and each pass
  // is moved sideways by stereoShift.
  for (int pass = 1; pass <= passes; ++pass) {
    // The zoom is read again on each pass; StrictReal throws RenderError for a text that is not a
    // number.
    vt.Zoom = static_cast<float>(StrictReal(form.Edit6, "Geometry"));
    q = passScale * vt.Zoom;
    cs = pass == 1 ? 1.0 : stereoCos;
    sn = pass == 1 ? 0.0 : stereoSin;
    offset = vt.StereoOn ? (pass == 1 ? -stereoShift() : stereoShift()) : 0;
    // Captures cs, sn, q and offset by reference, so it projects with the current pass's values.
    // The y coordinate is never turned, and z only feeds the turned x.
    auto project = [&](double px, double py, double pz) {
      return PlotPoint{RoundPixel((cs * px + sn * pz) * q * vt.ScaleX + vt.OffsetX) + offset,
                       RoundPixel(py * q * vt.ScaleY + vt.OffsetY)};
    };
    for (int i = 1; i <= model.AtomCount; ++i) {
      const double x = model.Coords[i][1], y = model.Coords[i][2], z = model.Coords[i][3];
      const PlotPoint p = project(x, y, z);
      for (int slot = 1; slot <= model.NeighbourCount[i]; ++slot) {
        const int n = model.Neighbours[i][slot];
        // Each bond is listed under both of its atoms; drawing it only from the lower number draws
        // it once per pass.
        if (n > i) w.line(p, project(model.Coords[n][1], model.Coords[n][2], model.Coords[n][3]));
      }
      if (flags.ShowAtomNumbers == 'y') {
        // With atom numbers on, each atom gets a cross 100 units across.
        w.line({p.x - 50, p.y}, {p.x + 50, p.y});
        w.line({p.x, p.y - 50}, {p.x, p.y + 50});
      }
      if (flags.ShowAtomSymbols == 'y') w.label(model.AtomSymbol[i], p);
      if (flags.ShowAtomNumbers == 'y') w.label("  " + FormatRight(i, 2), p);
      // Rows 3i-2 to 3i of CartDisp hold atom i's x, y and z displacement, and column k holds the
      // selected mode; both indices are 1-based.
      const double dx = model.CartDisp[3 * i - 2][k] * scale;
      const double dy = model.CartDisp[3 * i - 1][k] * scale;
      const double dz = model.CartDisp[3 * i][k] * scale;
      // The displacement is drawn both ways with different pen widths so that its two directions
      // can be told apart. The pen then returns to the thin bond width for the next atom.
      w.pen("pw 0.5;");
      w.line(p, project(x + dx, y + dy, z + dz));
      w.pen("pw 1.0;");
      w.line(p, project(x - dx, y - dy, z - dz));
      w.pen("pw 0.1;");
    }
  }

  const vector& mu = model.ElDipole[k];
  const vector& mm = model.MagDipole[k];
  // cs, sn, q and offset still hold the last pass's values, so with stereo these dipoles belong to
  // the second image. The electric dipole uses the pen left at 0.1 by the loop and is drawn at 10
  // times its length, the magnetic one at 100000 times.
  if (form.CheckBox1) {
    const PlotPoint o{RoundPixel(vt.OffsetX) + offset, RoundPixel(vt.OffsetY)};
    w.line(o, {o.x + RoundPixel(q * vt.ScaleX * 10 * (cs * mu[1] + sn * mu[3])),
               o.y + RoundPixel(q * vt.ScaleY * mu[2] * 10)});
    w.pen("pw 0.1;");
    w.line(o, {o.x + RoundPixel(q * vt.ScaleX * 100000 * (cs * mm[1] + sn * mm[3])),
               o.y + RoundPixel(q * vt.ScaleY * mm[2] * 100000)});
  }

  if (flags.ShowAtomNumbers == 'y') {
    w.pen("pw 0.3;");
    // The texts sit below the area at fixed positions. R is multiplied by 1e8 to match the unit
    // written after it.
    w.label(FormatRight(static_cast<double>(model.Freq[k]), 10, 2), {5000, 500});
    w.label(FormatRight(k, 4), {2500, 500});
    w.label("D = " + FormatRight(static_cast<double>(model.DipStrength[k]), 10, 5) + " D^2",
            {7500, 500});
    w.label("R = " + FormatRight(static_cast<double>(model.RotStrength[k]) * 100000000, 10, 5) +
                " 1e-8 D^2",
            {7500, 250});
  }

  // The dipoles once more from the geometric centre, unzoomed and unturned, whatever
  // "Draw Dipoles" says.
  const PlotPoint c{RoundPixel(vt.ScaleX * static_cast<double>(model.GeomCentre[1]) + vt.OffsetX),
                    RoundPixel(vt.ScaleY * static_cast<double>(model.GeomCentre[2]) + vt.OffsetY)};
  w.pen("pw 0.4;");
  w.line(c,
         {c.x + RoundPixel(vt.ScaleX * 20.0 * mu[1]), c.y + RoundPixel(vt.ScaleY * mu[2] * 20.0)});
  w.pen("pw 0.15;");
  w.line(c, {c.x + RoundPixel(vt.ScaleX * 100000.0 * mm[1]),
             c.y + RoundPixel(vt.ScaleY * mm[2] * 100000.0)});
  w.out += "sp1;";

  w.out += "\x1b%0A";
  w.out += "\x1b&l0O";
  w.out += "\x1b&l0H";
  return w.out;
}

void PlotToFile(const std::string& path, const MoleculeModel& model, ViewTransform& vt,
                const TForm2State& form, const PictureFlags& flags) {
  const std::string bytes = PlotFileBytes(model, vt, form, flags);
  // WriteBytesReplacing takes a byte vector, so the text is copied into one.
  WriteBytesReplacing(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace nmv
