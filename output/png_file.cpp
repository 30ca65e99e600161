// PNG export through Qt's image writer.
#include "output/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "model/replacing_file.h"
#include "render/qpainter_surface.h"

namespace nmv {

// The PNG is encoded fully into memory first, so an encoder failure throws before any file is
// opened. Only after that does ReplacingFile write the bytes and commit them.
void SavePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0)
    throw SaveError("Cannot write " + path + ": the picture is empty");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!ToQImage(image).save(&buffer, "PNG"))
    throw SaveError("Cannot write " + path + ": PNG encoding failed");
  ReplacingFile file(path);
  file.Write(reinterpret_cast<const uint8_t*>(bytes.constData()),
             static_cast<std::size_t>(bytes.size()));
  file.Commit();
}

}  // namespace nmv
