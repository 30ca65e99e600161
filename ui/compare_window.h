// The compare window: the modes of the loaded file paired with those of another calculation of
// the same molecule, as a table and a heat map; a double-click on a row shows that mode.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "appcore/mode_comparison_job.h"

class QLabel;
class QTableWidget;

namespace nmv {

// What the window shows: the comparison and its table rows, computed once per comparison.
struct CompareWindowState {
  ModeComparisonView view;
  std::vector<CompareTableRow> rows;
};

// Draws the heat map of the state's comparison on the widget through the drawing surface.
class OverlapHeatMapView : public QWidget {
 public:
  explicit OverlapHeatMapView(const CompareWindowState& state, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const CompareWindowState& state_;
};

class CompareWindow : public QWidget {
 public:
  // `showMode` shows a mode of the loaded file (A) in the main form.
  explicit CompareWindow(std::function<void(int)> showMode, QWidget* parent = nullptr);

  // Takes a new comparison: the table and the heat map show it.
  void Show(ModeComparisonView view);
  const CompareWindowState& State() const { return state_; }
  QTableWidget* Table() const { return table_; }
  // What a double-click on row `row` does: shows its mode of A; false for a row without one.
  bool RowDoubleClicked(int row);

 private:
  CompareWindowState state_;
  std::function<void(int)> showMode_;
  QLabel* header_ = nullptr;
  QTableWidget* table_ = nullptr;
  OverlapHeatMapView* heatMap_ = nullptr;
};

}  // namespace nmv
