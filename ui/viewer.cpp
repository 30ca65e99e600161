// The viewer: start-up order, the services the windows call, loads, exports, the vibration.
#include "ui/viewer.h"

#include <QApplication>
#include <QEvent>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "appcore/after_load.h"
#include "appcore/comparison_load.h"
#include "appcore/displacement_mode.h"
#include "appcore/gif_picture_size.h"
#include "appcore/mass_changes.h"
#include "appcore/mode_comparison_job.h"
#include "appcore/mode_table.h"
#include "appcore/picture_export.h"
#include "appcore/refresh_picture.h"
#include "appcore/save_folder.h"
#include "appcore/spectrum_sticks.h"
#include "appcore/web_report_job.h"
#include "derived/displaced_geometry.h"
#include "vibrations/displacement.h"
#include "load/load_pipeline.h"
#include "output/bmp_file.h"
#include "output/gif_encoder.h"
#include "output/gif_writer.h"
#include "output/jpeg_file.h"
#include "output/web_report.h"
#include "readers/format_detection.h"
#include "readers/format_table.h"
#include "readers/spectrum_table_reader.h"
#include "render/mode_texts.h"
#include "render/qpainter_surface.h"
#include "ui/about_box.h"
#include "ui/alignment_dialog.h"
#include "ui/animated_gif_dialog.h"
#include "ui/band_spectrum_panel.h"
#include "ui/colour_picker.h"
#include "ui/compare_window.h"
#include "ui/error_box.h"
#include "ui/help_window.h"
#include "ui/isotope_dialog.h"
#include "ui/main_form.h"
#include "ui/mode_table_window.h"
#include "ui/options_dialog.h"
#include "ui/platform_dialogs.h"
#include "ui/plot_window.h"
#include "ui/printing.h"
#include "ui/spectra_chooser.h"
#include "ui/spectrum_dialog.h"
#include "ui/spectrum_window.h"
#include "ui/vibration_worker.h"
#include "vibrations/band_character.h"
#include "vibrations/isotopes.h"

