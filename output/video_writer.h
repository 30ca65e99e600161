// Movies through the FFmpeg libraries: H.264 in MP4 and VP9 in WebM, 8-bit 4:2:0.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "render/image.h"

namespace nmv {

enum class VideoFormat { Mp4, WebM };

// The movie format a file name asks for by its extension (".mp4", ".webm", any case), or
// nothing.
std::optional<VideoFormat> VideoFormatOf(const std::string& path);

inline constexpr int kMaxVideoSide = 16384;  // pixels
inline constexpr int kMaxVideoFps = 120;

// 4:2:0 video keeps one colour sample per 2 x 2 pixels, so players and presentation programs
// want an even width and height. Throws SaveError "The movie needs an even width and height
// ..." for an odd side, and for a side outside 2..16384.
void CheckVideoFrameSize(int width, int height);
// Throws SaveError for a frame rate outside 1..120 frames per second.
void CheckVideoFrameRate(int fps);

struct VideoSettings {
  std::string path;  // used exactly as given; the extension does not choose the format
  VideoFormat format = VideoFormat::Mp4;
  int width = 800;  // even, pixels
  int height = 600;
  int fps = 25;  // frames per second
};

// One movie being written: each frame is converted to 4:2:0 and encoded as it comes, into
// memory, and the finished file is written under its name by Finish() (a temporary file renamed
// over the old one). Until Finish() succeeds the old file of that name is left as it was; a
// writer destroyed without Finish() writes nothing.
class VideoWriter {
 public:
  // Checks the size and rate, that the folder takes a new file, and that this FFmpeg has the
  // encoder (libx264 or libvpx-vp9). Throws SaveError naming the file and the reason (for an
  // FFmpeg failure, FFmpeg's own message).
  explicit VideoWriter(const VideoSettings& settings);
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Encodes the next frame (the settings' width x height, 0x00BBGGRR pixels). Throws SaveError.
  void WriteFrame(const Image& frame);
  // Flushes the encoder, closes the container and writes the file. Throws SaveError.
  void Finish();

  int FramesWritten() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// What a movie file holds, as FFmpeg reads it back: the first video stream's codec ("h264",
// "vp9"), pixel format ("yuv420p"), size, frame count (packets read), frame rate, the file's
// duration in seconds, and its first frame decoded to 0x00BBGGRR pixels (read with the BT.709
// matrix the writer uses). Throws std::runtime_error when FFmpeg cannot read the file.
struct VideoFileFacts {
  std::string codec;
  std::string pixelFormat;
  int width = 0, height = 0;
  int frames = 0;
  double fps = 0;
  double seconds = 0;
  Image firstFrame;
};
VideoFileFacts ReadVideoFileFacts(const std::string& path);

}  // namespace nmv
