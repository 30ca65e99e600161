// Shared test helpers.
#include "tests/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nmv::test {

// mkdtemp replaces the trailing XXXXXX of the buffer in place and creates the folder; on failure
// the constructor throws, so no TempDir exists without its folder.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nmv-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner permissions are added back first so a folder a test made unreadable or unwritable can
  // still be emptied; the error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string CorpusDir() {
  const std::string d = NMV_CORPUS_DIR;
  // NMV_CORPUS_DIR is fixed at build time; a missing folder becomes "" so callers can skip.
  return std::filesystem::is_directory(d) ? d : std::string();
}

std::string SourceDir() {
  return NMV_SOURCE_DIR;
}

// The command runs through the shell; stdout is read to the end before pclose. The result is -1
// when popen fails or the child did not exit normally, such as when a signal ended it.
int RunCommand(const std::string& command, std::string* out) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  const int status = ::pclose(p);
  if (out) *out = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string NmvProgram() {
  return NMV_BINARY;
}

int RunNmv(const std::string& folder, const std::string& args, std::string* out, Stderr err) {
  // The folder and program path are single-quoted, but args go in unquoted, so callers quote their
  // own file names. Unsetting DISPLAY and WAYLAND_DISPLAY makes nmv run without a display.
  return RunCommand("cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + NmvProgram() +
                        "' " + args + (err == Stderr::WithOutput ? " 2>&1" : " 2>/dev/null"),
                    out);
}

}  // namespace nmv::test
