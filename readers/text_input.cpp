// Text-file scanning: the input is read through a read-only mapping (or into memory when the
// file cannot be mapped) and scanned in place; pages behind the read position are given back so
// that a large file does not stay resident while the model fills.
#include "readers/text_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"

namespace nmv {

namespace {

constexpr std::size_t kReleaseChunk = std::size_t{8} << 20;
constexpr off_t kPopulateLimit = off_t{32} << 20;

}  // namespace

std::string QuoteForMessage(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void PendingError::RaiseIfPending() {
  if (code == kErrNone) return;
  std::string m = std::move(message);
  if (m.empty()) m = "input/output error " + std::to_string(code);
  code = kErrNone;
  message.clear();
  throw LoadError(m);
}

TextInput::TextInput(PendingError& slot, std::string name) : slot_(slot), path_(std::move(name)) {}

TextInput::TextInput(const std::string& path, PendingError& slot, CheckMode mode)
    : slot_(slot), path_(path), mode_(mode) {
  if (mode_ == CheckMode::Checked) slot_.RaiseIfPending();
  auto fail = [&](const std::string& why) {
    const std::string msg = "Cannot open " + path + ": " + why;
    if (mode_ == CheckMode::Checked) throw LoadError(msg);
    slot_.Set(kErrFileNotFound, msg);
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail(std::strerror(errno));
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    fail(std::strerror(e));
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail("it is a folder, not a file");
    return;
  }
  // A device, a pipe or a socket has no end that can be known before it is read: /dev/zero
  // would be read until memory runs out.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    fail("it is not a regular file (a device, a pipe or a socket)");
    return;
  }
  if (st.st_size > 0) {
    // A file of ordinary size is mapped whole at once (one call instead of a page fault every few
    // pages); a large one page by page, so that the pages behind the read position can go back.
    const bool populate = st.st_size <= kPopulateLimit;
    void* m = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                     MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    if (m != MAP_FAILED) {
      map_ = m;
      mapSize_ = static_cast<std::size_t>(st.st_size);
      data_ = static_cast<const char*>(m);
      size_ = mapSize_;
      ::madvise(m, mapSize_, MADV_SEQUENTIAL);
    }
  }
  if (!map_) {
    // Empty files, and files the system would not map: read what there is, up to the size the
    // file had when it was opened (a file that grows meanwhile is read as it was).
    char buf[65536];
    const auto limit = static_cast<std::size_t>(st.st_size);
    while (owned_.size() < limit) {
      const ssize_t got = ::read(fd, buf, std::min(sizeof buf, limit - owned_.size()));
      if (got < 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        fail(std::strerror(e));
        return;
      }
      if (got == 0) break;
      owned_.append(buf, static_cast<std::size_t>(got));
    }
    data_ = owned_.data();
    size_ = owned_.size();
  }
  ::close(fd);
  open_ = true;
}

TextInput TextInput::FromString(std::string text, std::string name, PendingError& slot) {
  TextInput t(slot, std::move(name));
  t.owned_ = std::move(text);
  t.data_ = t.owned_.data();
  t.size_ = t.owned_.size();
  t.open_ = true;
  return t;
}

TextInput::TextInput(TextInput&& o) noexcept
    : slot_(o.slot_),
      path_(std::move(o.path_)),
      mode_(o.mode_),
      open_(o.open_),
      size_(o.size_),
      pos_(o.pos_),
      lineStart_(o.lineStart_),
      line_(o.line_),
      lastLine_(o.lastLine_),
      owned_(std::move(o.owned_)),
      map_(o.map_),
      mapSize_(o.mapSize_),
      released_(o.released_) {
  data_ = map_ ? static_cast<const char*>(map_) : owned_.data();
  o.map_ = nullptr;
  o.data_ = nullptr;
  o.size_ = 0;
  o.open_ = false;
}

TextInput::~TextInput() {
  if (map_) ::munmap(map_, mapSize_);
}

void TextInput::guard() {
  if (mode_ == CheckMode::Checked && slot_.code != kErrNone) slot_.RaiseIfPending();
}

void TextInput::Fail(const std::string& message) const {
  FailAt(path_, line_, Column(), message);
}

void TextInput::FailOnLastLine(const std::string& message) const {
  FailAt(path_, lastLine_, 0, message);
}

void TextInput::releaseConsumed() {
  // Give back whole pages well behind the start of the current line; they are never read again.
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t upto = (lineStart_ / page) * page;
  if (upto > released_) {
    ::madvise(static_cast<char*>(map_) + released_, upto - released_, MADV_DONTNEED);
    released_ = upto;
  }
}

void TextInput::newLineAt(std::size_t lfPos) {
  ++line_;
  lineStart_ = lfPos + 1;
  if (map_ && lineStart_ - released_ > kReleaseChunk) releaseConsumed();
}

bool TextInput::AtEnd() const {
  return endAt(pos_);
}

bool TextInput::AtEndSkippingBlanks() {
  skipBlanks();
  return endAt(pos_);
}

void TextInput::skipBlanks() {
  while (!endAt(pos_) && IsBlank(data_[pos_])) {
    if (data_[pos_] == '\n') newLineAt(pos_);
    ++pos_;
  }
}

std::string_view TextInput::token(std::size_t limit) {
  const std::size_t start = pos_;
  while (!endAt(pos_) && !IsBlank(data_[pos_]) && pos_ - start < limit) ++pos_;
  return {data_ + start, pos_ - start};
}

void TextInput::numericError(std::string_view tok, const char* expected) {
  const std::size_t col = pos_ - tok.size() - lineStart_ + 1;
  std::string msg = PositionPrefix(path_, line_, static_cast<int>(col)) + "expected " + expected +
                    ", found " + QuoteForMessage(tok);
  if (mode_ == CheckMode::Checked) throw LoadError(msg);
  slot_.Set(kErrNumericFormat, std::move(msg));
}

int32_t TextInput::ReadInt() {
  guard();
  skipBlanks();
  if (endAt(pos_)) return 0;
  const std::string_view tok = token(32);
  if (auto v = ParseInt(tok)) return *v;
  numericError(tok, "an integer");
  return 0;
}

double TextInput::ReadReal() {
  guard();
  skipBlanks();
  if (endAt(pos_)) return 0.0;
  const std::string_view tok = token(64);
  if (auto v = ParseReal(tok)) return *v;
  numericError(tok, ExpectedNumberPhrase(tok).c_str());
  return 0.0;
}

std::string TextInput::ReadField(int n) {
  guard();
  lastLine_ = line_;
  std::string out;
  int taken = 0;
  while (taken < n && !endAt(pos_)) {
    const char c = data_[pos_];
    if (c == '\n') break;
    if (c == '\r') {
      // A CR belongs to the line end when LF follows (or the file ends); alone it is dropped.
      if (endAt(pos_ + 1) || data_[pos_ + 1] == '\n') break;
      ++pos_;
      continue;
    }
    out += c;
    ++pos_;
    ++taken;
  }
  return out;
}

char TextInput::ReadChar() {
  guard();
  if (endAt(pos_)) return 26;
  const char c = data_[pos_];
  if (c == '\n') newLineAt(pos_);
  ++pos_;
  return c;
}

std::string TextInput::ReadLine() {
  return std::string(ReadLineView());
}

std::string_view TextInput::ReadLineView() {
  guard();
  lastLine_ = line_;
  const std::size_t start = pos_;
  std::size_t end = lineEnd(start);
  pos_ = end;
  if (end > start && data_[end - 1] == '\r') --end;
  const std::string_view out(data_ + start, end - start);
  if (!endAt(pos_)) {
    newLineAt(pos_);
    ++pos_;
  }
  return out;
}

std::size_t TextInput::lineEnd(std::size_t p) const {
  // Sixteen bytes at a time for a line end or a Ctrl-Z. Lines are too short for a library
  // search, which would be called once for each of the two bytes.
  const char* d = data_;
  const std::size_t n = size_;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), eof = _mm_set1_epi8(26);
  while (p + 16 <= n) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p));
    const int hit = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, lf), _mm_cmpeq_epi8(w, eof)));
    if (hit) return p + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hit)));
    p += 16;
  }
