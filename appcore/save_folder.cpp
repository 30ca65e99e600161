// The save dialogs' starting folder.
#include "appcore/save_folder.h"

#include <filesystem>

namespace nmv {

std::string SaveDialogFolder(const ViewerState& state) {
  // Until the first save of the session, dialogs start in the loaded file's folder.
  return state.LastSaveDir.empty() ? state.form.InitialDir : state.LastSaveDir;
}

void RememberSaveFolder(ViewerState& state, const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  // When the path cannot be made absolute, the previously remembered folder is kept.
  if (ec) return;
  state.LastSaveDir = full.parent_path().string();
}

}  // namespace nmv
