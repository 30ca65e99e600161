// The main form.
#include "ui/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QThread>
#include <QUrl>
#include <climits>

#include "appcore/refresh_picture.h"
#include "load/settings_files.h"
#include "model/number_text.h"
#include "readers/format_table.h"
#include "render/field_parse.h"
#include "ui/error_box.h"
#include "ui/platform_dialogs.h"

namespace nmv {

namespace {

// Shorthand for turning the state's std::string texts into the widgets' QString.
QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TForm2::TForm2(ViewerState& state, ViewerRequests& services, const std::string& configDir,
               QWidget* parent)
    : QMainWindow(parent), state_(state), services_(services) {
  // The settings are read before any widget exists, so the caption, fields and menus below are
  // built from them. A failed read only shows a message, and the form goes on with whatever
  // state_.form holds.
  setObjectName(QStringLiteral("TForm2"));
  // FormCreate: the checked format and the open dialog's folder of the last session.
  Guarded(this, [&] { ReadParFile(configDir, state_.form); });
  state_.VibrationRunning = false;
  setWindowTitle(q(state_.form.Caption));
  setAcceptDrops(true);
  // Menus and fields must exist before SyncFromState, which sets their texts, checks and the
  // checked format action.
  buildMenus();
  buildFields();
  SyncFromState();
  // The form is at least 454 x 292, then centred on the primary screen when there is one.
  resize(sizeHint().expandedTo(QSize(454, 292)));
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// The edit is made without a parent; adding it to the central grid later gives it one.
QLineEdit* TForm2::field(const char* name, const std::string& text) {
  auto* e = new QLineEdit(q(text));
  e->setObjectName(QString::fromLatin1(name));
  e->setMaximumWidth(90);
  return e;
}

void TForm2::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("File1"));
  // Adds a named action with an optional shortcut. Most handlers wrap their service call in
  // Guarded, so a failed print, save or window only shows a message and the menu stays usable.
  auto add = [this](QMenu* menu, const char* name, const QString& text, auto handler,
                    const QKeySequence& shortcut = {}) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  add(
      file, "Load1", QStringLiteral("Load"), [this] { Load1Click(); },
      QKeySequence(Qt::CTRL | Qt::Key_O));
  add(file, "Print1", QStringLiteral("Print"),
      [this] { Guarded(this, [this] { services_.PrintPicture(); }); });
  add(file, "SaveBMP1", QStringLiteral("Save BMP"),
      [this] { Guarded(this, [this] { services_.SavePicture(PictureFile::Bmp); }); });
  add(file, "SaveJPG1", QStringLiteral("Save JPG"),
      [this] { Guarded(this, [this] { services_.SavePicture(PictureFile::Jpg); }); });
  add(file, "SaveGIF1", QStringLiteral("Save GIF"),
      [this] { Guarded(this, [this] { services_.SavePicture(PictureFile::Gif); }); });
  add(file, "SaveAnimation1", QStringLiteral("Save Animation"),
      [this] { Guarded(this, [this] { services_.ShowWindow(ViewerWindow::AnimationDialog); }); });
  add(file, "SaveDisplacedGeometry1", QStringLiteral("Save displaced geometry"),
      [this] { Guarded(this, [this] { services_.SaveDisplacedGeometry(); }); });
  add(file, "SaveWebReport1", QStringLiteral("Save web report"),
      [this] { Guarded(this, [this] { services_.SaveWebReport(); }); });
  add(file, "Isotopes1", QStringLiteral("Isotopes..."),
      [this] { Guarded(this, [this] { services_.ShowWindow(ViewerWindow::IsotopeDialog); }); });
  add(file, "CompareWith1", QStringLiteral("Compare with..."),
      [this] { Guarded(this, [this] { services_.CompareWithFile(); }); });
  add(file, "ModeTable1", QStringLiteral("Mode table"),
      [this] { Guarded(this, [this] { services_.ShowWindow(ViewerWindow::ModeTable); }); });
  add(
      file, "Exit1", QStringLiteral("Exit"), [this] { close(); },
      QKeySequence(Qt::CTRL | Qt::Key_E));

