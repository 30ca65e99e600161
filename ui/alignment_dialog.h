// The alignment-by-atoms dialog (TForm6): three atom numbers that the next Plot or print applies.
#pragma once

#include <QWidget>

#include "model/alignment_form.h"

class QLineEdit;

namespace nmv {

// "Alignment according individual atoms": not modal, lives as long as the program. The fields
// write the state at every keystroke; the core clears the state once it has applied it, and
// SyncFromState (also run whenever the dialog is shown) brings the fields back in line.
class TForm6 : public QWidget {
 public:
  explicit TForm6(TForm6State& state, QWidget* parent = nullptr);

  void SyncFromState();
  // "Continue": closes the dialog; the numbers stay for the next Plot.
  void Button1Click();

  QLineEdit* Edit1 = nullptr;  // "Atom at the origin"
  QLineEdit* Edit2 = nullptr;  // "Atom on the Y-axis"
  QLineEdit* Edit3 = nullptr;  // "Atom on the X-axis"

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* originLabel_ = nullptr;
  TForm6State& state_;
  bool syncing_ = false;
};

}  // namespace nmv
