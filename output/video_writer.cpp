// The movie writer over libavformat, libavcodec and libswscale.
#include "output/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "model/file_extension.h"
#include "model/replacing_file.h"

namespace nmv {

namespace {

// FFmpeg's own log would print the encoders' statistics on the user's terminal and its errors
// beside ours. It is kept instead: the last error told on this thread joins the message of the
// exception that follows it.
thread_local std::string lastLoggedError;

void keepErrors(void* object, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[1024];
  int prefix = 1;
  av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (!text.empty()) lastLoggedError = text;
}

void quietLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(keepErrors); });
  lastLoggedError.clear();
}

// FFmpeg's message for an error code, and what its log said about it.
std::string ffmpegMessage(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  std::string message = text;
  if (!lastLoggedError.empty()) message += " (" + lastLoggedError + ")";
  lastLoggedError.clear();
  return message;
}

[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
  throw SaveError("Cannot write " + path + ": " + what + ": " + ffmpegMessage(error));
}

// The muxers seek back to fill in sizes and indexes (the MP4 index, the WebM cues), so the
// container is built in memory, where seeking is free, and written out whole by ReplacingFile.
struct MemoryOutput {
  std::vector<uint8_t> bytes;
  std::size_t pos = 0;
};

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WrittenBytes = const uint8_t*;
#else
using WrittenBytes = uint8_t*;
#endif

int writeToMemory(void* opaque, WrittenBytes data, int size) {
  auto& out = *static_cast<MemoryOutput*>(opaque);
  const std::size_t n = static_cast<std::size_t>(size);
  if (out.pos + n > out.bytes.size()) out.bytes.resize(out.pos + n);
  std::memcpy(out.bytes.data() + out.pos, data, n);
  out.pos += n;
  return size;
}

int64_t seekInMemory(void* opaque, int64_t offset, int whence) {
  auto& out = *static_cast<MemoryOutput*>(opaque);
  const auto size = static_cast<int64_t>(out.bytes.size());
  if (whence & AVSEEK_SIZE) return size;
  int64_t to = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      to += static_cast<int64_t>(out.pos);
      break;
    case SEEK_END:
      to += size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (to < 0) return AVERROR(EINVAL);
  out.pos = static_cast<std::size_t>(to);
  return to;
}

// The encoders and their options, chosen for speed: a movie of line art on a plain background is
// small whatever the effort (about 50 kB a second at 720p), so the fastest settings cost little
// in size. H.264: x264's "ultrafast" preset at CRF 18, which keeps thin bonds sharp. VP9: libvpx
// in real-time mode at speed 8 with row threads, constant quality (bitrate 0, CRF 32).
struct EncoderChoice {
  const char* muxer;
  const char* encoder;
  const char* codecName;  // for the messages
};

EncoderChoice encoderFor(VideoFormat format) {
  return format == VideoFormat::Mp4 ? EncoderChoice{"mp4", "libx264", "H.264"}
                                    : EncoderChoice{"webm", "libvpx-vp9", "VP9"};
}

void setEncoderOptions(VideoFormat format, AVCodecContext* c) {
  if (format == VideoFormat::Mp4) {
    av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    av_opt_set(c->priv_data, "crf", "18", 0);
  } else {
    c->bit_rate = 0;
    av_opt_set(c->priv_data, "crf", "32", 0);
    av_opt_set(c->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
    av_opt_set_int(c->priv_data, "row-mt", 1, 0);
  }
}

}  // namespace

std::optional<VideoFormat> VideoFormatOf(const std::string& path) {
  const std::string e = LowerCaseExtension(path);
  if (e == ".mp4") return VideoFormat::Mp4;
  if (e == ".webm") return VideoFormat::WebM;
  return std::nullopt;
}

void CheckVideoFrameSize(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 2 || height < 2 || width > kMaxVideoSide || height > kMaxVideoSide)
    throw SaveError("The movie size must be 2 to " + std::to_string(kMaxVideoSide) +
                    " pixels each way, not " + size);
  if (width % 2 != 0 || height % 2 != 0)
    throw SaveError("The movie needs an even width and height (4:2:0 colour), not " + size);
}

