// The HP-GL/2 plot file byte for byte, its scales, stereo placement and whole-file writing.
#include "output/plot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/replacing_file.h"
#include "render/picture_fit.h"
#include "render/render_error.h"
#include "tests/render/test_molecules.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// The building blocks of the file as its format defines them.
std::string Move(int x, int y) {
  return "pa" + std::to_string(x) + "," + std::to_string(y) + ";\r\n";
}
std::string Line(int x1, int y1, int x2, int y2) {
  return "pu;\r\n" + Move(x1, y1) + "pd;\r\n" + Move(x2, y2) + "pu;\r\n";
}
std::string Label(const std::string& text, int x, int y) {
  return "pu;\r\n" + Move(x, y) + "pd;\r\n" + "lb " + text + "\x03;\r\n" + "pu;\r\n" + Move(x, y);
}

struct Plot {
  MoleculeModel model = test::Triatomic();
  ViewTransform vt;
  TForm2State form;
  PictureFlags flags;
  Plot() {
    SetPictureSize(vt, 800, 600);
    FitToPicture(model, vt, form);
  }
  std::string Bytes() { return PlotFileBytes(model, vt, form, flags); }
};

TEST(PlotFile, SmallMoleculeByteForByte) {
  Plot p;
  // Box 2 x 0.5 A (r = 4): ScaleX = ScaleY = 2500, OffsetX 5000, OffsetY 4000 - 0.25 * 2500.
  // O (5000, 3375), H2 (7500, 4625), H3 (2500, 4625).
  const std::string expected =
      "\x1b"
      "E"
      "\x1b&l1O"
      "\x1b%0B "
      "sp1;pw 0.1;" +
      Line(5000, 3375, 7500, 4625) + Line(5000, 3375, 2500, 4625) + Line(4950, 3375, 5050, 3375) +
      Line(5000, 3325, 5000, 3425) + Label(" O", 5000, 3375) + Label("   1", 5000, 3375) +
      "pw 0.5;" + Line(5000, 3375, 5000, 3625) + "pw 1.0;" + Line(5000, 3375, 5000, 3125) +
      "pw 0.1;" + Line(7450, 4625, 7550, 4625) + Line(7500, 4575, 7500, 4675) +
      Label(" H", 7500, 4625) + Label("   2", 7500, 4625) + "pw 0.5;" +
      Line(7500, 4625, 8750, 4000) + "pw 1.0;" + Line(7500, 4625, 6250, 5250) + "pw 0.1;" +
      Line(2450, 4625, 2550, 4625) + Line(2500, 4575, 2500, 4675) + Label(" H", 2500, 4625) +
      Label("   3", 2500, 4625) + "pw 0.5;" + Line(2500, 4625, 1250, 4000) + "pw 1.0;" +
      Line(2500, 4625, 3750, 5250) + "pw 0.1;" +
      // Dipoles from the origin: electric 10 * (0.5, 0.25), magnetic 1e5 * (1e-5, -2e-5).
      Line(5000, 3375, 17500, 9625) + "pw 0.1;" + Line(5000, 3375, 7500, -1625) + "pw 0.3;" +
      Label("   1595.25", 5000, 500) + Label("   1", 2500, 500) +
      Label("D =    0.31250 D^2", 7500, 500) + Label("R =   -0.25000 1e-8 D^2", 7500, 250) +
      // Again from the geometric centre (0, 1/3): 2500 / 3 + 3375 = 4208.3.
      "pw 0.4;" + Line(5000, 4208, 30000, 16708) + "pw 0.15;" + Line(5000, 4208, 7500, -792) +
      "sp1;" +
      "\x1b%0A"
      "\x1b&l0O"
      "\x1b&l0H";
  EXPECT_EQ(p.Bytes(), expected);
  EXPECT_FLOAT_EQ(p.vt.ScaleX, 2500);
  EXPECT_FLOAT_EQ(p.vt.ScaleY, 2500);
  EXPECT_FLOAT_EQ(p.vt.OffsetY, 3375);
}

TEST(PlotFile, StartsAndEndsWithThePclEscapes) {
  Plot p;
  const std::string b = p.Bytes();
  EXPECT_TRUE(
      b.starts_with("\x1b"
                    "E"
                    "\x1b&l1O"
                    "\x1b%0B "
                    "sp1;pw 0.1;pu;\r\n"));
  EXPECT_TRUE(
      b.ends_with("pu;\r\nsp1;"
                  "\x1b%0A"
                  "\x1b&l0O"
                  "\x1b&l0H"));
}

