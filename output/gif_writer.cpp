// GIF89a file layout: header, screen, looping extension, frames, trailer.
#include "output/gif_writer.h"

#include <string_view>

namespace nmv {

namespace {

void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutText(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

// Only the frame count is checked here. The temporary file is not created until the first frame
// passes its checks.
GifWriter::GifWriter(std::string path, int frameCount, GifStatus status)
    : path_(std::move(path)), frameCount_(frameCount), status_(std::move(status)) {
  if (frameCount_ < 1) {
    throw SaveError("Cannot write " + path_ + ": a GIF file needs at least one frame");
  }
}

GifWriter::~GifWriter() = default;

void GifWriter::WriteFrame(const Image& image, int delay) {
  if (failed_ || complete_) {
    throw SaveError("Cannot write " + path_ + ": all " + std::to_string(frameCount_) +
                    " frames are written or the save has stopped");
  }
  try {
    Write(image, delay);
  } catch (...) {
    failed_ = true;
    file_.reset();
    throw;
  }
}

// All checks run before anything is appended or any file is created, so a refused frame writes
// nothing.
void GifWriter::Write(const Image& image, int delay) {
  CheckGifFrameSize(image.width, image.height);
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    throw SaveError("Cannot write " + path_ + ": the picture has " +
                    std::to_string(image.pixels.size()) + " pixels, not " +
                    std::to_string(image.width) + " x " + std::to_string(image.height));
  }
  // The first frame's size becomes the logical screen, and every later frame must match it.
  if (framesWritten_ > 0 && (image.width != screenWidth_ || image.height != screenHeight_)) {
    throw SaveError("Frame " + std::to_string(framesWritten_ + 1) + " of " + path_ + " is " +
                    std::to_string(image.width) + " x " + std::to_string(image.height) +
                    " pixels, the first frame " + std::to_string(screenWidth_) + " x " +
                    std::to_string(screenHeight_));
  }
  CheckGifDelay(delay);

  // `bytes_` holds only the current frame, and each frame is handed to the file as soon as it is
  // built.
  bytes_.clear();
  if (framesWritten_ == 0) {
    file_ = std::make_unique<ReplacingFile>(path_);
    screenWidth_ = image.width;
    screenHeight_ = image.height;
    PutText(bytes_, "GIF89a");
    PutWord(bytes_, image.width);
    PutWord(bytes_, image.height);
    // 0x70 means no global colour table and a colour resolution of 8 bits, followed by background
    // index 0 and aspect ratio 0.
    bytes_.insert(bytes_.end(), {0x70, 0x00, 0x00});
    bytes_.insert(bytes_.end(), {0x21, 0xFF, 0x0B});
    PutText(bytes_, "NETSCAPE2.0");
    // A 3-byte sub-block with id 1 and a loop count of 0xFFFF, written low byte first, then the
    // terminator.
    bytes_.insert(bytes_.end(), {0x03, 0x01, 0xFF, 0xFF, 0x00});
  }

  // Graphic control extension: block size 4, no transparency or disposal flags, then the delay,
  // transparent index 0 and the terminator.
  bytes_.insert(bytes_.end(), {0x21, 0xF9, 0x04, 0x00});
  PutWord(bytes_, delay);
  bytes_.insert(bytes_.end(), {0x00, 0x00});

  bytes_.push_back(0x2C);
  PutWord(bytes_, 0);
  PutWord(bytes_, 0);
  PutWord(bytes_, image.width);
  PutWord(bytes_, image.height);
  // 0x87 sets the local colour table flag with size field 7, which means 2^(7+1) = 256 entries,
  // matching the 256 palette entries written below.
  bytes_.push_back(0x87);

  const GifPalette palette = ReduceGifColours(image, indices_, status_);
  for (const uint32_t colour : palette.colours) {
    bytes_.push_back(static_cast<uint8_t>(colour & 0xFF));
    bytes_.push_back(static_cast<uint8_t>((colour >> 8) & 0xFF));
    bytes_.push_back(static_cast<uint8_t>((colour >> 16) & 0xFF));
  }
  AppendGifImageData(indices_, bytes_, status_);

  ++framesWritten_;
  // The 0x3B trailer joins the last frame's bytes so that it goes out in the same write, before
  // Commit renames the file into place.
  if (framesWritten_ == frameCount_) bytes_.push_back(0x3B);
  file_->Write(bytes_);
  if (framesWritten_ == frameCount_) {
    file_->Commit();
    file_.reset();
    complete_ = true;
  }
}

void SaveGif(const std::string& path, const Image& image, int delay, const GifStatus& status) {
  GifWriter writer(path, 1, status);
  writer.WriteFrame(image, delay);
}

}  // namespace nmv
