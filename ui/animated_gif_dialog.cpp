// The animated-GIF dialog: the frames of the vibration drawn off-screen and written as one GIF.
#include "ui/animated_gif_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "model/number_text.h"
#include "output/animated_gif.h"
#include "output/gif_encoder.h"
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
  connect(browse, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(save, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Button3Click(); });

  SyncFromState();
  resize(412, 151);
}

void Tanimationform::SyncFromState() {
  syncing_ = true;
  Edit1->setText(QString::fromStdString(state_.Edit1));
  Edit2->setText(QString::fromStdString(state_.Edit2));
  syncing_ = false;
}

void Tanimationform::Button1Click() {
  if (!ChooseFile) return;
  if (auto path = ChooseFile(this, "GIF file (*.gif)", QString::fromStdString(state_.Edit1))) {
    state_.Edit1 = path->toStdString();
    SyncFromState();
  }
}

void Tanimationform::Button3Click() {
  close();
}

void Tanimationform::Button2Click() {
  if (!isEnabled()) return;  // a save is running
  setEnabled(false);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  const bool ok = Guarded(this, [this] { save(); });
  plot_.ShowPlotFrame(QImage());
  ProgressBar1->hide();
  setEnabled(true);
  if (ok) close();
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
  // Refused before anything is drawn or shown, so a too large window gives one message.
  CheckGifFrameSize(request.width, request.height);

  plot_.SetPlotCaption(AnimationCaption(model_, model_.SelectedMode));
  ViewTransform vt = vt_;  // the frames set the size and the stereo passes on their own copy
  PrepareVibration(vt, request.width, request.height);
  ImageSurface frame(request.width, request.height);
  const FrameOptions options = ReadFrameOptions(settings_);
  WriteAnimatedGif(
      request,
      [&](const AnimationFrame& f, Image& image) {
        DrawVibrationFrame(frame, model_, vt, options, f.phase);
        frame.CopyTo(image);
        plot_.ShowPlotFrame(frame.Snapshot());
      },
      [&](int written) {
        ProgressBar1->setValue(written);
        // The bar and the plot window repaint; the disabled dialog takes no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (FrameWritten) FrameWritten(written);
      },
      [&](const std::string& text) { services_.SetMainCaption(text); });
}

}  // namespace nmv
