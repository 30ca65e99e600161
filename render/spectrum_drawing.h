// The stick spectrum of the spectrum window: one line per row of SpectrumTable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/molecule_model.h"
#include "render/drawing_surface.h"
#include "render/render_error.h"
#include "render/spectrum_dialog_state.h"

namespace nmv {

// A stick as drawn: its row of SpectrumTable (the mode of that number) and its pixel column.
struct DrawnStick {
  int row = 0;
  int x = 0;
};

struct SpectrumDrawn {
  bool drawn = false;              // the sticks and the zero line were drawn
  std::string message;             // why not, when nothing but the background was drawn
  std::vector<DrawnStick> sticks;  // for the window's tooltips
};

// Draws rows 1..SpectrumRowCount of model.SpectrumTable over the whole window (its Width x
// Height): a black background, a vertical line per row from the zero line to its value (green
// and 2 wide inside the integration window of "Integrated Intensity Contributions", red
// otherwise, yellow and 2 wide for the row numbered SelectedMode), then the blue zero line.
// The limits come from the rows or from the dialog's fixed limits; the dialog's fields in use
// are parsed at every call.
//
// Draws only the background and says why when there is no row, when the row count exceeds
// what SpectrumTable holds (a table read for another molecule), when no row lies between the
// x limits (and the y limits are not fixed), or when the x or the y limits coincide.
// Throws RenderError for a limit field in use that is not a number, after the background.
SpectrumDrawn DrawSpectrum(DrawingSurface& window, const MoleculeModel& model,
                           int32_t SpectrumRowCount, const TspecformState& dialog);

}  // namespace nmv
