// The Hungarian assignment against brute force on small random matrices, square and rectangular.
#include "vibrations/hungarian_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

namespace nmv {
namespace {

// The largest total over every way of giving min(rows, cols) rows distinct columns.
double bruteForceBest(const ScoreMatrix& s) {
  // When rows <= cols the columns are permuted and row i takes pick[i]; otherwise the rows are
  // permuted and column i takes pick[i]. For a 3x1 matrix the three rows are permuted and the
  // first of each order gets column 0.
  const bool byRow = s.rows <= s.cols;
  const int small = byRow ? s.rows : s.cols, large = byRow ? s.cols : s.rows;
  std::vector<int> pick(large);
  std::iota(pick.begin(), pick.end(), 0);
  // Starting at minus infinity lets negative totals win, since scores here go as low as -0.5.
  double best = -std::numeric_limits<double>::infinity();
  // Every permutation of the larger side; its first `small` entries are one injection.
  do {
    double sum = 0;
    for (int i = 0; i < small; ++i) sum += byRow ? s.at(i, pick[i]) : s.at(pick[i], i);
    best = std::max(best, sum);
  } while (std::next_permutation(pick.begin(), pick.end()));
  return best;
}

// Rows marked -1 have no column and add nothing.
double totalOf(const ScoreMatrix& s, const std::vector<int>& col) {
  double sum = 0;
  for (int r = 0; r < s.rows; ++r)
    if (col[r] >= 0) sum += s.at(r, col[r]);
  return sum;
}

TEST(HungarianAssignment, MatchesBruteForceOnRandomMatrices) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> value(0.0, 1.0);
  std::uniform_int_distribution<int> coarse(0, 3);  // many ties
  int cases = 0;
  for (int rows = 1; rows <= 6; ++rows)
    for (int cols = 1; cols <= 6; ++cols)
      for (int trial = 0; trial < 12; ++trial, ++cases) {
        ScoreMatrix s{rows, cols, std::vector<double>(static_cast<std::size_t>(rows) * cols)};
        // Every third trial uses whole numbers 0 to 3, so equal totals are common. The others span
        // [-0.5, 1.5), so some pairs lower the total.
        for (double& x : s.score) x = trial % 3 == 0 ? coarse(rng) : value(rng) * 2 - 0.5;
        const std::vector<int> col = MaximumAssignment(s);
        ASSERT_EQ(static_cast<int>(col.size()), rows);
        std::set<int> used;
        int paired = 0;
        for (int c : col) {
          if (c < 0) continue;
          ASSERT_LT(c, cols);
          EXPECT_TRUE(used.insert(c).second) << "column " << c << " given twice";
          ++paired;
        }
        // A full pairing is expected even where a negative score lowers the total, matching the
        // brute force, which always pairs min(rows, cols).
        EXPECT_EQ(paired, std::min(rows, cols));
        EXPECT_NEAR(totalOf(s, col), bruteForceBest(s), 1e-12)
            << rows << "x" << cols << " trial " << trial;
      }
  // Six row counts times six column counts times twelve trials gives 432.
  EXPECT_EQ(cases, 432);
}

TEST(HungarianAssignment, TakesTheLargerSumOverTheGreedyChoice) {
  // Greedy would pair row 0 with column 0 (0.9) and leave 0.1; the best is 0.8 + 0.8.
  const ScoreMatrix s{2, 2, {0.9, 0.8, 0.8, 0.1}};
  EXPECT_EQ(MaximumAssignment(s), (std::vector<int>{1, 0}));
}

TEST(HungarianAssignment, LeavesRowsOverWhenColumnsAreFewer) {
  const ScoreMatrix s{3, 1, {0.2, 0.9, 0.5}};
  // With one column only the row scoring 0.9 is paired; -1 marks the rows left over.
  EXPECT_EQ(MaximumAssignment(s), (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ(MaximumAssignment(ScoreMatrix{2, 0, {}}), (std::vector<int>{-1, -1}));
  EXPECT_TRUE(MaximumAssignment(ScoreMatrix{}).empty());
}

TEST(HungarianAssignment, RefusesBadMatrices) {
  // Three scores cannot fill a 2x2 matrix; a NaN score is refused as well.
  EXPECT_THROW(MaximumAssignment(ScoreMatrix{2, 2, {1, 2, 3}}), std::invalid_argument);
  EXPECT_THROW(MaximumAssignment(ScoreMatrix{1, 2, {1, std::nan("")}}), std::invalid_argument);
}

}  // namespace
}  // namespace nmv
