// The web report's sections: the spectrum of the band-spectrum job and the mode table, as the
// windows show them.
#include "appcore/web_report_job.h"

#include <gtest/gtest.h>

#include "appcore/band_spectrum_job.h"
#include "appcore/mode_table.h"
#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

TEST(WebReportJob, TheSectionHoldsTheWindowsNumbers) {
  MoleculeModel m = test::Triatomic();
  m.RamanActivity[1] = 3.5f;
  m.DepolRatio[1] = 0.25f;
  m.DepolRatio[2] = 0.75f;  // no Raman activity: noise
  ReportSpectrum spectrum;
  spectrum.fwhm = 8;
  const ReportFile f =
      ReportFileOf(m, "/nowhere/water.out", "ORCA", ReportView{}, TspectraformState{}, spectrum);
  EXPECT_EQ(f.name, "water.out");
  EXPECT_EQ(f.program, "ORCA");
  EXPECT_EQ(f.model, &m);

  // The table: the mode table's headers and texts, the band character last.
  const ModeTable table = BuildModeTable(m, {"", "x", "y"});
  EXPECT_EQ(f.table.headers, table.headers);
  EXPECT_EQ(f.table.bandCharacterColumn, static_cast<int>(table.headers.size()) - 1);
  ASSERT_EQ(f.table.rows.size(), 2u);
  EXPECT_EQ(f.table.rows[1].mode, 2);
  for (std::size_t c = 0; c + 1 < table.columns.size(); ++c)
    EXPECT_EQ(f.table.rows[1].cells[c], table.rows[1].cells[c].text) << table.headers[c];
  EXPECT_EQ(f.table.rows[1].cells[5], "-");  // the depolarisation of a Raman-inactive band

  // The spectrum: the band spectrum window's grid and curve for the same settings.
  BandSpectrumPanelState panel;
  panel.fwhm = 8;
  const BandSpectrumPanelView window =
      ComputeBandSpectrumView(m, TspectraformState{}, panel, nullptr);
  EXPECT_EQ(f.spectrum.grid, window.grid);
  EXPECT_EQ(f.spectrum.curve, window.curve);
  EXPECT_EQ(f.spectrum.from, window.settings.from);
  EXPECT_EQ(f.spectrum.to, window.settings.to);
  ASSERT_EQ(f.spectrum.sticks.size(), window.sticks.size());
  ASSERT_FALSE(f.spectrum.sticks.empty());
  EXPECT_EQ(f.spectrum.sticks[0].mode, window.sticks[0].mode);
  EXPECT_DOUBLE_EQ(f.spectrum.sticks[0].freq, window.sticks[0].freq);
  EXPECT_TRUE(f.spectrum.message.empty());
}

TEST(WebReportJob, ASpectrumThatCannotBeDrawnSaysWhyAsTheWindowDoes) {
  const MoleculeModel m = test::OneAtom();
  ReportSpectrum raman;
  raman.kind = SpectrumKind::Raman;
  const ReportFile f = ReportFileOf(m, "one.out", "ORCA", ReportView{}, TspectraformState{}, raman);
  BandSpectrumPanelState panel;
  panel.kind = SpectrumKind::Raman;
  EXPECT_EQ(f.spectrum.message,
            ComputeBandSpectrumView(m, TspectraformState{}, panel, nullptr).message);
  EXPECT_FALSE(f.spectrum.message.empty());
  EXPECT_TRUE(f.spectrum.sticks.empty());
  EXPECT_EQ(f.table.rows.size(), 1u);
}

}  // namespace
}  // namespace nmv
