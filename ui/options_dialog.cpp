// The plot options dialog: each control mirrors one PlotSettings field.
#include "ui/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "load/settings_files.h"
#include "ui/error_box.h"

namespace nmv {

namespace {

// A left click runs Clicked, when set, and goes no further; any other press gets QLabel's usual
// handling.
class ClickableLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> Clicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && Clicked) {
      Clicked();
      return;
    }
    QLabel::mousePressEvent(event);
  }
};

// Sets the checked button of an exclusive group; id 0 with no such button unchecks them all.
void checkId(QButtonGroup* group, int id) {
  // Any id without a button unchecks all, not only 0. An exclusive group will not let its checked
  // button be unchecked, so exclusivity is off for that loop.
  if (QAbstractButton* b = group->button(id)) {
    b->setChecked(true);
    return;
  }
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

// A size of 0 or less keeps QFont's default size.
QFont LabelQFont(const PlotSettings& s) {
  QFont f(QString::fromStdString(s.LabelFontName));
  if (s.LabelFontSize > 0) f.setPointSize(s.LabelFontSize);
  f.setBold(s.LabelFontBold);
  f.setItalic(s.LabelFontItalic);
  return f;
}

void SetLabelFont(PlotSettings& s, const QFont& f) {
  s.LabelFontName = f.family().toStdString();
  // pointSize() is -1 for a font sized in pixels; the stored size then stays.
  if (f.pointSize() > 0) s.LabelFontSize = f.pointSize();
  s.LabelFontBold = f.bold();
  s.LabelFontItalic = f.italic();
}

Toform::Toform(PlotSettings& settings, Tcform& picker, std::string configDir, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(settings),
      picker_(picker),
      configDir_(std::move(configDir)) {
  setObjectName("Toform");
  setWindowTitle("Plot Options");  // the menu entry that opens it
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 0));  // olive
  setPalette(pal);
  setAutoFillBackground(true);

  // ChooseFont is a replaceable member: Button2Click uses whatever is set here and does nothing
  // when it is empty. A cancelled dialog gives nullopt.
  ChooseFont = [](const QFont& initial, QWidget* p) -> std::optional<QFont> {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, initial, p, "Font");
    if (!ok) return std::nullopt;
    return f;
  };

  auto* top = new QVBoxLayout(this);
  top->setSpacing(6);
  top->addWidget(
      addCheck("CheckBox1", "Enable user defined plotting", &PlotSettings::UserDefinedPlotting));

  // The molecule: background, bonds, label font.
  auto* mol = new QGridLayout;
  mol->addWidget(addColourLabel("Background Color", 1), 0, 0);
  mol->addWidget(addPanel(1, 1), 0, 1);
  mol->addWidget(addColourLabel("Molecular Color", 2), 0, 2);
  mol->addWidget(addPanel(2, 2), 0, 3);
  mol->addWidget(new QLabel("Line Width", this), 1, 0);
  mol->addWidget(addEdit("Edit1", &PlotSettings::BondWidth), 1, 1);
  auto* fontButton = new QPushButton("Font", this);
  fontButton->setObjectName("Button2");
  connect(fontButton, &QPushButton::clicked, this, [this] { Button2Click(); });
  mol->addWidget(fontButton, 1, 2, 1, 2);
  top->addLayout(mol);

  // The displacement arrows.
  auto* arrows = new QGridLayout;
  arrows->addWidget(addColourLabel("Arrow Color", 3), 0, 0);
  arrows->addWidget(addPanel(3, 3), 0, 1);
  arrows->addWidget(new QLabel("Width", this), 0, 2);
  arrows->addWidget(addEdit("Edit2", &PlotSettings::ArrowWidth), 0, 3);
  arrows->addWidget(addColourLabel("Line", 6), 1, 0);
  arrows->addWidget(addPanel(6, 6), 1, 1);
  arrows->addWidget(new QLabel("Line Width", this), 1, 2);
  arrows->addWidget(addEdit("Edit8", &PlotSettings::ArrowLineWidth), 1, 3);
  top->addLayout(arrows);
  auto* styleRow = new QHBoxLayout;
  arrowStyle_ = new QButtonGroup(this);
  const char* arrowCaptions[] = {"No Arrows", "Simple", "Filled", "Plastic"};
  // The ids run 1 to 4, so an ArrowStyle of 0 or above 4 leaves no button checked.
  for (int i = 1; i <= 4; ++i) {
    auto* r = new QRadioButton(arrowCaptions[i - 1], this);
    r->setObjectName(QString("RadioButton%1").arg(i));
    arrowStyle_->addButton(r, i);
    styleRow->addWidget(r);
  }
  // idToggled fires for the button turned off as well; only the one turned on is stored. syncing_
  // keeps SyncFromSettings' own changes from being written back.
  connect(arrowStyle_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!syncing_ && on) settings_.ArrowStyle = id;
  });
  syncers_.push_back([this] { checkId(arrowStyle_, settings_.ArrowStyle); });
  top->addLayout(styleRow);

  auto* textRow = new QHBoxLayout;
  textRow->addWidget(addCheck("CheckBox5", "Transparent Text", &PlotSettings::TransparentText));
  textRow->addWidget(addCheck("CheckBox6", "Text Above", &PlotSettings::TextAbove));
  textRow->addWidget(addCheck("CheckBox7", "Bonds Above", &PlotSettings::BondsAbove));
  top->addLayout(textRow);
  top->addWidget(addCheck("CheckBox4", "Normalize Displacements for Each Mode",
                          &PlotSettings::NormalizeDisplacements));
  top->addWidget(
      addCheck("CheckBox10", "Band Character Under the Picture", &PlotSettings::BandCharacter));
  auto* clipRow = new QHBoxLayout;
  clipRow->addWidget(new QLabel("Cut Off [%]", this));
  clipRow->addWidget(addEdit("Edit7", &PlotSettings::CutOffPercent));
  clipRow->addWidget(new QLabel("Z-Clip Low", this));
  clipRow->addWidget(addEdit("Edit9", &PlotSettings::ZClipLow));
  clipRow->addWidget(new QLabel("Z-Clip High", this));
  clipRow->addWidget(addEdit("Edit10", &PlotSettings::ZClipHigh));
  top->addLayout(clipRow);

  // The two transition dipoles: a row of controls and a row of arrow styles each.
  struct Dipole {
    const char* check;
    const char* caption;
    bool PlotSettings::*on;
    int panel, linePanel;
    const char *width, *lineWidth, *scale;
    std::string PlotSettings::*widthField, PlotSettings::*lineWidthField, PlotSettings::*scaleField;
    const char* group;
    int PlotSettings::*style;
    int styles;
  };
  // The electric group offers 4 styles (None to Plastic); the magnetic one 5, with Disk.
  const Dipole dipoles[] = {
      {"CheckBox2", "Electric Dipole", &PlotSettings::ElectricDipoleOn, 4, 7, "Edit3", "Edit11",
       "Edit5", &PlotSettings::ElectricWidth, &PlotSettings::ElectricLineWidth,
       &PlotSettings::ElectricScale, "RadioGroup1", &PlotSettings::ElectricArrowStyle, 4},
      {"CheckBox3", "Magnetic Dipole", &PlotSettings::MagneticDipoleOn, 5, 8, "Edit4", "Edit12",
       "Edit6", &PlotSettings::MagneticWidth, &PlotSettings::MagneticLineWidth,
       &PlotSettings::MagneticScale, "RadioGroup2", &PlotSettings::MagneticArrowStyle, 5},
  };
  for (const Dipole& d : dipoles) {
    auto* row = new QHBoxLayout;
    row->addWidget(addCheck(d.check, d.caption, d.on));
    row->addWidget(addPanel(d.panel, d.panel));
    row->addWidget(new QLabel("Width", this));
    row->addWidget(addEdit(d.width, d.widthField));
    row->addWidget(new QLabel("Line", this));
    row->addWidget(addPanel(d.linePanel, d.linePanel));
    row->addWidget(new QLabel("Width", this));
    row->addWidget(addEdit(d.lineWidth, d.lineWidthField));
    row->addWidget(new QLabel("Scale", this));
    row->addWidget(addEdit(d.scale, d.scaleField));
    top->addLayout(row);

    auto* box = new QGroupBox("Arrows", this);
    box->setObjectName(d.group);
    auto* boxRow = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const char* captions[] = {"None", "Simple", "Filled", "Plastic", "Disk"};
    // These ids start at 0, unlike the main arrow group, so 0 is the "None" button and a stored 0
    // checks it.
    for (int i = 0; i < d.styles; ++i) {
      auto* r = new QRadioButton(captions[i], box);
      r->setObjectName(QString("%1Item%2").arg(d.group).arg(i));
      group->addButton(r, i);
      boxRow->addWidget(r);
    }
    // The member pointer is copied out because d refers into a local array that is gone once the
    // constructor returns; the lambdas capture it by value.
    int PlotSettings::*style = d.style;
    connect(group, &QButtonGroup::idToggled, this, [this, style](int id, bool on) {
      if (!syncing_ && on) settings_.*style = id;
    });
    syncers_.push_back([this, group, style] { checkId(group, settings_.*style); });
    (d.panel == 4 ? electricStyle_ : magneticStyle_) = group;
    top->addWidget(box);
  }

  top->addWidget(addCheck("CheckBox8", "Transform Magnetic To Screen Origin",
                          &PlotSettings::MagneticToScreenOrigin));
  auto* tRow = new QHBoxLayout;
  tRow->addWidget(new QLabel("Temperature (K):", this));
  tRow->addWidget(addEdit("Edit13", &PlotSettings::Temperature));
  tRow->addWidget(addCheck("CheckBox9", "Dispersion ellipses", &PlotSettings::DispersionEllipses));
  tRow->addStretch();
  top->addLayout(tRow);

  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  auto* closeButton = new QPushButton("Close", this);
  closeButton->setObjectName("Button1");
  connect(closeButton, &QPushButton::clicked, this, [this] { Button1Click(); });
  closeRow->addWidget(closeButton);
  top->addStretch();
  top->addLayout(closeRow);

  // This replaces any earlier ColourChosen handler; after a pick, the panels show the new colour.
  picker_.ColourChosen = [this](int) { SyncFromSettings(); };

  // FormCreate: the stored options are in place before the dialog is first shown.
  // An empty folder means no settings files at all (tests, a viewer run without them).
  if (!configDir_.empty()) Guarded(parent, [this] { ReadScrFile(configDir_, settings_); });
  // Runs after the file is read, so the controls show the stored values, or the defaults when the
  // read failed or was skipped.
  SyncFromSettings();
  // At least 401 by 469, larger if the layout needs it, then centred on the screen's available
  // area.
  resize(QSize(401, 469).expandedTo(minimumSizeHint()));
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

