// GIF colour reduction and LZW coding, with tables in place of the linear searches they replace.
//
// The output is exactly that of the plain algorithm: an exact-colour search over the entries in
// use, a nearest-colour search over all 256 entries, a dictionary scanned from code 258 upwards.
// The fast paths rest on three facts. Until the table is full no entry changes colour, so a hash
// of the colours finds the one exact entry. Once it is full, the exact entry (if any) is the
// nearest entry at distance 0, so one nearest search decides both. And a dictionary entry
// (prefix, index) is only ever added when it is absent, so each pair has at most one code and a
// table indexed by the pair finds the same code as the scan.
#include "output/gif_encoder.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "model/number_text.h"
#include "model/replacing_file.h"

namespace nmv {

namespace {

constexpr uint32_t kNoColour = 0xFFFFFFFFu;  // never a pixel: pixels are masked to 24 bits

uint32_t HashColour(uint32_t colour) {
  return colour * 0x9E3779B1u;
}

// The colours of a table that is still filling -> their entries. At most 256 colours in 512
// slots, insert-only, open addressing.
class ExactColours {
 public:
  ExactColours() { keys_.fill(kNoColour); }

  // The entry of `colour`, or -1.
  int Find(uint32_t colour) const {
    for (uint32_t slot = Slot(colour);; slot = (slot + 1) % kSlots) {
      if (keys_[slot] == colour) return values_[slot];
      if (keys_[slot] == kNoColour) return -1;
    }
  }

  void Insert(uint32_t colour, uint8_t index) {
    uint32_t slot = Slot(colour);
    while (keys_[slot] != kNoColour) slot = (slot + 1) % kSlots;
    keys_[slot] = colour;
    values_[slot] = index;
  }

 private:
  static constexpr uint32_t kSlots = 512;
  static uint32_t Slot(uint32_t colour) { return HashColour(colour) >> 23; }

  std::array<uint32_t, kSlots> keys_;
  std::array<uint8_t, kSlots> values_{};
};

// The palette as separate channel arrays, so the nearest search over all 256 entries is one
// branch-free loop the compiler can vectorise.
struct PaletteChannels {
  alignas(64) int32_t red[256] = {};
  alignas(64) int32_t green[256] = {};
  alignas(64) int32_t blue[256] = {};

  void Set(int i, uint32_t colour) {
    red[i] = static_cast<int32_t>(colour & 0xFF);
    green[i] = static_cast<int32_t>((colour >> 8) & 0xFF);
    blue[i] = static_cast<int32_t>((colour >> 16) & 0xFF);
  }

  // Index of the nearest entry, the lowest index among equally near ones; the distance goes
  // to *distance.
  int Nearest(uint32_t colour, int32_t* distance) const;
};

// Distance and index are folded into one key (distance * 256 + index) whose minimum is the
// answer, ties included. The loop vectorises; on x86-64 a copy for AVX2 is chosen at load
// time where the processor has it, as every pixel of a many-coloured picture comes here.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
int32_t
NearestKey(const int32_t* red, const int32_t* green, const int32_t* blue, int32_t r, int32_t g,
           int32_t b) {
  int32_t best = INT32_MAX;
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t d = std::abs(red[i] - r) + std::abs(green[i] - g) + std::abs(blue[i] - b);
    const int32_t key = (d << 8) | i;
    best = key < best ? key : best;
  }
  return best;
}

int PaletteChannels::Nearest(uint32_t colour, int32_t* distance) const {
  const int32_t best = NearestKey(red, green, blue, static_cast<int32_t>(colour & 0xFF),
                                  static_cast<int32_t>((colour >> 8) & 0xFF),
                                  static_cast<int32_t>((colour >> 16) & 0xFF));
  *distance = best >> 8;
  return best & 0xFF;
}

uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

// Bits packed least significant first into sub-blocks of at most 255 bytes, written straight
// into the output: a length byte is reserved when a block starts and filled in when it ends.
class SubBlockWriter {
 public:
  explicit SubBlockWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Emit(uint32_t code, int width) {
    bits_ |= static_cast<uint64_t>(code) << held_;
    held_ += width;
    while (held_ >= 8) {
      PutByte(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      held_ -= 8;
    }
  }

  void Finish() {
    if (held_ > 0) PutByte(static_cast<uint8_t>(bits_));
    if (blockLength_ > 0) out_[blockStart_] = static_cast<uint8_t>(blockLength_);
    out_.push_back(0);
  }

 private:
  void PutByte(uint8_t byte) {
    if (blockLength_ == 0) {
      blockStart_ = out_.size();
      out_.push_back(0);
    }
    out_.push_back(byte);
    if (++blockLength_ == 255) {
      out_[blockStart_] = 255;
      blockLength_ = 0;
    }
  }

  std::vector<uint8_t>& out_;
  uint64_t bits_ = 0;
  int held_ = 0;
  std::size_t blockStart_ = 0;
  int blockLength_ = 0;
};

// Shows "Encoding P%" whenever P = k * 100 div (P - 1) grows, computing the pixel at which the
// next value is reached instead of dividing at every pixel.
class EncodingProgress {
 public:
  EncodingProgress(const GifStatus& status, std::size_t last) : status_(status), last_(last) {
    next_ = status_ && last_ > 0 ? 1 : SIZE_MAX;
  }
  std::size_t next() const { return next_; }
  void Report(std::size_t k) {
    const std::size_t p = k * 100 / last_;
    status_("Encoding " + std::to_string(p) + "%");
    next_ = ((p + 1) * last_ + 99) / 100;
  }

