// The mode table: every mode of the loaded file with its frequency and strengths, sortable by
// any column; a click on a row shows that mode, and the row of the mode shown is marked.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "appcore/mode_table.h"

class QTableWidget;

namespace nmv {

class ModeTableWindow : public QWidget {
 public:
  // `showMode` shows a mode in the main form and the plot window, as the spinner would.
  explicit ModeTableWindow(std::function<void(int)> showMode, QWidget* parent = nullptr);

  // Takes the rows of a (new) model and marks the row of `currentMode` (0: none).
  void Show(ModeTable table, int currentMode);
  // Marks the row of `mode` and keeps it in view.
  void SetCurrentMode(int mode);

  const ModeTable& Table() const { return table_; }
  QTableWidget* Widget() const { return widget_; }
  // The mode of the row shown at `row` (whatever the sorting), 0 for none.
  int ModeAt(int row) const;
  // The row shown for the marked mode, -1 for none.
  int MarkedRow() const;
  // What a click on the row shown at `row` does: shows its mode; false for a row without one.
  bool RowClicked(int row);

 private:
  ModeTable table_;
  int currentMode_ = 0;
  std::function<void(int)> showMode_;
  QTableWidget* widget_ = nullptr;
};

}  // namespace nmv
