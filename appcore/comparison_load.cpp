// The second file of a comparison.
#include "appcore/comparison_load.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "load/load_pipeline.h"
#include "readers/format_detection.h"

namespace nmv {

namespace {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX in place, which is why a writable std::string buffer is
  // passed.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nmv-compare-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder in " +
                               std::filesystem::temp_directory_path().string());
    path_ = pattern;
  }
  // The error_code overload keeps the destructor from throwing; removal failures are ignored.
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so two objects never remove the same folder.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

MoleculeModel LoadForComparison(const std::string& path, const TspectraformState& spectra,
                                UserDialog& user) {
  const auto format = DetectFormat(path);
  if (!format) throw std::runtime_error(path + ": cannot tell the format from the content.");
  // Declared before the load, so the folder and any side files written into it are removed on
  // return and when the load throws.
  ScratchFolder scratch;
  MoleculeModel other;
  // A fresh form state carries only the detected format, leaving the shown file's form untouched.
  TForm2State form;
  form.CheckedFormat = *format;
  LoadOptions options;
  options.outputDir = scratch.path();
  if (!LoadAndReport(path, other, form, spectra, user, options).loaded)
    throw std::runtime_error(path + ": no atoms were loaded.");
  return other;
}

}  // namespace nmv
