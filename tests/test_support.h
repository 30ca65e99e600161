// Shared test helpers: temporary folders, file contents, the corpus location.
#pragma once

#include <filesystem>
#include <string>

namespace nmv::test {

// A fresh folder under the system temp folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// The corpus folder, or "" when it is absent (tests then skip).
std::string CorpusDir();
std::string SourceDir();
// Runs a shell command, returns its exit status and collects its stdout.
int RunCommand(const std::string& command, std::string* out = nullptr);

// Where the program's messages on standard error go when RunNmv collects its output.
enum class Stderr { WithOutput, Dropped };
// The built `nmv` program.
std::string NmvProgram();
// Runs `nmv ARGS` in `folder` without a display, as a batch command runs; returns its exit status
// and collects what it printed (standard error too, unless dropped).
int RunNmv(const std::string& folder, const std::string& args, std::string* out = nullptr,
           Stderr err = Stderr::WithOutput);

}  // namespace nmv::test
