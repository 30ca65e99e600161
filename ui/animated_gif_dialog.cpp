// The animation dialog: the frames of the vibration drawn off-screen and written as one GIF or
// one movie.
#include "ui/animated_gif_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "appcore/gif_picture_size.h"
#include "appcore/vibration_gif.h"
#include "appcore/vibration_video.h"
#include "model/number_text.h"
#include "model/replacing_file.h"
#include "output/animated_gif.h"
#include "output/gif_encoder.h"
#include "output/video_writer.h"
#include "render/mode_texts.h"
#include "render/qpainter_surface.h"
#include "render/vibration_frames.h"
#include "ui/error_box.h"

namespace nmv {

std::string DefaultAnimationPath() {
  return QDir(QDir::tempPath()).filePath("temp.gif").toStdString();
}

std::string AnimationCaption(const MoleculeModel& model, int mode) {
  return "Mode " + std::to_string(mode) + " (" + FormatDecimal(model.Freq[mode], 1) + " cm-1)";
}

QString AnimationFileFilter(const std::string& path) {
  const QString gif = "GIF file (*.gif)", mp4 = "MP4 movie (*.mp4)", webm = "WebM movie (*.webm)";
  const auto format = VideoFormatOf(path);
  if (format == VideoFormat::Mp4) return mp4 + ";;" + webm + ";;" + gif;
  if (format == VideoFormat::WebM) return webm + ";;" + mp4 + ";;" + gif;
  return gif + ";;" + mp4 + ";;" + webm;
}

namespace {

// A movie field: a whole number within its limits, else a message naming the field.
int parseMovieField(const std::string& text, const char* caption, int low, int high) {
  const auto v = ParseIntTrimmed(text);
  if (!v || *v < low || *v > high)
    throw SaveError(std::string(caption) + " must be a whole number from " + std::to_string(low) +
                    " to " + std::to_string(high) + ", found \"" + text + "\"");
  return *v;
}

}  // namespace

Tanimationform::Tanimationform(const MoleculeModel& model, const ViewTransform& vt,
                               const PlotSettings& settings, const PictureFlags& flags,
                               ViewerRequests& services, AnimationView& plot, QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(model),
      vt_(vt),
      settings_(settings),
      flags_(flags),
      services_(services),
      plot_(plot) {
  setObjectName("Tanimationform");
  setWindowTitle("Options");
  state_.Edit1 = DefaultAnimationPath();

  ChooseFile = [](QWidget* p, const QString& filter,
                  const QString& path) -> std::optional<QString> {
    const QString chosen = QFileDialog::getSaveFileName(p, "Save Animation", path, filter);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  };

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Output file", this), 0, 0);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  grid->addWidget(Edit1, 0, 1);
  auto* browse = new QPushButton("Browse", this);
  browse->setObjectName("Button1");
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel("Delay (1/100 s)", this), 1, 0);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  Edit2->setMaximumWidth(80);
  grid->addWidget(Edit2, 1, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel("Frames per second", this), 2, 0);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName("Edit3");
  Edit3->setMaximumWidth(80);
  Edit3->setToolTip("Movies (.mp4, .webm) only");
  grid->addWidget(Edit3, 2, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel("Cycles", this), 3, 0);
  Edit4 = new QLineEdit(this);
  Edit4->setObjectName("Edit4");
  Edit4->setMaximumWidth(80);
  Edit4->setToolTip("Movies (.mp4, .webm) only: vibration periods of 0.64 s");
  grid->addWidget(Edit4, 3, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, kAnimationFrameCount);
  ProgressBar1->setValue(0);
  ProgressBar1->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ProgressBar1, 1);
  buttons->addStretch();
  auto* save = new QPushButton("Save", this);
  save->setObjectName("Button2");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Button3");
  buttons->addWidget(save);
  buttons->addWidget(cancel);

  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addStretch();
  top->addLayout(buttons);

  connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) state_.Edit1 = t.toStdString();
  });
  connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) state_.Edit2 = t.toStdString();
  });
  connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) state_.Edit3 = t.toStdString();
  });
  connect(Edit4, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) state_.Edit4 = t.toStdString();
  });
  connect(browse, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(save, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Button3Click(); });

  SyncFromState();
  resize(412, 205);
}

void Tanimationform::SyncFromState() {
  syncing_ = true;
  Edit1->setText(QString::fromStdString(state_.Edit1));
  Edit2->setText(QString::fromStdString(state_.Edit2));
  Edit3->setText(QString::fromStdString(state_.Edit3));
  Edit4->setText(QString::fromStdString(state_.Edit4));
  syncing_ = false;
}

void Tanimationform::Button1Click() {
  if (!ChooseFile) return;
  if (auto path = ChooseFile(this, AnimationFileFilter(state_.Edit1),
                             QString::fromStdString(state_.Edit1))) {
    state_.Edit1 = path->toStdString();
    SyncFromState();
  }
}

void Tanimationform::Button3Click() {
  close();
}

