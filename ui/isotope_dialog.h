// The isotope dialog: other masses for some atoms of the loaded file, new modes from its Hessian.
#pragma once

#include <QWidget>

#include "appcore/viewer_requests.h"
#include "appcore/viewer_state.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace nmv {

// Not modal. The field holds a list as `nmv --isotope` takes it ("7=2H,12=13C,H=D"); the
// shortcuts add to it; Apply loads the file again with those masses (the viewer says what went
// wrong, and the previous modes stay); "File's masses" goes back to the file's own.
class IsotopeDialog : public QWidget {
 public:
  IsotopeDialog(const ViewerState& state, ViewerRequests& requests, QWidget* parent = nullptr);

  // The field and the atom spinner from the state: the masses applied now, 1..N.
  void SyncFromState();
  void AllHToDClick();     // "All H to D"
  void AtomTo13CClick();   // "Atom N to 13C", N from the spinner
  void ApplyClick();       // "Apply"
  void FileMassesClick();  // "File's masses"

  QLineEdit* Edit1 = nullptr;     // the list of changes
  QSpinBox* SpinEdit1 = nullptr;  // the atom of "Atom N to 13C"
  QLabel* Label2 = nullptr;       // what is applied now

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void add(const std::string& item);
  const ViewerState& state_;
  ViewerRequests& requests_;
};

}  // namespace nmv
