// Batch loading on top of the load pipeline.
#include "app/batch_load.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "readers/format_detection.h"
#include "readers/format_table.h"

namespace nmv {

namespace {

// Prints messages as they come and answers input boxes from the command line.
class StderrDialog : public UserDialog {
 public:
  explicit StderrDialog(std::string answer) : answer_(std::move(answer)) {}
  void Message(const std::string& text) override { std::cerr << "nmv: " << text << "\n"; }
  std::string InputBox(const std::string& title, const std::string&,
                       const std::string& defaultAnswer) override {
    const std::string a = answer_.empty() ? defaultAnswer : answer_;
    std::cerr << "nmv: " << title << "; using " << a << "\n";
    return a;
  }

 private:
  std::string answer_;
};

}  // namespace

void AddBatchLoadOptions(CLI::App& command, BatchLoadRequest& req, std::string& formatName) {
  command.add_option("--format", formatName, "input format (default: recognised from the content)")
      ->type_name("NAME");
  command
      .add_option("--wave-vector", req.waveVector,
                  "CASTEP, phonopy: the wave vector to read (default 1)")
      ->type_name("K");
}

std::string ResolveBatchFormat(const std::string& formatName, BatchLoadRequest& req) {
  if (formatName.empty()) return "";
  req.format = FormatByBatchName(formatName);
  if (req.format) return "";
  return "unknown format \"" + formatName + "\"; formats: " + BatchFormatNames();
}

bool LoadForBatch(const BatchLoadRequest& req, BatchLoadResult& out) {
  if (req.format) {
    out.format = *req.format;
  } else {
    try {
      const auto found = DetectFormat(req.file);
      if (!found) {
        std::cerr << "nmv: " << req.file
                  << ": cannot tell the format from the content; name it with --format, one of: "
                  << BatchFormatNames() << "\n";
        return false;
      }
      out.format = *found;
      std::cerr << "nmv: " << req.file << ": recognised as " << FormatOf(out.format).batchName
                << "\n";
    } catch (const std::exception& e) {
      std::cerr << "nmv: " << e.what() << "\n";
      return false;
    }
  }
  out.form.CheckedFormat = out.format;
  TspectraformState spectra;
  StderrDialog dialog(req.waveVector);
  LoadOptions options;  // side files into the current folder; vimo.par is left alone
  try {
    const LoadOutcome r = LoadAndReport(req.file, out.model, out.form, spectra, dialog, options);
    for (const auto& w : r.warnings) std::cerr << "nmv: warning: " << w << "\n";
    if (!r.loaded) {
      std::cerr << "nmv: " << req.file << ": no atoms were loaded\n";
      return false;
    }
  } catch (const std::exception& e) {
    std::cerr << "nmv: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace nmv
