// The colour picker: a palette of 14 panels; hovering names the colour, a click applies it.
#include "ui/colour_picker.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QScreen>

namespace nmv {

// Maps the options dialog's colour targets 1 to 8 to fields of the settings; PanelClick relies on
// the nullptr for any other number, such as the 0 the picker starts with, to change nothing.
int32_t* ColourTargetField(PlotSettings& s, int colourTarget) {
  switch (colourTarget) {
    case 1:
      return &s.BackgroundColour;
    case 2:
      return &s.MoleculeColour;
    case 3:
      return &s.ArrowColour;
    case 4:
      return &s.ElectricColour;
    case 5:
      return &s.MagneticColour;
    case 6:
      return &s.ArrowLineColour;
    case 7:
      return &s.ElectricLineColour;
    case 8:
      return &s.MagneticLineColour;
    default:
      return nullptr;
  }
}

// After ResolveColour, the low byte is red, the next green and the third blue, so Red, 0x0000FF in
// the table, becomes QColor(255, 0, 0).
QColor ToQColor(int32_t colour) {
  const int32_t c = ResolveColour(colour);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

ColourPanel::ColourPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  setAutoFillBackground(true);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  // Paints the default colour_ into the palette, so a panel that never gets SetColour still shows
  // that colour.
  SetColour(colour_);
}

void ColourPanel::SetColour(int32_t colour) {
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
}

void ColourPanel::mousePressEvent(QMouseEvent* event) {
  // Only a left click with a handler set is consumed; any other press goes on to QFrame.
  if (event->button() == Qt::LeftButton && Clicked) {
    Clicked();
    return;
  }
  QFrame::mousePressEvent(event);
}

void ColourPanel::enterEvent(QEnterEvent* event) {
  if (Hovered) Hovered();
  QFrame::enterEvent(event);
}

void ColourPanel::mouseMoveEvent(QMouseEvent* event) {
  // Hovered runs on entry and again on every move, since mouse tracking is on.
  if (Hovered) Hovered();
  QFrame::mouseMoveEvent(event);
}

Tcform::Tcform(PlotSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
  setObjectName("Tcform");
  setWindowTitle("Select Color");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  grid->setContentsMargins(4, 4, 4, 4);
  for (int i = 0; i < static_cast<int>(kPickerColours.size()); ++i) {
    auto* p = new ColourPanel(this);
    p->setObjectName(kPickerColours[i].name);
    p->setToolTip(kPickerColours[i].name);
    p->SetColour(kPickerColours[i].value);
    p->setMinimumSize(39, 61);
    p->Clicked = [this, i] { PanelClick(i); };
    p->Hovered = [this, i] { PanelMouseMove(i); };
    // Seven per row: the 14 colours fill two rows, e.g. index 9 (Olive) goes to row 1, column 2.
    grid->addWidget(p, i / 7, i % 7);
    panels_[i] = p;
  }
  resize(289, 157);
  // The picker is centred on its screen only when one is known.
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void Tcform::ShowFor(int colourTarget) {
  ColourTarget = colourTarget;
  show();
  raise();
  activateWindow();
}

void Tcform::PanelMouseMove(int index) {
  // The caption keeps the last name shown, also across closing and reopening.
  setWindowTitle(kPickerColours[index].name);
}

void Tcform::PanelClick(int index) {
  // A target outside 1..8 changes nothing and sends no ColourChosen, yet the picker still closes.
  if (int32_t* field = ColourTargetField(settings_, ColourTarget)) {
    *field = kPickerColours[index].value;
    if (ColourChosen) ColourChosen(ColourTarget);
  }
  close();
}

}  // namespace nmv
