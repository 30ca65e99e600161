// The web report's assembly, for the viewer's "Save web report" and `nmv report` alike: each
// file's band spectrum through the band-spectrum job and its table through the mode table, so
// the page shows the numbers the band spectrum window, `nmv spectrum` and the mode table show.
#pragma once

#include <string>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "output/web_report.h"

namespace nmv {

// The section of one loaded file: `model` (which must outlive the result) named by `path` (its
// heading: the file's name, and the program and method read from the file, else
// `formatCaption`), with `view`, its band spectrum of `spectrum` (the chooser's Gaussian
// columns; a grid of 1 cm-1 over the bands and 10 FWHM around them, as the band spectrum window
// draws it) and its mode table with the band character. A spectrum that cannot be drawn (no
// strengths of that kind) becomes the figure's message.
ReportFile ReportFileOf(const MoleculeModel& model, const std::string& path,
                        const std::string& formatCaption, const ReportView& view,
                        const TspectraformState& chooser, const ReportSpectrum& spectrum);

}  // namespace nmv