  QMenu* formats = menuBar()->addMenu(QStringLiteral("Input Format"));
  formats->setObjectName(QStringLiteral("Smatrix1"));
  // Exclusive group: checking one format, or automatic, unchecks the others.
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  automaticFormat_ = formats->addAction(QString::fromLatin1(kAutomaticFormat.caption));
  automaticFormat_->setObjectName(QString::fromLatin1(kAutomaticFormat.menuName));
  automaticFormat_->setCheckable(true);
  group->addAction(automaticFormat_);
  connect(automaticFormat_, &QAction::triggered, this, [this] { AutomaticFormatClick(); });
  formats->addSeparator();
  for (const FormatInfo& f : kFormats) {
    QAction* a = formats->addAction(QString::fromLatin1(f.caption));
    a->setObjectName(QString::fromLatin1(f.menuName));
    a->setCheckable(true);
    group->addAction(a);
    // formatActions_ lets formatAction find a format's action by id for SyncFromState and
    // FormatClick.
    formatActions_[f.id] = a;
    // The id is copied so each lambda keeps its own format.
    const InputFormatId id = f.id;
    connect(a, &QAction::triggered, this, [this, id] { FormatClick(id); });
  }

  QAction* options = menuBar()->addAction(QStringLiteral("Plot Options"));
  options->setObjectName(QStringLiteral("PlotOptions1"));
  connect(options, &QAction::triggered, this,
          [this] { Guarded(this, [this] { services_.ShowWindow(ViewerWindow::OptionsDialog); }); });
  QAction* about = menuBar()->addAction(QStringLiteral("About"));
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this,
          [this] { Guarded(this, [this] { services_.ShowWindow(ViewerWindow::AboutBox); }); });
}