namespace nmv {

namespace {

// Clears DrawToBitmap on every way out of an export.
struct BitmapFlag {
  explicit BitmapFlag(ViewTransform& vt) : vt_(vt) { vt_.DrawToBitmap = true; }
  ~BitmapFlag() { vt_.DrawToBitmap = false; }
  BitmapFlag(const BitmapFlag&) = delete;
  BitmapFlag& operator=(const BitmapFlag&) = delete;
  ViewTransform& vt_;
};

}  // namespace

Viewer::Viewer(ViewerOptions options) : options_(std::move(options)) {
  // The start-up order: main form (reads vimo.par), plot window, help window, alignment
  // dialog, About box, spectrum dialog, spectrum window, colour picker, options dialog (reads
  // vimo.scr), animated-GIF dialog, Gaussian spectra chooser.
  mainForm_ = std::make_unique<TForm2>(state_, *this, options_.configDir);
  plotWindow_ = std::make_unique<TForm4>(state_, *this);
  helpWindow_ = std::make_unique<TForm5>(*this);
  alignmentDialog_ = std::make_unique<TForm6>(state_.align);
  aboutBox_ = std::make_unique<TAboutBox>();
  spectrumDialog_ = std::make_unique<Tspecform>(state_.specform, state_.form, *this);
  spectrumWindow_ =
      std::make_unique<Tspectrum>(state_.model, state_.SpectrumRowCount, state_.specform, *this);
  colourPicker_ = std::make_unique<Tcform>(state_.settings);
  optionsDialog_ = std::make_unique<Toform>(state_.settings, *colourPicker_, options_.configDir);
  animationDialog_ = std::make_unique<Tanimationform>(state_.model, state_.vt, state_.settings,
                                                      state_.flags, *this, *this);
  // A window of the main form's: it opens centred on it and stays above it.
  spectraChooser_ = std::make_unique<Tspectraform>(state_.spectra, mainForm_.get());
  isotopeDialog_ = std::make_unique<IsotopeDialog>(state_, *this);
  // A double-click on a pair shows its mode of the loaded file, as the spinner would.
  compareWindow_ =
      std::make_unique<CompareWindow>([this](int mode) { selectMode(mode, compareWindow_.get()); });
  // A click on a row of the mode table shows that mode the same way.
  modeTable_ =
      std::make_unique<ModeTableWindow>([this](int mode) { selectMode(mode, modeTable_.get()); });
  // The band spectrum window, opened from the spectrum window's menu; the main form owns it. A
  // click on a band picks that mode by number, as the main form's spinner would.
  auto* band = new BandSpectrumPanel(
      state_.model, state_.spectra,
      [this](int mode) {
        state_.form.RadioButton2 = true;
        state_.form.RadioButton3 = false;
        SetSpinner(state_.form, state_.model, mode);
        Guarded(plotWindow_.get(), [this] {
          ChooseMode(state_.model, state_.form);
          if (plotWindow_->isVisible()) plotWindow_->Refresh();
        });
        StateChanged();
      },
      mainForm_.get());
  band->setWindowFlag(Qt::Window);
  band->setObjectName("TBandSpectrum");
  band->setWindowTitle("band spectrum");
  band->resize(900, 500);
  band->ExportFolder = [this] { return SaveDialogFolder(state_); };
  band->Exported = [this](const std::string& path) { RememberSaveFolder(state_, path); };
  bandSpectrum_ = band;
  // The plot window opens maximised and comes forward when clicked or typed in, but the main
  // form's menus and the spectrum window must stay within reach above it. The spectrum window is
  // a tool window of the main form, which the window manager keeps above the form and raises
  // with it; the main form is raised over the plot window whenever that comes forward.
  spectrumWindow_->setParent(mainForm_.get(), Qt::Tool);
  plotWindow_->installEventFilter(this);
  listen();
  connect(mainForm_.get(), &TForm2::closed, this, &Viewer::Shutdown);
}

void Viewer::selectMode(int mode, QWidget* errorParent) {
  state_.form.RadioButton2 = true;
  state_.form.RadioButton3 = false;
  SetSpinner(state_.form, state_.model, mode);
  Guarded(errorParent, [this] {
    ChooseMode(state_.model, state_.form);
    if (plotWindow_->isVisible()) plotWindow_->Refresh();
  });
  StateChanged();
}

void Viewer::fillModeTable() {
  modeTable_->Show(BuildModeTable(state_.model, BandCharacterTexts(state_.model)),
                   state_.model.SelectedMode);
}

Viewer::~Viewer() {
  haltWorker();
}

void Viewer::listen() {
  // In this order: the main form first, the open band spectrum last.
  connect(this, &Viewer::stateChanged, mainForm_.get(), &TForm2::SyncFromState);
  connect(this, &Viewer::stateChanged, optionsDialog_.get(), &Toform::SyncFromSettings);
  connect(this, &Viewer::stateChanged, alignmentDialog_.get(), &TForm6::SyncFromState);
  connect(this, &Viewer::stateChanged, spectrumDialog_.get(), &Tspecform::SyncFromState);
  connect(this, &Viewer::stateChanged, spectraChooser_.get(), &Tspectraform::SyncFromState);
  connect(this, &Viewer::stateChanged, bandSpectrum_, [this] {
    bandSpectrum_->MutableState().source =
        std::filesystem::path(state_.form.FileName).filename().string();
    if (bandSpectrum_->isVisible()) bandSpectrum_->Refresh();
  });
  connect(this, &Viewer::stateChanged, animationDialog_.get(), &Tanimationform::SyncFromState);
  connect(this, &Viewer::stateChanged, isotopeDialog_.get(), &IsotopeDialog::SyncFromState);
  connect(this, &Viewer::stateChanged, modeTable_.get(),
          [this] { modeTable_->SetCurrentMode(state_.model.SelectedMode); });
}

QWidget* Viewer::window(ViewerWindow which) {
  switch (which) {
    case ViewerWindow::MainForm:
      return mainForm_.get();
    case ViewerWindow::PlotWindow:
      return plotWindow_.get();
    case ViewerWindow::HelpWindow:
      return helpWindow_.get();
    case ViewerWindow::AlignmentDialog:
      return alignmentDialog_.get();
    case ViewerWindow::AboutBox:
      return aboutBox_.get();
    case ViewerWindow::SpectrumDialog:
      return spectrumDialog_.get();
    case ViewerWindow::SpectrumWindow:
      return spectrumWindow_.get();
    case ViewerWindow::ColourPicker:
      return colourPicker_.get();
    case ViewerWindow::OptionsDialog:
      return optionsDialog_.get();
    case ViewerWindow::AnimationDialog:
      return animationDialog_.get();
    case ViewerWindow::SpectraChooser:
      return spectraChooser_.get();
    case ViewerWindow::BandSpectrum:
      return bandSpectrum_;
    case ViewerWindow::IsotopeDialog:
      return isotopeDialog_.get();
    case ViewerWindow::CompareWindow:
      return compareWindow_.get();
    case ViewerWindow::ModeTable:
      return modeTable_.get();
  }
  return nullptr;
}

void Viewer::ShowWindow(ViewerWindow which) {
  switch (which) {
    case ViewerWindow::PlotWindow:
      if (plotWindow_->isHidden()) plotWindow_->showMaximized();
      plotWindow_->raise();
      plotWindow_->activateWindow();
      keepFormsAbovePlot();
      return;
    case ViewerWindow::HelpWindow:
      plotWindow_->hide();
      helpWindow_->show();
      break;
    case ViewerWindow::SpectrumWindow:
      // Shown and drawn, without taking the focus from the plot window.
      spectrumWindow_->ShowAndDraw();
      return;
    case ViewerWindow::ModeTable:
      fillModeTable();
      modeTable_->show();
      break;
    default:
      window(which)->show();
      break;
  }
  QWidget* w = window(which);
  w->raise();
  w->activateWindow();
}

bool Viewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plotWindow_.get()) {
    const QEvent::Type t = event->type();
    // What brings the plot window forward: the window manager raises it as it takes the focus,
    // on a click, and when it is moved, resized, maximised or restored.
    if (t == QEvent::WindowActivate || t == QEvent::MouseButtonPress || t == QEvent::KeyPress ||
        t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowStateChange)
      keepFormsAbovePlot();
  }
  return QObject::eventFilter(watched, event);
}

