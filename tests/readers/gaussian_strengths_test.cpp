// Gaussian 03/09/16 variants: displacement headers, overflow fields, the strengths read from the
// rows, and what file.tab and the model show of them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::Load;
using test::Loaded;
using test::NumbersAfter;
using test::ReadFile;
using test::SplitLines;

constexpr InputFormatId kG03 = InputFormatId::Gaussian03;
constexpr InputFormatId kG09 = InputFormatId::Gaussian09;

void expectSameModes(const MoleculeModel& a, const MoleculeModel& b) {
  ASSERT_EQ(a.AtomCount, b.AtomCount);
  ASSERT_EQ(a.ModeCount, b.ModeCount);
  for (int k = 1; k <= a.ModeCount; ++k) {
    EXPECT_EQ(a.Freq[k], b.Freq[k]);
    for (int r = 1; r <= 3 * a.AtomCount; ++r) EXPECT_EQ(a.CartDisp[r][k], b.CartDisp[r][k]);
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(a.SpectraCols[k][c], b.SpectraCols[k][c]);
  }
}

TEST(GaussianHeaders, EitherSpellingAtEitherColumnStartsTheDisplacements) {
  // Gaussian 09 E.01 prints "  Atom AN" (one blank between the words) after freq=vcd; Gaussian
  // 03 prints " Atom AN"; Gaussian 09 and 16 otherwise "  Atom  AN". Both readers take all.
  const Loaded usual = Load(DataFile("gaussian09/ch2o_vcd.log"), kG09);
  ASSERT_TRUE(usual.outcome.loaded);
  for (InputFormatId f : {kG03, kG09}) {
    const Loaded e01 = Load(DataFile("gaussian09/ch2o_vcd_e01_header.log"), f);
    ASSERT_TRUE(e01.outcome.loaded);
    expectSameModes(e01.model, usual.model);
  }
  const Loaded g03 = Load(DataFile("gaussian03/ch2o_ir.log"), kG03);
  const Loaded g03as09 = Load(DataFile("gaussian03/ch2o_ir.log"), kG09);
  ASSERT_TRUE(g03.outcome.loaded);
  ASSERT_TRUE(g03as09.outcome.loaded);
  expectSameModes(g03as09.model, g03.model);
}

TEST(GaussianOverflow, AFieldOfAsterisksIsAnUnknownValueWithOneWarning) {
  // Mode 3's IR intensity overflowed Gaussian's format.
  const std::string path = DataFile("gaussian09/ir_overflow.log");
  const int line = test::LineOf(SplitLines(ReadFile(path)), " IR Inten");
  for (InputFormatId f : {kG03, kG09}) {
    const Loaded l = Load(path, f);
    ASSERT_TRUE(l.outcome.loaded);
    const MoleculeModel& m = l.model;
    ASSERT_EQ(l.outcome.warnings.size(), 1u);
    const std::string& w = l.outcome.warnings[0];
    EXPECT_NE(w.find(path + ":" + std::to_string(line) + ":"), std::string::npos) << w;
    EXPECT_NE(w.find("mode 3"), std::string::npos) << w;
    EXPECT_NE(w.find("\"IR Inten    --\""), std::string::npos) << w;
    EXPECT_EQ(m.SpectraCols[1][9], 80.5f);
    EXPECT_TRUE(IsUnknownValue(m.SpectraCols[3][9]));
    EXPECT_TRUE(IsUnknownValue(m.IrIntensity[3]));
    // The unknown intensity gives an unknown dipole strength, never a number.
    EXPECT_TRUE(IsUnknownValue(m.DipStrength[3]));
    EXPECT_FALSE(IsUnknownValue(m.DipStrength[1]));
    // file.tab writes it as "NaN", the missing value of spreadsheets, NumPy, pandas and R.
    const std::vector<std::string> table = SplitLines(l.table);
    ASSERT_EQ(table.size(), 3u + 3u + 1u);
    EXPECT_EQ(table[5].substr(table[5].size() - 13), "         NaN ");
    EXPECT_EQ(table[3].find("NaN"), std::string::npos);
  }
}

TEST(GaussianOverflow, OnlyIntensityRowsMayOverflow) {
  // A frequency or a displacement of asterisks leaves nothing to draw: the load is refused.
  const std::string text = ReadFile(DataFile("gaussian09/ch2o_vcd.log"));
  std::string msg = test::RefusalOfText(
      test::Replaced(text, "Frequencies --   1201.5000", "Frequencies --   *********"), kG09);
  EXPECT_NE(msg.find("the frequency of mode 1 is an overflow field"), std::string::npos) << msg;
  msg =
      test::RefusalOfText(test::Replaced(text, "     2   1     0.40", "     2   1     ****"), kG09);
  EXPECT_NE(msg.find("expected a number, found \"****\""), std::string::npos) << msg;
  // A row cut short is an error of its own line, never a read into the next row.
  msg = test::RefusalOfText(
      test::Replaced(text, "    11.2500                12.5000                50.1250",
                     "    11.2500                12.5000"),
      kG09);
  EXPECT_NE(msg.find(":" + std::to_string(test::LineOf(SplitLines(text), " IR Inten")) + ":"),
            std::string::npos)
      << msg;
  EXPECT_NE(msg.find("holds 2 numbers, expected 3"), std::string::npos) << msg;
}

// D and R of a mode as the mode picture prints them ("D = ... D^2", "R = ... 1E-8 D^2").
double shownD(const MoleculeModel& m, int k) {
  return m.DipStrength[k];
}
double shownR(const MoleculeModel& m, int k) {
  return m.InputFormat == static_cast<int>(InputFormatId::Gaussian98)
             ? m.RotStrengthRead[k]
             : static_cast<double>(m.RotStrength[k]) * 1e8;
}