void Tanimationform::Button2Click() {
  if (saving_) return;
  saving_ = true;
  const bool movie = VideoFormatOf(state_.Edit1).has_value();
  // A movie's progress dialog is modal to the whole program instead: disabling the dialog would
  // disable its Cancel button too.
  if (!movie) {
    setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
  }
  bool written = true;
  const bool ok = Guarded(this, [&] {
    if (movie)
      written = saveMovie();
    else
      save();
  });
  plot_.ShowPlotFrame(QImage());
  ProgressBar1->hide();
  setEnabled(true);
  saving_ = false;
  if (ok && written) close();
}

void Tanimationform::save() {
  // The frames share the picture's fit and the bitmap's role with the vibration: it stops first.
  services_.StopVibration();
  // The fit, the mode and the displacement scale of the picture now on the plot window.
  services_.RefreshPicture();
  if (model_.ModeCount < 1 || model_.SelectedMode < 1 || model_.SelectedMode > model_.ModeCount)
    throw std::runtime_error("No mode is chosen: nothing to save.");

  AnimationRequest request;
  request.path = state_.Edit1;
  std::tie(request.width, request.height) = plot_.PlotPictureSize();
  request.displacementScale = flags_.DisplacementScale;
  request.delay = ParseGifDelay(state_.Edit2);
  // A window larger than the largest GIF frame is not refused (the user would have to shrink
  // it): the same picture is drawn again at the largest size the encoder takes.
  const GifPictureSize fitted = FitGifPicture(request.width, request.height);
  request.width = fitted.width;
  request.height = fitted.height;
  // Refused before anything is drawn or shown, so a bad size gives one message.
  CheckGifFrameSize(request.width, request.height);
  if (fitted.reduced) plot_.DrawPictureAt(request.width, request.height);
  // The window's own fit comes back whatever happens to the file.
  struct WindowFit {
    ViewerRequests& services;
    bool reduced;
    ~WindowFit() {
      if (!reduced) return;
      // The failure that brought us here is the one to report; a picture that cannot be
      // drawn again keeps the window's last one.
      try {
        services.RefreshPicture();
      } catch (const std::exception&) {
      }
    }
  } windowFit{services_, fitted.reduced};

  plot_.SetPlotCaption(AnimationCaption(model_, model_.SelectedMode));
  WriteVibrationGif(
      request, model_, vt_, ReadFrameOptions(settings_),
      [&](int written) {
        ProgressBar1->setValue(written);
        // The bar and the plot window repaint; the disabled dialog takes no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (FrameWritten) FrameWritten(written);
      },
      [&](const std::string& text) { services_.SetMainCaption(text); },
      [&](const Image& frame) { plot_.ShowPlotFrame(ToQImage(frame)); });
  windowFit.reduced = false;
  // The picture, its caption and its menu hint come back in place of the frames.
  services_.RefreshPicture();
  if (fitted.reduced)
    plot_.SetPlotCaption(GifLimitCaption(ModePictureCaption(model_, model_.SelectedMode),
                                         request.width, request.height));
}

bool Tanimationform::saveMovie() {
  services_.StopVibration();
  services_.RefreshPicture();
  if (model_.ModeCount < 1 || model_.SelectedMode < 1 || model_.SelectedMode > model_.ModeCount)
    throw std::runtime_error("No mode is chosen: nothing to save.");

  VideoRequest request;
  request.path = state_.Edit1;
  const auto [width, height] = plot_.PlotPictureSize();
  // 4:2:0 colour needs even sides: an odd last column or row of the plot window is left out.
  request.width = width - width % 2;
  request.height = height - height % 2;
  request.fps = parseMovieField(state_.Edit3, "Frames per second", 1, kMaxVideoFps);
  request.cycles = parseMovieField(state_.Edit4, "Cycles", 1, kMaxVideoCycles);
  request.displacementScale = flags_.DisplacementScale;
  CheckVideoRequest(request);  // before anything is drawn or shown
  const FrameOptions options = ReadFrameOptions(settings_);

  plot_.SetPlotCaption(AnimationCaption(model_, model_.SelectedMode));
  const int total = VideoFrameCount(request);
  QProgressDialog progress(QString("Writing %1").arg(QString::fromStdString(request.path)),
                           "Cancel", 0, total, this);
  progress.setObjectName("ProgressDialog1");
  progress.setWindowTitle("Save Animation");
  // Modal to every window: the model and the picture must stay as they are until the end.
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  const bool written =
      WriteVibrationVideo(request, model_, vt_, options, Progress{[&](int done, int) {
                            progress.setValue(done);
                            QCoreApplication::processEvents();
                            if (FrameWritten) FrameWritten(done);
                            return !progress.wasCanceled();
                          }},
                          [&](const Image& frame) { plot_.ShowPlotFrame(ToQImage(frame)); });
  // The picture, its caption and its menu hint come back in place of the frames.
  services_.RefreshPicture();
  return written;
}

}  // namespace nmv
