// One load from a file: format choice, the reader, the post-load chain, the side files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "readers/load_context.h"
#include "vibrations/isotopes.h"

namespace nmv {

struct LoadOptions {
  std::string outputDir = ".";  // the current folder: side files, tem.scr, filef.inp
  std::string configDir;        // where vimo.par goes; empty: vimo.par is not written
  // Other masses for some atoms: the modes then come from the file's Hessian (a load of a file
  // without one is refused).
  std::vector<MassChange> massChanges;
  // The wave vector of a file of several (CASTEP, phonopy), as typed ("--wave-vector K"); empty:
  // the chooser's answer.
  std::string waveVector;
  // Asks which wave vector to read; none: the user's input box "N wave vectors found" /
  // "Input the required vector:" (default 1).
  WaveVectorChooser chooseWaveVector;
  // Told the format a folder or, with Automatic checked, a file was recognised as, before the
  // read.
  std::function<void(InputFormatId)> recognised;
};

struct LoadOutcome {
  bool loaded = false;                // a model with atoms replaced the old one
  std::vector<std::string> warnings;  // side files or settings that could not be written
};

// Loads `path` with the reader of the form's checked format into a fresh model (a folder: with
// the reader of the run it holds, which then becomes the checked format; with Automatic checked,
// with the reader of the format the content shows, which becomes CheckedFormat). A file the
// checked format's reader refuses and that plainly is of another format throws a LoadError
// naming that format instead of the reader's own complaint; a file or folder whose format cannot
// be told throws UnknownFormatText. Only a load
// that succeeds and yields atoms replaces `model` and applies its effects to `form` (atom-count
// label, Plot button, mode range, "Linear"); a refused load leaves both as they were. Errors
// throw LoadError, also with both left as they were.
LoadOutcome LoadAndReport(const std::string& path, MoleculeModel& model, TForm2State& form,
                          const TspectraformState& spectra, UserDialog& user,
                          const LoadOptions& options);

// Checks the invariants a loaded model must keep (atoms, mode count within what is allocated,
// neighbours within 1..N); throws LoadError naming what is wrong.
void CheckLoadedModel(const MoleculeModel& model, const std::string& path);

}  // namespace nmv
