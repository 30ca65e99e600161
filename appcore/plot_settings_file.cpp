// The plot options of the batch commands.
#include "appcore/plot_settings_file.h"

#include <filesystem>
#include <stdexcept>

#include "load/settings_files.h"

namespace nmv {

void LoadPlotSettings(const std::string& path, PlotSettings& settings) {
  if (path.empty()) {
    ReadScrFile(DefaultConfigDir(), settings);
    return;
  }
  if (!std::filesystem::is_regular_file(path))
    throw std::runtime_error("Cannot read the settings file " + path);
  ReadScrFileAt(path, settings);
}

}  // namespace nmv
