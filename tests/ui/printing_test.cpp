// Printing: one landscape page with the picture, through a PDF file; DrawToPrinter is cleared
// however the job ends; pending turns are applied once.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <filesystem>

#include "tests/ui/viewer_fixture.h"

namespace nmv::test {
namespace {

class Printing : public ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    LoadThroughMenu(ExampleFile());
    ClickPlot();
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  // The print dialog answers OK and sends the job to `pdf`.
  void PrintTo(const std::string& pdf) {
    TestDialogHooks().Print = [pdf](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    };
  }
};

TEST_F(Printing, OneLandscapePageWithThePicture) {
  const std::string pdf = out.file("page.pdf");
  PrintTo(pdf);
  ASSERT_TRUE(viewer->PrintOnPrinter());
  EXPECT_FALSE(state().vt.DrawToPrinter);
  ASSERT_TRUE(std::filesystem::exists(pdf));

  // Ghostscript renders each page to its own PNG: one page, wider than high, not blank.
  const std::string pattern = out.file("page-%d.png");
  ASSERT_EQ(RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r30 -o '" + pattern +
                       "' '" + pdf + "'"),
            0);
  EXPECT_TRUE(std::filesystem::exists(out.file("page-1.png")));
  EXPECT_FALSE(std::filesystem::exists(out.file("page-2.png")));
  const QImage page(QString::fromStdString(out.file("page-1.png")));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);  // bonds, labels and texts in black on white paper
}

TEST_F(Printing, RotXIsAppliedByTheFirstPrintOnly) {
  PrintTo(out.file("a.pdf"));
  const float y0 = state().model.Coords[1][2];
  state().form.Edit8 = "30";
  ASSERT_TRUE(viewer->PrintOnPrinter());
  const float y1 = state().model.Coords[1][2];
  EXPECT_NE(y1, y0);
  EXPECT_EQ(child<QLineEdit>("Edit8")->text(), "0");
  ASSERT_TRUE(viewer->PrintOnPrinter());
  EXPECT_EQ(state().model.Coords[1][2], y1);
}

TEST_F(Printing, CancelOrAFailedJobLeavesNothingBehind) {
  TestDialogHooks().Print = [](QPrinter&) { return false; };
  EXPECT_FALSE(viewer->PrintOnPrinter());
  EXPECT_FALSE(state().vt.DrawToPrinter);

  PrintTo(out.path() + "/no/such/folder/page.pdf");
  form().findChild<QAction*>("Print1")->trigger();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("print job could not start"), std::string::npos) << errors[0];
  EXPECT_FALSE(state().vt.DrawToPrinter);

  // The next picture goes to the window again, and the next export works.
  nextSave = out.file("after.bmp");
  form().findChild<QAction*>("SaveBMP1")->trigger();
  EXPECT_TRUE(std::filesystem::exists(out.file("after.bmp")));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace nmv::test
