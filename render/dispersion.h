// Geometry dispersion figures over the plot window: one mode (g), all modes (G), all modes at
// the options dialog's temperature (T).
#pragma once

#include <vector>

#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/drawing_surface.h"
#include "render/render_error.h"
#include "render/view_transform.h"

namespace nmv {

inline constexpr float MassWeightFactor = 0.02342179f;  // per sqrt(amu) to per sqrt(electron mass)
inline constexpr double HartreeWavenumber = 219470;     // cm-1 per hartree
inline constexpr double BohrAngstrom = 0.52917705993;   // Angstrom per bohr
inline constexpr double BoltzmannWavenumber = 0.695;    // cm-1 per kelvin

struct DispersionAxes {
  double ax = 0;  // half-axis along screen x, Angstrom
  double ay = 0;  // half-axis along screen y, Angstrom
};

// The root-mean-square amplitudes of every atom in the screen plane, [1..N] ([0] unused):
// key 'g' the selected mode alone, 'G' the sum over all modes of positive frequency, 'T' that
// sum with each mode weighted by its thermal population at kT (cm-1).
// Throws RenderError for 'g' when the selected mode is not 1..ModeCount or its frequency is
// not above 0, for 'T' when kT is not above 0, and for any other key.
std::vector<DispersionAxes> DispersionHalfAxes(const MoleculeModel& model, char DispersionKey,
                                               double kT);

// One atom's figure in the current pen colour, centred on the atom as the last fit placed it
// (no stereo turn): a filled ellipse with "Dispersion ellipses", else a cross and an octagon.
// Throws std::range_error when a corner lies beyond the pixel range.
void DrawDispersionEllipse(DrawingSurface& window, const MoleculeModel& model,
                           const ViewTransform& vt, const PlotSettings& settings, int atom,
                           double ax, double ay);

// Adds the figures of key 'g', 'G' or 'T' over the picture on the window; sets PictureWidth and
// PictureHeight from the window but keeps the last fit. "Temperature (K):" is parsed for every
// key. Throws RenderError (a temperature that is not a number, the errors of
// DispersionHalfAxes, a figure too large to draw) before drawing anything.
void DrawDispersion(DrawingSurface& window, const MoleculeModel& model, ViewTransform& vt,
                    const PlotSettings& settings, char DispersionKey);

}  // namespace nmv
