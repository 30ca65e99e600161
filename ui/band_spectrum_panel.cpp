// The band spectrum panel: controls over the spectra library, a figure drawn by the render layer.
#include "ui/band_spectrum_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "model/replacing_file.h"
#include "output/png_file.h"
#include "render/colours.h"
#include "render/qpainter_surface.h"
#include "spectra/agreement.h"
#include "spectra/spectrum_csv.h"
#include "ui/error_box.h"

namespace nmv {

// The drawing area: paints the panel's picture, redraws on resize, selects on click.
class BandSpectrumPlot : public QWidget {
 public:
  explicit BandSpectrumPlot(BandSpectrumPanel& panel) : QWidget(&panel), panel_(panel) {
    setObjectName("BandSpectrumPlot");
    setMinimumSize(320, 200);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!panel_.picture_.isNull()) p.drawImage(0, 0, panel_.picture_);
  }
  void resizeEvent(QResizeEvent*) override { panel_.draw(); }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) panel_.ClickAt(qRound(e->position().x()));
  }

 private:
  BandSpectrumPanel& panel_;
};

BandSpectrumPanel::BandSpectrumPanel(const MoleculeModel& model, const TspectraformState& chooser,
                                     std::function<void(int)> selectMode, QWidget* parent)
    : QWidget(parent), model_(model), chooser_(chooser), selectMode_(std::move(selectMode)) {
  setObjectName("BandSpectrumPanel");
  kindBox_ = new QComboBox(this);
  kindBox_->setObjectName("kind");
  for (int k = 0; k < 6; ++k)
    kindBox_->addItem(QString::fromLatin1(InfoOf(static_cast<SpectrumKind>(k)).name));
  shapeBox_ = new QComboBox(this);
  shapeBox_->setObjectName("shape");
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
    if (!path.isEmpty()) Guarded(this, [&] { OpenExperiment(path.toStdString()); });
  });
  connect(fitButton_, &QPushButton::clicked, this, [this] { Guarded(this, [&] { FitScale(); }); });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(
        this, "Export spectrum", QString(), "CSV (*.csv);;SVG (*.svg);;PDF (*.pdf);;PNG (*.png)");
    if (!path.isEmpty()) Guarded(this, [&] { Export(path.toStdString()); });
  });
}

void BandSpectrumPanel::showEvent(QShowEvent*) {
  Refresh();
}

void BandSpectrumPanel::readControls() {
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
  fitButton_->setEnabled(experiment_.has_value());
  updating_ = false;
}

void BandSpectrumPanel::Refresh() {
  writeControls();
  BandSpectrumPanelView v;
  BroadeningSettings& s = v.settings;
  s.kind = state_.kind;
  s.shape = state_.shape;
  s.fwhm = state_.fwhm;
  s.scale = state_.scale;
  s.step = 1;
  try {
    if (model_.AtomCount <= 0 || model_.ModeCount <= 0) throw std::runtime_error("no modes loaded");
    v.strengths = StrengthsOf(model_, chooser_, s.kind);
    for (const std::string& w : v.strengths.warnings)
      v.message += (v.message.empty() ? "" : "; ") + w;
    // The measurement's range, or the bands and 10 half widths around them.
    if (experiment_) {
      s.from = std::ceil(experiment_->x.front());
      s.to = std::floor(experiment_->x.back());
    } else if (!v.strengths.sticks.empty()) {
      double lo = INFINITY, hi = -INFINITY;
      for (const Stick& st : v.strengths.sticks)
        lo = std::min(lo, st.freq), hi = std::max(hi, st.freq);
      s.from = std::max(0.0, std::floor(lo * s.scale - 10 * s.fwhm));
      s.to = std::ceil(hi * s.scale + 10 * s.fwhm);
    }
    if (!(s.to > s.from)) s.to = s.from + 1;
    v.grid = GridOf(s);
    v.curve = BroadenSticks(v.strengths.sticks, s);
    if (experiment_) {
      v.experimentAsGiven = ResampleLinear(experiment_->x, experiment_->y, v.grid);
      v.experimentCompared =
          ResampleLinear(experiment_->x, ComparableOrdinate(*experiment_), v.grid);
      v.overlap = Overlap(v.curve, v.experimentCompared);
    }
  } catch (const std::exception& e) {
    v = BandSpectrumPanelView{};
    v.message = e.what();
  }
  view_ = std::move(v);
  QString text = QString("scale factor %1").arg(state_.scale, 0, 'f', 4);
  if (view_.overlap) text += QString("   overlap %1").arg(*view_.overlap, 0, 'f', 4);
  if (!view_.message.empty()) text += "   " + QString::fromStdString(view_.message);
  status_->setText(text);
  draw();
}

