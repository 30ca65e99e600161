// The alignment dialog: the three fields sit like a sketch of the axes, origin bottom left.
#include "ui/alignment_dialog.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace nmv {

// state_ is a reference: the state belongs to the caller and must outlive the dialog. Qt::Window
// makes the dialog a top-level window.
TForm6::TForm6(TForm6State& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
  setObjectName("TForm6");
  setWindowTitle("Alignment according individual atoms");
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  // Each field gets a pointer to its own TForm6State member, so one lambda serves all three
  // fields.
  auto makeEdit = [this](const char* name, std::string TForm6State::*field) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaximumWidth(80);
    connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
      // SyncFromState's setText calls emit textChanged. The syncing_ flag keeps those echoes from
      // writing the state while it is being copied into the fields.
      if (!syncing_) state_.*field = t.toStdString();
    });
    return e;
  };
  Edit1 = makeEdit("Edit1", &TForm6State::Edit1);
  Edit2 = makeEdit("Edit2", &TForm6State::Edit2);
  Edit3 = makeEdit("Edit3", &TForm6State::Edit3);

  auto* top = new QVBoxLayout(this);
  auto* sketch = new QGridLayout;
  // The wide margins leave room for the axis lines that paintEvent draws between the fields.
  sketch->setContentsMargins(60, 20, 60, 20);
  sketch->setVerticalSpacing(16);
  auto* yLabel = new QLabel("Atom on the Y-axis", this);
  sketch->addWidget(yLabel, 0, 0);
  sketch->addWidget(Edit2, 1, 0);
  // The stretched empty row 2 and column 1 push the fields apart: the Y-axis field at top left,
  // the origin at bottom left, the X-axis at bottom right.
  sketch->setRowStretch(2, 1);
  sketch->setColumnStretch(1, 1);
  // The label is kept in a member because paintEvent starts the vertical axis just above it.
  originLabel_ = new QLabel("Atom at the origin", this);
  sketch->addWidget(originLabel_, 3, 0);
  sketch->addWidget(Edit1, 4, 0);
  sketch->addWidget(new QLabel("Atom on the X-axis", this), 3, 2);
  sketch->addWidget(Edit3, 4, 2);
  top->addLayout(sketch, 1);

  // The bottom panel with the one button.
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedHeight(41);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  row->addStretch();
  auto* button = new QPushButton("Continue", panel);
  button->setObjectName("Button1");
  QFont bold = button->font();
  bold.setBold(true);
  button->setFont(bold);
  connect(button, &QPushButton::clicked, this, [this] { Button1Click(); });
  row->addWidget(button);
  row->addStretch();
  top->addWidget(panel);

  // Fills the fields before the first show. The empty state members give empty fields.
  SyncFromState();
  resize(435, 300);
}

void TForm6::SyncFromState() {
  syncing_ = true;
  Edit1->setText(QString::fromStdString(state_.Edit1));
  Edit2->setText(QString::fromStdString(state_.Edit2));
  Edit3->setText(QString::fromStdString(state_.Edit3));
  syncing_ = false;
}

void TForm6::Button1Click() {
  close();
}

void TForm6::showEvent(QShowEvent* event) {
  // Re-reads the state on every show, because the core may have cleared it while the dialog was
  // hidden.
  SyncFromState();
  QWidget::showEvent(event);
}

void TForm6::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The two axes from the origin field: up to the Y-axis field, right to the X-axis field.
  QPainter p(this);
  p.setPen(QPen(palette().color(QPalette::Mid), 2));
  const QRect o = Edit1->geometry(), y = Edit2->geometry(), x = Edit3->geometry();
  // The vertical axis starts 4 px above the origin label, at the horizontal centre of the origin
  // field, and ends 6 px below the Y-axis field.
  const QPoint origin(o.center().x(), originLabel_->geometry().top() - 4);
  p.drawLine(origin, QPoint(origin.x(), y.bottom() + 6));
  // The horizontal axis runs at the origin field's mid-height with an 8 px gap at each end. With
  // o.right() = 139 and x.left() = 300, it runs from 147 to 292.
  p.drawLine(QPoint(o.right() + 8, o.center().y()), QPoint(x.left() - 8, o.center().y()));
}

}  // namespace nmv
