// Loading a file for the batch commands: the viewer's pipeline, messages on stderr.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/form_state.h"
#include "model/input_format.h"
#include "model/molecule_model.h"

namespace nmv {

struct BatchLoadRequest {
  std::string file;
  std::optional<InputFormatId> format;  // none: recognised from the content
  std::string waveVector;               // CASTEP: the answer to the wave-vector question
};

struct BatchLoadResult {
  MoleculeModel model;
  TForm2State form;
  InputFormatId format = InputFormatId::Kvat;
};

// Consumes a load option at args[i] ("--format NAME", "--wave-vector K"): returns the number of
// arguments used (0 when args[i] is not one), -1 for a bad value (message on stderr).
int ParseBatchLoadOption(const std::vector<std::string>& args, std::size_t i,
                         BatchLoadRequest& req);

// Loads as File > Load would, without touching vimo.par; with no format named, the format is
// recognised from the content and said on stderr. Prints errors, warnings and messages on
// stderr; returns false when nothing was loaded.
bool LoadForBatch(const BatchLoadRequest& req, BatchLoadResult& out);

}  // namespace nmv
