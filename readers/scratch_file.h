// The scratch file "tem.scr": a geometry block of unknown length copied out while counting.
#pragma once

#include <cstdio>
#include <string>

#include "readers/load_context.h"
#include "readers/text_input.h"

namespace nmv {

// Usage: Add() one line per atom, Finish() to close and count, then Reopen() to read back with
// ReadInt / ReadReal / SkipLine.
class ScratchFile {
 public:
  // Creates (or overwrites) tem.scr in the load's current folder. Throws LoadError on failure.
  explicit ScratchFile(LoadContext& ctx);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // One atom line: the identifier (omitted when hasId is false), then x, y, z in full precision.
  void Add(int id, double x, double y, double z);
  void AddCoords(double x, double y, double z);
  int Count() const { return count_; }
  // Closes the file; returns the number of lines written.
  int Finish();
  TextInput Reopen();

 private:
  LoadContext& ctx_;
  std::string path_;
  std::FILE* f_ = nullptr;
  int count_ = 0;
};

}  // namespace nmv
