// The one place where an exception from the core meets the event loop: it is shown in a
// message box and the operation stops; the program carries on.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

#include "ui/message_box.h"

namespace nmv {

// Test hook: when set, messages go here instead of a modal box (offscreen tests cannot click).
inline std::function<void(const QString&)>& ErrorBoxSink() {
  static std::function<void(const QString&)> sink;
  return sink;
}

inline void ShowErrorBox(QWidget* parent, const QString& message) {
  if (ErrorBoxSink()) {
    ErrorBoxSink()(message);
    return;
  }
  MakeMessageBox(parent, MessageKind::Error, message)->exec();
}

// Runs `f`; any exception is shown in a message box. Returns false when `f` threw.
template <class F>
bool Guarded(QWidget* parent, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorBox(parent, QStringLiteral("unknown error"));
  }
  return false;
}

}  // namespace nmv
