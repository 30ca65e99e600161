// The spectrum dialog: table, column, limits and the integration window.
#include "ui/spectrum_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/error_box.h"

namespace nmv {

// Builds every control so that it writes its TspecformState field as soon as it changes, then
// fills all controls from the state once at the end.
Tspecform::Tspecform(TspecformState& state, TForm2State& form, ViewerRequests& services,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), form_(form), services_(services) {
  setObjectName("Tspecform");
  setWindowTitle("Spectrum Specification");

  // The default chooser maps an empty path from the open dialog, which is what Cancel returns, to
  // no result, so the caller leaves Edit1 alone.
  ChooseFile = [](QWidget* p, const QString& filter, const QString& dir) -> std::optional<QString> {
    const QString path = QFileDialog::getOpenFileName(p, "Open", dir, filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
  };

  // Each field is bound through a pointer to its string member. The syncing_ check stops
  // SyncFromState's own setText calls from writing the state back while it is only being copied
  // out.
  auto makeEdit = [this](int n, std::string TspecformState::*field) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("Edit%1").arg(n));
    connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
      if (!syncing_) state_.*field = t.toStdString();
    });
    edits_[n] = e;
    return e;
  };
  auto makeLabel = [this](int n, const char* caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString("Label%1").arg(n));
    return l;
  };
  auto makeCheck = [this](int n, const char* caption, bool TspecformState::*field) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString("CheckBox%1").arg(n));
    // Writing the state first and then resyncing lets the limit fields pick up their new enabled
    // state. While a sync is running the toggle is ignored, so there is no recursion.
    connect(c, &QCheckBox::toggled, this, [this, field](bool on) {
      if (syncing_) return;
      state_.*field = on;
      SyncFromState();  // the limit fields follow their box
    });
    checks_[n] = c;
    return c;
  };

  auto* top = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(makeLabel(1, "filename"));
  fileRow->addWidget(makeEdit(1, &TspecformState::Edit1), 1);
  auto* browse = new QPushButton("Browse", this);
  browse->setObjectName("Button1");
  connect(browse, &QPushButton::clicked, this, [this] { Button1Click(); });
  fileRow->addWidget(browse);
  top->addLayout(fileRow);

  auto* columns = new QGridLayout;
  auto* group = new QButtonGroup(this);
  // Index 0 is empty so that each caption's index equals its button id, 1 to 8.
  const char* captions[] = {"",           "ABS (col 1)", "VCD (col 2)", "RAM (col 3)", "Dz (col 4)",
                            "Dx (col 5)", "D180 (6)",    "DR (col 7)",  "D180 (col 8)"};
  for (int n = 1; n <= 8; ++n) {
    auto* r = new QRadioButton(captions[n], this);
    r->setObjectName(QString("RadioButton%1").arg(n));
    group->addButton(r, n);
    // Four buttons to a row: n=1..4 fill row 0, and n=6 goes to row 1, column 1.
    columns->addWidget(r, (n - 1) / 4, (n - 1) % 4);
    radios_[n] = r;
  }
  // idToggled fires once for the button that turns off and once for the one that turns on. Only
  // the second records its id.
  connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!syncing_ && on) state_.CheckedRadioButton = id;
  });
  top->addLayout(columns);

  auto* limits = new QGridLayout;
  limits->addWidget(makeCheck(1, "fixed x limits", &TspecformState::CheckBox1), 0, 0);
  limits->addWidget(makeLabel(2, "xmiin"), 0, 1);
  limits->addWidget(makeEdit(2, &TspecformState::Edit2), 0, 2);
  limits->addWidget(makeLabel(3, "xmax"), 0, 3);
  limits->addWidget(makeEdit(3, &TspecformState::Edit3), 0, 4);
  limits->addWidget(makeCheck(2, "reversed", &TspecformState::CheckBox2), 0, 5);
  limits->addWidget(makeCheck(3, "fixed y limits", &TspecformState::CheckBox3), 1, 0);
  limits->addWidget(makeLabel(4, "ymin"), 1, 1);
  limits->addWidget(makeEdit(4, &TspecformState::Edit4), 1, 2);
  limits->addWidget(makeLabel(5, "ymax"), 1, 3);
  limits->addWidget(makeEdit(5, &TspecformState::Edit5), 1, 4);
  top->addLayout(limits);

  auto* integration = new QGridLayout;
  integration->addWidget(
      makeCheck(4, "Integrated Intensity Contributions", &TspecformState::CheckBox4), 0, 0, 1, 6);
  integration->addWidget(makeLabel(6, "wmin"), 1, 0);
  integration->addWidget(makeEdit(6, &TspecformState::Edit6), 1, 1);
  integration->addWidget(makeLabel(7, "wmax"), 1, 2);
  integration->addWidget(makeEdit(7, &TspecformState::Edit7), 1, 3);
  integration->addWidget(makeLabel(8, "scale factor"), 1, 4);
  integration->addWidget(makeEdit(8, &TspecformState::Edit8), 1, 5);
  top->addLayout(integration);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Button2");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Button2Click(); });
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Button3");
  connect(cancel, &QPushButton::clicked, this, [this] { Button3Click(); });
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  SyncFromState();
}