void Viewer::keepFormsAbovePlot() {
  // Raised without the focus, which stays with the plot window and its keys: the main form
  // first, then the windows opened from it (the spectrum window, the dialogs) over it.
  if (!plotWindow_->isVisible()) return;
  for (int w = static_cast<int>(ViewerWindow::MainForm);
       w <= static_cast<int>(ViewerWindow::ModeTable); ++w) {
    QWidget* window = this->window(static_cast<ViewerWindow>(w));
    if (window && window != plotWindow_.get() && window->isVisible()) window->raise();
  }
}

void Viewer::RefreshPicture() {
  plotWindow_->Refresh();
}

void Viewer::SavePicture(PictureFile kind) {
  const char* filter = kind == PictureFile::Bmp   ? "Bitmap file (*.bmp)|*.bmp"
                       : kind == PictureFile::Jpg ? "JPEG file (*.jpg)|*.jpg"
                                                  : "GIF file (*.gif)|*.gif";
  const auto path = runSaveDialog(filter);
  if (!path) return;
  SavePictureTo(kind, path->toStdString());
  RememberSaveFolder(state_, path->toStdString());
}

std::optional<QString> Viewer::runSaveDialog(const char* filter) {
  return RunSaveDialog(mainForm_.get(), filter, SaveDialogFolder(state_));
}

void Viewer::ForwardKeyToPlotWindow(int key, const std::string& text) {
  plotWindow_->HandleKey(key, QString::fromStdString(text));
}

std::pair<int, int> Viewer::PlotPictureSize() {
  const QSize size = plotWindow_->PictureSize();
  return {size.width(), size.height()};
}

