// One-based arrays of the model: element 0 is allocated and never used as data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/zeroed_block.h"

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
// `resize` keeps the elements that existed before and zeroes the new ones. The block is zeroed
// memory from AllocateZeroed: a large table is then zero pages that cost nothing until written
// (a force-constant matrix that a format never fills stays free), and no separate clearing pass
// runs.
template <class T>
class Table2 {
  static_assert(std::is_trivially_copyable_v<T>, "Table2 holds plain numbers");

 public:
  Table2() = default;
  Table2(int rows, int cols) { resize(rows, cols); }
  Table2(const Table2& o) : rows_(o.rows_), cols_(o.cols_), data_(allocate(o.size())) {
    if (o.size() > 0) std::memcpy(data_.get(), o.data_.get(), o.size() * sizeof(T));
  }
  Table2(Table2&& o) noexcept
      : rows_(std::exchange(o.rows_, 0)),
        cols_(std::exchange(o.cols_, 0)),
        data_(std::move(o.data_)) {}
  Table2& operator=(const Table2& o) {
    if (this != &o) *this = Table2(o);
    return *this;
  }
  Table2& operator=(Table2&& o) noexcept {
    rows_ = std::exchange(o.rows_, 0);
    cols_ = std::exchange(o.cols_, 0);
    data_ = std::move(o.data_);
    return *this;
  }

  // rows and cols are the allocated lengths (count + 1), as the model's sizes are given.
  void resize(int rows, int cols) {
    if (rows == rows_ && cols == cols_) return;
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    Block next = allocate(count);
    const int keepRows = rows < rows_ ? rows : rows_;
    const int keepCols = cols < cols_ ? cols : cols_;
    for (int r = 0; r < keepRows; ++r)
      for (int c = 0; c < keepCols; ++c)
        next.get()[static_cast<std::size_t>(r) * cols + c] =
            data_.get()[static_cast<std::size_t>(r) * cols_ + c];
    data_ = std::move(next);
    rows_ = rows;
    cols_ = cols;
  }

  T* operator[](int r) { return data_.get() + static_cast<std::size_t>(r) * cols_; }
  const T* operator[](int r) const { return data_.get() + static_cast<std::size_t>(r) * cols_; }

  int rows() const { return rows_; }  // allocated outer length (count + 1)
  int cols() const { return cols_; }  // allocated inner length (count + 1)
  std::size_t bytes() const { return size() * sizeof(T); }

 private:
  struct Free {
    std::size_t bytes = 0;
    void operator()(T* p) const { FreeZeroed(p, bytes); }
  };
  using Block = std::unique_ptr<T, Free>;

  std::size_t size() const {
    return static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
  }
  static Block allocate(std::size_t count) {
    if (count == 0) return Block();
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(T);
    T* p = static_cast<T*>(AllocateZeroed(bytes));
    if (!p) throw std::bad_alloc();
    return Block(p, Free{bytes});
  }

  int rows_ = 0;
  int cols_ = 0;
  Block data_;
};

using xvc = Table2<float>;

}  // namespace nmv
