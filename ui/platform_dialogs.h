// The platform dialogs the windows run (open, save, print, input box, message), each with a
// hook that scripts it, so tests drive the windows on the offscreen platform without a person.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "readers/load_context.h"

class QPrinter;
class QWidget;

namespace nmv {

struct DialogHooks {
  // Return the chosen path, or nothing for Cancel.
  std::function<std::optional<QString>(const QString& filter, const QString& dir)> OpenFile;
  std::function<std::optional<QString>(const QString& filter, const QString& dir)> SaveFile;
  // Return false for Cancel.
  std::function<bool(QPrinter& printer)> Print;
  // Return the answer, or nothing for Cancel.
  std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                       const QString& defaultAnswer)>
      InputBox;
  std::function<void(const QString& text)> Message;
};

// The process's hooks; empty members run the real dialogs.
DialogHooks& TestDialogHooks();

// A dialog filter in the classic "Text|*.a;*.b|All|*.*" form as Qt writes it
// ("Text (*.a *.b);;All (*)"); "*.*" becomes "*" (every file, with or without a dot).
QString QtFileFilter(const std::string& classic);

std::optional<QString> RunOpenDialog(QWidget* parent, const std::string& classicFilter,
                                     const std::string& dir);
std::optional<QString> RunSaveDialog(QWidget* parent, const std::string& classicFilter,
                                     const std::string& dir);
bool RunPrintDialog(QWidget* parent, QPrinter& printer);
void ShowMessage(QWidget* parent, const QString& text);

// The readers' questions and messages as dialogs over `parent`. A preset answer (nmv FILE
// --wave-vector K) answers the input box without asking.
class WindowUserDialog : public UserDialog {
 public:
  explicit WindowUserDialog(QWidget* parent, std::string presetAnswer = {})
      : parent_(parent), preset_(std::move(presetAnswer)) {}
  void Message(const std::string& text) override;
  std::string InputBox(const std::string& title, const std::string& prompt,
                       const std::string& defaultAnswer) override;

 private:
  QWidget* parent_;
  std::string preset_;
};

}  // namespace nmv
