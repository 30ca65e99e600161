// The save dialogs' starting folder: the input file's until something is saved, then the folder
// of the last file saved.
#include "appcore/save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nmv {
namespace {

TEST(SaveFolder, StartsInTheInputFoldersUntilAFileIsSavedThenInTheLastFolderSavedTo) {
  ViewerState state;
  state.form.InitialDir = "/data/run1";
  EXPECT_EQ(SaveDialogFolder(state), "/data/run1");

  RememberSaveFolder(state, "/home/me/pictures/mode7.gif");
  EXPECT_EQ(SaveDialogFolder(state), "/home/me/pictures");
  // Another input file does not move it back.
  state.form.InitialDir = "/data/run2";
  EXPECT_EQ(SaveDialogFolder(state), "/home/me/pictures");

  // A bare name was written to the current folder.
  RememberSaveFolder(state, "mode8.bmp");
  EXPECT_EQ(SaveDialogFolder(state), std::filesystem::current_path().string());
}

}  // namespace
}  // namespace nmv
