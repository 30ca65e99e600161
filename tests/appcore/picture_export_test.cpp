// Picture files of one mode: the writer by extension, the GIF size rule, vector files.
#include "appcore/picture_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "appcore/refresh_picture.h"
#include "render/qpainter_surface.h"
#include "tests/render/test_molecules.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

TEST(PictureExport, TheExtensionChoosesTheWriter) {
  using K = PictureFileKind;
  const std::pair<const char*, std::optional<K>> cases[] = {
      {"a.png", K::Png},     {"a.BMP", K::Bmp},          {"a.jpg", K::Jpeg},
      {"a.JPEG", K::Jpeg},   {"a.gif", K::Gif},          {"a.plt", K::Plt},
      {"a.Svg", K::Svg},     {"a.pdf", K::Pdf},          {"a.tif", std::nullopt},
      {"gif", std::nullopt}, {"a.svg.txt", std::nullopt}};
  for (const auto& [name, kind] : cases) EXPECT_TRUE(PictureFileKindOf(name) == kind) << name;
}

ViewerState triatomicShown() {
  ViewerState s;
  s.model = test::Triatomic();
  s.form.RadioButton2 = true;
  s.form.SpinEdit1 = 2;
  return s;
}

int le16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// A GIF larger than the encoder takes is the same picture fitted, as the viewer saves it, not a
// refusal; the other files keep the size asked for.
TEST(PictureExport, ALargeGifIsFittedWithItsShape) {
  EnsureGuiApplication();
  test::TempDir dir;
  ViewerState s = triatomicShown();
  PictureExport request;
  request.width = 2048;
  request.height = 1024;
  const GifPictureSize written =
      WritePictureFile(dir.file("a.gif"), PictureFileKind::Gif, s, request);
  EXPECT_TRUE(written.reduced);
  EXPECT_EQ(written.width, 1024);
  EXPECT_EQ(written.height, 512);
  const std::string gif = test::ReadFile(dir.file("a.gif"));
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(le16(gif, 6), 1024);
  EXPECT_EQ(le16(gif, 8), 512);
  EXPECT_EQ(s.model.SelectedMode, 2);

  request.width = 300;
  request.height = 200;
  EXPECT_FALSE(WritePictureFile(dir.file("b.gif"), PictureFileKind::Gif, s, request).reduced);
  WritePictureFile(dir.file("b.bmp"), PictureFileKind::Bmp, s, request);
  EXPECT_EQ(test::ReadFile(dir.file("b.bmp")).substr(0, 2), "BM");
}

// Shapes only: a page of the largest size is written without a raster of that size.
TEST(PictureExport, VectorFilesOfTheLargestSize) {
  EnsureGuiApplication();
  test::TempDir dir;
  ViewerState s = triatomicShown();
  PictureExport request;
  request.width = 16384;
  request.height = 16384;
  request.title = "nmv: mode 2";
  const GifPictureSize written =
      WritePictureFile(dir.file("a.svg"), PictureFileKind::Svg, s, request);
  EXPECT_FALSE(written.reduced);
  const std::string svg = test::ReadFile(dir.file("a.svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("nmv: mode 2"), std::string::npos);
  EXPECT_NE(svg.find("3657.50"), std::string::npos) << "the mode's frequency";
  WritePictureFile(dir.file("a.pdf"), PictureFileKind::Pdf, s, request);
  EXPECT_EQ(test::ReadFile(dir.file("a.pdf")).substr(0, 5), "%PDF-");
  request.width = 800;
  request.height = 600;
  WritePictureFile(dir.file("a.plt"), PictureFileKind::Plt, s, request);
  EXPECT_FALSE(test::ReadFile(dir.file("a.plt")).empty());
}

TEST(PictureExport, NothingToDrawIsRefusedAndNothingWritten) {
  EnsureGuiApplication();
  test::TempDir dir;
  ViewerState empty;
  EXPECT_THROW(WritePictureFile(dir.file("a.png"), PictureFileKind::Png, empty, {}),
               NothingLoadedError);
  ViewerState s = triatomicShown();
  s.form.RadioButton2 = false;  // "Closest To" a "cm-1" that does not read
  s.form.RadioButton3 = true;
  s.form.Edit1 = "much";
  EXPECT_ANY_THROW(WritePictureFile(dir.file("a.svg"), PictureFileKind::Svg, s, {}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.svg")));
}

}  // namespace
}  // namespace nmv
