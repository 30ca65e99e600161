// One-based arrays of the model: element 0 is allocated and never used as data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nmv {

// A growable one-based array: `resize(n)` allocates n+1 elements so that [1..n] are valid.
// Index directly with the 1-based index; no offsetting anywhere.
template <class T>
using Array1 = std::vector<T>;

// Three float32 components x, y, z at indexes 1..3 (slot 0 unused).
struct vector {
  float c[4]{0.0f, 0.0f, 0.0f, 0.0f};
  float& operator[](int i) { return c[i]; }
  float operator[](int i) const { return c[i]; }
};

// Two-dimensional growable table [row][column], both from 1, stored row-major in one block.
// `resize` keeps the elements that existed before and zeroes the new ones.
template <class T>
class Table2 {
 public:
  Table2() = default;
  Table2(int rows, int cols) { resize(rows, cols); }

  // rows and cols are the allocated lengths (count + 1), as the model's sizes are given.
  void resize(int rows, int cols) {
    if (rows == rows_ && cols == cols_) return;
    std::vector<T> next(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), T{});
    const int keepRows = rows < rows_ ? rows : rows_;
    const int keepCols = cols < cols_ ? cols : cols_;
    for (int r = 0; r < keepRows; ++r)
      for (int c = 0; c < keepCols; ++c)
        next[static_cast<std::size_t>(r) * cols + c] =
            data_[static_cast<std::size_t>(r) * cols_ + c];
    data_.swap(next);
    rows_ = rows;
    cols_ = cols;
  }

  T* operator[](int r) { return data_.data() + static_cast<std::size_t>(r) * cols_; }
  const T* operator[](int r) const { return data_.data() + static_cast<std::size_t>(r) * cols_; }

  int rows() const { return rows_; }  // allocated outer length (count + 1)
  int cols() const { return cols_; }  // allocated inner length (count + 1)
  std::size_t bytes() const { return data_.size() * sizeof(T); }

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> data_;
};

using xvc = Table2<float>;

}  // namespace nmv
