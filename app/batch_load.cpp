// Batch loading on top of the load pipeline.
#include "app/batch_load.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "vibrations/isotopes.h"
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
  command
      .add_option("--isotope", req.isotopes,
                  "other masses, new modes from the file's Hessian: ATOM=ISOTOPE or ATOM=MASS "
                  "(u), comma-separated; an element symbol for every atom of it (7=2H,12=13C,H=D)")
      ->type_name("LIST");
  command
      .add_option("--masses", req.massesFile,
                  "the same from a file: one \"ATOM ISOTOPE\" or \"ATOM MASS\" per line")
      ->type_name("FILE");
}

namespace {

// The changes of --isotope and --masses, in that order; throws with the item or line at fault.
std::vector<MassChange> massChangesOf(const BatchLoadRequest& req) {
  std::vector<MassChange> changes;
  if (!req.massesFile.empty()) {
    std::ifstream in(req.massesFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the masses file " + req.massesFile);
    std::ostringstream text;
    text << in.rdbuf();
    changes = ParseMassesFile(text.str(), req.massesFile);
  }
  if (!req.isotopes.empty()) {
    try {
      for (MassChange& c : ParseMassChanges(req.isotopes)) changes.push_back(std::move(c));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(std::string("--isotope: ") + e.what());
    }
  }
  return changes;
}

}  // namespace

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
    options.massChanges = massChangesOf(req);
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