// The text is stored as typed, with no number check; an edit and its field stay linked through the
// syncer added here.
QLineEdit* Toform::addEdit(const char* name, std::string PlotSettings::*field) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setMaximumWidth(70);
  connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
    if (!syncing_) settings_.*field = t.toStdString();
  });
  syncers_.push_back([this, e, field] { e->setText(QString::fromStdString(settings_.*field)); });
  return e;
}

QCheckBox* Toform::addCheck(const char* name, const char* caption, bool PlotSettings::*field) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(name);
  connect(c, &QCheckBox::toggled, this, [this, field](bool on) {
    if (!syncing_) settings_.*field = on;
  });
  syncers_.push_back([this, c, field] { c->setChecked(settings_.*field); });
  return c;
}

// n names the panel and keys panels_; colourTarget picks the settings field shown through
// ColourTargetField. Every call in the constructor passes the same number for both.
ColourPanel* Toform::addPanel(int n, int colourTarget) {
  auto* p = new ColourPanel(this);
  p->setObjectName(QString("Panel%1").arg(n));
  p->setMinimumSize(41, 21);
  p->Clicked = [this, colourTarget] { ChooseColour(colourTarget); };
  syncers_.push_back(
      [this, p, colourTarget] { p->SetColour(*ColourTargetField(settings_, colourTarget)); });
  panels_[n] = p;
  return p;
}