void TForm2::buildFields() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("TForm2Client"));
  central->setAutoFillBackground(true);
  QPalette pal = central->palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 0));  // olive
  central->setPalette(pal);
  setCentralWidget(central);

  auto* grid = new QGridLayout(central);
  auto* title = new QLabel(QStringLiteral("Normal mode visualization"));
  QFont tf(QStringLiteral("Serif"));
  tf.setStyleHint(QFont::Serif);
  tf.setBold(true);
  tf.setPointSize(14);
  title->setFont(tf);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("color: #00ff00;"));
  // The title spans the six field columns; rows 1 to 8 below hold the fields and buttons, and row
  // 9 takes the extra height.
  grid->addWidget(title, 0, 0, 1, 6);

  const TForm2State& f = state_.form;
  Edit2 = field("Edit2", f.Edit2);
  Edit3 = field("Edit3", f.Edit3);
  grid->addWidget(new QLabel(QStringLiteral("First mode")), 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Last mode")), 1, 2);
  grid->addWidget(Edit3, 1, 3);

  const QString radioStyle = QStringLiteral("color: yellow; font-weight: bold;");
  RadioButton2 = new QRadioButton(QStringLiteral("Mode Number"));
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton2->setStyleSheet(radioStyle);
  RadioButton3 = new QRadioButton(QStringLiteral("Closest To"));
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  RadioButton3->setStyleSheet(radioStyle);
  SpinEdit1 = new QSpinBox;
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  Edit1 = field("Edit1", f.Edit1);
  grid->addWidget(RadioButton2, 2, 0);
  grid->addWidget(SpinEdit1, 2, 1);
  grid->addWidget(RadioButton3, 2, 2);
  grid->addWidget(Edit1, 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("cm-1")), 2, 4);

  Edit7 = field("Edit7", f.Edit7);
  Edit6 = field("Edit6", f.Edit6);
  grid->addWidget(new QLabel(QStringLiteral("Zoom:")), 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("Displacement")), 3, 1);
  grid->addWidget(Edit7, 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("Geometry")), 3, 3);
  grid->addWidget(Edit6, 3, 4);

  Edit8 = field("Edit8", f.Edit8);
  Edit9 = field("Edit9", f.Edit9);
  Edit10 = field("Edit10", f.Edit10);
  auto* rot = new QHBoxLayout;
  // Each caption goes beside its field in one box spanning the row: Rot X, Y, Z to Edit8, Edit9,
  // Edit10.
  for (auto [caption, edit] : {std::pair{"Rot X", Edit8}, {"Rot Y", Edit9}, {"Rot Z", Edit10}}) {
    rot->addWidget(new QLabel(QString::fromLatin1(caption)));
    rot->addWidget(edit);
  }
  grid->addLayout(rot, 4, 0, 1, 6);

  Edit11 = field("Edit11", f.Edit11);
  Edit12 = field("Edit12", f.Edit12);
  auto* shift = new QHBoxLayout;
  for (auto [caption, edit] : {std::pair{"Shift X", Edit11}, {"Shift Y", Edit12}}) {
    shift->addWidget(new QLabel(QString::fromLatin1(caption)));
    shift->addWidget(edit);
  }
  shift->addStretch();
  grid->addLayout(shift, 5, 0, 1, 6);

  CheckBox1 = new QCheckBox(QStringLiteral("Draw Dipoles"));
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(QStringLiteral("Draw Spectrum"));
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox3 = new QCheckBox(QStringLiteral("Mouse Control"));
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  grid->addWidget(CheckBox1, 6, 0, 1, 2);
  grid->addWidget(CheckBox2, 6, 2, 1, 2);
  grid->addWidget(CheckBox3, 6, 4, 1, 2);

  const QString limeBold = QStringLiteral("color: #00ff00; font-weight: bold;");
  Label2 = new QLabel;
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setStyleSheet(limeBold);
  Label3 = new QLabel(QStringLiteral("Linear"));
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setStyleSheet(limeBold);
  grid->addWidget(Label2, 7, 0, 1, 2);
  grid->addWidget(Label3, 7, 2, 1, 2);

  QFont bold = font();
  bold.setBold(true);
  Button4 = new QPushButton(QStringLiteral("Plot"));
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setFont(bold);
  Button5 = new QPushButton(QStringLiteral("Align"));
  Button5->setObjectName(QStringLiteral("Button5"));
  Button1 = new QPushButton(QStringLiteral("Close"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setFont(bold);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button4);
  buttons->addWidget(Button5);
  buttons->addStretch();
  buttons->addWidget(Button1);
  grid->addLayout(buttons, 8, 0, 1, 6);
  // An enlarged form keeps its fields together at the top left: the extra room goes to an empty
  // last row and column instead of spreading the fields apart.
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(6, 1);

  // Text fields: the state holds the text as typed.
  auto text = [this](QLineEdit* e, std::string TForm2State::*member) {
    // textEdited fires only when the user types, not on setText, so SyncFromState writing a field
    // never writes it back into the state.
    connect(e, &QLineEdit::textEdited, this,
            [this, member](const QString& t) { state_.form.*member = t.toStdString(); });
  };
  // Edit6 and Edit8 are left out here because their own handlers below also set the zoom or cancel
  // the alignment.
  text(Edit1, &TForm2State::Edit1);
  text(Edit7, &TForm2State::Edit7);
  text(Edit9, &TForm2State::Edit9);
  text(Edit10, &TForm2State::Edit10);
  text(Edit11, &TForm2State::Edit11);
  text(Edit12, &TForm2State::Edit12);
  // The mode fields are checked when editing is finished (Enter, leaving the field, Plot): a
  // message at the first keystroke would take the focus and lose the rest of the typing.
  text(Edit2, &TForm2State::Edit2);
  text(Edit3, &TForm2State::Edit3);
  // Edit2Change and Edit3Change run after the text handler above has already stored the typed
  // field.
  connect(Edit2, &QLineEdit::editingFinished, this, &TForm2::Edit2Change);
  connect(Edit3, &QLineEdit::editingFinished, this, &TForm2::Edit3Change);
  // Edit6 is the zoom: each keystroke sets vt.Zoom through Edit6Change.
  connect(Edit6, &QLineEdit::textEdited, this, &TForm2::Edit6Change);
  connect(Edit8, &QLineEdit::textEdited, this, [this](const QString& t) {
    state_.form.Edit8 = t.toStdString();
    // Any typed change to Rot X drops the alignment angles.
    cancelalign();
  });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm2::SpinEdit1Change);
  // Only RadioButton2 is connected: the two buttons share a parent and are auto-exclusive, so
  // choosing RadioButton3 unchecks RadioButton2, and that false sets RadioButton3 in the state.
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    state_.form.RadioButton2 = on;
    state_.form.RadioButton3 = !on;
  });
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { state_.form.CheckBox1 = on; });
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { state_.form.CheckBox2 = on; });
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) { state_.form.CheckBox3 = on; });
  // CheckBox2MouseDown: the spectrum dialog (Tspecform) comes up; the box toggles as usual.
  connect(CheckBox2, &QCheckBox::pressed, this, [this] {
    Guarded(this, [this] { services_.ShowWindow(ViewerWindow::SpectrumDialog); });
  });
  connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
  connect(Button1, &QPushButton::clicked, this, [this] { close(); });
}