// Copies the state into every control with syncing_ set, so the signals those setters raise change
// nothing.
void Tspecform::SyncFromState() {
  syncing_ = true;
  const std::string* texts[] = {nullptr,       &state_.Edit1, &state_.Edit2,
                                &state_.Edit3, &state_.Edit4, &state_.Edit5,
                                &state_.Edit6, &state_.Edit7, &state_.Edit8};
  for (int n = 1; n <= 8; ++n) edits_[n]->setText(QString::fromStdString(*texts[n]));
  // An id outside 1..8, such as 0 before any choice, leaves the radio buttons as they are.
  if (state_.CheckedRadioButton >= 1 && state_.CheckedRadioButton <= 8)
    radios_[state_.CheckedRadioButton]->setChecked(true);
  checks_[1]->setChecked(state_.CheckBox1);
  checks_[2]->setChecked(state_.CheckBox2);
  checks_[3]->setChecked(state_.CheckBox3);
  checks_[4]->setChecked(state_.CheckBox4);
  // Enabled is decided after the check boxes are set and comes from the state's own rules, so each
  // field follows its box.
  edits_[2]->setEnabled(state_.Edit2Enabled());
  edits_[3]->setEnabled(state_.Edit3Enabled());
  edits_[4]->setEnabled(state_.Edit4Enabled());
  edits_[5]->setEnabled(state_.Edit5Enabled());
  syncing_ = false;
}

void Tspecform::Button1Click() {
  // An empty chooser makes Browse do nothing.
  if (!ChooseFile) return;
  const QString dir = QString::fromStdString(form_.InitialDir);
  if (auto path = ChooseFile(this, "Spectrum table (*.tab)", dir)) {
    // The state is written directly and then pushed to Edit1, so the path reaches the field in one
    // step.
    state_.Edit1 = path->toStdString();
    SyncFromState();
  }
}

void Tspecform::Button2Click() {
  close();
  // Guarded reports a failed read and returns false. In that case "Draw Spectrum" is left as it
  // was; only a table that reads ticks it.
  const bool read = Guarded(this, [this] { services_.ReloadSpectrumTable(); });
  if (read) setDrawSpectrum(true);
}

void Tspecform::Button3Click() {
  close();
  // Cancel unticks "Draw Spectrum" whether or not a table was read before.
  setDrawSpectrum(false);
}

void Tspecform::setDrawSpectrum(bool on) {
  // The main form's CheckBox2 is the "Draw Spectrum" flag; StateChanged then lets every listening
  // window resync.
  form_.CheckBox2 = on;
  // The main form shows the box, the spectrum window the table just read.
  services_.StateChanged();
}

}  // namespace nmv
