// The GIF frame encoder: colour reduction to a 256-entry table and LZW coding of the indices.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/image.h"

namespace nmv {

// Largest picture a GIF frame may have, in pixels.
inline constexpr int kGifMaxWidth = 1024;
inline constexpr int kGifMaxHeight = 768;

// Receives the encoder's progress texts as they would appear in the main form's caption:
// "checking number of different colors ...", "N colors; seting tabc entries", "Encoding P%".
using GifStatus = std::function<void(const std::string&)>;

// Refuses a frame wider than 1024 ("Window width must be reduced to 1024!") or, failing that,
// taller than 768 ("Form height must be reduced to 768!") pixels, and an empty one. Throws
// SaveError.
void CheckGifFrameSize(int width, int height);

// The strict parse of the "Delay (1/100 s)" text: an integer 0..65535. Throws SaveError.
int ParseGifDelay(std::string_view text);
// Refuses a delay outside 0..65535 (1/100 s). Throws SaveError.
void CheckGifDelay(int delay);

// The frame's colour table: 256 entries 0x00BBGGRR in table order, entries not in use 0.
struct GifPalette {
  std::array<uint32_t, 256> colours{};
  int used = 0;  // entries in use (PaletteUsed + 1)
};

// Reduces the picture to at most 256 colours: the first 256 distinct colours in row order keep
// their exact values, later ones are merged into the nearest entry (distance |dR|+|dG|+|dB|,
// ties to the lower index), each merge moving the entry towards the mean of its colours. Then
// every pixel gets the index of its nearest entry. `indices` receives one byte per pixel, rows
// from the top. The top byte of each pixel is ignored. The picture must not be empty.
GifPalette ReduceGifColours(const Image& image, std::vector<uint8_t>& indices,
                            const GifStatus& status = {});

// Appends the image data of a frame to `out`: the minimum code size 8, the LZW codes of
// `indices` (clear code first, variable width 9..12 bits, a clear code whenever code 4095 has
// been assigned, the end code last) packed least significant bit first into sub-blocks of at
// most 255 bytes, and the zero-length block. Throws SaveError when `indices` is empty.
void AppendGifImageData(std::span<const uint8_t> indices, std::vector<uint8_t>& out,
                        const GifStatus& status = {});

}  // namespace nmv
