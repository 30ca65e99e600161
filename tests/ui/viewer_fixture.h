// A viewer over temporary settings and output folders, with every dialog scripted.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/error_box.h"
#include "ui/main_form.h"
#include "ui/platform_dialogs.h"
#include "ui/plot_window.h"
#include "ui/viewer.h"

namespace nmv::test {

// The bundled example input, found under the source tree; several tests load it through File >
// Load.
inline std::string ExampleFile() {
  return SourceDir() + "/examples/chfclbrf.inp";
}
inline std::string DataFile(const std::string& rel) {
  return SourceDir() + "/tests/data/" + rel;
}

// Processes events until `done` holds or `ms` pass; returns `done()`.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  // Each pass handles pending events for at most 10 ms and then waits 1 ms, so timers get a chance
  // to fire while the deadline is checked.
  while (!done() && t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(1);
  }
  // Checked once more, so a condition that became true just as time ran out still counts.
  return done();
}

class ViewerFixture : public ::testing::Test {
 protected:
  // The hooks are installed before the viewer is built, so errors and dialogs raised during
  // start-up are already recorded.
  void SetUp() override {
    ErrorBoxSink() = [this](const QString& m) { errors.push_back(m.toStdString()); };
    TestDialogHooks().Message = [this](const QString& m) { messages.push_back(m.toStdString()); };
    // Records the filter and the starting folder, then answers with `nextOpen`; an empty
    // `nextOpen` gives no file, which the tests treat as Cancel.
    TestDialogHooks().OpenFile = [this](const QString& filter, const QString& dir) {
      filters.push_back(filter.toStdString());
      dirs.push_back(dir.toStdString());
      return nextOpen.empty() ? std::optional<QString>()
                              : std::optional(QString::fromStdString(nextOpen));
    };
    // Shares `filters` with the open dialog but keeps its starting folders in `saveDirs`, apart
    // from `dirs`.
    TestDialogHooks().SaveFile = [this](const QString& filter, const QString& dir) {
      filters.push_back(filter.toStdString());
      saveDirs.push_back(dir.toStdString());
      return nextSave.empty() ? std::optional<QString>()
                              : std::optional(QString::fromStdString(nextSave));
    };
    MakeViewer();
  }
  // The viewer goes first, then the hooks are reset, because the lambdas capture `this` and must
  // not outlive this fixture.
  void TearDown() override {
    viewer.reset();
    ErrorBoxSink() = nullptr;
    TestDialogHooks() = DialogHooks{};
  }
  // Destroys any earlier viewer first, so a test can write settings into `config` and build a
  // fresh viewer that reads them.
  void MakeViewer() {
    viewer.reset();
    viewer = std::make_unique<Viewer>(ViewerOptions{config.path(), out.path()});
    viewer->mainForm().setShakeOnClose(false);
    viewer->plotWindow().resize(400, 300);
  }
  // File > Load with the open dialog answering `path`.
  void LoadThroughMenu(const std::string& path) {
    nextOpen = path;
    viewer->mainForm().Load1Click();
    // Cleared so that any later open dialog is cancelled unless a test sets it again.
    nextOpen.clear();
  }
  void ClickPlot() { viewer->mainForm().Button4Click(); }
  ViewerState& state() { return viewer->state(); }
  TForm4& plot() { return viewer->plotWindow(); }
  TForm2& form() { return viewer->mainForm(); }
  template <class W>
  W* child(const char* name) {
    return viewer->mainForm().findChild<W*>(QString::fromLatin1(name));
  }
  // Types into a line edit as a user does (the change handlers run).
  void Type(const char* name, const QString& text) {
    QLineEdit* e = child<QLineEdit>(name);
    // Select-all plus Delete clears the old text through key events, so the change handlers also
    // see the field emptied.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  void Key(char c) {
    // Only 27 (Escape) and 8 (Backspace) get a key code; any other character, such as '+', is sent
    // as key code 0 with the character as its text.
    const int qtKey = c == 27 ? Qt::Key_Escape : c == 8 ? Qt::Key_Backspace : 0;
    plot().HandleKey(qtKey, QString(QChar(c)));
  }

  TempDir config, out;
  std::unique_ptr<Viewer> viewer;
  // Each vector keeps every report in order, so tests can check both counts and the latest entry.
  std::vector<std::string> errors, messages, filters, dirs, saveDirs;
  // An empty string makes the matching scripted dialog cancel.
  std::string nextOpen, nextSave;
};

}  // namespace nmv::test