TEST(PlotFile, NoLabelsWhenNumbersAndSymbolsAreOff) {
  Plot p;
  p.flags.ShowAtomNumbers = 'n';
  p.flags.ShowAtomSymbols = 'n';
  const std::string b = p.Bytes();
  EXPECT_EQ(b.find("lb "), std::string::npos);
  EXPECT_EQ(b.find("pw 0.3;"), std::string::npos);
  EXPECT_NE(b.find("pw 0.4;"), std::string::npos);  // the centre dipoles stay
}

TEST(PlotFile, OneAtomWithNumbers) {
  Plot p;
  p.model = test::OneAtom();
  p.flags.ShowAtomSymbols = 'n';
  FitToPicture(p.model, p.vt, p.form);
  const std::string b = p.Bytes();
  // Box 2 x 2 (r = 1 < 1.25): scale 2000, centred on (5000, 4000).
  EXPECT_NE(b.find(Line(4950, 4000, 5050, 4000) + Line(5000, 3950, 5000, 4050) +
                   Label("   1", 5000, 4000) + "pw 0.5;" + Line(5000, 4000, 5200, 4000)),
            std::string::npos);
  EXPECT_EQ(static_cast<int>(std::count(b.begin(), b.end(), '\x03')), 5);  // number + 4 texts
}

TEST(PlotFile, WideBoxUsesTheWidthForBothScales) {
  Plot p;
  p.model = test::OneAtom();
  AllocateModel(p.model, 2, 1);
  p.model.AtomCount = 2;
  test::SetAtom(p.model, 2, 4, 2, 0, " C");  // box 4 x 2: r = 2
  test::Bond(p.model, 1, 2);
  FitToPicture(p.model, p.vt, p.form);
  p.flags.ShowAtomNumbers = 'n';
  p.flags.ShowAtomSymbols = 'n';
  p.form.CheckBox1 = false;
  const std::string b = p.Bytes();
  EXPECT_FLOAT_EQ(p.vt.ScaleX, 1250);
  EXPECT_FLOAT_EQ(p.vt.ScaleY, 1250);
  EXPECT_NE(b.find(Line(2500, 2750, 7500, 5250)), std::string::npos);  // x spans 2500..7500
}

TEST(PlotFile, StereoPairSideBySide) {
  Plot p;
  p.vt.StereoOn = true;
  p.flags.ShowAtomNumbers = 'n';
  p.flags.ShowAtomSymbols = 'n';
  const std::string b = p.Bytes();
  // Half size about the model origin, 938 units left and right: x = x * 0.5 * 2500 + 5000 -+ 938.
  EXPECT_NE(b.find(Line(4062, 3375, 5312, 4000)), std::string::npos) << b;  // left O-H2 bond
  // Right image turned by -5 degrees: H2 at 1250 * cos(5) + 5000 + 938 = 7183.
  EXPECT_NE(b.find(Line(5938, 3375, 7183, 4000)), std::string::npos) << b;
  // Dipoles once, from the right image's origin.
  EXPECT_NE(b.find(Line(5938, 3375, 12164, 6500)), std::string::npos) << b;
  EXPECT_EQ(b.find(Line(5938, 3375, 12164, 6500)), b.rfind(Line(5938, 3375, 12164, 6500)));
}

TEST(PlotFile, BadGeometryOrNoFitWritesNothing) {
  test::TempDir dir;
  const std::string path = dir.file("vimo.plt");
  Plot p;
  p.form.Edit6 = "1.5.";
  EXPECT_THROW(PlotToFile(path, p.model, p.vt, p.form, p.flags), RenderError);
  EXPECT_FALSE(std::filesystem::exists(path));
  Plot q;
  q.vt = ViewTransform{};
  EXPECT_THROW(q.Bytes(), RenderError);
  Plot r;
  r.model.SelectedMode = 0;
  EXPECT_THROW(r.Bytes(), RenderError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PlotFile, WrittenWholeAndReplacingTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.file("vimo.plt");
  test::WriteFile(path, "old");
  Plot p;
  PlotToFile(path, p.model, p.vt, p.form, p.flags);
  Plot q;
  EXPECT_EQ(test::ReadFile(path), q.Bytes());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_THROW(PlotToFile(dir.file("missing/vimo.plt"), p.model, p.vt, p.form, p.flags), SaveError);
}

}  // namespace
}  // namespace nmv
