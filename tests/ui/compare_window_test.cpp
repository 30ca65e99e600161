// The compare window in the viewer: File > Compare with..., the table and its marks, the heat
// map, a double-click showing a mode, and a file of another molecule refused.
#include "ui/compare_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTableWidget>
#include <filesystem>

#include "tests/ui/viewer_fixture.h"

namespace nmv {
namespace {

class CompareWindowTest : public test::ViewerFixture {
 protected:
  CompareWindow* window() {
    return dynamic_cast<CompareWindow*>(viewer->window(ViewerWindow::CompareWindow));
  }
};

TEST_F(CompareWindowTest, ComparesTheLoadedFileWithAnotherAndShowsAModeOnDoubleClick) {
  LoadThroughMenu(test::ExampleFile());
  const auto sideFiles = std::distance(std::filesystem::directory_iterator(out.path()),
                                       std::filesystem::directory_iterator());
  nextOpen = test::ExampleFile();
  form().findChild<QAction*>("CompareWith1")->trigger();
  nextOpen.clear();
  ASSERT_TRUE(errors.empty()) << errors.front();
  CompareWindow* w = window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // The other file's load wrote nothing beside the loaded file's side files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                          std::filesystem::directory_iterator()),
            sideFiles);

  QTableWidget* table = w->Table();
  ASSERT_EQ(table->rowCount(), 9);
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(table->item(r, 0)->text().toInt(), r + 1);
    EXPECT_EQ(table->item(r, 2)->text().toInt(), r + 1);
    EXPECT_EQ(table->item(r, 5)->text(), "1.000");
    EXPECT_FALSE(w->State().rows[r].low);
  }
  EXPECT_EQ(w->State().view.comparison.overlap.rows, 9);
  EXPECT_EQ(w->State().view.summary.reordered, 0);

  // The heat map draws; a double-click on the row of mode 4 shows mode 4.
  QWidget* map = w->findChild<QWidget*>("HeatMap");
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->grab().isNull());
  emit table->cellDoubleClicked(3, 1);
  EXPECT_EQ(state().form.SpinEdit1, 4);
  EXPECT_EQ(state().model.SelectedMode, 4);
  EXPECT_FALSE(w->RowDoubleClicked(99));
}

TEST_F(CompareWindowTest, MarksLowPairsInTheTable) {
  LoadThroughMenu(test::ExampleFile());
  CompareWindow* w = window();
  ASSERT_NE(w, nullptr);
  // A view with one pair under the mark, given directly.
  ModeComparisonView v;
  v.nameA = "a";
  v.nameB = "b";
  v.pairs = {ModePair{1, 2, 100, 110, 0.95}, ModePair{2, 1, 200, 190, 0.5}};
  v.summary = SummaryOf(v.pairs);
  w->Show(v);
  ASSERT_EQ(w->Table()->rowCount(), 2);
  EXPECT_EQ(w->Table()->item(1, 5)->text(), "0.500 *");
  EXPECT_EQ(w->Table()->item(0, 5)->text(), "0.950");
  EXPECT_NE(w->Table()->item(1, 0)->background(), w->Table()->item(0, 0)->background());
}

TEST_F(CompareWindowTest, AnotherMoleculeIsRefusedAndNothingLoadedAsksForAFileFirst) {
  form().findChild<QAction*>("CompareWith1")->trigger();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Load a file first"), std::string::npos) << errors[0];
  LoadThroughMenu(test::ExampleFile());
  nextOpen = test::DataFile("fchk/water_hessian.fchk");
  form().findChild<QAction*>("CompareWith1")->trigger();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("atoms"), std::string::npos) << errors[1];
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(state().model.AtomCount, 5);
}

}  // namespace
}  // namespace nmv
