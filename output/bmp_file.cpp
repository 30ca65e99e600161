// The 24-bit BMP file layout.
#include "output/bmp_file.h"

#include "model/replacing_file.h"

namespace nmv {

namespace {

// Stores the low 16 bits of `value` little-endian, low byte first, as every BMP header field is
// stored.
void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value & 0xFFFF);
  Put16(at + 2, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& image) {
  // A 14-byte file header and a 40-byte info header, with the pixel rows starting right after them
  // at offset 54.
  constexpr uint32_t kHeaders = 14 + 40;
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    throw SaveError("The picture is empty (" + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels); there is nothing to save");
  }
  // Each row is 3 bytes per pixel rounded up to a multiple of 4. For example, width 5 gives 15
  // bytes, rounded to 16, so each row carries one padding byte.
  const uint64_t stride = (static_cast<uint64_t>(image.width) * 3 + 3) / 4 * 4;
  const uint64_t dataSize = stride * static_cast<uint64_t>(image.height);
  // The size fields in the headers are 32 bits wide, so larger files are refused.
  if (dataSize + kHeaders > 0xFFFFFFFFu) {
    throw SaveError("The picture of " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels is too large for a BMP file");
  }

  // The buffer starts zero-filled, so the reserved words, BI_RGB (0), the resolution, the colour
  // count and the row padding need no explicit writes.
  std::vector<uint8_t> bytes(kHeaders + dataSize, 0);
  uint8_t* h = bytes.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<uint32_t>(bytes.size()));
  Put32(h + 10, kHeaders);
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<uint32_t>(image.width));
  Put32(h + 22, static_cast<uint32_t>(image.height));
  Put16(h + 26, 1);
  Put16(h + 28, 24);
  Put32(h + 34, static_cast<uint32_t>(dataSize));

  for (int y = 0; y < image.height; ++y) {
    // A positive height means the rows are stored bottom-up, so image row 0 goes to the last row
    // in the file.
    uint8_t* row = bytes.data() + kHeaders + stride * static_cast<uint64_t>(image.height - 1 - y);
    const uint32_t* pixel = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x, row += 3) {
      // A pixel holds red in its low byte and blue in bits 16 to 23, and the file wants blue
      // first.
      row[0] = static_cast<uint8_t>(pixel[x] >> 16);
      row[1] = static_cast<uint8_t>(pixel[x] >> 8);
      row[2] = static_cast<uint8_t>(pixel[x]);
    }
  }
  return bytes;
}

void SaveBmp(const std::string& path, const Image& image) {
  WriteBytesReplacing(path, EncodeBmp(image));
}

}  // namespace nmv