 private:
  const GifStatus& status_;
  std::size_t last_;
  std::size_t next_;
};

}  // namespace

void CheckGifFrameSize(int width, int height) {
  if (width > kGifMaxWidth) {
    throw SaveError("Window width must be reduced to " + std::to_string(kGifMaxWidth) + "!");
  }
  if (height > kGifMaxHeight) {
    throw SaveError("Form height must be reduced to " + std::to_string(kGifMaxHeight) + "!");
  }
  if (width < 1 || height < 1) {
    throw SaveError("The picture is empty (" + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels); there is nothing to save");
  }
}

namespace {

[[noreturn]] void BadDelay(const std::string& found) {
  throw SaveError("Delay (1/100 s) must be an integer from 0 to 65535, found " + found);
}

}  // namespace

int ParseGifDelay(std::string_view text) {
  const std::optional<int32_t> delay = ParseInt(text);
  if (!delay || *delay < 0 || *delay > 65535) BadDelay("\"" + std::string(text) + "\"");
  return *delay;
}

void CheckGifDelay(int delay) {
  if (delay < 0 || delay > 65535) BadDelay(std::to_string(delay));
}

GifPalette ReduceGifColours(const Image& image, std::vector<uint8_t>& indices,
                            const GifStatus& status) {
  if (status) status("checking number of different colors ...");
  const std::size_t count = image.pixels.size();
  const uint32_t* pixels = image.pixels.data();
  indices.resize(count);
  uint8_t* index = indices.data();

  GifPalette palette;
  std::array<int64_t, 256> uses{};
  PaletteChannels channels;
  ExactColours exact;  // the entries while the table fills: all distinct, never changing
  bool merged = false;

  // First pass, a run of equal pixels at a time. An exact match changes no entry, so the rest
  // of the run matches the same entry; after a merge the entry has moved and the next pixel is
  // searched afresh.
  for (std::size_t k = 0; k < count;) {
    const uint32_t colour = pixels[k] & 0x00FFFFFF;
    int i;
    bool exactMatch = true;
    if (palette.used < 256) {
      i = exact.Find(colour);
      if (i >= 0) {
        ++uses[i];
      } else {
        i = palette.used++;
        palette.colours[i] = colour;
        channels.Set(i, colour);
        uses[i] = 1;
        exact.Insert(colour, static_cast<uint8_t>(i));
      }
    } else {
      int32_t distance;
      i = channels.Nearest(colour, &distance);
      if (distance == 0) {
        ++uses[i];
      } else {
        const int64_t n = uses[i];
        const int32_t r = static_cast<int32_t>((channels.red[i] * n + (colour & 0xFF)) / (n + 1));
        const int32_t g =
            static_cast<int32_t>((channels.green[i] * n + ((colour >> 8) & 0xFF)) / (n + 1));
        const int32_t b =
            static_cast<int32_t>((channels.blue[i] * n + ((colour >> 16) & 0xFF)) / (n + 1));
        palette.colours[i] = Rgb(r, g, b);
        channels.Set(i, palette.colours[i]);
        uses[i] = n + 1;
        merged = true;
        exactMatch = false;
      }
    }
    index[k++] = static_cast<uint8_t>(i);
    if (!exactMatch) continue;
    const std::size_t runStart = k;
    while (k < count && (pixels[k] & 0x00FFFFFF) == colour) ++k;
    uses[i] += static_cast<int64_t>(k - runStart);
    std::memset(index + runStart, i, k - runStart);
  }
  if (status) status(std::to_string(palette.used) + " colors; seting tabc entries");

  // Without a merge every colour has exactly one entry of its own, at distance 0, and unused
  // (black) entries all come after the used ones: the first pass already found the nearest.
  if (!merged) return palette;

  // Second pass, over the final table: each colour has one nearest entry, remembered in a small
  // direct-mapped cache (a line drawing has few colours, a noisy picture gains nothing from a
  // larger table).
  constexpr int kCacheBits = 12;
  std::vector<uint32_t> cachedColour(std::size_t{1} << kCacheBits, kNoColour);
  std::vector<uint8_t> cachedIndex(cachedColour.size());
  uint32_t previous = kNoColour;
  uint8_t previousIndex = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const uint32_t colour = pixels[k] & 0x00FFFFFF;
    if (colour != previous) {
      previous = colour;
      const uint32_t slot = HashColour(colour) >> (32 - kCacheBits);
      if (cachedColour[slot] != colour) {
        int32_t distance;
        cachedColour[slot] = colour;
        cachedIndex[slot] = static_cast<uint8_t>(channels.Nearest(colour, &distance));
      }
      previousIndex = cachedIndex[slot];
    }
    index[k] = previousIndex;
  }
  return palette;
}

