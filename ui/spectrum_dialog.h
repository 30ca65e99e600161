// The spectrum dialog (Tspecform): which table and column, limits, integration.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "appcore/viewer_requests.h"
#include "model/form_state.h"
#include "render/spectrum_dialog_state.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace nmv {

// Runs an open dialog with a Qt filter in `dir`; nothing for Cancel. Tests script it.
using OpenFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& filter,
                                                             const QString& dir)>;

// "Spectrum Specification": not modal, lives as long as the program. The controls write the
// state at once, so the next spectrum drawing uses them; a different file or column needs OK.
class Tspecform : public QWidget {
 public:
  // `form` is the main form's state, whose "Draw Spectrum" (CheckBox2) OK and Cancel set.
  Tspecform(TspecformState& state, TForm2State& form, ViewerRequests& services,
            QWidget* parent = nullptr);

  void SyncFromState();

  // "Browse": an open dialog for "*.tab" in the input file's folder; OK puts the path in Edit1.
  void Button1Click();
  // "OK": closes the dialog, reads the table (ReloadSpectrumTable) and ticks "Draw Spectrum".
  // A table that does not read is reported and "Draw Spectrum" keeps its state.
  void Button2Click();
  // "Cancel": closes the dialog and unticks "Draw Spectrum".
  void Button3Click();

  OpenFileChooser ChooseFile;

  QLineEdit* Edit(int n) const { return edits_[n]; }             // Edit1..Edit8
  QRadioButton* RadioButton(int n) const { return radios_[n]; }  // RadioButton1..8
  QCheckBox* CheckBox(int n) const { return checks_[n]; }        // CheckBox1..4

 private:
  void setDrawSpectrum(bool on);

  TspecformState& state_;
  TForm2State& form_;
  ViewerRequests& services_;
  bool syncing_ = false;
  std::array<QLineEdit*, 9> edits_{};
  std::array<QRadioButton*, 9> radios_{};
  std::array<QCheckBox*, 5> checks_{};
};

}  // namespace nmv
