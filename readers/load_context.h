// What a reader works with: the fresh model, its options, the error slot, and what it records
// for the user.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "readers/pending_error.h"

namespace nmv {

// How a load talks to the user: the pipeline shows the readers' messages through it, and asks
// through it which wave vector to read when the caller gives no chooser. The viewer shows
// dialogs; tests and batch commands script it.
class UserDialog {
 public:
  virtual ~UserDialog() = default;
  // A plain message box with an OK button.
  virtual void Message(const std::string& text) = 0;
  // A modal input box; returns the answer typed (the default when nobody answers).
  virtual std::string InputBox(const std::string& title, const std::string& prompt,
                               const std::string& defaultAnswer) = 0;
};

// Answers every input box with its default and collects the messages (batch use, tests).
class CollectingDialog : public UserDialog {
 public:
  void Message(const std::string& text) override { messages.push_back(text); }
  std::string InputBox(const std::string& title, const std::string& prompt,
                       const std::string& defaultAnswer) override {
    prompts.push_back(title + ": " + prompt);
    return answers.empty() ? defaultAnswer : nextAnswer();
  }
  std::vector<std::string> messages;
  std::vector<std::string> prompts;
  std::vector<std::string> answers;  // scripted answers, taken front to back

 private:
  std::string nextAnswer() {
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

// A file a load leaves in the current folder. Readers only collect them: the pipeline writes
// them once the load has succeeded, so a failed load leaves the folder as it was.
struct OutputFile {
  std::string name;  // in the current folder, e.g. "tem.scr"
  std::string text;
};

// The files for the KVAT force-field program that CASTEP and CP2K loads leave. The reader says
// which; the pipeline completes the force constants and makes the text from the loaded model.
struct KvatProgramFiles {
  enum class ForceConst {
    None,
    FromModes,    // rebuilt from the modes (M = 3N) into ForceConst, then "FILE.FC"
    FromHessian,  // ForceConst holds a Hessian read from the file, mass-weighted, then "FILE.FC"
  };
  bool smatrix = false;  // "filef.inp" from the loaded model
  ForceConst forceConst = ForceConst::None;
  double hessianDivisor = 1;      // FromHessian: ForceConst = sqrt(m_i m_j) H / divisor
  std::vector<int> hessianAtoms;  // FromHessian of some atoms only: 1-based, in the Hessian's
                                  // order; empty: every atom
  // The model as read, when the reader went on to change its modes (phonon eigenvectors made
  // Cartesian displacements): the files are made from it, as the force-field program expects.
  std::optional<MoleculeModel> modesAsRead;
};

// What the main form should show of a file that loaded, as the reader found it; the pipeline
// applies it to the form once the load has succeeded.
struct FormNotes {
  int32_t modeCount = 0;       // "Last mode", the spinner's range and value; 0: no mode range
  float modeFrequency = 0.0f;  // "cm-1": Freq[modeCount] when the range was set
  bool linear = false;         // the "Linear" label
  std::string caption;         // the main form's caption ("no output found"); empty: unchanged
};

// Asks which of `count` wave vectors to read; returns the answer as typed.
using WaveVectorChooser = std::function<std::string(int32_t count)>;

// The choices a reader takes from its caller.
struct ReadOptions {
  // The wave vector of a file of several (CASTEP, phonopy), as typed ("--wave-vector K"); empty:
  // the chooser's answer, or the first without a chooser.
  std::string waveVector;
  WaveVectorChooser chooseWaveVector;
};

// One load. The reader fills `model` (a fresh one) and records what the user should see; the
// pipeline shows the messages once the read is over, and swaps the model in and applies the notes
// to the form only when the load succeeds.
struct LoadContext {
  LoadContext(MoleculeModel& m, const TspectraformState& s, std::string inputPath,
              std::string outputFolder = ".", ReadOptions readOptions = {})
      : model(m),
        spectra(s),
        options(std::move(readOptions)),
        path(std::move(inputPath)),
        outputDir(std::move(outputFolder)) {}

  MoleculeModel& model;
  const TspectraformState& spectra;  // the row selection strings (Gaussian 03, 09)
  ReadOptions options;
  PendingError pending;               // one slot per load, shared by every file the load touches
  std::string path;                   // the input file
  std::string outputDir = ".";        // the current folder: side files, scratch file, filef.inp
  std::vector<std::string> warnings;  // problems that do not end the load
  std::vector<std::string> messages;  // for a message box each ("unknown atom 3 35")
  FormNotes form;                     // what the main form shows of the file
  std::vector<OutputFile> files;      // written by the pipeline after a successful load
  KvatProgramFiles kvatFiles;
};

// Path of a file the load writes into the current folder.
std::string OutputPath(const LoadContext& ctx, const std::string& name);

}  // namespace nmv