void Viewer::SetPlotCaption(const std::string& caption) {
  plotWindow_->setWindowTitle(QString::fromStdString(caption));
}

void Viewer::DrawPictureAt(int width, int height) {
  ImageSurface bitmap(width, height);
  BitmapFlag flag(state_.vt);
  nmv::RefreshPicture(bitmap, PictureTarget::Bitmap, state_, plotWindow_->Hooks());
}

void Viewer::ShowPlotFrame(const QImage& frame) {
  if (frame.isNull())
    plotWindow_->EndFrames();
  else
    plotWindow_->ShowFrame(frame);
}

void Viewer::StateChanged() {
  emit stateChanged();
  if (!worker_) return;
  const int mode = state_.model.SelectedMode;
  worker_->SetMode(mode);
  // The caption names the mode that vibrates now.
  if (mode >= 1 && mode <= state_.model.ModeCount)
    plotWindow_->setWindowTitle(QString::fromStdString(VibrationCaption(state_.model, mode)));
}

std::string Viewer::outputPath(const std::string& name) const {
  return PathInOutputDir(options_.outputDir, name);
}

void Viewer::SaveDisplacedGeometry() {
  if (state_.model.AtomCount < 1 || state_.model.ModeCount < 1)
    throw std::runtime_error("Load a file first: there is no mode to move along.");
  const auto path =
      runSaveDialog("Geometry (*.xyz *.gjf *.com *.inp coord)|*.xyz;*.gjf;*.com;*.inp;coord");
  if (!path) return;
  std::string text = "Written:";
  for (const std::string& f : SaveDisplacedGeometryTo(path->toStdString())) text += "\n" + f;
  RememberSaveFolder(state_, path->toStdString());
  ShowMessage(mainForm_.get(), QString::fromStdString(text));
}

std::vector<std::string> Viewer::SaveDisplacedGeometryTo(const std::string& path) {
  const MoleculeModel& m = state_.model;
  GeometryFile kind;
  if (!GeometryFileOf(path, kind))
    throw std::runtime_error(path + ": name the file .xyz, .gjf, .com, .inp or coord.");
  const int mode = ModeToDisplace(m, state_.form.SpinEdit1);
  const auto frames = DisplacedGeometries(m, mode, 0.1, DisplacementUnit::Angstrom, 2);
  return WriteDisplacedGeometries(
      m, frames, kind, DisplacementTitle(state_.form.FileName, m, mode, DisplacementUnit::Angstrom),
      outputPath(path));
}

void Viewer::CompareWithFile() {
  if (state_.model.AtomCount < 1 || state_.model.ModeCount < 1)
    throw std::runtime_error("Load a file first: its modes are compared with another file's.");
  const auto path = RunOpenDialog(mainForm_.get(), "All files (*.*)|*.*", state_.form.InitialDir);
  if (path) CompareWith(path->toStdString());
}

void Viewer::CompareWith(const std::string& path) {
  if (state_.model.AtomCount < 1 || state_.model.ModeCount < 1)
    throw std::runtime_error("Load a file first: its modes are compared with another file's.");
  WindowUserDialog dialog(mainForm_.get());
  const MoleculeModel other = LoadForComparison(path, state_.spectra, dialog);
  compareWindow_->Show(CompareLoaded(
      state_.model, other, std::filesystem::path(state_.form.FileName).filename().string(),
      std::filesystem::path(path).filename().string()));
  ShowWindow(ViewerWindow::CompareWindow);
}

void Viewer::SaveWebReport() {
  if (state_.model.AtomCount < 1 || state_.model.ModeCount < 1)
    throw std::runtime_error("Load a file first: there is no mode to report.");
  const auto path = runSaveDialog("Web page (*.html)|*.html");
  if (!path) return;
  SaveWebReportTo(path->toStdString());
  RememberSaveFolder(state_, path->toStdString());
  ShowMessage(mainForm_.get(), QStringLiteral("Written:\n") + *path);
}

