// The band spectrum panel: controls over the spectra library, a figure drawn by the render layer.
#include "ui/band_spectrum_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "render/mode_texts.h"
#include "render/qpainter_surface.h"
#include "ui/error_box.h"
#include "ui/platform_dialogs.h"

namespace nmv {

// The drawing area: paints the panel's picture, redraws on resize, selects on click.
class BandSpectrumPlot : public QWidget {
 public:
  explicit BandSpectrumPlot(BandSpectrumPanel& panel) : QWidget(&panel), panel_(panel) {
    setObjectName("BandSpectrumPlot");
    setMinimumSize(320, 200);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The white fill covers any area the picture does not reach, and the whole widget when there
    // is no picture.
    p.fillRect(rect(), Qt::white);
    if (!panel_.picture_.isNull()) p.drawImage(0, 0, panel_.picture_);
  }
  // Each resize draws the figure again at the new pixel size, so picture_ and frame_ always match
  // the widget.
  void resizeEvent(QResizeEvent*) override { panel_.draw(); }
  void mousePressEvent(QMouseEvent* e) override {
    // Only x is used, because a click selects by frequency position.
    if (e->button() == Qt::LeftButton) panel_.ClickAt(qRound(e->position().x()));
  }
  bool event(QEvent* e) override {
    // Only tooltip events are handled here; every other event goes to QWidget.
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const std::string tip = panel_.ToolTipAt(help->pos().x());
    // An empty tip hides any shown tooltip. Returning true in both branches keeps the base class
    // from showing a tooltip of its own.
    if (tip.empty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
    }
    return true;
  }

 private:
  BandSpectrumPanel& panel_;
};

// model and chooser are references that must outlive the panel. selectMode may be empty, in which
// case clicks select nothing.
BandSpectrumPanel::BandSpectrumPanel(const MoleculeModel& model, const TspectraformState& chooser,
                                     std::function<void(int)> selectMode, QWidget* parent)
    : QWidget(parent), model_(model), chooser_(chooser), selectMode_(std::move(selectMode)) {
  setObjectName("BandSpectrumPanel");
  kindBox_ = new QComboBox(this);
  kindBox_->setObjectName("kind");
  // The combo index equals the SpectrumKind value, and readControls and writeControls rely on this
  // when they cast between them.
  for (int k = 0; k < 6; ++k)
    kindBox_->addItem(QString::fromLatin1(InfoOf(static_cast<SpectrumKind>(k)).name));
  shapeBox_ = new QComboBox(this);
  shapeBox_->setObjectName("shape");
  // Index 0 is Lorentzian and 1 is Gaussian, matching readControls and writeControls.
  shapeBox_->addItems({"Lorentzian", "Gaussian"});
  fwhmBox_ = new QDoubleSpinBox(this);
  fwhmBox_->setObjectName("fwhm");
  fwhmBox_->setRange(0.1, 500);
  fwhmBox_->setDecimals(1);
  fwhmBox_->setSuffix(" cm-1");
  scaleBox_ = new QDoubleSpinBox(this);
  scaleBox_->setObjectName("scale");
  scaleBox_->setRange(0.5, 1.5);
  scaleBox_->setDecimals(4);
  scaleBox_->setSingleStep(0.001);
  auto* open = new QPushButton("Experiment...", this);
  open->setObjectName("openExperiment");
  fitButton_ = new QPushButton("Fit scale", this);
  fitButton_->setObjectName("fitScale");
  auto* save = new QPushButton("Export...", this);
  save->setObjectName("export");
  status_ = new QLabel(this);
  status_->setObjectName("status");
  plot_ = new BandSpectrumPlot(*this);

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel("Kind", this));
  controls->addWidget(kindBox_);
  controls->addWidget(shapeBox_);
  controls->addWidget(new QLabel("FWHM", this));
  controls->addWidget(fwhmBox_);
  controls->addWidget(new QLabel("Scale", this));
  controls->addWidget(scaleBox_);
  controls->addWidget(open);
  controls->addWidget(fitButton_);
  controls->addWidget(save);
  controls->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(status_);
  layout->addWidget(plot_, 1);
  writeControls();

  auto changed = [this] {
    // writeControls sets the widgets, which emit these signals. Without updating_, each would run
    // readControls and Refresh, and Refresh calls writeControls again.
    if (updating_) return;
    readControls();
    Refresh();
  };
  connect(kindBox_, &QComboBox::currentIndexChanged, this, changed);
  connect(shapeBox_, &QComboBox::currentIndexChanged, this, changed);
  connect(fwhmBox_, &QDoubleSpinBox::valueChanged, this, changed);
  connect(scaleBox_, &QDoubleSpinBox::valueChanged, this, changed);
  connect(open, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, "Measured spectrum", QString(),
        "Spectra (*.jdx *.dx *.jcamp *.csv *.txt *.dat);;All files (*)");
    // Cancel gives an empty path and leaves the current experiment as it is.
    if (!path.isEmpty()) Guarded(this, [&] { OpenExperiment(path.toStdString()); });
  });
  connect(fitButton_, &QPushButton::clicked, this, [this] { Guarded(this, [&] { FitScale(); }); });
  connect(save, &QPushButton::clicked, this, [this] {
    const auto path = RunSaveDialog(
        this, "CSV (*.csv)|*.csv|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf|PNG (*.png)|*.png",
        ExportFolder ? ExportFolder() : std::string());
    if (!path) return;
    Guarded(this, [&] {
      Export(path->toStdString());
      // Exported runs only when Export returns without throwing.
      if (Exported) Exported(path->toStdString());
    });
  });
}

