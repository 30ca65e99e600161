// Loading a file for the batch commands: the viewer's pipeline, messages on stderr.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

#include "model/form_state.h"
#include "model/input_format.h"
#include "model/molecule_model.h"

namespace nmv {

struct BatchLoadRequest {
  std::string file;
  std::optional<InputFormatId> format;  // none: recognised from the content
  std::string isotopes;                 // "--isotope 7=2H,12=13C": other masses for some atoms
  std::string massesFile;               // "--masses FILE": the same, one change per line
  std::string waveVector;               // CASTEP, phonopy: the answer to the wave-vector question
};

struct BatchLoadResult {
  MoleculeModel model;
  TForm2State form;
  InputFormatId format = InputFormatId::Kvat;
};

// The load options every batch command takes: "--format NAME" (into `formatName`, checked by
// ResolveBatchFormat), "--wave-vector K", "--isotope LIST" and "--masses FILE".
void AddBatchLoadOptions(CLI::App& command, BatchLoadRequest& req, std::string& formatName);

// Sets req.format from a --format name ("" leaves it to recognition); returns the message
// for an unknown name, "" when it is known.
std::string ResolveBatchFormat(const std::string& formatName, BatchLoadRequest& req);

// Loads as File > Load would, without touching vimo.par; with no format named, the format is
// recognised from the content and said on stderr. Prints errors, warnings and messages on
// stderr; returns false when nothing was loaded.
bool LoadForBatch(const BatchLoadRequest& req, BatchLoadResult& out);

}  // namespace nmv
