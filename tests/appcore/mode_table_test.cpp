// The mode table's columns and cells from a model.
#include "appcore/mode_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nmv {
namespace {

// Two atoms with frequencies 100k and dipole strengths 0.01k for mode k. Every other per-mode
// property is left as AllocateModel sets it.
MoleculeModel modelOf(int modes) {
  MoleculeModel m;
  AllocateModel(m, 2, modes);
  m.AtomCount = 2;
  m.ModeCount = modes;
  for (int k = 1; k <= modes; ++k) {
    m.Freq[k] = 100.0f * static_cast<float>(k);
    m.DipStrength[k] = 0.01f * static_cast<float>(k);
  }
  return m;
}

std::vector<std::string> headersOf(const ModeTable& t) {
  return t.headers;
}

TEST(ModeTable, ColumnsFollowWhatTheFileGives) {
  using C = ModeTableColumn;
  // A model with only frequencies and dipole strengths gives exactly three columns.
  MoleculeModel plain = modelOf(3);
  EXPECT_EQ(BuildModeTable(plain).columns,
            (std::vector<C>{C::Mode, C::Frequency, C::DipoleStrength}));

  // One nonzero value is enough to add a property's column: IR only for mode 2, R only for mode 1.
  // Columns come in a fixed order whatever order the values were set in.
  MoleculeModel full = modelOf(3);
  full.IrIntensity[2] = 12.5f;
  full.RotStrength[1] = -1e-8f;
  full.RamanActivity[3] = 4.0f;
  full.DepolRatio[3] = 0.75f;
  // Band characters are indexed by mode number, so element 0 is unused: "C-H stretch" goes to mode
  // 1 and "ring" to mode 3.
  const ModeTable t = BuildModeTable(full, {"", "C-H stretch", "", "ring"});
  EXPECT_EQ(t.columns, (std::vector<C>{C::Mode, C::Frequency, C::IrIntensity, C::RotatoryStrength,
                                       C::RamanActivity, C::Depolarisation, C::BandCharacter}));
  EXPECT_EQ(headersOf(t),
            (std::vector<std::string>{"Mode", "Frequency / cm-1", "IR intensity / km mol-1",
                                      "R / 1e-44 esu2 cm2", "Raman activity / A4 amu-1",
                                      "Depolarisation", "Band character"}));
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[1].mode, 2);
  EXPECT_EQ(t.rows[1].cells[0].text, "2");
  // Each cell has a formatted text and a numeric value. The frequency is shown with two decimals,
  // the other quantities with four.
  EXPECT_EQ(t.rows[1].cells[1].text, "200.00");
  EXPECT_DOUBLE_EQ(t.rows[1].cells[1].value, 200.0);
  EXPECT_EQ(t.rows[1].cells[2].text, "12.5000");
  EXPECT_EQ(t.rows[0].cells[3].text, "-1.0000");  // R in 1e-44
  EXPECT_EQ(t.rows[2].cells[5].text, "0.7500");
  EXPECT_EQ(t.rows[0].cells[6].text, "C-H stretch");
  EXPECT_EQ(t.rows[2].cells[6].text, "ring");
}

TEST(ModeTable, DipoleStrengthsAndUnknownValues) {
  MoleculeModel m = modelOf(2);
  m.DipStrength[2] = kUnknownValue;
  const ModeTable t = BuildModeTable(m);
  // A strength of 0.01 in units of 1e-36 is 1e-38, which is 100 in units of 1e-40.
  EXPECT_EQ(t.rows[0].cells[2].text, "100.0000");  // D in 1e-40 from the model's 1e-36
  EXPECT_EQ(t.rows[1].cells[2].text, "unknown");
  // kUnknownValue is shown as "unknown" with a NaN value, so numeric sorting can tell it apart.
  EXPECT_TRUE(std::isnan(t.rows[1].cells[2].value));
  // An empty model has no modes and so no rows.
  EXPECT_TRUE(BuildModeTable(MoleculeModel{}).rows.empty());
}

// A depolarisation ratio means something only for a band with a Raman activity: the others'
// ratios (noise over noise) show "-", and ratios of inactive bands alone make no column.
TEST(ModeTable, DepolarisationOnlyWhereTheBandHasARamanActivity) {
  MoleculeModel m = modelOf(3);
  m.RamanActivity[1] = 2.0f;
  // All three ratios are 0.75, but only mode 1 has a Raman activity.
  for (int k = 1; k <= 3; ++k) m.DepolRatio[k] = 0.75f;
  const ModeTable t = BuildModeTable(m);
  ASSERT_EQ(t.columns.back(), ModeTableColumn::Depolarisation);
  const std::size_t c = t.columns.size() - 1;
  EXPECT_EQ(t.rows[0].cells[c].text, "0.7500");
  EXPECT_EQ(t.rows[1].cells[c].text, "-");
  EXPECT_TRUE(std::isnan(t.rows[1].cells[c].value));
  EXPECT_EQ(t.rows[2].cells[c].text, "-");

  // With no Raman activity left, the ratios alone add no column.
  m.RamanActivity[1] = 0;
  for (ModeTableColumn col : BuildModeTable(m).columns)
    EXPECT_NE(col, ModeTableColumn::Depolarisation);
}

}  // namespace
}  // namespace nmv