void Viewer::SaveWebReportTo(const std::string& path) {
  const ReportSpectrum spectrum;  // the page's own: IR, Lorentzian bands of 10 cm-1
  const ReportFile f = ReportFileOf(
      state_.model, state_.form.FileName,
      FormatOf(static_cast<InputFormatId>(state_.model.InputFormat)).caption,
      ReportViewOf(state_.model, state_.vt, state_.form, state_.settings, state_.flags),
      state_.spectra, spectrum);
  WriteWebReport(outputPath(path), {f}, spectrum, f.name + ": normal modes");
}

void Viewer::ReloadSpectrumTable() {
  const std::string reason = ReadSpectrumSticks(state_, options_.outputDir);
  spectrumWindow_->Redraw();
  if (!reason.empty()) ShowMessage(mainForm_.get(), QString::fromStdString(reason));
}

void Viewer::LoadFile(const std::string& path, std::optional<InputFormatId> format,
                      const std::string& waveVectorAnswer) {
  load(path, format, waveVectorAnswer);
  StateChanged();
}

void Viewer::ApplyMassChanges(const std::string& list) {
  if (state_.model.AtomCount < 1 || state_.form.FileName.empty())
    throw std::runtime_error("Load a file first: new masses need the file's Hessian.");
  // The file is not read again and no file is written: the loaded model with other masses.
  MassChangeOutcome outcome =
      ChangeMasses(state_.LoadedModel, state_.model, list, state_.form.FileName);
  haltWorker();
  state_.model = std::move(outcome.model);
  state_.MassChanges = outcome.list;
  ShowModeRange(state_.form, state_.model);
  afterModelChanged(outcome.warnings, "The new masses apply, but:");
  StateChanged();
}

void Viewer::afterModelChanged(const std::vector<std::string>& warnings, const char* lead) {
  RereadSpectrumSticks(state_, options_.outputDir);
  spectrumWindow_->Redraw();
  if (modeTable_->isVisible()) fillModeTable();
  if (!warnings.empty()) {
    std::string text = lead;
    for (const auto& w : warnings) text += "\n" + w;
    ShowMessage(mainForm_.get(), QString::fromStdString(text));
  }
  if (plotWindow_->isVisible()) plotWindow_->Refresh();
}

bool Viewer::load(const std::string& path, std::optional<InputFormatId> format,
                  const std::string& waveVectorAnswer) {
  haltWorker();
  if (format) {
    state_.form.AutomaticFormat = false;
    state_.form.CheckedFormat = *format;
    mainForm_->SyncFromState();
  }
  WindowUserDialog dialog(mainForm_.get(), waveVectorAnswer);
  LoadOptions options;
  options.outputDir = options_.outputDir;
  options.configDir = options_.configDir;
  const LoadOutcome outcome =
      LoadAndReport(path, state_.model, state_.form, state_.spectra, dialog, options);
  if (!outcome.loaded) return false;
  AfterLoad(state_, path, options_.outputDir);
  afterModelChanged(outcome.warnings, "The file loaded, but:");
  return true;
}

void Viewer::LoadFromCommandLine(const std::string& path, std::optional<InputFormatId> format,
                                 const std::string& waveVectorAnswer) {
  // With Automatic checked the load recognises the file itself and the check mark stays.
  if (!format && !state_.form.AutomaticFormat) format = RequireFormat(path);
  LoadFile(path, format, waveVectorAnswer);
}

void Viewer::SavePictureTo(PictureFile kind, const std::string& path) {
  if (!plotWindow_->Refresh()) throw std::runtime_error("No mode is chosen: nothing to save.");
  const QSize size = plotWindow_->PictureSize();
  PictureExport request;
  request.width = size.width();
  request.height = size.height();
  request.gifDelay = ParseGifDelay(animationDialog_->State().Edit2);
  request.gifStatus = [this](const std::string& text) { SetMainCaption(text); };
  const PictureFileKind file = kind == PictureFile::Bmp   ? PictureFileKind::Bmp
                               : kind == PictureFile::Jpg ? PictureFileKind::Jpeg
                                                          : PictureFileKind::Gif;
  const GifPictureSize written =
      WritePictureFile(path, file, state_, request, plotWindow_->Hooks());
  // The view keeps the fit of the last drawing: the window's own comes back for the keys, the
  // drags and the vibration.
  if (written.reduced) {
    plotWindow_->Refresh();
    plotWindow_->setWindowTitle(QString::fromStdString(
        GifLimitCaption(plotWindow_->windowTitle().toStdString(), written.width, written.height)));
  }
}