void BandSpectrumPanel::showEvent(QShowEvent*) {
  // Recomputes the view on each show, so changes made to the model or the chooser state while
  // hidden appear.
  Refresh();
}

void BandSpectrumPanel::readControls() {
  // currentIndex is -1 when the combo has no selection, and max turns that into kind 0.
  state_.kind = static_cast<SpectrumKind>(std::max(0, kindBox_->currentIndex()));
  state_.shape = shapeBox_->currentIndex() == 1 ? LineShape::Gaussian : LineShape::Lorentzian;
  state_.fwhm = fwhmBox_->value();
  state_.scale = scaleBox_->value();
}

void BandSpectrumPanel::writeControls() {
  updating_ = true;
  kindBox_->setCurrentIndex(static_cast<int>(state_.kind));
  shapeBox_->setCurrentIndex(state_.shape == LineShape::Gaussian ? 1 : 0);
  fwhmBox_->setValue(state_.fwhm);
  scaleBox_->setValue(state_.scale);
  // Fit scale needs a measured spectrum, so the button is enabled only while one is loaded.
  fitButton_->setEnabled(experiment_.has_value());
  updating_ = false;
}

void BandSpectrumPanel::Refresh() {
  showView(
      ComputeBandSpectrumView(model_, chooser_, state_, experiment_ ? &*experiment_ : nullptr));
}

void BandSpectrumPanel::showView(BandSpectrumPanelView view) {
  // Writes the controls first, so that the widgets match state_, for example a freshly fitted
  // scale.
  writeControls();
  view_ = std::move(view);
  // A scale of 0.96132 shows as "scale factor 0.9613". An overlap and the view's message are added
  // when present.
  QString text = QString("scale factor %1").arg(state_.scale, 0, 'f', 4);
  if (view_.overlap) text += QString("   overlap %1").arg(*view_.overlap, 0, 'f', 4);
  if (!view_.message.empty()) text += "   " + QString::fromStdString(view_.message);
  status_->setText(text);
  draw();
}

SpectrumFigure BandSpectrumPanel::figure() const {
  return BandSpectrumFigure(view_, state_.source, model_.SelectedMode);
}

void BandSpectrumPanel::draw() {
  const int w = std::max(1, plot_->width()), h = std::max(1, plot_->height());
  // When the area is under 100x80 or there is no spectrum, the picture and frame_ are cleared, and
  // the widget paints plain white.
  if (w < 100 || h < 80 || view_.grid.empty()) {
    picture_ = QImage();
    frame_ = FigureFrame{};
    plot_->update();
    return;
  }
  ImageSurface surface(w, h);
  // frame_ keeps the pixel mapping of this drawing, which ModeAt uses for clicks and tips.
  frame_ = DrawSpectrumFigure(surface, figure());
  picture_ = surface.Snapshot();
  plot_->update();
}

void BandSpectrumPanel::OpenExperiment(const std::string& path) {
  // The file is read before anything is assigned, so a failing read keeps the old experiment and
  // path.
  ExperimentalSpectrum e = ReadExperimentFile(path);
  experiment_ = std::move(e);
  state_.experimentPath = path;
  Refresh();
}

void BandSpectrumPanel::FitScale() {
  if (!experiment_) throw std::runtime_error("open a measured spectrum first");
  BandSpectrumPanelView fitted =
      ComputeBandSpectrumView(model_, chooser_, state_, &*experiment_, true);
  // An empty grid means the fit failed: its message is thrown, and state_ keeps the old scale.
  if (fitted.grid.empty()) throw std::runtime_error(fitted.message);
  state_.scale = fitted.settings.scale;
  showView(std::move(fitted));
}

void BandSpectrumPanel::Export(const std::string& path) {
  if (view_.grid.empty()) throw std::runtime_error("there is no spectrum to export");
  // The export is always 1000x600, whatever the window size.
  WriteBandSpectrum(path, view_, figure(), 1000, 600);
}

int BandSpectrumPanel::ModeAt(int x) const {
  // Returns 0 for x left or right of the plot frame, and when there is no spectrum.
  if (view_.grid.empty() || x < frame_.left || x > frame_.right) return 0;
  // Only sticks closer than 9 px count, and a tie keeps the earlier stick. With sticks drawn at x
  // = 200 and 206, a click at 204 gives distances 4 and 2 and picks the second. Stick frequencies
  // are multiplied by the current scale factor.
  int best = 0, bestDistance = 9;
  for (const Stick& st : view_.strengths.sticks) {
    const int d = std::abs(frame_.PixelX(state_.scale * st.freq) - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = st.mode;
    }
  }
  return best;
}

bool BandSpectrumPanel::ClickAt(int x) {
  const int mode = ModeAt(x);
  // Mode 0 means no stick lay near the click, so nothing is selected.
  if (mode < 1) return false;
  if (selectMode_) selectMode_(mode);
  return true;
}

std::string BandSpectrumPanel::ToolTipAt(int x) const {
  // When no stick is near, ModeAt gives 0.
  return ModeBandTip(model_, ModeAt(x));
}

}  // namespace nmv
