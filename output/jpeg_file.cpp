// JPEG encoding with libjpeg into memory.
#include "output/jpeg_file.h"

// jpeglib.h needs the C standard types declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/replacing_file.h"

namespace nmv {

namespace {

// libjpeg reports errors by calling error_exit, which must not return; it jumps back to
// EncodeJpeg. Unwinding a C++ exception through libjpeg's C frames would not be safe.
struct JpegJob {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf failed{};
  char message[JMSG_LENGTH_MAX] = {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

extern "C" void JpegErrorExit(j_common_ptr info) {
  JpegJob* job = static_cast<JpegJob*>(info->client_data);
  (*info->err->format_message)(info, job->message);
  std::longjmp(job->failed, 1);
}

// Everything that lives across setjmp is reached through `job`, which is not modified in this
// frame after the jump is set up, and no C++ object with a destructor is created after it.
bool Compress(JpegJob* job, const Image& image, std::vector<JSAMPLE>* row) {
  jpeg_compress_struct* info = &job->info;
  info->err = jpeg_std_error(&job->errors);
  job->errors.error_exit = JpegErrorExit;
  info->client_data = job;
  if (setjmp(job->failed)) return false;
  jpeg_create_compress(info);
  jpeg_mem_dest(info, &job->buffer, &job->size);
  info->image_width = static_cast<JDIMENSION>(image.width);
  info->image_height = static_cast<JDIMENSION>(image.height);
  info->input_components = 3;
  info->in_color_space = JCS_RGB;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, kJpegQuality, TRUE);
  info->dct_method = JDCT_ISLOW;
  jpeg_start_compress(info, TRUE);
  JSAMPROW rows[1] = {row->data()};
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* pixel = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    JSAMPLE* out = row->data();
    for (int x = 0; x < image.width; ++x, out += 3) {
      out[0] = static_cast<JSAMPLE>(pixel[x] & 0xFF);
      out[1] = static_cast<JSAMPLE>((pixel[x] >> 8) & 0xFF);
      out[2] = static_cast<JSAMPLE>((pixel[x] >> 16) & 0xFF);
    }
    jpeg_write_scanlines(info, rows, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Image& image) {
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    throw SaveError("The picture is empty (" + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels); there is nothing to save");
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width) * 3);
  auto job = std::make_unique<JpegJob>();
  const bool ok = Compress(job.get(), image, &row);
  std::vector<uint8_t> bytes;
  if (ok) bytes.assign(job->buffer, job->buffer + job->size);
  jpeg_destroy_compress(&job->info);
  std::free(job->buffer);
  if (!ok) throw SaveError(std::string("JPEG encoding failed: ") + job->message);
  return bytes;
}

void SaveJpeg(const std::string& path, const Image& image) {
  WriteBytesReplacing(path, EncodeJpeg(image));
}

}  // namespace nmv