void AppendGifImageData(std::span<const uint8_t> indices, std::vector<uint8_t>& out,
                        const GifStatus& status) {
  constexpr uint32_t kClear = 256;
  constexpr uint32_t kEnd = 257;
  constexpr uint32_t kLastCodeLimit = 4095;

  if (indices.empty()) throw SaveError("The picture is empty; there is nothing to encode");
  out.push_back(8);
  SubBlockWriter writer(out);
  int width = 9;
  uint32_t maxCode = 511;
  uint32_t lastCode = 257;
  // child[index * 4096 + prefix] is the code of the string prefix + index, 0 when absent (no
  // string has code 0). Indexed by the appended index first, so the strings of a run of one
  // index, the bulk of a line drawing, are looked up in one 8 KB row. key[code] remembers where
  // each code went, so a reset clears only those.
  // calloc: a fresh large block comes zeroed from the system page by page as it is touched,
  // and a line drawing touches few rows.
  const std::unique_ptr<uint16_t, decltype(&std::free)> table(
      static_cast<uint16_t*>(std::calloc(256 * 4096, sizeof(uint16_t))), &std::free);
  if (!table) throw std::bad_alloc();
  uint16_t* const child = table.get();
  std::array<uint32_t, 4096> key;

  writer.Emit(kClear, width);
  const std::size_t count = indices.size();
  EncodingProgress progress(status, count - 1);
  uint32_t prefix = indices[0];
  for (std::size_t k = 1; k < count; ++k) {
    if (k == progress.next()) progress.Report(k);
    const uint32_t c = indices[k];
    const uint32_t pair = (c << 12) | prefix;
    if (const uint16_t code = child[pair]) {
      prefix = code;
      continue;
    }
    ++lastCode;
    child[pair] = static_cast<uint16_t>(lastCode);
    key[lastCode] = pair;
    writer.Emit(prefix, width);
    if (lastCode == kLastCodeLimit && width == 12) {
      writer.Emit(kClear, width);
      for (uint32_t code = 258; code <= lastCode; ++code) child[key[code]] = 0;
      lastCode = 257;
      width = 9;
      maxCode = 511;
    }
    if (lastCode > maxCode) {
      ++width;
      maxCode = (1u << width) - 1;
    }
    prefix = c;
  }
  writer.Emit(prefix, width);
  writer.Emit(kEnd, width);
  writer.Finish();
}

}  // namespace nmv