void TForm2::SyncFromState() {
  const TForm2State& f = state_.form;
  auto setText = [](QLineEdit* e, const std::string& s) {
    const QString t = q(s);
    // Only a changed text is set, because setText moves the cursor and clears the undo history of
    // a field the user may be editing.
    if (e->text() != t) e->setText(t);
  };
  setText(Edit1, f.Edit1);
  setText(Edit2, f.Edit2);
  setText(Edit3, f.Edit3);
  setText(Edit6, f.Edit6);
  setText(Edit7, f.Edit7);
  setText(Edit8, f.Edit8);
  setText(Edit9, f.Edit9);
  setText(Edit10, f.Edit10);
  setText(Edit11, f.Edit11);
  setText(Edit12, f.Edit12);
  {
    // Blocked so that setting the range and value does not run SpinEdit1Change, which would
    // rewrite Edit1 from the model. When max is not above min (e.g. both 0), the spinner gets
    // about half the int limits, so any stored value fits.
    const QSignalBlocker block(SpinEdit1);
    // Equal limits: no range.
    if (f.SpinEdit1Max > f.SpinEdit1Min)
      SpinEdit1->setRange(f.SpinEdit1Min, f.SpinEdit1Max);
    else
      SpinEdit1->setRange(INT_MIN / 2, INT_MAX / 2);
    SpinEdit1->setValue(f.SpinEdit1);
  }
  // Signals are blocked so that setting the checks from the state does not run the toggled
  // handlers, which would write back into the state being read.
  for (QWidget* w :
       std::initializer_list<QWidget*>{RadioButton2, RadioButton3, CheckBox1, CheckBox2, CheckBox3})
    w->blockSignals(true);
  RadioButton2->setChecked(f.RadioButton2);
  // RadioButton3 always gets the opposite of RadioButton2, so the state's RadioButton3 flag is not
  // read here.
  RadioButton3->setChecked(!f.RadioButton2);
  CheckBox1->setChecked(f.CheckBox1);
  CheckBox2->setChecked(f.CheckBox2);
  CheckBox3->setChecked(f.CheckBox3);
  for (QWidget* w :
       std::initializer_list<QWidget*>{RadioButton2, RadioButton3, CheckBox1, CheckBox2, CheckBox3})
    w->blockSignals(false);
  Label2->setText(q(f.Label2));
  Label2->setVisible(f.Label2Visible);
  Label3->setVisible(f.Label3Visible);
  Button4->setVisible(f.Button4Visible);
  // Automatic wins over CheckedFormat; an id with no action leaves the checked item as it was.
  if (f.AutomaticFormat)
    automaticFormat_->setChecked(true);
  else if (QAction* a = formatAction(f.CheckedFormat))
    a->setChecked(true);
}

QAction* TForm2::formatAction(InputFormatId id) const {
  const auto it = formatActions_.find(id);
  return it == formatActions_.end() ? nullptr : it->second;
}

void TForm2::Load1Click() {
  // The filter is the automatic one or that of the checked format, and the dialog opens in
  // InitialDir.
  const auto path =
      RunOpenDialog(this,
                    state_.form.AutomaticFormat ? std::string(kAutomaticFormat.openFilter)
                                                : OpenDialogFilter(state_.form.CheckedFormat),
                    state_.form.InitialDir);
  if (!path) {
    // Cancel loads nothing; the view offset of the mouse drags starts afresh all the same.
    state_.vt.MouseShift[1] = state_.vt.MouseShift[2] = 0;
    return;
  }
  // Loading runs inside Guarded, so a failed load only shows a message.
  Guarded(this, [&] { services_.LoadFile(path->toStdString()); });
}

namespace {

// A mode field's number into the model; an empty field is a number being retyped, not a
// mistake worth a message, and keeps the value.
void applyModeField(const std::string& text, int32_t& mode, const char* name) {
  if (QString::fromStdString(text).trimmed().isEmpty()) return;
  // Any exception from StrictInt reaches the caller's Guarded before the assignment, so mode keeps
  // its old value, e.g. "12x" leaves FirstMode unchanged.
  mode = StrictInt(text, name);
}

}  // namespace