void CheckVideoFrameRate(int fps) {
  if (fps < 1 || fps > kMaxVideoFps)
    throw SaveError("The movie's frame rate must be 1 to " + std::to_string(kMaxVideoFps) +
                    " frames per second, not " + std::to_string(fps));
}

struct VideoWriter::State {
  VideoSettings settings;
  MemoryOutput memory;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  int frames = 0;
  bool finished = false;

  ~State() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) avformat_free_context(format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Hands every packet the encoder has ready to the muxer.
  void drain() {
    for (;;) {
      const int got = avcodec_receive_packet(codec, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) fail(settings.path, "encoding", got);
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int written = av_interleaved_write_frame(format, packet);
      if (written < 0) fail(settings.path, "writing a frame", written);
    }
  }
};

VideoWriter::VideoWriter(const VideoSettings& settings) : s_(std::make_unique<State>()) {
  CheckVideoFrameSize(settings.width, settings.height);
  CheckVideoFrameRate(settings.fps);
  quietLog();
  State& s = *s_;
  s.settings = settings;
  const std::string& path = settings.path;
  // A missing or read-only folder is told now, not after every frame has been encoded.
  ReplacingFile(path).Discard();

  const EncoderChoice choice = encoderFor(settings.format);
  const AVCodec* encoder = avcodec_find_encoder_by_name(choice.encoder);
  if (!encoder)
    throw SaveError("Cannot write " + path + ": this FFmpeg has no " + choice.codecName +
                    " encoder (" + choice.encoder + ")");
  int r = avformat_alloc_output_context2(&s.format, nullptr, choice.muxer, nullptr);
  if (r < 0 || !s.format) fail(path, std::string("the ") + choice.muxer + " container", r);

  constexpr int kIoBuffer = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  if (!buffer) fail(path, "memory", AVERROR(ENOMEM));
  s.io = avio_alloc_context(buffer, kIoBuffer, 1, &s.memory, nullptr, writeToMemory, seekInMemory);
  if (!s.io) {
    av_free(buffer);
    fail(path, "memory", AVERROR(ENOMEM));
  }
  s.format->pb = s.io;
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  s.codec = avcodec_alloc_context3(encoder);
  if (!s.codec) fail(path, "memory", AVERROR(ENOMEM));
  AVCodecContext* c = s.codec;
  c->width = settings.width;
  c->height = settings.height;
  c->time_base = AVRational{1, settings.fps};
  c->framerate = AVRational{settings.fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = 2 * settings.fps;  // a key frame every 2 s, so players can seek
  c->thread_count = 0;             // as many as the encoder finds useful
  // Converted below with the BT.709 matrix into the limited range, and tagged so.
  c->color_range = AVCOL_RANGE_MPEG;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  setEncoderOptions(settings.format, c);
  r = avcodec_open2(c, encoder, nullptr);
  if (r < 0) fail(path, std::string("the ") + choice.codecName + " encoder", r);

  s.stream = avformat_new_stream(s.format, nullptr);
  if (!s.stream) fail(path, "memory", AVERROR(ENOMEM));
  s.stream->time_base = c->time_base;
  s.stream->avg_frame_rate = c->framerate;
  r = avcodec_parameters_from_context(s.stream->codecpar, c);
  if (r < 0) fail(path, "the stream", r);
  r = avformat_write_header(s.format, nullptr);
  if (r < 0) fail(path, "the header", r);

  s.frame = av_frame_alloc();
  s.packet = av_packet_alloc();
  if (!s.frame || !s.packet) fail(path, "memory", AVERROR(ENOMEM));
  s.frame->format = c->pix_fmt;
  s.frame->width = c->width;
  s.frame->height = c->height;
  r = av_frame_get_buffer(s.frame, 0);
  if (r < 0) fail(path, "a frame", r);

  // The plain image's 0x00BBGGRR pixels are the bytes R, G, B, 0.
  s.scale = sws_getContext(c->width, c->height, AV_PIX_FMT_RGB0, c->width, c->height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scale) fail(path, "the colour conversion", AVERROR(EINVAL));
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(s.scale, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
}

VideoWriter::~VideoWriter() = default;

int VideoWriter::FramesWritten() const {
  return s_->frames;
}

void VideoWriter::WriteFrame(const Image& image) {
  State& s = *s_;
  if (s.finished) throw SaveError("Cannot write " + s.settings.path + ": the movie is finished");
  if (image.width != s.settings.width || image.height != s.settings.height ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    throw SaveError("Cannot write " + s.settings.path + ": a frame of " +
                    std::to_string(image.width) + " x " + std::to_string(image.height) +
                    " in a movie of " + std::to_string(s.settings.width) + " x " +
                    std::to_string(s.settings.height));
  // The encoder may still hold the previous frame's planes.
  int r = av_frame_make_writable(s.frame);
  if (r < 0) fail(s.settings.path, "a frame", r);
  const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(image.pixels.data())};
  const int strides[1] = {image.width * 4};
  sws_scale(s.scale, planes, strides, 0, image.height, s.frame->data, s.frame->linesize);
  s.frame->pts = s.frames;
  r = avcodec_send_frame(s.codec, s.frame);
  if (r < 0) fail(s.settings.path, "encoding", r);
  s.drain();
  ++s.frames;
}

void VideoWriter::Finish() {
  State& s = *s_;
  if (s.finished) return;
  int r = avcodec_send_frame(s.codec, nullptr);
  if (r < 0) fail(s.settings.path, "encoding", r);
  s.drain();
  r = av_write_trailer(s.format);
  if (r < 0) fail(s.settings.path, "the index", r);
  avio_flush(s.io);
  if (s.io->error < 0) fail(s.settings.path, "writing", s.io->error);
  s.finished = true;
  WriteBytesReplacing(s.settings.path, s.memory.bytes);
}

namespace {

// Decodes packets until the first picture comes out and keeps it as a plain image.
struct FirstFrameDecoder {
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  Image image;

  FirstFrameDecoder(const AVCodecParameters* p, const std::string& path) {
    const AVCodec* decoder = avcodec_find_decoder(p->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    frame = av_frame_alloc();
    if (!codec || !frame || avcodec_parameters_to_context(codec, p) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0)
      throw std::runtime_error("Cannot decode the movie " + path);
  }
  ~FirstFrameDecoder() {
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }

  // A packet of the stream, or nullptr at its end.
  void Feed(const AVPacket* packet) {
    if (image.width > 0) return;
    if (avcodec_send_packet(codec, packet) < 0) return;
    if (avcodec_receive_frame(codec, frame) < 0) return;
    image = Image(frame->width, frame->height);
    SwsContext* scale = sws_getContext(
        frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
        frame->height, AV_PIX_FMT_RGB0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale) return;
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scale, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(image.pixels.data())};
    const int strides[1] = {image.width * 4};
    sws_scale(scale, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(scale);
    // The fourth byte of RGB0 is filled by swscale; the plain image keeps it 0.
    for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
  }
};

}  // namespace

VideoFileFacts ReadVideoFileFacts(const std::string& path) {
  quietLog();
  AVFormatContext* format = nullptr;
  int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
  if (r < 0) throw std::runtime_error("Cannot read the movie " + path + ": " + ffmpegMessage(r));
  struct Closer {
    AVFormatContext*& f;
    ~Closer() { avformat_close_input(&f); }
  } closer{format};
  r = avformat_find_stream_info(format, nullptr);
  if (r < 0) throw std::runtime_error("Cannot read the movie " + path + ": " + ffmpegMessage(r));
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) throw std::runtime_error("The file " + path + " holds no video");
  const AVCodecParameters* p = format->streams[index]->codecpar;
  VideoFileFacts facts;
  facts.codec = avcodec_get_name(p->codec_id);
  const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p->format));
  facts.pixelFormat = pixels ? pixels : "";
  facts.width = p->width;
  facts.height = p->height;
  facts.fps = av_q2d(format->streams[index]->avg_frame_rate);
  if (format->duration != AV_NOPTS_VALUE)
    facts.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
  FirstFrameDecoder first(p, path);
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index) {
      ++facts.frames;
      first.Feed(packet);
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  first.Feed(nullptr);
  facts.firstFrame = std::move(first.image);
  return facts;
}

}  // namespace nmv
