// The pending-error slot of one load, shared by every text file that load touches.
#pragma once

#include <string>

namespace nmv {

// Error codes the slot holds (the classic runtime's numbering).
enum : int {
  kErrNone = 0,
  kErrFileNotFound = 2,
  kErrReadFault = 100,
  kErrWriteFault = 101,
  kErrNumericFormat = 106,
};

struct PendingError {
  int code = kErrNone;
  std::string message;  // "FILE:LINE:COLUMN: what was expected, what was found"

  // A later error replaces an earlier one.
  void Set(int c, std::string m) {
    code = c;
    message = std::move(m);
  }
  // Throws the pending error as a LoadError and clears the slot; does nothing when empty.
  void RaiseIfPending();
  // Returns the code (0 if none) and clears the slot.
  int Take() {
    const int c = code;
    code = kErrNone;
    message.clear();
    return c;
  }
};

}  // namespace nmv
