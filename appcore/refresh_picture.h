// The main form's picture logic without widgets: the mode spinner, the mode choice by number or
// by closest frequency, the Plot button's turns and RefreshPicture onto any surface.
#pragma once

#include <stdexcept>
#include <string>

#include "appcore/viewer_state.h"
#include "render/drawing_surface.h"
#include "render/mode_picture.h"

namespace nmv {

// Thrown when a picture is asked for before any calculation is loaded.
struct NothingLoadedError : std::runtime_error {
  NothingLoadedError();
};

// SpinEdit1Change: the "cm-1" field shows the spinner mode's frequency with two decimals (when
// the spinner names a mode of the model).
void SpinEdit1Change(TForm2State& form, const MoleculeModel& model);
// Sets the spinner as the platform's spin edit does (clamped to its limits when they differ),
// then SpinEdit1Change.
void SetSpinner(TForm2State& form, const MoleculeModel& model, int value);

// The mode whose frequency lies closest to `frequency` (cm-1, compared in float32 as the model
// keeps them); equal distances keep the lower mode. 0 when the model holds no modes.
int ClosestMode(const MoleculeModel& model, float frequency);

// Step 2 of RefreshPicture: "Mode Number" takes the spinner; "Closest To" takes the mode whose
// frequency is closest to the "cm-1" field (equal distances keep the lower mode; the spinner
// moves only when a mode other than 1 wins). Throws RenderError when "cm-1" is not a number.
void ChooseMode(MoleculeModel& model, TForm2State& form);

// The Plot button's and the printer's pending turns: the alignment on three atoms, then the
// Rot X/Y/Z fields; both sets of fields read "0" afterwards. Throws RenderError for a bad atom.
void ApplyPendingTurns(ViewerState& state);

// Draws the selected mode as it stands (the keys +, -, n, y, t): DrawModePicture with the
// state's model, view, fields, options and flags.
void DrawCurrentMode(DrawingSurface& surface, PictureTarget target, ViewerState& state,
                     const PictureHooks& hooks);

// Keys g, G and T: the dispersion figures of state.DispersionKey over the mode picture. With
// `modePictureShown` false (the surface holds the kinetic-energy table, or nothing yet) the mode
// picture is drawn first, so that the figures sit on the atoms they belong to and never over the
// table; with it true they are added over what the surface holds (the mode picture, perhaps with
// earlier figures). Throws what DrawDispersion throws before anything is drawn, and what
// DrawCurrentMode throws.
void DrawDispersionView(DrawingSurface& surface, ViewerState& state, bool modePictureShown,
                        const PictureHooks& hooks);

// RefreshPicture: reads "Displacement", chooses the mode, reads "Shift X"/"Shift Y" unless
// "Mouse Control" is ticked, and draws the mode on `surface` (whose size becomes the picture
// size). Returns false when the chosen mode is 0 (nothing is drawn). Throws
// NothingLoadedError with no calculation, and what ChooseMode and DrawModePicture throw.
bool RefreshPicture(DrawingSurface& surface, PictureTarget target, ViewerState& state,
                    const PictureHooks& hooks);

}  // namespace nmv
