// The mode table window: a QTableWidget over the rows of BuildModeTable, sorting by the cells'
// numbers rather than their texts.
#include "ui/mode_table_window.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace nmv {

namespace {

// kValueRole holds the number a cell sorts by; kModeRole holds the row's mode on every item of the
// row, so a row can be traced back to its mode however the sorting has moved it.
constexpr int kValueRole = Qt::UserRole;
constexpr int kModeRole = Qt::UserRole + 1;

// Sorts by the number behind the text; values the file left unknown sort after every number,
// and texts (band character) by their words.
class NumberItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // A cell without kValueRole (the band character column) makes both compare by text. A NaN sorts
  // after every number: x = 3, y = NaN gives true; x = NaN, y = 3 gives false; two NaNs compare
  // equal.
  bool operator<(const QTableWidgetItem& other) const override {
    const QVariant a = data(kValueRole), b = other.data(kValueRole);
    if (!a.isValid() || !b.isValid()) return text() < other.text();
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
    return x < y;
  }
};

}  // namespace

// A click on any cell goes to RowClicked, which finds the mode through kModeRole.
ModeTableWindow::ModeTableWindow(std::function<void(int)> showMode, QWidget* parent)
    : QWidget(parent), showMode_(std::move(showMode)) {
  setObjectName("TModeTable");
  setWindowFlag(Qt::Window);
  setWindowTitle("Mode table");
  resize(720, 520);
  widget_ = new QTableWidget(0, 0, this);
  widget_->setObjectName("Modes");
  widget_->verticalHeader()->setVisible(false);
  widget_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  widget_->setSelectionBehavior(QAbstractItemView::SelectRows);
  widget_->setSelectionMode(QAbstractItemView::SingleSelection);
  widget_->setToolTip("A click shows the mode; a click on a header sorts by that column");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(widget_);
  connect(widget_, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
}

void ModeTableWindow::Show(ModeTable table, int currentMode) {
  table_ = std::move(table);
  // Sorting is off while the rows go in, or each new item would move its row.
  const bool sorted = widget_->isSortingEnabled();
  // The sort column and order are read before clear(), so the user's sorting survives a new model.
  const int sortColumn = widget_->horizontalHeader()->sortIndicatorSection();
  const Qt::SortOrder order = widget_->horizontalHeader()->sortIndicatorOrder();
  widget_->setSortingEnabled(false);
  widget_->clear();
  widget_->setColumnCount(static_cast<int>(table_.headers.size()));
  QStringList headers;
  for (const std::string& h : table_.headers) headers << QString::fromStdString(h);
  widget_->setHorizontalHeaderLabels(headers);
  widget_->setRowCount(static_cast<int>(table_.rows.size()));
  for (int r = 0; r < static_cast<int>(table_.rows.size()); ++r) {
    const ModeTableRow& row = table_.rows[r];
    for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
      const ModeTableCell& cell = row.cells[c];
      auto* item = new NumberItem(QString::fromStdString(cell.text));
      // Band character items get no kValueRole, so they sort by their words and stay left-aligned.
      if (table_.columns[c] != ModeTableColumn::BandCharacter) {
        item->setData(kValueRole, cell.value);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      // Every item carries the mode, though ModeAt reads only column 0.
      item->setData(kModeRole, row.mode);
      widget_->setItem(r, c, item);
    }
  }
  widget_->setSortingEnabled(true);
  // The old sort is kept only if its column still exists: sorted by column 5 descending, then a
  // table of 4 columns, gives column 0 ascending.
  if (sorted && sortColumn >= 0 && sortColumn < widget_->columnCount())
    widget_->sortItems(sortColumn, order);
  else
    widget_->sortItems(0, Qt::AscendingOrder);
  widget_->resizeColumnsToContents();
  // Wide enough to show every column (the band character is the widest) within the screen.
  const QMargins margins = layout()->contentsMargins();
  // Both side margins, the frame on both sides, the vertical scroll bar and every column, capped
  // at 90% of the screen's available width. The window only ever grows here, never shrinks.
  int width = margins.left() + margins.right() + 2 * widget_->frameWidth() +
              widget_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < widget_->columnCount(); ++c) width += widget_->columnWidth(c);
  if (const QScreen* s = screen()) width = std::min(width, s->availableGeometry().width() * 9 / 10);
  if (width > this->width()) resize(width, height());
  // The old items were cleared, so currentMode_ is reset first: SetCurrentMode then finds no old
  // row to unmark.
  currentMode_ = 0;
  SetCurrentMode(currentMode);
}

int ModeTableWindow::ModeAt(int row) const {
  // Out of range or an empty cell gives 0, the same as a row without a mode.
  if (row < 0 || row >= widget_->rowCount() || !widget_->item(row, 0)) return 0;
  return widget_->item(row, 0)->data(kModeRole).toInt();
}

int ModeTableWindow::MarkedRow() const {
  // Modes start at 1; below that nothing is marked. The search is linear over the rows as shown.
  if (currentMode_ < 1) return -1;
  for (int r = 0; r < widget_->rowCount(); ++r)
    if (ModeAt(r) == currentMode_) return r;
  return -1;
}

void ModeTableWindow::SetCurrentMode(int mode) {
  // The old row is found before currentMode_ changes, so only it and the new row are restyled.
  // When both are the same row, it is visited twice and ends marked.
  const int old = MarkedRow();
  currentMode_ = mode;
  const int now = MarkedRow();
  const QBrush marked(QColor(255, 235, 150));
  for (int r : {old, now}) {
    if (r < 0) continue;
    for (int c = 0; c < widget_->columnCount(); ++c) {
      QTableWidgetItem* item = widget_->item(r, c);
      if (!item) continue;
      QFont f = item->font();
      f.setBold(r == now);
      item->setFont(f);
      item->setBackground(r == now ? marked : QBrush());
    }
  }
  if (now >= 0) widget_->scrollToItem(widget_->item(now, 0));
}

bool ModeTableWindow::RowClicked(int row) {
  const int mode = ModeAt(row);
  // A row without a mode does nothing and showMode_ is not called.
  if (mode < 1) return false;
  showMode_(mode);
  return true;
}

}  // namespace nmv
