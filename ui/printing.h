// Printing the picture on a system printer (or a PDF file), in landscape.
#pragma once

#include "appcore/viewer_state.h"
#include "render/mode_picture.h"

class QPrinter;
class QWidget;

namespace nmv {

// PrintPicture: the page becomes landscape, the print dialog runs (Cancel ends here and
// returns false), the job starts, the pending alignment and Rot X/Y/Z turns are applied, and
// RefreshPicture draws on the page with DrawToPrinter set; the page is printed when the job
// ends. DrawToPrinter is cleared however the job ends. Throws std::runtime_error when there is
// no printer or the job cannot start (nothing is drawn), and what RefreshPicture throws (the
// job is then aborted).
bool PrintPicture(QWidget* parent, QPrinter& printer, ViewerState& state,
                  const PictureHooks& hooks);

}  // namespace nmv