TEST(GaussianStrengths, DipoleAndRotationalStrengthRowsAreShown) {
  // Dip. str. (1E-40 esu^2 cm^2) and Rot. str. (1E-44 esu^2 cm^2) in D^2: x 1E-4 and x 1E-8, so
  // that the picture's "R = ... 1E-8 D^2" shows the row as printed.
  const float dip[] = {34.3912f, 35.4573f, 130.0129f, 24.4844f, 11.6225f, 78.7203f};
  const float rot[] = {1.5f, -2.25f, 0.125f, -0.0625f, 3.75f, -4.5f};
  for (InputFormatId f : {kG03, kG09}) {
    const Loaded l = Load(DataFile("gaussian09/ch2o_vcd.log"), f);
    ASSERT_TRUE(l.outcome.loaded);
    const MoleculeModel& m = l.model;
    EXPECT_TRUE(m.StrengthsFromFile);
    for (int k = 1; k <= 6; ++k) {
      // The post-load steps keep what the reader read.
      EXPECT_FLOAT_EQ(m.DipStrength[k], dip[k - 1] * 1e-4f) << "mode " << k;
      EXPECT_FLOAT_EQ(m.RotStrength[k], rot[k - 1] * 1e-8f) << "mode " << k;
      EXPECT_NEAR(shownR(m, k), rot[k - 1], 1e-5) << "mode " << k;
      EXPECT_EQ(m.RotStrengthRead[k], rot[k - 1]);
    }
  }
}

TEST(GaussianStrengths, IrIntensityGivesTheDipoleStrengthWithoutADipStrRow) {
  const Loaded l = Load(DataFile("gaussian03/ch2o_ir.log"), kG03);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  const long double root = std::sqrt(2 * std::numbers::pi_v<long double>);
  for (int k = 1; k <= m.ModeCount; ++k) {
    const float want = static_cast<float>(static_cast<long double>(m.IrIntensity[k]) / root /
                                          std::fabs(static_cast<long double>(m.Freq[k]) + 1e-5L));
    EXPECT_EQ(m.DipStrength[k], want) << "mode " << k;
    EXPECT_GT(m.DipStrength[k], 0.0f);
    EXPECT_EQ(m.RotStrength[k], 0.0f);
  }
}

TEST(GaussianStrengths, Gaussian98ShowsTheSameDAndREverywhere) {
  // The picture shows DipStrength (the printed "Dip. str." row) and RotStrengthRead for
  // Gaussian 98; RotStrength (what nmv info prints) and file.tab's D and R columns agree with it.
  const Loaded l = Load(DataFile("gaussian98/h2o2_vcd.out"), InputFormatId::Gaussian98);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  const std::vector<std::string> table = SplitLines(l.table);
  const test::ThreeColumnListing listing =
      test::ParseThreeColumnListing(ReadFile(DataFile("gaussian98/h2o2_vcd.out")));
  ASSERT_EQ(listing.dip.size(), static_cast<std::size_t>(m.ModeCount));
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.DipStrength[k], static_cast<float>(listing.dip[k - 1])) << "mode " << k;
    EXPECT_NEAR(static_cast<double>(m.RotStrength[k]) * 1e8, shownR(m, k),
                1e-6 * std::fabs(shownR(m, k)) + 1e-9);
    const std::vector<double> v = NumbersAfter(table[2 + static_cast<std::size_t>(k)], 0);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[2], shownD(m, k), 6e-4 * std::fabs(shownD(m, k)));
    EXPECT_NEAR(v[3], shownR(m, k), 6e-4 * std::fabs(shownR(m, k)));
  }
}

TEST(GaussianStrengths, RealVcdAndRamanFilesShowTheirRows) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder not present; real Gaussian files not tested";
  {
    // g09_formaldehyde_vcd.out, mode 3: Dip. str. 130.0129, Rot. str. -0.0000, Raman Activ
    // 21.4502, IR Inten 50.4624, Depolar (P) 0.4706.
    const Loaded l = Load(corpus + "/g09_formaldehyde_vcd.out", kG09);
    ASSERT_TRUE(l.outcome.loaded);
    const MoleculeModel& m = l.model;
    EXPECT_FLOAT_EQ(m.DipStrength[3], 130.0129f * 1e-4f);
    EXPECT_EQ(m.RotStrength[3], 0.0f);
    EXPECT_EQ(m.RamanActivity[3], 21.4502f);
    EXPECT_EQ(m.IrIntensity[3], 50.4624f);
    EXPECT_EQ(m.DepolRatio[3], 0.4706f);
    EXPECT_FLOAT_EQ(m.DipStrength[6], 78.7203f * 1e-4f);
  }
  {
    // A plain freq=raman file keeps its Raman activities with the default strings.
    const Loaded l = Load(corpus + "/g09_dvb_raman.out", kG09);
    ASSERT_TRUE(l.outcome.loaded);
    const std::vector<std::string> lines = SplitLines(ReadFile(corpus + "/g09_dvb_raman.out"));
    const int at = test::LineOf(lines, " Raman Activ --");
    const std::vector<double> raman = NumbersAfter(lines[static_cast<std::size_t>(at - 1)], 15);
    ASSERT_EQ(raman.size(), 3u);
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(l.model.RamanActivity[k], static_cast<float>(raman[k - 1])) << "mode " << k;
    EXPECT_GT(l.model.DipStrength[1], 0.0f);
  }
}

}  // namespace
}  // namespace nmv
