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

}  // namespace nmv::test
