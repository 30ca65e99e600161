// The Gaussian spectra chooser: a column of nine fixed-pitch fields, numbered 1 to 9.
#include "ui/spectra_chooser.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/window_placement.h"

namespace nmv {

Tspectraform::Tspectraform(TspectraformState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
  setObjectName("Tspectraform");
  setWindowTitle("Which Spectra to Read from Gaussian and Write to file.tab:");

  // Courier New where it is installed, else a fixed-pitch font of the system: the labels are
  // matched column by column, so every character must show its width. (Some monospaced fonts
  // do not say they are, so the widths decide.)
  auto monospaced = [](const QFont& f) {
    const QFontMetrics fm(f);
    return fm.horizontalAdvance('i') == fm.horizontalAdvance('M');
  };
  QFont fixed("Courier New");
  fixed.setStyleHint(QFont::TypeWriter);
  if (!monospaced(fixed)) fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  auto* grid = new QGridLayout;
  auto* label1 = new QLabel("file.tab column:", this);
  label1->setObjectName("Label1");
  auto* label10 = new QLabel("Exact Gaussian String (12 chars):", this);
  label10->setObjectName("Label10");
  grid->addWidget(label1, 0, 0);
  grid->addWidget(label10, 0, 1);
  // The number labels are Label2..Label9, then Label11 for the ninth.
  const int labelNames[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 11};
  for (int k = 1; k <= 9; ++k) {
    auto* number = new QLabel(QString::number(k), this);
    number->setObjectName(QString("Label%1").arg(labelNames[k]));
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(number, k, 0);
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("Edit%1").arg(k));
    e->setFont(fixed);
    e->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(18, 'M')));
    connect(e, &QLineEdit::textChanged, this, [this, k](const QString& t) {
      if (!syncing_) state_.Edit[k] = t.toStdString();
    });
    grid->addWidget(e, k, 1);
    Edit[k] = e;
  }

  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  auto* row = new QHBoxLayout;
  CheckBox1 = new QCheckBox("Use Specific Name", this);
  CheckBox1->setObjectName("CheckBox1");
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) state_.CheckBox1 = on;
  });
  row->addWidget(CheckBox1);
  auto* label12 = new QLabel("for Table", this);
  label12->setObjectName("Label12");
  row->addWidget(label12);
  row->addStretch();
  auto* close = new QPushButton("Close", this);
  close->setObjectName("Button1");
  connect(close, &QPushButton::clicked, this, [this] { Button1Click(); });
  row->addWidget(close);
  top->addLayout(row);
  SyncFromState();
  // The caption is wider than the fields: a window sized to them would cut it short.
  resize(std::max(sizeHint().width(), TitleWidth(*this)), sizeHint().height());
}

void Tspectraform::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) CentreOnParent(*this);
  QWidget::showEvent(event);
}

void Tspectraform::SyncFromState() {
  syncing_ = true;
  for (int k = 1; k <= 9; ++k) Edit[k]->setText(QString::fromStdString(state_.Edit[k]));
  CheckBox1->setChecked(state_.CheckBox1);
  syncing_ = false;
}

void Tspectraform::Button1Click() {
  close();
}

}  // namespace nmv
