// The one-to-one assignment of rows to columns that maximises the summed score (Hungarian method).
#pragma once

#include <vector>

namespace nmv {

// A rows x cols matrix of scores, row-major: score[r * cols + c].
struct ScoreMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<double> score;
  double at(int r, int c) const { return score[static_cast<std::size_t>(r) * cols + c]; }
};

// For every row the column it is given (0-based), or -1 for the rows left over when there are
// more rows than columns; each column is given at most once and min(rows, cols) pairs are made.
// The sum of the scores of the pairs is the largest any such assignment reaches. O(n^2 m) time
// for n = min(rows, cols), m = max(rows, cols). Throws std::invalid_argument when the score
// vector does not hold rows x cols values or a score is not finite.
std::vector<int> MaximumAssignment(const ScoreMatrix& scores);

}  // namespace nmv
