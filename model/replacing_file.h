// Files written under a temporary name beside their final name and renamed over it when whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nmv {

// An error that ends a save (a picture, a side file, a setting) with a message for the user.
// Whatever the save had written is removed before this is thrown.
struct SaveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file that appears under its final name only once it is complete: the bytes go to a fresh
// temporary file in the same folder (so the rename stays on one file system), and Commit() closes
// it and renames it over `path`. Until then a previous file of that name is untouched; a
// ReplacingFile destroyed without a successful Commit() removes its temporary file.
class ReplacingFile {
 public:
  // Creates the temporary file; throws SaveError "Cannot write PATH: reason" when it cannot.
  explicit ReplacingFile(std::string path);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Throw SaveError (and remove the temporary file) on a write, flush or rename failure.
  void Write(const uint8_t* data, std::size_t size);
  void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  // `durable` also waits until the data are on the disk before the rename.
  void Commit(bool durable = false);
  // Removes the temporary file now; the final name is left as it was.
  void Discard();

  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void Fail(int error);

  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
};

// Writes a whole file through a ReplacingFile; throws SaveError.
void WriteBytesReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace nmv
