// The plot window's key tables, mode stepping, wheel and mouse drags, and the turn about one
// axis, as plain functions over the viewer state (the window only calls them and draws).
#pragma once

#include "appcore/viewer_state.h"

namespace nmv {

// What a key of the plot window asks for.
enum class PlotAction {
  None,
  Close,            // Backspace: hide the plot window
  Help,             // m: hide the plot window, show the help window
  NextMode,         // +
  PreviousMode,     // -
  Dispersion,       // g, G, T
  ToggleNumbers,    // n
  ToggleSymbols,    // y
  ToggleStereo,     // t
  StartVibration,   // v
  KineticEnergies,  // e
  Print,            // p
  PlotFile,         // P
  StopVibration,    // Escape while the vibration runs
  ModeTable,        // l: the table of every mode
};

// FormKeyPress: the action of a typed character; while the vibration runs only +, - and
// Escape act.
PlotAction PlotKeyAction(char key, bool vibrationRunning);

// Applies the state change of an action (mode step and spinner, a toggle, the dispersion key)
// and tells what to draw next: true when the window must draw (the mode picture, the
// dispersion or the energies); false when nothing is drawn (the steps while vibrating, and the
// actions the window carries out itself).
bool ApplyPlotAction(ViewerState& state, PlotAction action, char key);

// Next mode (wrapping to 1) or previous mode (wrapping to ModeCount), then the spinner.
void StepMode(ViewerState& state, int step);

// FormMouseWheel: a negative delta steps to the next mode, zero or positive to the previous.
void WheelStep(ViewerState& state, int delta);

// RotateAboutAxis: turns the coordinates (about MouseShift) and, for the modes "First mode" to
// "Last mode" clamped to 1..ModeCount, the displacements and both dipoles by `angle` degrees
// about axis 1 = x, 2 = y, 3 = z. Throws RenderError, before anything turns, when either field
// is not an integer.
void RotateAboutAxis(ViewerState& state, float angle, int axis);

enum class MouseButton { Left, Right, Middle };

// FormMouseDown / FormMouseUp / FormMouseMove. Drags act only with "Mouse Control" ticked and
// never while the vibration runs. FormMouseMove returns true when the picture must be
// refreshed (RefreshPicture). A field that does not parse throws RenderError with nothing of
// the step applied; the drag stays active and keeps its last position.
void FormMouseDown(ViewerState& state, MouseButton button, int x, int y);
void FormMouseUp(ViewerState& state);
bool FormMouseMove(ViewerState& state, int x, int y);

// The zoom factor of a middle-button drag of dx pixels: exp(dx / 100), so a drag to the right
// enlarges, to the left shrinks, and a drag back to the start restores the zoom.
float ZoomDragFactor(int dx);

}  // namespace nmv