SpectrumFigure BandSpectrumPanel::figure() const {
  const SpectrumKindInfo& info = InfoOf(state_.kind);
  SpectrumFigure f;
  f.title = std::string(info.name) + " spectrum";
  f.yLabel = info.curveLabel;
  if (view_.grid.empty()) return f;
  f.xFrom = view_.grid.front();
  f.xTo = view_.grid.back();
  double top = 0, stickTop = 0, expTop = 0;
  for (double v : view_.curve) top = std::max(top, std::fabs(v));
  for (const Stick& st : view_.strengths.sticks)
    stickTop = std::max(stickTop, std::fabs(st.strength));
  for (double v : view_.experimentCompared)
    if (!std::isnan(v)) expTop = std::max(expTop, std::fabs(v));
  const double ref = top > 0 ? top : 1;
  for (const Stick& st : view_.strengths.sticks) {
    if (st.mode == model_.SelectedMode) f.sticks.selected = static_cast<int>(f.sticks.x.size());
    f.sticks.x.push_back(state_.scale * st.freq);
    f.sticks.y.push_back(stickTop > 0 ? st.strength / stickTop * ref : 0);
  }
  f.sticks.label = "sticks (scaled)";
  f.sticks.colour = kRed;
  if (!view_.experimentCompared.empty()) {
    FigureCurve e{view_.grid, view_.experimentCompared, kBlue, 1, "experiment (scaled)"};
    for (double& v : e.y) v = expTop > 0 ? v / expTop * ref : v;
    f.curves.push_back(std::move(e));
  }
  f.curves.push_back({view_.grid, view_.curve, kBlack, 2, "computed"});
  return f;
}

void BandSpectrumPanel::draw() {
  const int w = std::max(1, plot_->width()), h = std::max(1, plot_->height());
  if (w < 100 || h < 80 || view_.grid.empty()) {
    picture_ = QImage();
    frame_ = FigureFrame{};
    plot_->update();
    return;
  }
  ImageSurface surface(w, h);
  frame_ = DrawSpectrumFigure(surface, figure());
  picture_ = surface.Snapshot();
  plot_->update();
}

void BandSpectrumPanel::OpenExperiment(const std::string& path) {
  ExperimentalSpectrum e = ReadExperimentFile(path);
  experiment_ = std::move(e);
  state_.experimentPath = path;
  Refresh();
}

void BandSpectrumPanel::FitScale() {
  if (!experiment_) throw std::runtime_error("open a measured spectrum first");
  Refresh();
  if (view_.grid.empty()) throw std::runtime_error(view_.message);
  const ScaleFit fit = FitScaleFactor(view_.strengths.sticks, view_.settings,
                                      view_.experimentCompared, state_.fitLo, state_.fitHi);
  state_.scale = fit.scale;
  Refresh();
}

void BandSpectrumPanel::Export(const std::string& path) {
  if (view_.grid.empty()) throw std::runtime_error("there is no spectrum to export");
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const SpectrumFigure f = figure();
  if (ext == ".csv") {
    const std::string text = SpectrumCsvText({state_.kind,
                                              view_.grid,
                                              view_.curve,
                                              view_.experimentAsGiven,
                                              experiment_ ? experiment_->yUnits : "",
                                              view_.strengths.sticks,
                                              {},
                                              state_.scale});
    WriteBytesReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
  } else if (ext == ".png") {
    ImageSurface surface(1000, 600);
    DrawSpectrumFigure(surface, f);
    SavePng(path, surface.ToImage());
  } else if (ext == ".svg" || ext == ".pdf") {
    WriteBytesReplacing(
        path, DrawVectorPicture(ext == ".svg" ? VectorFormat::Svg : VectorFormat::Pdf, 1000, 600,
                                f.title, [&](DrawingSurface& s) { DrawSpectrumFigure(s, f); }));
  } else {
    throw std::runtime_error("cannot tell the format of " + path +
                             "; use .csv, .svg, .pdf or .png");
  }
}

bool BandSpectrumPanel::ClickAt(int x) {
  if (view_.grid.empty() || x < frame_.left || x > frame_.right) return false;
  int best = -1, bestDistance = 9;
  for (const Stick& st : view_.strengths.sticks) {
    const int d = std::abs(frame_.PixelX(state_.scale * st.freq) - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = st.mode;
    }
  }
  if (best < 0) return false;
  if (selectMode_) selectMode_(best);
  return true;
}

}  // namespace nmv
