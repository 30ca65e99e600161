// Gaussian 03 reader through the load pipeline: its header, its label width and 8-character keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/errors.h"
#include "tests/readers/reader_test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::Load;
using test::Loaded;

// Displacements of the fixtures: d(i, k, c) = ((7i + 11k + 5c) mod 41 - 20) / 25.
float fixtureDisplacement(int atom, int mode, int axis) {
  return static_cast<float>(((7 * atom + 11 * mode + 5 * axis) % 41 - 20) / 25.0);
}

const float kFreq[] = {1201.5f, 1255.25f, 1531.125f, 1801.75f, 2851.375f, 2923.625f};
const float kIr[] = {11.25f, 12.5f, 50.125f, 10.75f, 9.5f, 67.0f};

TEST(Gaussian03Reader, LoadsTheGaussian03Layout) {
  const Loaded l = Load(DataFile("gaussian03/ch2o_ir.log"), InputFormatId::Gaussian03);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);
  EXPECT_EQ(m.AtomSymbol[1], "C ");
  EXPECT_EQ(m.AtomSymbol[4], "O ");
  EXPECT_EQ(m.AtomType[2], 4);
  // Standard orientation (after the input orientation), as read before centring.
  EXPECT_NEAR(m.Coords[2][1] + m.Centroid[1], 0.935f, 1e-5);
  EXPECT_NEAR(m.Coords[4][2] + m.Centroid[2], -0.68f, 1e-5);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(m.Freq[k], kFreq[k - 1]);
    EXPECT_EQ(m.SpectraCols[k][9], kIr[k - 1]);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(m.SpectraCols[k][c], 0.0f);
    for (int i = 1; i <= 4; ++i)
      for (int a = 1; a <= 3; ++a)
        EXPECT_EQ(m.CartDisp[3 * (i - 1) + a][k], fixtureDisplacement(i, k, a));
  }
  EXPECT_EQ(l.table.substr(0, l.table.find('\r')),
            "  NM   Energy Dip. str.    Rot. str.    Raman1 Fr= 1 Depolar (P)  Depolar (U)  "
            "CID1         ROA1   Fr= 1 ROA1   Fr= 2 IR Inten    ");
  EXPECT_NE(l.table.find("\r\n   6  2923.625 0.000E+0000 "), std::string::npos);
  EXPECT_NE(l.table.find(" 6.700E+0001 \r\n---"), std::string::npos);
}

TEST(Gaussian03Reader, ComparesEightCharactersWhereGaussian09ComparesThirteen) {
  struct Case {
    InputFormatId format;
    const char* file;
    const char* selection;
    bool filled;
  };
  const Case cases[] = {
      {InputFormatId::Gaussian03, "gaussian03/ch2o_ir.log", "IR Intensity", true},
      {InputFormatId::Gaussian03, "gaussian03/ch2o_ir.log", "IR Inten", true},
      {InputFormatId::Gaussian03, "gaussian03/ch2o_ir.log", "IR Inte", false},
      {InputFormatId::Gaussian09, "gaussian09/ch2o_vcd.log", "IR Intensity", false},
      {InputFormatId::Gaussian09, "gaussian09/ch2o_vcd.log", "IR Inten    -", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with \"" + c.selection + "\"");
    TspectraformState spectra;
    spectra.Edit[9] = c.selection;
    const Loaded l = Load(DataFile(c.file), c.format, spectra);
    ASSERT_TRUE(l.outcome.loaded);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(l.model.SpectraCols[k][9], c.filled ? kIr[k - 1] : 0.0f);
  }
}

TEST(Gaussian03Reader, RamanRowsGoToTheStringsThatNameThemInFull) {
  const float raman[] = {0.0218f, 6.0244f, 21.4502f, 1.3596f, 110.6841f, 38.7779f};
  const float depP[] = {0.75f, 0.7499f, 0.4706f, 0.2785f, 0.1912f, 0.75f};
  const float depU[] = {0.8571f, 0.857f, 0.64f, 0.4357f, 0.3211f, 0.8569f};
  struct Case {
    const char* edit4;
    const char* edit5;
    const float* col4;
    const float* col5;  // nullptr: 0
  };
  const Case cases[] = {
      // The default strings 4 and 5 agree with both rows on 8 characters; each takes the row that
      // carries its whole label, each from the row's own numbers.
      {"Depolar (P) --", "Depolar (U) --", depP, depU},
      // A string that names no row in full keeps the 8-character compare (the last row wins);
      // one that agrees with no row stays 0.
      {"Depolar ratio", "Depol. (U) --", depU, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit4);
    TspectraformState spectra;
    spectra.Edit[4] = c.edit4;
    spectra.Edit[5] = c.edit5;
    const Loaded l =
        Load(DataFile("gaussian03/ch2o_raman.log"), InputFormatId::Gaussian03, spectra);
    ASSERT_TRUE(l.outcome.loaded);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(l.model.SpectraCols[k][4], c.col4[k - 1]) << "mode " << k;
      EXPECT_EQ(l.model.SpectraCols[k][5], c.col5 ? c.col5[k - 1] : 0.0f) << "mode " << k;
      EXPECT_EQ(l.model.SpectraCols[k][9], kIr[k - 1]);
      // The rows Gaussian always labels alike fill the model's own fields whatever the strings.
      EXPECT_EQ(l.model.RamanActivity[k], raman[k - 1]);
      EXPECT_EQ(l.model.DepolRatio[k], depP[k - 1]);
      EXPECT_EQ(l.model.IrIntensity[k], kIr[k - 1]);
    }
  }
}

TEST(Gaussian03Reader, ReadsTheGaussian09LayoutAlike) {
  // Its wider label and both header spellings take Gaussian 09 output as well; rows that agree
  // on 8 characters go to the strings that name them in full.
  for (const char* file : {"gaussian09/co2_zmatrix.log", "gaussian09/hobr.log",
                           "gaussian09/ch2o_vcd.log", "gaussian09/ch2o_vcd_e01_header.log"}) {
    SCOPED_TRACE(file);
    const Loaded a = Load(DataFile(file), InputFormatId::Gaussian03);
    const Loaded b = Load(DataFile(file), InputFormatId::Gaussian09);
    ASSERT_TRUE(a.outcome.loaded);
    ASSERT_TRUE(b.outcome.loaded);
    EXPECT_EQ(a.user.messages, b.user.messages);
    ASSERT_EQ(a.model.AtomCount, b.model.AtomCount);
    ASSERT_EQ(a.model.ModeCount, b.model.ModeCount);
    for (int k = 1; k <= a.model.ModeCount; ++k) {
      EXPECT_EQ(a.model.Freq[k], b.model.Freq[k]);
      for (int c = 1; c <= 9; ++c) EXPECT_EQ(a.model.SpectraCols[k][c], b.model.SpectraCols[k][c]);
      for (int r = 1; r <= 3 * a.model.AtomCount; ++r)
        EXPECT_EQ(a.model.CartDisp[r][k], b.model.CartDisp[r][k]);
    }
    for (int i = 1; i <= a.model.AtomCount; ++i) {
      EXPECT_EQ(a.model.AtomSymbol[i], b.model.AtomSymbol[i]);
      for (int x = 1; x <= 3; ++x) EXPECT_EQ(a.model.Coords[i][x], b.model.Coords[i][x]);
    }
  }
}

}  // namespace
}  // namespace nmv
