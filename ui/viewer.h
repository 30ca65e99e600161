// The viewer: the one owner of the model, the view, the options, the forms' state, the
// windows and the vibration worker, for the life of the program.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "model/input_format.h"
#include "ui/viewer_services.h"
#include "ui/viewer_state.h"

class QPrinter;
class QWidget;

namespace nmv {

class TAboutBox;
class Tanimationform;
class TForm2;
class TForm4;
class TForm5;
class TForm6;
class Tcform;
class Toform;
class Tspecform;
class Tspectraform;
class Tspectrum;
class VibrationWorker;

struct ViewerOptions {
  std::string configDir;        // vimo.par and vimo.scr; empty: neither is read or written
  std::string outputDir = ".";  // where every load writes its side files
};

class Viewer : public QObject {
  Q_OBJECT

 public:
  // Creates every window once, in the start-up order; none is shown yet.
  explicit Viewer(ViewerOptions options);
  ~Viewer() override;
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  ViewerState& state() { return state_; }
  ViewerServices& services() { return services_; }
  TForm2& mainForm() { return *mainForm_; }
  TForm4& plotWindow() { return *plotWindow_; }
  TForm5& helpWindow() { return *helpWindow_; }
  Toform& optionsDialog() { return *optionsDialog_; }
  Tcform& colourPicker() { return *colourPicker_; }
  Tspectrum& spectrumWindow() { return *spectrumWindow_; }
  Tanimationform& animationDialog() { return *animationDialog_; }
  // A secondary window by its class name; nullptr for a name the viewer does not have.
  QWidget* window(const std::string& windowClass);

  // File > Load once a file is chosen. `format` checks that entry first; `waveVectorAnswer`
  // answers the CASTEP wave-vector question. Throws what the load throws (the previous model,
  // fields and picture stay); a load that yields no atoms changes nothing.
  void LoadFile(const std::string& path, std::optional<InputFormatId> format = {},
                const std::string& waveVectorAnswer = {});
  // nmv FILE [--format NAME]: without a format the file's content names it.
  void LoadFromCommandLine(const std::string& path, std::optional<InputFormatId> format,
                           const std::string& waveVectorAnswer);

  // The picture exports of the File menu into `path`: "bmp", "jpg" or "gif".
  void SavePictureTo(const std::string& kind, const std::string& path);
  // PrintPicture with the viewer's printer; false when the dialog was cancelled.
  bool PrintPicture();
  QPrinter& printer();

  void StartVibration();
  // Stops the vibration, waits for the worker, shows the still picture again.
  void StopVibration();
  VibrationWorker* worker() { return worker_.get(); }

  // Every window shows the state's values again.
  void StateChanged();
  // The main form's caption (kept in the form state).
  void SetMainCaption(const std::string& caption);
  // The main form has closed: stop everything and end the event loop.
  void Shutdown();

  // Reads the spectrum table named in the spectrum dialog. Throws LoadError.
  void ReloadSpectrumTable();

 private:
  void fillServices();
  void haltWorker();
  void onFrame(quint64 generation);
  void onWorkerFailed(quint64 generation);
  std::string outputPath(const std::string& name) const;

  ViewerOptions options_;
  ViewerState state_;
  ViewerServices services_;
  std::unique_ptr<TForm2> mainForm_;
  std::unique_ptr<TForm4> plotWindow_;
  std::unique_ptr<TForm5> helpWindow_;
  std::unique_ptr<TForm6> alignmentDialog_;
  std::unique_ptr<TAboutBox> aboutBox_;
  std::unique_ptr<Tspecform> spectrumDialog_;
  std::unique_ptr<Tspectrum> spectrumWindow_;
  std::unique_ptr<Tcform> colourPicker_;
  std::unique_ptr<Toform> optionsDialog_;
  std::unique_ptr<Tanimationform> animationDialog_;
  std::unique_ptr<Tspectraform> spectraChooser_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<VibrationWorker> worker_;
  quint64 generation_ = 0;
};

}  // namespace nmv
