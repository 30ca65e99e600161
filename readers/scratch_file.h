// The scratch file "tem.scr": a geometry block of unknown length copied out while counting.
#pragma once

#include <string>

#include "readers/load_context.h"
#include "readers/text_input.h"

namespace nmv {

// Usage: Add() one line per atom, Finish() to count, then Reopen() to read back with ReadInt /
// ReadReal / SkipLine. The lines are kept in memory and read back from there; Finish() hands
// their text to the load, which leaves it as tem.scr in the current folder once the load has
// succeeded.
class ScratchFile {
 public:
  // Starts tem.scr of the load; raises an error an earlier deferred step left pending, as
  // opening a file does.
  explicit ScratchFile(LoadContext& ctx);
  // Hands over the lines added so far when Finish() was not called.
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // One atom line: the identifier, then x, y, z in full precision ("%.17E").
  void Add(int id, double x, double y, double z);
  // The same without the identifier.
  void AddCoords(double x, double y, double z);
  int Count() const { return count_; }
  // Ends the file and gives it to the load; returns the number of lines.
  int Finish();
  // The lines as an input named after tem.scr in the current folder.
  TextInput Reopen();

 private:
  LoadContext& ctx_;
  std::string path_;
  std::string text_;
  int count_ = 0;
  bool finished_ = false;
};

}  // namespace nmv
