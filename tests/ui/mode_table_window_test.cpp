// The mode table in the viewer: opened from the File menu and the plot window's l key, sorted by
// a column, a click showing a mode, and the row of the mode shown kept marked.
#include "ui/mode_table_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <QTableWidget>

#include "appcore/refresh_picture.h"
#include "tests/ui/viewer_fixture.h"

namespace nmv {
namespace {

class ModeTableTest : public test::ViewerFixture {
 protected:
  ModeTableWindow* window() {
    return dynamic_cast<ModeTableWindow*>(viewer->window(ViewerWindow::ModeTable));
  }
};

TEST_F(ModeTableTest, ListsTheModesSortsAndShowsTheModeClicked) {
  LoadThroughMenu(test::ExampleFile());
  ASSERT_TRUE(errors.empty()) << errors.front();
  form().findChild<QAction*>("ModeTable1")->trigger();
  ASSERT_TRUE(errors.empty()) << errors.front();
  ModeTableWindow* w = window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  QTableWidget* table = w->Widget();
  ASSERT_EQ(table->rowCount(), 9);
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Frequency / cm-1");
  for (int r = 0; r < 9; ++r) EXPECT_EQ(w->ModeAt(r), r + 1);
  EXPECT_EQ(table->item(1, 1)->text(), "269.49");
  // The band character of each mode is the last column.
  const int last = table->columnCount() - 1;
  EXPECT_EQ(table->horizontalHeaderItem(last)->text(), "Band character");
  EXPECT_NE(table->item(0, last)->text().indexOf("%"), -1)
      << table->item(0, last)->text().toStdString();

  // Sorted by frequency, highest first: the rows follow the numbers, and a click on the first
  // row shows the highest mode in the main form and the plot window.
  table->sortItems(1, Qt::DescendingOrder);
  EXPECT_EQ(w->ModeAt(0), 9);
  EXPECT_EQ(table->item(0, 1)->text(), "2995.90");
  for (int r = 1; r < 9; ++r)
    EXPECT_GE(table->item(r - 1, 1)->text().toDouble(), table->item(r, 1)->text().toDouble());
  ClickPlot();
  emit table->cellClicked(8, 0);  // the lowest frequency
  const int lowest = w->ModeAt(8);
  EXPECT_EQ(state().model.SelectedMode, lowest);
  EXPECT_EQ(state().form.SpinEdit1, lowest);
  EXPECT_TRUE(plot().windowTitle().startsWith(QString("Mode %1 ").arg(lowest)))
      << plot().windowTitle().toStdString();
  EXPECT_EQ(w->MarkedRow(), 8);
  EXPECT_TRUE(table->item(8, 0)->font().bold());

  // A mode chosen elsewhere (the plot window's + key) moves the mark.
  viewer->ForwardKeyToPlotWindow('+', "+");
  const int next = lowest % 9 + 1;
  EXPECT_EQ(state().model.SelectedMode, next);
  ASSERT_GE(w->MarkedRow(), 0);
  EXPECT_EQ(w->ModeAt(w->MarkedRow()), next);
  EXPECT_FALSE(table->item(8, 0)->font().bold());
  EXPECT_FALSE(w->RowClicked(99));

  // The plot window's l key opens it too.
  w->hide();
  viewer->ForwardKeyToPlotWindow('l', "l");
  EXPECT_TRUE(w->isVisible());
}

}  // namespace
}  // namespace nmv
