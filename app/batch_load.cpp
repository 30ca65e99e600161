// Batch loading on top of the load pipeline.
#include "app/batch_load.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "readers/format_table.h"
#include "vibrations/isotopes.h"

namespace nmv {

namespace {

// Prints the load's messages; the wave vector comes from the command line, not from a box.
class StderrDialog : public UserDialog {
 public:
  // Every load message goes to stderr with the "nmv: " prefix, so stdout is left to the command's
  // own output (the info table or JSON).
  void Message(const std::string& text) override { std::cerr << "nmv: " << text << "\n"; }
  std::string InputBox(const std::string&, const std::string&,
                       const std::string& defaultAnswer) override {
    // The prompt and title are ignored and the pipeline's default answer comes back at once, so a
    // batch load never waits on a user.
    return defaultAnswer;
  }
};

}  // namespace

// The parser only stores text here: formatName is checked later by ResolveBatchFormat. Both req
// and formatName are bound by reference, so they must outlive parsing and the run; the commands
// keep them in a shared Options.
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
  // The masses file is read before --isotope, so its changes come first in the returned list.
  if (!req.massesFile.empty()) {
    std::ifstream in(req.massesFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the masses file " + req.massesFile);
    std::ostringstream text;
    // The whole file is read into one string through rdbuf and handed to ParseMassesFile together
    // with its path.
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
  // An empty name leaves req.format as it is (empty by default), so the load recognises the format
  // from the file.
  if (formatName.empty()) return "";
  // On an unknown name req.format is still assigned, and it stays empty.
  req.format = FormatByBatchName(formatName);
  if (req.format) return "";
  return "unknown format \"" + formatName + "\"; formats: " + BatchFormatNames();
}

bool LoadForBatch(const BatchLoadRequest& req, BatchLoadResult& out) {
  // Without a format named, the load recognises the file from its content.
  out.form.AutomaticFormat = !req.format;
  if (req.format) out.form.CheckedFormat = *req.format;
  TspectraformState spectra;
  StderrDialog dialog;
  LoadOptions options;  // side files into the current folder; vimo.par is left alone
  options.recognised = [&req](InputFormatId format) {
    std::cerr << "nmv: " << req.file << ": recognised as " << FormatOf(format).batchName << "\n";
  };
  options.chooseWaveVector = [&req](int32_t count) {
    // With no --wave-vector the answer is "1". The text goes to the pipeline as given, without
    // being checked here.
    const std::string answer = req.waveVector.empty() ? "1" : req.waveVector;
    std::cerr << "nmv: " << count << " wave vectors found; using " << answer << "\n";
    return answer;
  };
  try {
    // The mass changes are parsed inside the try, so a bad masses file or --isotope list is
    // printed and turned into false, the same way as a load failure.
    options.massChanges = massChangesOf(req);
    const LoadOutcome r = LoadAndReport(req.file, out.model, out.form, spectra, dialog, options);
    // The format is read back from the form rather than from req.format, because req.format is
    // empty when the file was recognised.
    out.format = out.form.CheckedFormat;
    // Warnings are printed before the loaded check, so they still appear when nothing was loaded.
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
