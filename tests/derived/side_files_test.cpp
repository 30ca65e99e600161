// file.tab, file.x, file.sc and dapo.txt, byte for byte.
#include "derived/side_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "derived/number_format.h"

namespace nmv {
namespace {

TEST(NumberFormat, WritesTheThreeFieldKinds) {
  // The mantissa takes width minus 9 decimals: width 12 gives 3 decimals and width 13 gives 4. The
  // rest is a sign or space, one digit, the point, E, the exponent sign and four exponent digits.
  EXPECT_EQ(ExpW(123.4, 12), " 1.234E+0002");
  EXPECT_EQ(ExpW(-0.0012346, 13), "-1.2346E-0003");
  EXPECT_EQ(ExpW(0, 12), " 0.000E+0000");
  // 9.9996 rounds to 10.000, which is renormalised to 1.000 with the exponent raised by one.
  EXPECT_EQ(ExpW(9.9996, 12), " 1.000E+0001") << "rounding carries into the exponent";
  EXPECT_EQ(ExpW(1e-300, 12).size(), 12u);
  EXPECT_EQ(IntW(7, 4), "   7");
  EXPECT_EQ(IntW(123456, 4), "123456") << "widened, not cut";
  EXPECT_EQ(FixedW(-1.5, 10, 3), "    -1.500");
  // An unknown value is printed as NaN, right-aligned in the full field width.
  EXPECT_EQ(ExpW(kUnknownValue, 12), "         NaN");
  EXPECT_EQ(FixedW(kUnknownValue, 10, 5), "       NaN");
}

MoleculeModel sixModes() {
  MoleculeModel m;
  AllocateModel(m, 3, 6);
  m.AtomCount = 3;
  m.ModeCount = 6;
  // Index 0 is unused because modes count from 1. Modes at 0, 0.05 and -0.05 are dropped from the
  // table below, while -0.06 is kept.
  const float freqs[] = {0, 0.05f, -0.06f, 100, -0.05f, 1500.5f, 3000};
  for (int k = 1; k <= 6; ++k) m.Freq[k] = freqs[k];
  m.ElDipole[3][1] = 0.1f;  // mode 3 is the one at 100 cm-1
  m.MagDipole[3][1] = 2e-6f;
  m.RamanActivity[3] = 12.5f;
  return m;
}

TEST(ScFiles, KeepStrengthsTheReaderReadAndWriteUnknownValuesAsNaN) {
  MoleculeModel m = sixModes();
  m.StrengthsFromFile = true;
  m.DipStrength[3] = 0.25f;
  m.RotStrength[3] = 3e-8f;
  m.DipStrength[6] = kUnknownValue;
  std::string sc, dapo;
  ScFilesText(m, sc, dapo);
  // Not recomputed from the dipoles (which would give 0.01 and 2e-7).
  EXPECT_EQ(m.DipStrength[3], 0.25f);
  EXPECT_EQ(m.RotStrength[3], 3e-8f);
  EXPECT_TRUE(IsUnknownValue(m.DipStrength[6]));
  // The unknown dipole strength of mode 6 becomes a row of NaN fields in dapo.txt.
  EXPECT_NE(dapo.find("      NaN       NaN       NaN       NaN"), std::string::npos) << dapo;
  // file.tab's generic row shows the same D and R as the picture.
  const std::string t = SpectrumTableText(m, TspectraformState{});
  // The dipole strength takes a 13-character field and the rotatory strength a 12-character field,
  // four spaces apart.
  EXPECT_NE(t.find(ExpW(0.25, 13) + "    " + ExpW(3e-8f, 12)), std::string::npos) << t;
  EXPECT_NE(t.find("          NaN"), std::string::npos) << t;

  MoleculeModel fromDipoles = sixModes();
  ScFilesText(fromDipoles, sc, dapo);
  // Recomputed here as the square of the 0.1 dipole component: 0.01.
  EXPECT_FLOAT_EQ(fromDipoles.DipStrength[3], 0.01f);
}

TEST(SpectrumTable, SkipsNearZeroModesAndNumbersTheRowsWritten) {
  MoleculeModel m = sixModes();
  const std::string t = SpectrumTableText(m, TspectraformState{});
  const std::string hy(50, '-');
  // Rows are numbered by the rows written, so mode 3 is row 2, and its Raman activity of 12.5
  // fills the last column.
  EXPECT_EQ(t,
            "Normal mode * dipole strength * rotatory strength\r\n"
            "      cm^-1         D^2               cgs*1e44\r\n" +
                hy + "\r\n" +
                "   1    -0.060     0.0000E+0000     0.000E+0000  0.000E+0000\r\n"
                "   2   100.000     1.0000E-0002     2.000E-0007  1.250E+0001\r\n"
                "   3  1500.500     0.0000E+0000     0.000E+0000  0.000E+0000\r\n"
                "   4  3000.000     0.0000E+0000     0.000E+0000  0.000E+0000\r\n" +
                hy + "\r\n");
}

TEST(SpectrumTable, GaussianLayoutsUseTheirOwnColumns) {
  MoleculeModel m = sixModes();
  m.Facts.RotStrengthAsPrinted = true;  // a Gaussian 98 output's
  m.DipStrength[3] = 5;                 // the dipole strength the Gaussian 98 reader keeps
  m.RotStrengthRead[3] = -1;
  // With RotStrengthAsPrinted, the table shows RotStrengthRead and the stored dipole strength as
  // they are, not values from the dipoles.
  std::string t = SpectrumTableText(m, TspectraformState{});
  EXPECT_NE(t.find("   2   100.000     5.0000E+0000    -1.000E+0000  1.250E+0001\r\n"),
            std::string::npos)
      << t;

  TspectraformState chooser;
  chooser.Edit[1] = "Short";                      // printed as it is
  chooser.Edit[2] = "Rot. str.   --xyz";          // cut to 12
  // The designated initializer resets every other fact, so RotStrengthAsPrinted is off again.
  m.Facts = FormatFacts{.SpectraColumns = true};  // a Gaussian 09 output's
  for (int c = 1; c <= 9; ++c) m.SpectraCols[3][c] = static_cast<float>(c);
  t = SpectrumTableText(m, chooser);
  EXPECT_EQ(t.substr(0, t.find('\r')),
            "  NM   Energy Short Rot. str.    Raman1 Fr= 1 Depolar (P)  Depolar (U)  CID1         "
            "ROA1   Fr= 1 ROA1   Fr= 2 IR Inten    ");
  EXPECT_NE(t.find("   2   100.000 1.000E+0000  2.000E+0000  3.000E+0000 "), std::string::npos);
  // The ninth column of mode 3 closes the row, followed by one space before CRLF.
  EXPECT_NE(t.find(" 9.000E+0000 \r\n"), std::string::npos);
}

TEST(SpectrumTable, EmptyTableAndSpecificName) {
  MoleculeModel m;
  AllocateModel(m, 1, 0);
  const std::string t = SpectrumTableText(m, TspectraformState{});
  // With no modes, only the three heading lines and the closing hyphen line remain.
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 4);
  TspectraformState named;
  named.CheckBox1 = true;
  // With CheckBox1 set, the table is named after the input: its extension is replaced, or .tab is
  // added. Otherwise it is file.tab in the output folder.
  EXPECT_EQ(SpectrumTablePath(".", "/data/run/mol.log", named), "/data/run/mol.tab");
  EXPECT_EQ(SpectrumTablePath(".", "/data/run/mol", named), "/data/run/mol.tab");
  EXPECT_EQ(SpectrumTablePath("/tmp/x", "/data/run/mol.log", TspectraformState{}),
            "/tmp/x/file.tab");
}

TEST(XFile, WritesNumberedAtomsWithFourNeighbourColumns) {
  MoleculeModel m;
  AllocateModel(m, 2, 1);
  m.AtomCount = 2;
  m.AtomType[1] = 6;
  m.Coords[1][1] = 1.5f;
  m.Coords[2][3] = -12.25f;
  m.Neighbours[1][1] = 2;
  m.Neighbours[2][1] = 1;
  m.AtomCharge[2] = -0.25f;
  const std::string x = XFileText(m);
  EXPECT_EQ(x,
            "file.x\r\n2\r\n"
            "   6   1.50000   0.00000   0.00000    2    0    0    0  0  0  0   0.00000\r\n"
            "   0   0.00000   0.00000 -12.25000    1    0    0    0  0  0  0  -0.25000\r\n");
  // The header takes 11 characters ("file.x", CRLF, "2", CRLF), so each atom line is 73 characters
  // before its CRLF.
  EXPECT_EQ(x.find("\r\n", 12) - 11, 73u);
}

TEST(ScFiles, ListStatesTransitionsAndDipoleAngles) {
  MoleculeModel m;
  AllocateModel(m, 1, 4);
  m.AtomCount = 1;
  m.ModeCount = 4;
  m.Freq[1] = 1000;  // collinear dipoles
  m.ElDipole[1][3] = 0.1f;
  m.MagDipole[1][3] = 1e-6f;
  m.Freq[2] = -120;  // listed in file.sc, not in dapo.txt
  m.RotStrength[2] = 7;
  m.Freq[3] = 0.01f;  // left out everywhere
  m.Freq[4] = 500;    // opposite dipoles
  m.ElDipole[4][1] = 0.2f;
  m.MagDipole[4][1] = -3e-6f;
  // The centre's three components are printed in file.sc as a tenth of their values: 0.1, -0.2 and
  // 0.05.
  m.GeomCentre = {0, 1.0f, -2.0f, 0.5f};
  std::string sc, dapo;
  ScFilesText(m, sc, dapo);
  // State energies scale with frequency (1000 gives 0.1239842, 500 gives half that). A
  // transition's last field is the dot product of its dipoles: 0.1 * 1e-6 = 1e-7 and 0.2 * -3e-6 =
  // -6e-7. The negative mode keeps its stored 7 with zero dipoles.
  EXPECT_EQ(
      sc,
      "1 0\r\n1 0\r\n"
      "   0.100000  -0.200000   0.050000\r\n"
      " 5  quantum states\r\n\r\n"
      "   1      0.0000000 0.0 0.0 0.0\r\n"
      "   2      0.1239842 0.0 0.0 0.0\r\n"
      "   3     -0.0148781 0.0 0.0 0.0\r\n"
      "   4      0.0619921 0.0 0.0 0.0\r\n"
      "\r\n"
      "2   0.000000  0.000000  0.100000  0.000000000  0.000000000  0.000001000  1.0000E-0007\r\n"
      "3   0.000000  0.000000  0.000000  0.000000000  0.000000000  0.000000000  7.0000E+0000\r\n"
      "4   0.200000  0.000000  0.000000 -0.000003000  0.000000000  0.000000000 -6.0000E-0007\r\n"
      "\r\n 0\r\n");
  // dapo.txt lists only modes 1 and 4, at angles 0 and 180 degrees with cosines 1 and -1.
  ASSERT_EQ(std::count(dapo.begin(), dapo.end(), '\n'), 2);
  EXPECT_EQ(dapo.substr(0, 29), "   1        1000.00       0.0");
  EXPECT_EQ(dapo.substr(29, 10), "  1.000000");
  const std::string second = dapo.substr(dapo.find('\n') + 1);
  EXPECT_EQ(second.substr(0, 39), "   4         500.00     180.0 -1.000000");
  // Worked: 0.2 squared gives 0.04.
  EXPECT_FLOAT_EQ(m.DipStrength[4], 0.04f);
  EXPECT_FLOAT_EQ(m.RotStrength[2], 7) << "negative modes keep what they held";
}

TEST(ScFiles, ZeroDipolesGiveZeroAngles) {
  MoleculeModel m;
  AllocateModel(m, 1, 1);
  m.AtomCount = 1;
  m.ModeCount = 1;
  m.Freq[1] = 800;
  std::string sc, dapo;
  ScFilesText(m, sc, dapo);
  // Zero dipoles print an angle and cosine of zero, not NaN.
  EXPECT_EQ(dapo, "   1         800.00       0.0  0.000000   0.00000   0.00000\r\n");
}

}  // namespace
}  // namespace nmv