void Viewer::SetMainCaption(const std::string& caption) {
  state_.form.Caption = caption;
  mainForm_->setWindowTitle(QString::fromStdString(caption));
}

QPrinter& Viewer::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool Viewer::PrintOnPrinter() {
  const bool printed =
      nmv::PrintPicture(plotWindow_.get(), printer(), state_, plotWindow_->Hooks());
  StateChanged();  // the pending turns were applied and their fields read "0"
  return printed;
}

void Viewer::StartVibration() {
  if (worker_ || state_.VibrationRunning) return;
  if (state_.model.AtomCount < 1 || state_.model.ModeCount < 1) throw NothingLoadedError();
  // The frames take the fit of the picture on the window.
  if (plotWindow_->Picture().isNull() ||
      plotWindow_->Picture().size() != plotWindow_->PictureSize())
    plotWindow_->DrawMode();
  const int mode = state_.model.SelectedMode;
  if (mode < 1 || mode > state_.model.ModeCount) throw NothingLoadedError();
  plotWindow_->setWindowTitle(QString::fromStdString(VibrationCaption(state_.model, mode)));
  const QSize size = plotWindow_->PictureSize();
  VibrationSnapshot snapshot{state_.model,    state_.vt,
                             state_.settings, state_.flags.DisplacementScale,
                             size.width(),    size.height()};
  const quint64 generation = ++generation_;
  worker_ = std::make_unique<VibrationWorker>(std::move(snapshot), generation);
  connect(
      worker_.get(), &VibrationWorker::frameReady, this,
      [this, generation] { onFrame(generation); }, Qt::QueuedConnection);
  connect(
      worker_.get(), &VibrationWorker::failed, this,
      [this, generation] { onWorkerFailed(generation); }, Qt::QueuedConnection);
  state_.VibrationRunning = true;
  state_.drag.DragActive = false;
  worker_->Start();
}

void Viewer::haltWorker(bool endFrames) {
  state_.VibrationRunning = false;
  if (!worker_) return;
  worker_->RequestStop();
  worker_->Wait();
  worker_.reset();
  if (plotWindow_ && endFrames) plotWindow_->EndFrames();
}

void Viewer::PlotWindowResized() {
  if (!worker_ || !plotWindow_->isVisible()) return;
  if (worker_->frameSize() == plotWindow_->PictureSize()) return;
  // The worker draws from its own copy of the size and the fit; a new worker starts from a new
  // snapshot of both, so nothing is shared across the threads. The last frame stays on show
  // until the new worker's first.
  haltWorker(false);
  try {
    StartVibration();
  } catch (...) {
    plotWindow_->EndFrames();
    throw;
  }
}

void Viewer::StopVibration() {
  const bool was = worker_ != nullptr;
  haltWorker();
  if (!was) return;
  plotWindow_->Refresh();
  SetSpinner(state_.form, state_.model, state_.model.SelectedMode);
  StateChanged();
}

void Viewer::onFrame(quint64 generation) {
  if (!worker_ || worker_->generation() != generation) return;  // a stopped worker's last frame
  const QImage frame = worker_->TakeFrame();
  if (!frame.isNull()) plotWindow_->ShowFrame(frame);
}

void Viewer::onWorkerFailed(quint64 generation) {
  if (!worker_ || worker_->generation() != generation) return;
  const QString message = worker_->FailureMessage();
  haltWorker();
  ShowErrorBox(plotWindow_.get(), message);
  Guarded(plotWindow_.get(), [this] { plotWindow_->Refresh(); });
}

void Viewer::Shutdown() {
  haltWorker();
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  QCoreApplication::quit();
}

}  // namespace nmv
