// The band spectrum window in the viewer: opened by name, following loads, picking modes.
#include <gtest/gtest.h>

#include <filesystem>

#include "appcore/band_spectrum_job.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/band_spectrum_panel.h"

namespace nmv {
namespace {

class BandSpectrumWindow : public test::ViewerFixture {};

TEST_F(BandSpectrumWindow, ShowsTheLoadedModesAndAClickOnABandPicksItsMode) {
  LoadThroughMenu(test::ExampleFile());
  ClickPlot();
  viewer->ShowWindow(ViewerWindow::BandSpectrum);
  auto* band = dynamic_cast<BandSpectrumPanel*>(viewer->window(ViewerWindow::BandSpectrum));
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->isVisible());
  ASSERT_EQ(band->View().strengths.sticks.size(), 9u);
  EXPECT_FALSE(band->Picture().isNull());
  // Some pixel column lies on the band of mode 4 (634.78 cm-1); clicking it picks mode 4 in
  // the main form and the picture.
  bool picked = false;
  for (int x = 0; x < band->PlotArea()->width() && !picked; ++x)
    if (band->ClickAt(x)) picked = state().model.SelectedMode == 4;
  EXPECT_TRUE(picked);
  EXPECT_EQ(state().form.SpinEdit1, 4);
  EXPECT_TRUE(state().form.RadioButton2);
  EXPECT_TRUE(errors.empty());
}

// The window and `nmv spectrum` run one job: with the same inputs (the example's IR sticks, a
// measurement, the scale-factor fit) they write the same CSV and the same figure, byte for byte.
TEST_F(BandSpectrumWindow, WritesTheSameFilesAsTheSpectrumCommand) {
  LoadThroughMenu(test::ExampleFile());
  viewer->ShowWindow(ViewerWindow::BandSpectrum);
  auto* band = dynamic_cast<BandSpectrumPanel*>(viewer->window(ViewerWindow::BandSpectrum));
  ASSERT_NE(band, nullptr);
  ASSERT_FALSE(band->View().sticks.empty());

  // The measurement: the example's own IR curve at scale 0.97 over 300..1400 cm-1.
  test::TempDir dir;
  BandSpectrumJob job;
  job.rangeFrom = 300;
  job.rangeTo = 1400;
  job.settings.scale = 0.97;
  const BandSpectrumResult truth = RunBandSpectrumJob(job, band->View().sticks, {}, nullptr);
  std::string text = "nu,A\n";
  for (std::size_t j = 0; j < truth.grid.size(); ++j)
    text += std::to_string(truth.grid[j]) + "," + std::to_string(truth.curve[j] / 1000) + "\n";
  test::WriteFile(dir.file("m.csv"), text);

  band->OpenExperiment(dir.file("m.csv"));
  band->FitScale();
  EXPECT_NEAR(band->State().scale, 0.97, 1e-3);
  state().model.SelectedMode = 0;  // the command highlights no stick
  band->Export(dir.file("window.csv"));
  band->Export(dir.file("window.svg"));

  if (!std::filesystem::exists(test::NmvProgram())) GTEST_SKIP() << "the nmv program is not built";
  for (const char* ext : {".csv", ".svg"}) {
    std::string out;
    ASSERT_EQ(test::RunNmv(dir.path(),
                           "spectrum '" + test::ExampleFile() +
                               "' --kind ir --experiment m.csv --fit-scale -o command" + ext,
                           &out),
              0)
        << out;
    const std::string window = test::ReadFile(dir.file(std::string("window") + ext));
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window, test::ReadFile(dir.file(std::string("command") + ext))) << ext;
  }
}

}  // namespace
}  // namespace nmv
