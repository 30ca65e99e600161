// The steps after a load.
#include "appcore/after_load.h"

#include <exception>
#include <filesystem>

#include "appcore/spectrum_sticks.h"

namespace nmv {

void RereadSpectrumSticks(ViewerState& state, const std::string& outputDir) {
  state.SpectrumRowCount = 0;
  try {
    ReadSpectrumSticks(state, outputDir);
  } catch (const std::exception&) {
    // The rows read before the error stay; the spectrum dialog's OK tells why it stopped.
  }
}

void AfterLoad(ViewerState& state, const std::string& path, const std::string& outputDir) {
  state.vt.MouseShift[1] = state.vt.MouseShift[2] = 0;
  state.form.InitialDir = std::filesystem::absolute(path).parent_path().string();
  state.MassChanges.clear();
  state.LoadedModel = state.model;
  RereadSpectrumSticks(state, outputDir);
}

}  // namespace nmv
