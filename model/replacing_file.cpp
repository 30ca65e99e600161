// Temporary-file-and-rename writing for every file the program saves.
#include "model/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nmv {

namespace {

std::string CannotWrite(const std::string& path, int error) {
  return "Cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)) {
  // O_EXCL so that an existing file or symbolic link of the temporary name is never written
  // through; the mode 0666 lets the umask give the file the permissions a new file would get.
  for (int attempt = 0;; ++attempt) {
    tempPath_ = path_ + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    if (errno != EEXIST || attempt == 99) {
      const int error = errno;
      tempPath_.clear();
      throw SaveError(CannotWrite(path_, error));
    }
  }
}

ReplacingFile::~ReplacingFile() {
  Discard();
}

void ReplacingFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

void ReplacingFile::Fail(int error) {
  Discard();
  throw SaveError(CannotWrite(path_, error));
}

void ReplacingFile::Write(const uint8_t* data, std::size_t size) {
  if (fd_ < 0) throw SaveError(CannotWrite(path_, EBADF));
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void ReplacingFile::Commit(bool durable) {
  if (fd_ < 0) throw SaveError(CannotWrite(path_, EBADF));
  // Pictures and side files skip the fsync: it costs tens of milliseconds per file, more than
  // encoding a picture, and what must never happen is that a failed or abandoned save shows
  // under the name, which the rename already rules out. Settings ask for it: they must also
  // survive a power cut.
  if (durable && ::fsync(fd_) != 0) Fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(errno);
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(errno);
  tempPath_.clear();
}

void WriteBytesReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  ReplacingFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace nmv
