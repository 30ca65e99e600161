// The viewer: the one owner of the model, the view, the options, the forms' state, the
// windows and the vibration worker, for the life of the program.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "appcore/viewer_requests.h"
#include "appcore/viewer_state.h"
#include "model/input_format.h"
#include "ui/animated_gif_dialog.h"

class QPrinter;
class QWidget;

namespace nmv {

class TAboutBox;
class BandSpectrumPanel;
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
class IsotopeDialog;
class CompareWindow;
class ModeTableWindow;

struct ViewerOptions {
  std::string configDir;        // vimo.par and vimo.scr; empty: neither is read or written
  std::string outputDir = ".";  // where every load writes its side files
};

// Windows ask the viewer through ViewerRequests and listen to its one stateChanged() signal.
class Viewer : public QObject, public ViewerRequests, public AnimationView {
  Q_OBJECT

 public:
  // Creates every window once, in the start-up order; none is shown yet.
  explicit Viewer(ViewerOptions options);
  ~Viewer() override;
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  ViewerState& state() { return state_; }
  ViewerRequests& requests() { return *this; }
  TForm2& mainForm() { return *mainForm_; }
  TForm4& plotWindow() { return *plotWindow_; }
  TForm5& helpWindow() { return *helpWindow_; }
  Toform& optionsDialog() { return *optionsDialog_; }
  Tcform& colourPicker() { return *colourPicker_; }
  Tspectrum& spectrumWindow() { return *spectrumWindow_; }
  Tanimationform& animationDialog() { return *animationDialog_; }
  // A window of the viewer.
  QWidget* window(ViewerWindow which);

  // File > Load once a file is chosen. `format` checks that entry first; `waveVectorAnswer`
  // answers the CASTEP wave-vector question. Throws what the load throws (the previous model,
  // fields and picture stay); a load that yields no atoms changes nothing.
  void LoadFile(const std::string& path, std::optional<InputFormatId> format,
                const std::string& waveVectorAnswer = {});
  // nmv FILE [--format NAME]: without a format the file's content names it.
  void LoadFromCommandLine(const std::string& path, std::optional<InputFormatId> format,
                           const std::string& waveVectorAnswer);

  // The picture exports of the File menu into `path`.
  void SavePictureTo(PictureFile kind, const std::string& path);
  // PrintPicture with the viewer's printer; false when the dialog was cancelled.
  bool PrintOnPrinter();
  QPrinter& printer();
  VibrationWorker* worker() { return worker_.get(); }

  // ViewerRequests. StateChanged emits stateChanged(), which every window listens to; the main
  // form's caption is kept in the form state.
  void LoadFile(const std::string& path) override { LoadFile(path, std::nullopt); }
  void ApplyMassChanges(const std::string& list) override;
  void ShowWindow(ViewerWindow which) override;
  void StartVibration() override;
  void StopVibration() override;
  void PlotWindowResized() override;
  void RefreshPicture() override;
  void PrintPicture() override { PrintOnPrinter(); }
  void SavePicture(PictureFile kind) override;
  void SaveDisplacedGeometry() override;
  // The same into `path` (.xyz, .gjf, .com, .inp, coord); returns the files written.
  std::vector<std::string> SaveDisplacedGeometryTo(const std::string& path);
  void CompareWithFile() override;
  // The same with the other calculation named: loaded apart (its side files into a temporary
  // folder), compared with the loaded model, shown in the compare window.
  void CompareWith(const std::string& path);
  void SaveWebReport() override;
  // The same into `path`: the loaded file with the current view, options and mode shown.
  void SaveWebReportTo(const std::string& path);
  void ReloadSpectrumTable() override;
  void ForwardKeyToPlotWindow(int key, const std::string& text) override;
  void SetMainCaption(const std::string& caption) override;
  void StateChanged() override;

  // AnimationView: the plot window for the animated-GIF dialog.
  std::pair<int, int> PlotPictureSize() override;
  void SetPlotCaption(const std::string& caption) override;
  void ShowPlotFrame(const QImage& frame) override;
  void DrawPictureAt(int width, int height) override;

  // The main form has closed: stop everything and end the event loop.
  void Shutdown();

 signals:
  // The state changed behind the windows' backs: every window shows its values again.
  void stateChanged();

 protected:
  // Watches the plot window: whenever it comes forward, the main form goes over it again.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Raises the main form, the spectrum window and the open dialogs over the plot window (the
  // focus unchanged).
  void keepFormsAbovePlot();
  void listen();
  // Stops and waits for the worker. `endFrames`: the plot window shows its picture again
  // (otherwise the last frame stays until the next worker's first).
  void haltWorker(bool endFrames = true);
  // The viewer's save dialog over the main form, starting in SaveDialogFolder.
  std::optional<QString> runSaveDialog(const char* filter);
  void onFrame(quint64 generation);
  void onWorkerFailed(quint64 generation);
  std::string outputPath(const std::string& name) const;
  // A load with the given masses; true when it replaced the model.
  bool load(const std::string& path, std::optional<InputFormatId> format,
            const std::string& waveVectorAnswer);
  // After a load or new masses: the spectrum window's sticks (read again), the mode table and
  // the picture follow the model shown; `warnings`, when any, are shown after `lead`.
  void afterModelChanged(const std::vector<std::string>& warnings, const char* lead);
  // Shows mode `mode` by number, as the main form's spinner does: the form's fields, the
  // chosen mode, the plot window when open; a failure is shown over `errorParent`.
  void selectMode(int mode, QWidget* errorParent);
  // The mode table's rows from the loaded model.
  void fillModeTable();

  ViewerOptions options_;
  ViewerState state_;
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
  std::unique_ptr<IsotopeDialog> isotopeDialog_;
  std::unique_ptr<CompareWindow> compareWindow_;
  std::unique_ptr<ModeTableWindow> modeTable_;
  BandSpectrumPanel* bandSpectrum_ = nullptr;  // owned by the main form
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<VibrationWorker> worker_;
  quint64 generation_ = 0;
};

}  // namespace nmv
