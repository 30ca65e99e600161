/*
 * Makes one private folder per process with mkdtemp, holding in/input and out/, and removes it
 * through an atexit hook at a normal exit. Each input is written with plain POSIX calls, and the
 * output folder is emptied between inputs. Any failure to set these up aborts with the system's
 * reason.
 */
#include "fuzz/fuzz_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace nmv::fuzz {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "nmv fuzz: %s: %s\n", what.c_str(), std::strerror(errno));
  std::abort();
}

std::string makeRoot() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills the X's in place, so pattern
  // becomes the folder's path.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nmv-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) fail("cannot make a folder from " + pattern);
  return pattern;
}

std::string& rootPath() {
  // Kept in a function-local static so that removeRoot, run from atexit, can reach it.
  static std::string root;
  return root;
}

void removeRoot() {
  std::error_code ec;
  fs::remove_all(rootPath(), ec);
}

FuzzFolder makeFolder() {
  rootPath() = makeRoot();
  std::atexit(removeRoot);
  FuzzFolder f{rootPath() + "/in/input", rootPath() + "/out"};
  std::error_code ec;
  fs::create_directory(rootPath() + "/in", ec);
  if (ec) fail("cannot make " + rootPath() + "/in");
  fs::create_directory(f.outputDir, ec);
  if (ec) fail("cannot make " + f.outputDir);
  return f;
}

}  // namespace

const FuzzFolder& TheFuzzFolder() {
  static const FuzzFolder folder = makeFolder();
  return folder;
}

void WriteInput(const FuzzFolder& folder, const uint8_t* data, std::size_t size) {
  // O_TRUNC drops the last input's tail when this one is shorter.
  const int fd = open(folder.inputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fail("cannot write " + folder.inputPath);
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    // An interrupted write is retried; a zero-byte write fails rather than loop forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write " + folder.inputPath);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) fail("cannot write " + folder.inputPath);
}

void EmptyOutput(const FuzzFolder& folder) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder.outputDir, ec))
    fs::remove_all(e.path(), ec);
}

void AbortOnStrayException(const char* what) {
  std::fprintf(stderr, "nmv fuzz: an exception other than LoadError escaped the load: %s\n", what);
  std::abort();
}

}  // namespace nmv::fuzz
