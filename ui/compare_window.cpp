// The compare window: a table of the pairs beside the heat map, both from CompareWindowState.
#include "ui/compare_window.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "derived/mode_pair_table.h"
#include "render/qpainter_surface.h"

namespace nmv {

// The view keeps a reference to the window's state and rebuilds the heat map from state_.view on
// every paint; nothing is cached between paints.
OverlapHeatMapView::OverlapHeatMapView(const CompareWindowState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName("HeatMap");
  setMinimumSize(300, 250);
}

void OverlapHeatMapView::paintEvent(QPaintEvent*) {
  QPainterSurface surface(*this);
  DrawOverlapHeatMap(surface, HeatMapOf(state_.view));
}

CompareWindow::CompareWindow(std::function<void(int)> showMode, QWidget* parent)
    : QWidget(parent), showMode_(std::move(showMode)) {
  setObjectName("TCompareWindow");
  setWindowFlag(Qt::Window);
  setWindowTitle("Compare modes");
  resize(1100, 650);
  header_ = new QLabel(this);
  header_->setObjectName("Header");
  table_ = new QTableWidget(0, 6, this);
  table_->setObjectName("Pairs");
  table_->setHorizontalHeaderLabels({"mode A", "freq A", "mode B", "freq B", "diff", "overlap"});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setToolTip("Pairs with an overlap under 0.8 are marked; a double-click shows the mode");
  // state_ is already constructed here, because members are built before the body runs, so the
  // heat map can safely hold a reference to it.
  heatMap_ = new OverlapHeatMapView(state_, this);
  auto* split = new QSplitter(this);
  split->addWidget(table_);
  split->addWidget(heatMap_);
  // Extra width goes to the heat map, while the table keeps its size.
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header_);
  layout->addWidget(split, 1);
  connect(table_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { RowDoubleClicked(row); });
}

void CompareWindow::Show(ModeComparisonView view) {
  state_.view = std::move(view);
  // The rows are computed once per comparison and kept, so RowDoubleClicked can map a table row
  // back to its mode.
  state_.rows = CompareTableRows(state_.view);
  header_->setText(
      QString::fromStdString(ComparisonHeader(state_.view) + PairSummaryText(state_.view.summary)));
  // setRowCount sizes the table to the new rows and drops leftover rows from a longer earlier
  // comparison; each cell is then replaced by a new item that the table owns.
  table_->setRowCount(static_cast<int>(state_.rows.size()));
  const QBrush marked(QColor(255, 220, 200));
  for (int r = 0; r < static_cast<int>(state_.rows.size()); ++r) {
    const CompareTableRow& row = state_.rows[r];
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row.cells[c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Rows flagged low get a light orange background in every cell.
      if (row.low) item->setBackground(marked);
      table_->setItem(r, c, item);
    }
  }
  table_->resizeColumnsToContents();
  // The table is filled at once, but the heat map repaints only when Qt next processes events.
  heatMap_->update();
}

bool CompareWindow::RowDoubleClicked(int row) {
  if (row < 0 || row >= static_cast<int>(state_.rows.size())) return false;
  const int mode = state_.rows[row].modeA;
  // A mode number of zero or less marks a row with no mode of A, so nothing is shown.
  if (mode <= 0) return false;
  if (showMode_) showMode_(mode);
  return true;
}

}  // namespace nmv
