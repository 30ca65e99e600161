// The platform dialogs with their test hooks.
#include "ui/platform_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "ui/message_box.h"

namespace nmv {

// One DialogHooks object for the whole process, built on first use. A test sets a member to script
// that dialog, and each Run function below checks that member before it opens the real dialog.
DialogHooks& TestDialogHooks() {
  static DialogHooks hooks;
  return hooks;
}

QString QtFileFilter(const std::string& classic) {
  const QStringList parts = QString::fromStdString(classic).split(QLatin1Char('|'));
  QStringList filters;
  // Parts come in text/pattern pairs, and a trailing text with no pattern after it is dropped.
  // Example: "Text (*.a)|*.a;*.b|All|*.*" splits into four parts. At i=0 this gives "Text (*.a
  // *.b)", and at i=2 it gives "All (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i];
    const qsizetype paren = text.indexOf(QLatin1String(" ("));
    // The classic text often repeats its patterns in parentheses; cutting at " (" keeps Qt from
    // showing them twice.
    if (paren >= 0) text.truncate(paren);
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns)
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    if (text == QLatin1String("*.*")) text = QStringLiteral("All files");
    filters << text + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  // An empty classic string yields an empty filter.
  return filters.join(QLatin1String(";;"));
}

std::optional<QString> RunOpenDialog(QWidget* parent, const std::string& classicFilter,
                                     const std::string& dir) {
  // Outputs are often named otherwise than the format's own filter expects (an ORCA run kept as
  // "*.log", CP2K's Molden files "*.mol"): every file stays one choice of the list away.
  QString filter = QtFileFilter(classicFilter);
  // The test is on the text "All files", so a catch-all named otherwise, such as "All (*)", still
  // gets this entry added after it.
  if (!filter.contains(QLatin1String("All files"))) filter += QLatin1String(";;All files (*)");
  const QString d = QString::fromStdString(dir);
  if (TestDialogHooks().OpenFile) return TestDialogHooks().OpenFile(filter, d);
  const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), d, filter);
  // An empty path means Cancel, mapped to nullopt just as a hook reports it.
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> RunSaveDialog(QWidget* parent, const std::string& classicFilter,
                                     const std::string& dir) {
  // Unlike the open dialog, no "All files" entry is added here.
  const QString filter = QtFileFilter(classicFilter);
  const QString d = QString::fromStdString(dir);
  if (TestDialogHooks().SaveFile) return TestDialogHooks().SaveFile(filter, d);
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), d, filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

bool RunPrintDialog(QWidget* parent, QPrinter& printer) {
  if (TestDialogHooks().Print) return TestDialogHooks().Print(printer);
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void ShowMessage(QWidget* parent, const QString& text) {
  if (TestDialogHooks().Message) {
    TestDialogHooks().Message(text);
    return;
  }
  MakeMessageBox(parent, MessageKind::Information, text)->exec();
}

void WindowUserDialog::Message(const std::string& text) {
  ShowMessage(parent_, QString::fromStdString(text));
}

std::string WindowUserDialog::InputBox(const std::string& title, const std::string& prompt,
                                       const std::string& defaultAnswer) {
  // A non-empty preset answers every call without a hook or a dialog; an empty preset asks.
  if (!preset_.empty()) return preset_;
  const QString t = QString::fromStdString(title), p = QString::fromStdString(prompt),
                d = QString::fromStdString(defaultAnswer);
  if (TestDialogHooks().InputBox) {
    const auto a = TestDialogHooks().InputBox(t, p, d);
    // Cancel gives back `defaultAnswer`, so a caller sees Cancel and accepting the default alike.
    return a ? a->toStdString() : defaultAnswer;
  }
  bool ok = false;
  const QString a = QInputDialog::getText(parent_, t, p, QLineEdit::Normal, d, &ok);
  return ok ? a.toStdString() : defaultAnswer;
}

}  // namespace nmv