#else
  // Eight bytes at a time: a word holds a line end or a Ctrl-Z when one of its bytes is 10 or 26
  // (the classic test for a zero byte after an XOR).
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  while (p + 8 <= n) {
    uint64_t w;
    std::memcpy(&w, d + p, 8);
    const uint64_t lf = w ^ (kOnes * 10), eof = w ^ (kOnes * 26);
    if (((lf - kOnes) & ~lf & kHigh) | ((eof - kOnes) & ~eof & kHigh)) break;
    p += 8;
  }
#endif
  while (p < n && d[p] != '\n' && d[p] != 26) ++p;
  return p;
}

void TextInput::SkipLine() {
  guard();
  pos_ = lineEnd(pos_);
  if (!endAt(pos_)) {
    newLineAt(pos_);
    ++pos_;
  }
}

void TextInput::Close() {
  guard();
  slot_.RaiseIfPending();
}

int32_t TextInput::FieldToInt(std::string_view field, std::string_view what) const {
  if (auto v = ParseIntTrimmed(field)) return *v;
  FailOnLastLine("expected an integer for " + std::string(what) + ", found " +
                 QuoteForMessage(field));
}

double TextInput::FieldToReal(std::string_view field, std::string_view what) const {
  if (auto v = ParseRealTrimmed(field)) return *v;
  FailOnLastLine("expected " + ExpectedNumberPhrase(TrimBlanks(field)) + " for " +
                 std::string(what) + ", found " + QuoteForMessage(field));
}

double TextInput::FieldToRealExact(std::string_view field, std::string_view what) const {
  if (auto v = ParseReal(field)) return *v;
  FailOnLastLine("expected " + ExpectedNumberPhrase(field) + " for " + std::string(what) +
                 ", found " + QuoteForMessage(field));
}

}  // namespace nmv
