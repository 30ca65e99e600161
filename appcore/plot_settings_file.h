// The plot options a batch picture or report is drawn with: the settings file named on the
// command line, else the viewer's saved vimo.scr.
#pragma once

#include <string>

#include "model/plot_settings.h"

namespace nmv {

// Reads `path` (a vimo.scr), or with "" the viewer's saved vimo.scr in DefaultConfigDir (the
// defaults when there is none) into `settings`. Throws std::runtime_error "Cannot read the
// settings file PATH" for a named file that is not there, and what ReadScrFileAt throws.
void LoadPlotSettings(const std::string& path, PlotSettings& settings);

}  // namespace nmv
