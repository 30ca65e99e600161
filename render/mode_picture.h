// The picture of one normal mode, standard or user-defined, on any drawing surface.
#pragma once

#include <functional>
#include <string>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "model/plot_settings.h"
#include "render/drawing_surface.h"
#include "render/spectrum_dialog_state.h"
#include "render/view_transform.h"

namespace nmv {

// The plot window's picture flags (keys n and y) and the displacement scale that the last
// refresh read from the main form's "Displacement" field. StereoOn and MouseShift are kept in
// the ViewTransform.
struct PictureFlags {
  char ShowAtomNumbers = 'y';
  char ShowAtomSymbols = 'y';
  double DisplacementScale = 1.0;
};

// Where the picture goes. The printer page changes the standard picture's colours (black pen
// and text, no background, printer pen widths), keeps the printer's own font in the
// user-defined picture and does not set the caption of the standard picture. Window and
// Bitmap draw the same picture: an export holds exactly what the screen shows.
enum class PictureTarget { Window, Printer, Bitmap };

// What the picture hands back to the windows around it.
struct PictureHooks {
  // Receives the plot window's new caption.
  std::function<void(const std::string&)> SetCaption;
  // Shows and draws the spectrum window; called at the end when "Draw Spectrum" is ticked.
  std::function<void()> DrawSpectrum;
  // The spectrum dialog: "Integrated Intensity Contributions" (CheckBox4) then draws the
  // intensity circles with its wmin, wmax and scale factor. None: no circles.
  const TspecformState* SpectrumDialog = nullptr;
};

struct ModePictureResult {
  float MaxAtomScore = 0;
};

// Draws mode model.SelectedMode on `surface`: sets PictureWidth/Height to the surface's size,
// fills AtomScore (squared displacement per atom, normalised when the options say so), fits
// the molecule (FitToPicture reads "Geometry") and, when its arrows, dipoles or labels as drawn
// would reach beyond the picture or into the mode texts, makes the picture smaller and moves it
// until they fit (KeepDrawingInside; the atoms' box in `vt` stays that of the atoms), then draws
// the standard picture, or the user-defined one when settings.UserDefinedPlotting. Reads
// form.CheckBox1 ("Draw Dipoles"), form.CheckBox2 ("Draw Spectrum"), form.CheckedFormat (Gaussian
// 98 texts), vt.StereoOn and vt.MouseShift. Atom symbols are drawn without their padding blanks and
// the atom number after the symbol's measured width (ShownSymbol, NumberAfterSymbolX). With
// settings.BandCharacter the mode's band character (ModeBandCharacterText) is written one line
// below the mode number. Leaves AtomScore and the fit in `vt` for frames, energies and the plot
// file. Throws RenderError for no molecule, no mode, or an option or field text that is not a
// number (what was drawn stays), std::range_error for a pixel coordinate beyond int32.
ModePictureResult DrawModePicture(DrawingSurface& surface, PictureTarget target,
                                  MoleculeModel& model, ViewTransform& vt, const TForm2State& form,
                                  const PlotSettings& settings, const PictureFlags& flags,
                                  const PictureHooks& hooks = {});

// The font of the atom labels that the options choose (face, size, bold, italic, colour), for
// the user-defined picture and its vibration frames.
FontSpec LabelFont(const PlotSettings& settings);

// Per-atom integrated intensity of the modes whose SpectrumTable frequency lies within
// "wmin".."wmax" (dialog.Edit6, Edit7) into AtomScore, drawn as circles in the current pass's
// placement: red for a positive sum, blue for a negative one, radius 10 * "scale factor"
// (Edit8) * score / (hi - lo). Nothing when all scores are 0. Modes beyond the rows
// SpectrumTable holds are not read. Throws RenderError for a field text that is not a number.
void DrawIntensityCircles(DrawingSurface& surface, MoleculeModel& model, const ViewTransform& vt,
                          const TspecformState& dialog);

}  // namespace nmv
