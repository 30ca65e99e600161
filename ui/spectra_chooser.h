// The chooser of the Gaussian spectra (Tspectraform): nine row labels for file.tab's columns.
#pragma once

#include <QWidget>
#include <array>

#include "model/form_state.h"

class QCheckBox;
class QLineEdit;

namespace nmv {

// "Which Spectra to Read from Gaussian and Write to file.tab:": not modal, lives as long as the
// program; wide enough for its whole caption. Each field writes its selection string at every
// keystroke; the Gaussian 03/09 readers and the table writer read the state when they run.
class Tspectraform : public QWidget {
 public:
  explicit Tspectraform(TspectraformState& state, QWidget* parent = nullptr);

  void SyncFromState();
  // "Close".
  void Button1Click();

  std::array<QLineEdit*, 10> Edit{};  // Edit[1..9]
  QCheckBox* CheckBox1 = nullptr;     // "Use Specific Name" for the table

 protected:
  // Opens centred on the main form rather than where the window manager puts a new window.
  void showEvent(QShowEvent* event) override;

 private:
  TspectraformState& state_;
  bool syncing_ = false;
};

}  // namespace nmv
