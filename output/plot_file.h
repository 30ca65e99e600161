// The HP-GL/2 plot file "vimo.plt": the standard picture for a pen plotter or a PCL 5 printer.
#pragma once

#include <string>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "render/mode_picture.h"
#include "render/view_transform.h"

namespace nmv {

constexpr const char* kPlotFileName = "vimo.plt";

// The bytes of the plot file for mode model.SelectedMode: PCL prelude (landscape, HP-GL/2),
// bonds, atom crosses and labels, displacement lines and dipoles in plotter units (a 5000 x
// 4000 area with its lower left corner at (2500, 2000)), the mode texts, and the PCL
// epilogue that ejects the page. Lines end in CR LF. The scales come from the box of the last
// fit in `vt` (FitToPicture, already less the shifts) and replace vt's Zoom, ScaleX, OffsetX,
// ScaleY and OffsetY. With vt.StereoOn the two half-size images stand side by side as on
// screen, moved left and right by Round(0.75 * (5000 div 4)) = 938 units.
// Reads form.Edit6 ("Geometry", strict) and form.CheckBox1 ("Draw Dipoles").
// Throws RenderError for no molecule, no mode, no fitted box, or a "Geometry" text that is not
// a number; std::range_error for a coordinate beyond int32.
std::string PlotFileBytes(const MoleculeModel& model, ViewTransform& vt, const TForm2State& form,
                          const PictureFlags& flags);

// Writes PlotFileBytes to `path` whole: the bytes go to a temporary file in the same folder,
// which then replaces `path`; on any failure `path` is left as it was and nothing else stays.
// Throws what PlotFileBytes throws (nothing is written then) and SaveError "Cannot write PATH:
// reason" when the file cannot be written.
void PlotToFile(const std::string& path, const MoleculeModel& model, ViewTransform& vt,
                const TForm2State& form, const PictureFlags& flags);

}  // namespace nmv
