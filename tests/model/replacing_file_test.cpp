// Files that appear under their name only when complete.
#include "model/replacing_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/test_support.h"

namespace nmv {
namespace {

// Counts only the entries directly inside the folder, without recursing. A count of 1 after a
// write shows that no temporary file was left beside the target.
std::size_t EntryCount(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

// After the first Write the target still reads "previous", so written bytes do not reach the name
// until Commit. After the scope ends the folder holds only the target.
TEST(ReplacingFile, CommitPutsTheWholeFileUnderItsName) {
  test::TempDir dir;
  const std::string path = dir.file("out.bin");
  test::WriteFile(path, "previous");
  {
    ReplacingFile file(path);
    file.Write(std::vector<uint8_t>{'a', 'b'});
    EXPECT_EQ(test::ReadFile(path), "previous");
    file.Write(std::vector<uint8_t>{'c'});
    file.Commit();
  }
  EXPECT_EQ(test::ReadFile(path), "abc");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// File "b" is created with mode 0666, filtered by the process umask. Equal st_mode values mean the
// committed file gets the same permissions as a plainly created file.
TEST(ReplacingFile, GetsThePermissionsOfANewFile) {
  test::TempDir dir;
  WriteBytesReplacing(dir.file("a"), {1, 2, 3});
  const int fd = ::open(dir.file("b").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct stat a {
  }, b{};
  ASSERT_EQ(::stat(dir.file("a").c_str(), &a), 0);
  ASSERT_EQ(::stat(dir.file("b").c_str(), &b), 0);
  EXPECT_EQ(a.st_mode, b.st_mode);
}

// Leaving the scope without Commit keeps the old content. The count of 1 shows that the 1000
// written bytes were removed too.
TEST(ReplacingFile, AnUncommittedFileLeavesNothing) {
  test::TempDir dir;
  const std::string path = dir.file("out.bin");
  test::WriteFile(path, "previous");
  {
    ReplacingFile file(path);
    file.Write(std::vector<uint8_t>(1000, 7));
  }
  EXPECT_EQ(test::ReadFile(path), "previous");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// With a missing parent folder the constructor itself throws. The message is "Cannot write ", then
// the path, then the system's error text.
TEST(ReplacingFile, FailuresSayWhichFileAndWhy) {
  test::TempDir dir;
  const std::string missing = dir.file("none/out.bin");
  try {
    ReplacingFile file(missing);
    ADD_FAILURE() << "created";
  } catch (const SaveError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + missing + ": No such file or directory");
  }
  // A folder of that name: the rename at the end fails, and nothing is left.
  const std::string folder = dir.file("taken");
  std::filesystem::create_directory(folder);
  try {
    WriteBytesReplacing(folder, {1});
    ADD_FAILURE() << "replaced a folder";
  } catch (const SaveError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + folder + ": Is a directory");
  }
  // The one remaining entry is the folder, so the failed rename left no temporary file behind.
  EXPECT_EQ(EntryCount(dir.path()), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace nmv
