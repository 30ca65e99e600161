// Fitting the molecule into the picture: size of the target, zoom, scales and offsets.
#pragma once

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "render/drawing_surface.h"
#include "render/view_transform.h"

namespace nmv {

// PictureWidth / PictureHeight become the target's size in pixels (the plot window's client
// area, the printer page in printer dots, or the export bitmap).
void SetPictureSize(ViewTransform& vt, const DrawingSurface& target);
void SetPictureSize(ViewTransform& vt, int width, int height);

// Reads the zoom from "Geometry" (form.Edit6, strict), takes the box of the atoms in x and y
// less PlotShift and MouseShift (widened to 2 Angstrom when narrower than 0.1), and sets
// Zoom, Box*, ScaleX/OffsetX, ScaleY/OffsetY so that the box is centred, keeps its aspect and
// its limiting side spans Zoom/2 of the picture.
// Throws RenderError when no molecule is loaded or the zoom text is not a number.
void FitToPicture(const MoleculeModel& model, ViewTransform& vt, const TForm2State& form);

}  // namespace nmv
