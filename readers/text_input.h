// Text-file scanning shared by every reader: free-format numbers, fixed fields, lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/errors.h"
#include "readers/pending_error.h"

namespace nmv {

enum class CheckMode { Checked, Deferred };

// The characters of s from 1-based position `start`, at most `count` of them; shorter or empty
// when s is shorter. Fields are recognised by comparing such a copy with a literal exactly.
inline std::string_view Copy(std::string_view s, std::size_t start, std::size_t count) {
  if (start < 1 || start > s.size()) return {};
  return s.substr(start - 1, count);
}

// `text` in double quotes, control and non-ASCII bytes shown as \xNN: the offending text of an
// error message.
std::string QuoteForMessage(std::string_view text);

// A text file opened for reading, scanned front to back. Bytes are 8-bit characters; a byte 26
// (Ctrl-Z) is the end of the file. A line ends at LF, a CR just before it belongs to the line
// end. Blank is any character 0..32.
//
// Checked mode (the default) throws LoadError at the operation that fails, and first raises an
// error that an earlier deferred step left in the slot. Deferred mode records the error in the
// load's PendingError and goes on; TakeError fetches it.
class TextInput {
 public:
  // Opens `path`. Checked: throws LoadError when the file cannot be opened (missing, a folder,
  // a device or another file that is not a regular one, unreadable); reads no more than the
  // file's size. Deferred: records the error and yields an empty input (IsOpen() false).
  TextInput(const std::string& path, PendingError& slot, CheckMode mode = CheckMode::Checked);
  // Scans `text` as if it were the file `name` (tests, in-memory tables).
  static TextInput FromString(std::string text, std::string name, PendingError& slot);

  TextInput(TextInput&& other) noexcept;
  TextInput& operator=(TextInput&&) = delete;
  TextInput(const TextInput&) = delete;
  ~TextInput();

  bool IsOpen() const { return open_; }
  void SetMode(CheckMode mode) { mode_ = mode; }
  CheckMode Mode() const { return mode_; }

  // Skips blanks across lines and converts the next token of up to 32 characters. At the end of
  // the file returns 0 without an error. A bad token is a numeric-format error (value 0).
  int32_t ReadInt();
  // As ReadInt with tokens of up to 64 characters read as a decimal real ("." separator, "E"/"e"
  // exponent; a Fortran "D" exponent is an error).
  double ReadReal();
  // Up to n characters of the current line without skipping blanks; stops before the line end.
  std::string ReadField(int n);
  // The next character; CR and LF come as themselves; 26 at the end of the file.
  char ReadChar();
  // The rest of the current line; moves to the start of the next.
  std::string ReadLine();
  // As ReadLine without a copy: the view stays valid as long as this input (the file is mapped
  // or held whole).
  std::string_view ReadLineView();
  // Moves to the start of the next line; does nothing at the end of the file.
  void SkipLine();
  bool AtEnd() const;
  // Skips blanks (across lines, as the number readers do) and tells whether the file ends there:
  // the test for a record cut short before its next number.
  bool AtEndSkippingBlanks();
  // The pending error code (0 if none); clears the slot.
  int TakeError() { return slot_.Take(); }
  // Raises an error left pending (checked close of the file).
  void Close();

  // Conversions of fields cut out of a line (blanks around the number are skipped). Throw
  // LoadError naming the file, the line the field came from, `what` and the text found.
  int32_t FieldToInt(std::string_view field, std::string_view what) const;
  double FieldToReal(std::string_view field, std::string_view what) const;
  // As FieldToReal without skipping blanks around the number.
  double FieldToRealExact(std::string_view field, std::string_view what) const;

  // Throws LoadError "FILE:LINE:COLUMN: message" at the current position.
  [[noreturn]] void Fail(const std::string& message) const;
  // Throws LoadError "FILE:LINE: message" for the line last returned by ReadLine / ReadField.
  [[noreturn]] void FailOnLastLine(const std::string& message) const;

  const std::string& Path() const { return path_; }
  int Line() const { return line_; }
  int Column() const { return static_cast<int>(pos_ - lineStart_) + 1; }
  int LastLine() const { return lastLine_; }
  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return size_; }
  PendingError& Slot() { return slot_; }

 private:
  TextInput(PendingError& slot, std::string name);
  bool endAt(std::size_t p) const { return p >= size_ || data_[p] == 26; }
  // Position of the LF that ends the line from p, or of the end of the file (size or Ctrl-Z).
  std::size_t lineEnd(std::size_t p) const;
  void guard();  // checked mode: raise an error left pending by an earlier deferred step
  void newLineAt(std::size_t lfPos);
  void skipBlanks();
  std::string_view token(std::size_t limit);
  void numericError(std::string_view tok, const char* expected);
  void releaseConsumed();

  PendingError& slot_;
  std::string path_;
  CheckMode mode_ = CheckMode::Checked;
  bool open_ = false;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
  int lastLine_ = 1;
  std::string owned_;    // contents when not memory-mapped
  void* map_ = nullptr;  // memory-mapped file, released behind the read position
  std::size_t mapSize_ = 0;
  std::size_t released_ = 0;
};

}  // namespace nmv
