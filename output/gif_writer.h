// GIF89a files of one or more frames: the file layout around the frame encoder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/replacing_file.h"
#include "output/gif_encoder.h"
#include "render/image.h"

namespace nmv {

// Writes one GIF file frame by frame (WriteGifFrame). The file has the header, the logical
// screen of the first frame's size, no global colour table and the NETSCAPE2.0 looping
// extension (65535 loops); every frame has a graphic control extension with its delay, an image
// descriptor, its own 256-entry colour table and its LZW data; the trailer follows the last.
//
// The bytes go to a temporary file beside `path`, which becomes `path` only after the last
// frame. A frame that is refused or fails, and a writer destroyed before its last frame, remove
// the temporary file: no half-written file is ever left under the user's name.
class GifWriter {
 public:
  // Nothing is created yet: the first frame creates the file. Throws SaveError for a frame
  // count below 1.
  GifWriter(std::string path, int frameCount, GifStatus status = {});
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  // Encodes the next frame with `delay` in 1/100 s. Throws SaveError, after which the writer is
  // finished and nothing is left: a picture wider than 1024 or taller than 768 pixels (the
  // messages of CheckGifFrameSize), a frame of another size than the first, a delay outside
  // 0..65535, more frames than announced, a file that cannot be created or written.
  void WriteFrame(const Image& image, int delay);

  int framesWritten() const { return framesWritten_; }
  // True once the last frame is written and the file is in place.
  bool complete() const { return complete_; }

 private:
  void Write(const Image& image, int delay);

  std::string path_;
  int frameCount_;
  GifStatus status_;
  std::unique_ptr<ReplacingFile> file_;
  int framesWritten_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool complete_ = false;
  bool failed_ = false;
  std::vector<uint8_t> indices_;
  std::vector<uint8_t> bytes_;
};

// "Save GIF": one picture as a one-frame file with the looping extension and `delay`.
// Throws SaveError as GifWriter::WriteFrame.
void SaveGif(const std::string& path, const Image& image, int delay, const GifStatus& status = {});

}  // namespace nmv