// The caption opens the same picker as its panel. It has no syncer, as it shows no setting.
QLabel* Toform::addColourLabel(const char* caption, int colourTarget) {
  auto* l = new ClickableLabel(caption, this);
  l->setCursor(Qt::PointingHandCursor);
  l->Clicked = [this, colourTarget] { ChooseColour(colourTarget); };
  return l;
}

void Toform::SyncFromSettings() {
  // syncing_ is up while the syncers run, so each handler fired by setText, setChecked or checkId
  // leaves settings_ alone. The syncers run in the order the controls were added.
  syncing_ = true;
  for (auto& s : syncers_) s();
  syncing_ = false;
}

void Toform::ChooseColour(int colourTarget) {
  // The chosen colour comes back through picker_.ColourChosen, which resyncs the whole dialog.
  picker_.ShowFor(colourTarget);
}

// With no settings folder nothing is written. WriteScrFile's error text is thrown with a prefix,
// and the dialog closes only when Guarded returns true.
void Toform::Button1Click() {
  const bool ok = Guarded(this, [this] {
    if (configDir_.empty()) return;
    if (auto err = WriteScrFile(configDir_, settings_))
      throw std::runtime_error("Cannot save the plot options: " + *err);
  });
  if (ok) close();
}

// A cancelled font dialog leaves the settings as they were. No control shows the font, so nothing
// is resynced.
void Toform::Button2Click() {
  if (!ChooseFont) return;
  if (auto f = ChooseFont(LabelQFont(settings_), this)) SetLabelFont(settings_, *f);
}

}  // namespace nmv
