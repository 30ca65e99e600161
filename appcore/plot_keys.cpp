// The plot window's key tables, stepping, drags and turns.
#include "appcore/plot_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "appcore/refresh_picture.h"
#include "model/number_text.h"
#include "render/field_parse.h"
#include "render/render_error.h"

namespace nmv {

namespace {

// These are ASCII control codes as typed characters: Backspace closes the window and Escape stops
// the vibration.
constexpr char kBackspace = 8;
constexpr char kEscape = 27;

// "Geometry" in the shortest decimal text that reads back as the same float32 zoom.
std::string generalText(float v) {
  char buf[64];
  // to_chars with the general format and no precision gives the shortest text that reads back as
  // the same float.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
  return std::string(buf, r.ptr);
}

struct ModeRange {
  int first = 1;
  int last = 0;
};

// "First mode" and "Last mode" clamped to the modes the model holds; throws before anything
// changes when either is not an integer.
ModeRange modeRange(const ViewerState& s) {
  const int first = StrictInt(s.form.Edit2, "First mode");
  const int last = StrictInt(s.form.Edit3, "Last mode");
  // The count is capped at the arrays' capacity, so the turns never index past them.
  const int count = std::min(s.model.ModeCount, s.model.ModeCapacity());
  // Only the ends are clamped: with 12 modes, "0" and "99" give 1..12, and a First above Last
  // gives an empty range in which no mode turns.
  return {std::max(first, 1), std::min(last, count)};
}

}  // namespace

PlotAction PlotKeyAction(char key, bool vibrationRunning) {
  // While the vibration runs, any key other than +, - and Escape gives None.
  if (vibrationRunning) {
    switch (key) {
      case '+':
        return PlotAction::NextMode;
      case '-':
        return PlotAction::PreviousMode;
      case kEscape:
        return PlotAction::StopVibration;
      default:
        return PlotAction::None;
    }
  }
  switch (key) {
    case kBackspace:
      return PlotAction::Close;
    case 'm':
      return PlotAction::Help;
    case '+':
      return PlotAction::NextMode;
    case '-':
      return PlotAction::PreviousMode;
    // g, G and T share one action, and ApplyPlotAction stores the key itself as DispersionKey, so
    // which key was typed is kept.
    case 'g':
    case 'G':
    case 'T':
      return PlotAction::Dispersion;
    case 'n':
      return PlotAction::ToggleNumbers;
    case 'y':
      return PlotAction::ToggleSymbols;
    case 't':
      return PlotAction::ToggleStereo;
    case 'v':
      return PlotAction::StartVibration;
    case 'e':
      return PlotAction::KineticEnergies;
    case 'p':
      return PlotAction::Print;
    case 'P':
      return PlotAction::PlotFile;
    case 'l':
      return PlotAction::ModeTable;
    default:
      return PlotAction::None;
  }
}

void StepMode(ViewerState& s, int step) {
  MoleculeModel& m = s.model;
  if (m.ModeCount < 1) return;
  // Steps wrap: with 5 modes, 5 + 1 gives 1 and 1 - 1 gives 5, and a SelectedMode of 0 steps to 1
  // or to the last mode.
  int k = m.SelectedMode + step;
  if (k > m.ModeCount) k = 1;
  if (k < 1) k = m.ModeCount;
  m.SelectedMode = k;
  SetSpinner(s.form, m, k);
}

bool ApplyPlotAction(ViewerState& s, PlotAction action, char key) {
  // Any value other than 'y' becomes 'y'.
  auto toggle = [](char& c) { c = c == 'y' ? 'n' : 'y'; };
  switch (action) {
    case PlotAction::NextMode:
      StepMode(s, +1);
      // While vibrating, the step changes the mode but asks for no draw.
      return !s.VibrationRunning;
    case PlotAction::PreviousMode:
      StepMode(s, -1);
      return !s.VibrationRunning;
    case PlotAction::Dispersion:
      s.DispersionKey = key;
      return true;
    case PlotAction::ToggleNumbers:
      toggle(s.flags.ShowAtomNumbers);
      return true;
    case PlotAction::ToggleSymbols:
      toggle(s.flags.ShowAtomSymbols);
      return true;
    case PlotAction::ToggleStereo:
      s.vt.StereoOn = !s.vt.StereoOn;
      return true;
    case PlotAction::KineticEnergies:
      // Nothing changes, but the window is still asked to draw the energies.
      return true;
    default:
      // Close, Help, the vibration keys, printing, the plot file and the table change no state
      // here and ask for no draw; the window carries them out.
      return false;
  }
}

void WheelStep(ViewerState& s, int delta) {
  // A delta of -120 steps forward and +120 steps back; zero counts as back.
  StepMode(s, delta < 0 ? +1 : -1);
}

void RotateAboutAxis(ViewerState& s, float angle, int axis) {
  const ModeRange range = modeRange(s);
  // Degrees become radians, and the turn is worked out in double and stored back as float.
  const float c = static_cast<float>(std::cos(angle * std::numbers::pi / 180));
  const float sn = static_cast<float>(std::sin(angle * std::numbers::pi / 180));
  // The matrix is indexed from 1 like the coordinates, so row and column 0 stay unused; for axis 3
  // at 90 degrees, c = 0 and sn = 1, so (1, 0, 0) turns to (0, -1, 0).
  double M[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  if (axis == 1) {
    M[2][2] = c, M[2][3] = sn, M[3][2] = -sn, M[3][3] = c;
  } else if (axis == 2) {
    M[1][1] = c, M[1][3] = -sn, M[3][1] = sn, M[3][3] = c;
  } else {
    M[1][1] = c, M[1][2] = sn, M[2][1] = -sn, M[2][2] = c;
  }
  auto turn = [&M](float& x, float& y, float& z) {
    const double v[4] = {0, x, y, z};
    double r[4];
    for (int i = 1; i <= 3; ++i) r[i] = M[i][1] * v[1] + M[i][2] * v[2] + M[i][3] * v[3];
    x = static_cast<float>(r[1]), y = static_cast<float>(r[2]), z = static_cast<float>(r[3]);
  };
  MoleculeModel& m = s.model;
  // The pivot is MouseShift in x and y only, so z turns about 0.
  const float pivot[4] = {0, s.vt.MouseShift[1], s.vt.MouseShift[2], 0};
  for (int i = 1; i <= m.AtomCount; ++i) {
    float x = m.Coords[i][1] - pivot[1], y = m.Coords[i][2] - pivot[2],
          z = m.Coords[i][3] - pivot[3];
    turn(x, y, z);
    m.Coords[i][1] = x + pivot[1], m.Coords[i][2] = y + pivot[2], m.Coords[i][3] = z + pivot[3];
    // Displacements and dipoles are directions, so they turn without the pivot; atom i's
    // displacement in mode k sits in rows 3i-2 to 3i.
    for (int k = range.first; k <= range.last; ++k)
      turn(m.CartDisp[3 * i - 2][k], m.CartDisp[3 * i - 1][k], m.CartDisp[3 * i][k]);
  }
  for (int k = range.first; k <= range.last; ++k) {
    turn(m.ElDipole[k][1], m.ElDipole[k][2], m.ElDipole[k][3]);
    turn(m.MagDipole[k][1], m.MagDipole[k][2], m.MagDipole[k][3]);
  }
}

void FormMouseDown(ViewerState& s, MouseButton button, int x, int y) {
  // Returning here leaves the drag state untouched, so a drag that was already active stays
  // active.
  if (!s.form.CheckBox3 || s.VibrationRunning) return;
  PlotDragState& d = s.drag;
  d.DragActive = true;
  if (button == MouseButton::Left) {
    d.Mode = DragMode::Rotate;
  } else if (button == MouseButton::Right) {
    d.Mode = DragMode::Shift;
  } else {
    d.Mode = DragMode::Zoom;
    // A zoom drag starts its running factor at 1.
    d.ZoomReference = 1.0;
  }
  d.LastMouseX = x;
  d.LastMouseY = y;
}

void FormMouseUp(ViewerState& s) {
  s.drag.DragActive = false;
}

bool FormMouseMove(ViewerState& s, int x, int y) {
  PlotDragState& d = s.drag;
  if (!s.form.CheckBox3 || !d.DragActive || s.VibrationRunning) return false;
  // Deltas are taken from the last handled position, so each move applies only its own step.
  const int dx = x - d.LastMouseX, dy = y - d.LastMouseY;
  bool refresh = false;
  switch (d.Mode) {
    case DragMode::Rotate:
      modeRange(s);  // both turns or neither
      // The turn is one degree per pixel: horizontal movement turns about y, vertical movement
      // about x.
      RotateAboutAxis(s, static_cast<float>(dx), 2);
      RotateAboutAxis(s, static_cast<float>(dy), 1);
      refresh = true;
      break;
    case DragMode::Shift:
      if (dx != 0 || dy != 0) {
        const float z = static_cast<float>(StrictReal(s.form.Edit6, "Geometry"));
        if (z == 0) throw RenderError("The geometry zoom is 0: a shift cannot be divided by it.");
        // The shift is divided by the zoom, and y takes the opposite sign: at zoom 2, dx = 50 adds
        // 0.25 to MouseShift[1].
        s.vt.MouseShift[1] += static_cast<float>(dx / z / 100.0);
        s.vt.MouseShift[2] += static_cast<float>(dy / (-z) / 100.0);
        refresh = true;
      }
      break;
    case DragMode::Zoom: {
      const float zoom = static_cast<float>(StrictReal(s.form.Edit6, "Geometry"));
      const float f = ZoomDragFactor(dx);
      // A move with dx = 0 gives f = 1 exactly and leaves Edit6 as it was; any other move sets the
      // field and vt.Zoom together, and at zoom 2 a dx of 10 gives f ≈ 1.105 and a zoom of about
      // 2.21.
      if (std::fabs(f - 1.0f) > 0.0001f) {
        const float z = zoom * f;
        s.form.Edit6 = generalText(z);
        s.vt.Zoom = z;
        d.ZoomReference *= f;
      }
      // refresh is true even when the zoom did not change.
      refresh = true;
      break;
    }
    case DragMode::None:
      break;
  }
  // This point is reached only when no step threw, so a failed step keeps the old position and the
  // next move applies its full delta again.
  d.LastMouseX = x;
  d.LastMouseY = y;
  return refresh;
}

float ZoomDragFactor(int dx) {
  // Factors multiply, so a drag of dx = 100 and then -100 gives e times 1/e = 1, the zoom as it
  // was.
  return static_cast<float>(std::exp(dx / 100.0));
}

}  // namespace nmv
