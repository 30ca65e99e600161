/*
 * Edits a list of mass changes for the loaded file and passes it to the viewer requests. The text
 * field is the only input. The two shortcut buttons append items to it, Apply sends its trimmed
 * text, and "File's masses" clears it and sends an empty list. Each request runs inside Guarded,
 * so a thrown error becomes a message box. SyncFromState copies the masses applied now into the
 * field, the atom spinner's range and the status label; it runs at construction and each time the
 * dialog is shown.
 */
#include "ui/isotope_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/error_box.h"

namespace nmv {

IsotopeDialog::IsotopeDialog(const ViewerState& state, ViewerRequests& requests, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), requests_(requests) {
  setObjectName(QStringLiteral("TIsotopeDialog"));
  setWindowTitle(QStringLiteral("Isotopes"));
  auto* layout = new QVBoxLayout(this);
  auto* help = new QLabel(QStringLiteral(
      "New masses give new modes from the file's Hessian. One change per item, separated by "
      "commas:\nATOM=ISOTOPE or ATOM=MASS in u; an element symbol for every atom of it.\n"
      "Example: 7=2H,12=13C,H=D"));
  layout->addWidget(help);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(Edit1);

  auto* shortcuts = new QHBoxLayout;
  // Makes a named push button in the given row, connects its click to the handler and returns it.
  auto button = [this](QBoxLayout* row, const char* name, const QString& text, auto handler) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, handler);
    row->addWidget(b);
    return b;
  };
  button(shortcuts, "Button1", QStringLiteral("All H to D"), [this] { AllHToDClick(); });
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setPrefix(QStringLiteral("atom "));
  shortcuts->addWidget(SpinEdit1);
  button(shortcuts, "Button2", QStringLiteral("Atom N to 13C"), [this] { AtomTo13CClick(); });
  layout->addLayout(shortcuts);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  layout->addWidget(Label2);

  auto* actions = new QHBoxLayout;
  button(actions, "Button3", QStringLiteral("File's masses"), [this] { FileMassesClick(); });
  actions->addStretch();
  button(actions, "Button4", QStringLiteral("Apply"), [this] { ApplyClick(); });
  button(actions, "Button5", QStringLiteral("Close"), [this] { close(); });
  layout->addLayout(actions);
  SyncFromState();
}

void IsotopeDialog::SyncFromState() {
  Edit1->setText(QString::fromStdString(state_.MassChanges));
  // With no atoms loaded (AtomCount 0) the range stays 1..1 instead of becoming empty.
  SpinEdit1->setRange(1, std::max(1, state_.model.AtomCount));
  Label2->setText(state_.MassChanges.empty() ? QStringLiteral("Masses now: the file's own.")
                                             : QStringLiteral("Masses now: ") +
                                                   QString::fromStdString(state_.MassChanges));
}

void IsotopeDialog::showEvent(QShowEvent* event) {
  // Showing the dialog again overwrites the field with the applied list, so text typed but not
  // applied before closing is replaced.
  SyncFromState();
  QWidget::showEvent(event);
}

void IsotopeDialog::add(const std::string& item) {
  QString text = Edit1->text().trimmed();
  // The comma goes in only after existing text: an empty field plus H=D gives "H=D", while "7=2H "
  // gives "7=2H,H=D".
  if (!text.isEmpty()) text += QLatin1Char(',');
  Edit1->setText(text + QString::fromStdString(item));
}

void IsotopeDialog::AllHToDClick() {
  add("H=D");
}

void IsotopeDialog::AtomTo13CClick() {
  // The spinner value becomes the atom of the item, e.g. 12 gives "12=13C".
  add(std::to_string(SpinEdit1->value()) + "=13C");
}

void IsotopeDialog::ApplyClick() {
  // The text is read and trimmed before Guarded runs, so the request gets a copy; a thrown error
  // becomes a message box.
  const std::string list = Edit1->text().trimmed().toStdString();
  Guarded(this, [&] { requests_.ApplyMassChanges(list); });
}

void IsotopeDialog::FileMassesClick() {
  Edit1->clear();
  Guarded(this, [&] { requests_.ApplyMassChanges(""); });
}

}  // namespace nmv
