// The Hungarian method with row and column potentials and shortest augmenting paths.
#include "vibrations/hungarian_assignment.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace nmv {

namespace {

// Minimum-cost assignment of every one of n rows to a distinct column of m >= n, cost(i, j) for
// 1-based i, j. Returns the column of each row, 0-based. Potentials u (rows) and v (columns)
// keep cost(i, j) - u[i] - v[j] >= 0; each row in turn is added by the shortest augmenting path
// over the reduced costs (Dijkstra without a heap: O(n m) per row).
template <class Cost>
std::vector<int> minimumAssignment(int n, int m, const Cost& cost) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> u(n + 1, 0.0), v(m + 1, 0.0), minv(m + 1);
  std::vector<int> p(m + 1, 0), way(m + 1, 0);  // p[j]: the row holding column j, 0 none
  std::vector<char> used(m + 1);
  for (int i = 1; i <= n; ++i) {
    p[0] = i;
    int j0 = 0;
    std::fill(minv.begin(), minv.end(), inf);
    std::fill(used.begin(), used.end(), 0);
    do {
      used[j0] = 1;
      const int i0 = p[j0];
      double delta = inf;
      int j1 = 0;
      for (int j = 1; j <= m; ++j) {
        if (used[j]) continue;
        const double cur = cost(i0, j) - u[i0] - v[j];
        if (cur < minv[j]) {
          minv[j] = cur;
          way[j] = j0;
        }
        if (minv[j] < delta) {
          delta = minv[j];
          j1 = j;
        }
      }
      for (int j = 0; j <= m; ++j) {
        if (used[j]) {
          u[p[j]] += delta;
          v[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      }
      j0 = j1;
    } while (p[j0] != 0);
    do {
      const int j1 = way[j0];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  std::vector<int> column(n, -1);
  for (int j = 1; j <= m; ++j)
    if (p[j] != 0) column[p[j] - 1] = j - 1;
  return column;
}

}  // namespace

std::vector<int> MaximumAssignment(const ScoreMatrix& s) {
  if (s.rows < 0 || s.cols < 0 ||
      s.score.size() != static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols))
    throw std::invalid_argument("the score matrix does not hold rows x cols values");
  for (double x : s.score)
    if (!std::isfinite(x)) throw std::invalid_argument("a score is not a finite number");
  if (s.rows == 0 || s.cols == 0) return std::vector<int>(s.rows, -1);
  // Maximising the score is minimising its negative; the shorter side is the one assigned.
  if (s.rows <= s.cols)
    return minimumAssignment(s.rows, s.cols, [&](int i, int j) { return -s.at(i - 1, j - 1); });
  const std::vector<int> rowOfColumn =
      minimumAssignment(s.cols, s.rows, [&](int i, int j) { return -s.at(j - 1, i - 1); });
  std::vector<int> column(s.rows, -1);
  for (int c = 0; c < s.cols; ++c) column[rowOfColumn[c]] = c;
  return column;
}

}  // namespace nmv
