// The band spectrum window in the viewer: opened by name, following loads, picking modes.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nmv