void TForm2::Button4Click() {
  Guarded(this, [this] {
    // All steps share one Guarded call, so a bad First mode stops before Last mode is read and
    // before anything is plotted.
    applyModeField(state_.form.Edit2, state_.model.FirstMode, "First mode");
    applyModeField(state_.form.Edit3, state_.model.LastMode, "Last mode");
    // Pending turns are applied and listeners told before the plot window is shown and drawn.
    ApplyPendingTurns(state_);
    services_.StateChanged();
    services_.ShowWindow(ViewerWindow::PlotWindow);
    // Cleared just before the refresh so that this refresh is not a printer drawing.
    state_.vt.DrawToPrinter = false;
    services_.RefreshPicture();
  });
}

void TForm2::Button5Click() {
  // Align always zeroes Rot Y and Rot Z; it zeroes Rot X, and cancels the alignment, only when Rot
  // X was not already "0".
  state_.form.Edit9 = "0";
  state_.form.Edit10 = "0";
  if (state_.form.Edit8 != "0") {
    state_.form.Edit8 = "0";
    cancelalign();
  }
  // Listeners are told of the zeroed rotations before the alignment dialog is shown.
  services_.StateChanged();
  Guarded(this, [this] { services_.ShowWindow(ViewerWindow::AlignmentDialog); });
}

void TForm2::cancelalign() {
  // Zeroes the three fields of the alignment state and tells listeners; it runs when Rot X is
  // typed into or changed by Align.
  state_.align.Edit1 = "0";
  state_.align.Edit2 = "0";
  state_.align.Edit3 = "0";
  services_.StateChanged();
}

void TForm2::AutomaticFormatClick() {
  state_.form.AutomaticFormat = true;
  // Checking the action again keeps the menu in step when this method is called from code, not
  // only from the action's own trigger.
  automaticFormat_->setChecked(true);
}

void TForm2::FormatClick(InputFormatId id) {
  state_.form.AutomaticFormat = false;
  state_.form.CheckedFormat = id;
  if (QAction* a = formatAction(id)) a->setChecked(true);
  // The chooser picks the columns of the formats whose files hold Gaussian's spectra columns.
  if (FormatOf(id).facts.SpectraColumns)
    Guarded(this, [this] { services_.ShowWindow(ViewerWindow::SpectraChooser); });
}

void TForm2::SpinEdit1Change(int value) {
  state_.form.SpinEdit1 = value;
  // nmv::SpinEdit1Change updates the form state from the model, and Edit1 then shows the state's
  // Edit1. setText does not fire textEdited, so the text handler does not run again.
  nmv::SpinEdit1Change(state_.form, state_.model);
  Edit1->setText(q(state_.form.Edit1));
}

void TForm2::Edit2Change() {
  // Runs on Enter, focus loss or Plot; an empty field keeps FirstMode as it was.
  Guarded(this, [&] { applyModeField(state_.form.Edit2, state_.model.FirstMode, "First mode"); });
}

void TForm2::Edit3Change() {
  Guarded(this, [&] { applyModeField(state_.form.Edit3, state_.model.LastMode, "Last mode"); });
}

void TForm2::Edit6Change(const QString& text) {
  state_.form.Edit6 = text.toStdString();
  // The zoom follows the text at each keystroke through ParseLenient.
  state_.vt.Zoom = static_cast<float>(ParseLenient(state_.form.Edit6));
}

void TForm2::closeEvent(QCloseEvent* event) {
  // closing_ makes the shake and the closed signal happen only once, even if processEvents inside
  // the loop delivers another close request or close() is called again.
  if (!closing_) {
    closing_ = true;
    if (shakeOnClose_) {
      // Ten rounds of +5/-5 pixels, 50 ms each: the form jitters diagonally for half a second
      // and ends where it started.
      int d = -5;
      for (int round = 0; round < 10; ++round) {
        // d alternates 5 and -5: round one moves by (-5, +5) and round two by (+5, -5), so after
        // ten rounds the net move is zero.
        d += 10;
        if (d > 5) d = -5;
        move(x() - d, y() + d);
        // processEvents lets each move be painted before the 50 ms sleep, which blocks the event
        // loop.
        QApplication::processEvents();
        QThread::msleep(50);
      }
    }
    emit closed();
  }
  // The close is accepted every time, also on a repeated call.
  event->accept();
}

void TForm2::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags carrying URLs are accepted; anything else is refused by leaving the event
  // unaccepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first URL is used, and only when it is a local file; otherwise the drop is left
  // unaccepted and nothing loads.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  const std::string path = urls.front().toLocalFile().toStdString();
  Guarded(this, [&] { services_.LoadFile(path); });
}

}  // namespace nmv
