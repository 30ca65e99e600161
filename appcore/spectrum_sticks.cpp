// The spectrum window's sticks.
#include "appcore/spectrum_sticks.h"

#include <filesystem>
#include <system_error>

#include "derived/side_files.h"
#include "readers/pending_error.h"
#include "readers/spectrum_table_reader.h"
#include "readers/text_input.h"

namespace nmv {

namespace {

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec1, ec2;
  // weakly_canonical resolves "." and ".." and symlinks of the existing prefix, so "./t.txt" and
  // "t.txt" compare equal. On any error the raw strings are compared.
  const auto ca = std::filesystem::weakly_canonical(a, ec1);
  const auto cb = std::filesystem::weakly_canonical(b, ec2);
  if (ec1 || ec2) return a == b;
  return ca == cb;
}

}  // namespace

std::string PathInOutputDir(const std::string& outputDir, const std::string& name) {
  const std::filesystem::path p(name);
  // Absolute names, an empty outputDir and "." pass through unchanged.
  if (p.is_absolute() || outputDir.empty() || outputDir == ".") return name;
  return (std::filesystem::path(outputDir) / p).string();
}

std::string ReadSpectrumSticks(ViewerState& state, const std::string& outputDir) {
  const std::string named = PathInOutputDir(outputDir, state.specform.Edit1);
  const int column = state.specform.CheckedRadioButton;
  // With no file loaded there is no generated table to match, so the named file is read from disk.
  if (!state.form.FileName.empty() &&
      sameFile(named, SpectrumTablePath(outputDir, state.form.FileName, state.spectra))) {
    PendingError pending;
    TextInput in =
        TextInput::FromString(SpectrumTableText(state.model, state.spectra), named, pending);
    return ReadSpectrumTable(in, column, state.model, state.SpectrumRowCount);
  }
  return ReadSpectrumTable(named, column, state.model, state.SpectrumRowCount);
}

}  // namespace nmv
