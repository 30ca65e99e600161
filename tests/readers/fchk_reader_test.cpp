// The formatted-checkpoint reader: the stored modes of the Gaussian 16 file of the corpus, the
// modes its Hessian gives (which must be the same), checkpoints with a Hessian only (a bent and a
// linear molecule of known frequencies), the line layouts it accepts and the broken files it
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "model/elements.h"
#include "readers/format_detection.h"
#include "tests/readers/reader_test_support.h"
#include "vibrations/atom_masses.h"

namespace nmv {
namespace {

using test::DataFile;
using test::DipoleStrengthOfIr;
using test::Load;
using test::Loaded;
using test::ReadCoord;
using test::ReadFile;
using test::SplitLines;

constexpr auto kFchk = InputFormatId::Fchk;
constexpr double kBohr = 0.529177210903;
// sqrt(hartree / (bohr^2 amu)) in cm-1.
constexpr double kWavenumber = 5140.4871437;

// The integer and real arrays of a checkpoint, read here on their own: a header has its type in
// column 44 and "N=" after it; the values are the blank-separated numbers of the lines after it.
std::map<std::string, std::vector<double>> arrays(const std::string& text) {
  std::map<std::string, std::vector<double>> out;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t n = 2; n < lines.size(); ++n) {
    const std::string& h = lines[n];
    if (h.size() < 50 || (h[43] != 'I' && h[43] != 'R') || h.find("N=") == std::string::npos)
      continue;
    const std::size_t count = std::stoul(h.substr(h.find("N=") + 2));
    std::vector<double>& v = out[h.substr(0, h.find_last_not_of(' ', 39) + 1)];
    for (std::size_t k = n + 1; v.size() < count; ++k) {
      std::istringstream s(lines[k]);
      for (double x; s >> x;) v.push_back(x);
    }
  }
  return out;
}

// `text` without the sections whose names start with `prefix`.
std::string withoutSections(const std::string& text, const std::string& prefix) {
  std::string out;
  bool dropping = false;
  for (const std::string& line : SplitLines(text)) {
    const bool header = line.size() > 43 && line[0] != ' ' && line[40] == ' ';
    if (header) dropping = line.rfind(prefix, 0) == 0;
    if (!dropping) out += line + "\n";
  }
  return out;
}

std::string corpusFile() {
  const std::string dir = test::CorpusDir();
  return dir.empty() ? std::string() : dir + "/fchk16_dvb_ir.fchk";
}

// ---- The Gaussian 16 file of the corpus ------------------------------------------------------

TEST(FchkReader, LoadsTheStoredModesOfTheCorpusFileWithAllItsNumbers) {
  const std::string path = corpusFile();
  if (path.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  auto a = arrays(ReadFile(path));
  const std::vector<double>& z = a["Atomic numbers"];
  const std::vector<double>& xyz = a["Current cartesian coordinates"];
  const std::vector<double>& mass = a["Real atomic weights"];
  const std::vector<double>& e2 = a["Vib-E2"];
  const std::vector<double>& modes = a["Vib-Modes"];
  ASSERT_EQ(z.size(), 20u);
  ASSERT_EQ(modes.size(), 54u * 60u);  // "Vib-NDim" says 20

  const Loaded l = Load(path, kFchk);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, 20);
  ASSERT_EQ(m.ModeCount, 54);
  EXPECT_TRUE(l.outcome.warnings.empty());
  EXPECT_TRUE(m.StrengthsFromFile);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(m.AtomType[i], static_cast<int>(z[i - 1]));
    EXPECT_EQ(m.AtomSymbol[i], ElementSymbols[m.AtomType[i]]);
    EXPECT_EQ(m.AtomMass[i], static_cast<float>(mass[i - 1]));
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(ReadCoord(m, i, c), xyz[3 * (i - 1) + c - 1] * kBohr, 2e-6);
  }
  EXPECT_EQ(m.Freq[1], 53.1980918f);   // the file's first frequency
  EXPECT_EQ(m.Freq[54], 3548.33202f);  // and its last
  EXPECT_EQ(m.IrIntensity[3], 0.372723193f);
  for (int k = 1; k <= 54; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    EXPECT_EQ(m.Freq[k], static_cast<float>(e2[k - 1]));
    const double ir = e2[3 * 54 + k - 1];  // the fourth block of Vib-E2
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(ir));
    EXPECT_NEAR(m.DipStrength[k], DipoleStrengthOfIr(ir, e2[k - 1]), 1e-6 * ir + 1e-15);
    for (int r = 1; r <= 60; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(modes[(k - 1) * 60 + r - 1])) << r;
  }
  EXPECT_EQ(l.form.Edit3, "54");
  EXPECT_EQ(l.form.Label2, "20 atoms");
  EXPECT_EQ(DetectFormat(path), kFchk);
}

// Without its Vib-* sections the same file gives its modes from the Hessian: the same
// frequencies, IR intensities and displacements (up to sign).
TEST(FchkReader, TheHessianOfTheCorpusFileGivesItsStoredModes) {
  const std::string path = corpusFile();
  if (path.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string hessianOnly = withoutSections(ReadFile(path), "Vib-");
  ASSERT_EQ(hessianOnly.find("Vib-Modes"), std::string::npos);
  ASSERT_NE(hessianOnly.find("Cartesian Force Constants"), std::string::npos);
  test::TempDir dir;
  const std::string computedPath = dir.file("dvb_hessian_only.fchk");
  test::WriteFile(computedPath, hessianOnly);

  const Loaded stored = Load(path, kFchk);
  const Loaded computed = Load(computedPath, kFchk);
  ASSERT_TRUE(computed.outcome.loaded);
  const MoleculeModel& s = stored.model;
  const MoleculeModel& c = computed.model;
  ASSERT_EQ(c.ModeCount, 54);
  double freqDiff = 0, irDiff = 0, dispDiff = 0;
  for (int k = 1; k <= 54; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    freqDiff = std::max(freqDiff, std::fabs(static_cast<double>(c.Freq[k]) - s.Freq[k]));
    EXPECT_NEAR(c.Freq[k], s.Freq[k], 0.1);
    irDiff = std::max(irDiff, std::fabs(static_cast<double>(c.IrIntensity[k]) - s.IrIntensity[k]));
    EXPECT_NEAR(c.IrIntensity[k], s.IrIntensity[k], 1e-4 * s.IrIntensity[k] + 1e-4);
    EXPECT_NEAR(c.DipStrength[k], s.DipStrength[k], 1e-3 * s.DipStrength[k] + 1e-7);
    // The direction of the transition dipole is d mu / dQ in both.
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(std::fabs(c.ElDipole[k][a]), std::fabs(s.ElDipole[k][a]), 1e-3);
    double dot = 0;
    for (int r = 1; r <= 60; ++r) dot += c.CartDisp[r][k] * s.CartDisp[r][k];
    const float sign = dot < 0 ? -1.0f : 1.0f;
    for (int r = 1; r <= 60; ++r) {
      dispDiff = std::max(
          dispDiff, static_cast<double>(std::fabs(c.CartDisp[r][k] - sign * s.CartDisp[r][k])));
      EXPECT_NEAR(c.CartDisp[r][k], sign * s.CartDisp[r][k], 1e-6) << "coordinate " << r;
    }
  }
  RecordProperty("largest_frequency_difference_cm1", std::to_string(freqDiff));
  RecordProperty("largest_ir_difference_km_mol", std::to_string(irDiff));
  RecordProperty("largest_displacement_difference", std::to_string(dispDiff));
}

// ---- Checkpoints with a Hessian only ---------------------------------------------------------

// Water in a valence force field (bond stretches k_r = 0.5 hartree/bohr^2, bend k_theta = 0.16
// hartree/rad^2, r = 0.9572 A, 104.52 degrees, in the yz plane, C2 axis z), point charges
// -0.66, 0.33, 0.33 for the dipole derivatives and an isotropic bond polarisability
// d alpha / d r = 1.3 bohr^2 for the polarisability derivatives.
struct Water {
  double mO = 15.99491461, mH = 1.00782504;
  double r = 0.9572 / kBohr, half = 104.52 / 2 * std::numbers::pi / 180;
  double kr = 0.5, kTheta = 0.16;
  double charge[3] = {-0.66, 0.33, 0.33};
  double alphaPrime = 1.3;

  // The frequencies of an XY2 molecule in a valence force field (Herzberg), ascending: bend,
  // symmetric stretch, antisymmetric stretch.
  std::vector<double> frequencies() const {
    const double q = mH / mO, kd = kTheta / (r * r);
    const double c2 = std::cos(half) * std::cos(half), s2 = std::sin(half) * std::sin(half);
    const double sum = (1 + 2 * q * c2) * kr / mH + 2 * (1 + 2 * q * s2) * kd / mH;
    const double product = 2 * (1 + 2 * q) * kr * kd / (mH * mH);
    const double root = std::sqrt(sum * sum - 4 * product);
    const double l3 = (1 + 2 * q * s2) * kr / mH;
    return {std::sqrt((sum - root) / 2) * kWavenumber, std::sqrt((sum + root) / 2) * kWavenumber,
            std::sqrt(l3) * kWavenumber};
  }
};

// The reduced mass of a mode of unit displacement d: 1 / |l|^2 with l = d / |l|, which is
// sum m d^2.
double reducedMass(const MoleculeModel& m, int k) {
  double mu = 0;
  for (int r = 1; r <= m.CoordCount; ++r)
    mu += m.AtomMass[(r + 2) / 3] * m.CartDisp[r][k] * m.CartDisp[r][k];
  return mu;
}

TEST(FchkReader, TheModesOfAHessianAreThoseOfItsForceField) {
  const Water w;
  const Loaded l = Load(DataFile("fchk/water_hessian.fchk"), kFchk);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, 3);
  ASSERT_EQ(m.ModeCount, 3);  // 3N - 6
  EXPECT_EQ(m.AtomMass[1], static_cast<float>(w.mO));
  EXPECT_EQ(m.AtomSymbol[2], " H");
  EXPECT_NEAR(ReadCoord(m, 2, 2), w.r * std::sin(w.half) * kBohr, 1e-6);
  const std::vector<double> freq = w.frequencies();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    EXPECT_NEAR(m.Freq[k], freq[static_cast<std::size_t>(k - 1)], 0.01);
    // Unit displacements.
    double sum = 0;
    for (int r = 1; r <= 9; ++r) sum += m.CartDisp[r][k] * m.CartDisp[r][k];
    EXPECT_NEAR(sum, 1.0, 1e-6);
    // Point charges: d mu / dQ = sum q_a l_a, l = d / sqrt(mu); 974.8801 km/mol per e^2/amu.
    const double mu = reducedMass(m, k);
    double dmu[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c)
        dmu[c] += w.charge[a] * m.CartDisp[3 * a + c + 1][k] / std::sqrt(mu);
    const double ir = 974.8801 * (dmu[0] * dmu[0] + dmu[1] * dmu[1] + dmu[2] * dmu[2]);
    EXPECT_NEAR(m.IrIntensity[k], ir, 1e-3 * ir);
    EXPECT_NEAR(m.DipStrength[k], DipoleStrengthOfIr(ir, m.Freq[k]),
                1e-3 * DipoleStrengthOfIr(ir, m.Freq[k]));
    // The transition dipole lies along z for the two A1 modes, along y for the B2 stretch.
    const int axis = k == 3 ? 2 : 3;
    for (int a = 1; a <= 3; ++a) {
      if (a == axis) continue;
      EXPECT_NEAR(m.ElDipole[k][a], 0.0f, 1e-4f * std::fabs(m.ElDipole[k][axis]));
    }
    // Isotropic bond polarisabilities: a' = alpha' sum (b1 + b2) l, no anisotropy, so no
    // depolarisation, and no activity in the antisymmetric stretch.
    double aPrime = 0;
    for (int h = 2; h <= 3; ++h) {
      double e[3], len = 0;
      for (int c = 0; c < 3; ++c) {
        e[c] = ReadCoord(m, h, c + 1) - ReadCoord(m, 1, c + 1);
        len += e[c] * e[c];
      }
      for (int c = 0; c < 3; ++c)
        aPrime += w.alphaPrime * e[c] / std::sqrt(len) *
                  (m.CartDisp[3 * (h - 1) + c + 1][k] - m.CartDisp[c + 1][k]) / std::sqrt(mu);
    }
    const double activity = 45 * aPrime * aPrime * std::pow(kBohr, 4);
    EXPECT_NEAR(m.RamanActivity[k], activity, 1e-3 * activity + 1e-6);
    EXPECT_NEAR(m.DepolRatio[k], 0.0f, 1e-5f);
  }
  EXPECT_GT(m.RamanActivity[2], 1.0f);
  EXPECT_TRUE(l.outcome.warnings.empty());
  EXPECT_FALSE(l.form.Label3Visible);
}

TEST(FchkReader, ALinearMoleculeHasThreeNMinusFiveModes) {
  // CO2 along z: stretches k_r = 1.0, bends k_theta = 0.12 about x and y, r = 1.16 A.
  const double mC = 12.0, mO = 15.99491461, r = 1.16 / kBohr, kr = 1.0, kd = 0.12 / (r * r);
  const double bend = std::sqrt(2 * (1 + 2 * mO / mC) * kd / mO) * kWavenumber;
  const double symmetric = std::sqrt(kr / mO) * kWavenumber;
  const double antisymmetric = std::sqrt((1 + 2 * mO / mC) * kr / mO) * kWavenumber;
  const Loaded l = Load(DataFile("fchk/co2_linear.fchk"), kFchk);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.ModeCount, 4);
  const double expected[4] = {bend, bend, symmetric, antisymmetric};
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(m.Freq[k], expected[k - 1], 0.01) << k;
  // The symmetric stretch moves no charge; the bends and the antisymmetric stretch do.
  EXPECT_NEAR(m.IrIntensity[3], 0.0f, 1e-6f);
  for (int k : {1, 2, 4}) EXPECT_GT(m.IrIntensity[k], 1.0f) << k;
  // No polarisability derivatives: no Raman.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(m.RamanActivity[k], 0.0f);
  EXPECT_TRUE(l.form.Label3Visible);
}

// The stored modes carry their Raman activity through l = d / sqrt(reduced mass): water's modes
// stored in Vib-E2 and Vib-Modes, next to the same polarisability derivatives, give what the
// Hessian gave.
TEST(FchkReader, StoredModesProjectThePolarizabilityDerivatives) {
  const Loaded h = Load(DataFile("fchk/water_hessian.fchk"), kFchk);
  const MoleculeModel& m = h.model;
  ASSERT_EQ(m.ModeCount, 3);
  auto section = [](const char* name, const std::vector<double>& v) {
    std::string s = name;
    s.resize(40, ' ');
    s += "   R   N=" + test::Fmt("%12.0f", static_cast<double>(v.size())) + "\n";
    for (std::size_t i = 0; i < v.size(); ++i)
      s += test::Fmt("%16.8E", v[i]) + ((i % 5 == 4 || i + 1 == v.size()) ? "\n" : "");
    return s;
  };
  std::vector<double> e2, modes;
  for (int block = 0; block < 4; ++block)
    for (int k = 1; k <= 3; ++k)
      e2.push_back(block == 0   ? m.Freq[k]
                   : block == 1 ? reducedMass(m, k)
                   : block == 2 ? 0.0
                                : m.IrIntensity[k]);
  for (int k = 1; k <= 3; ++k)
    for (int r = 1; r <= 9; ++r) modes.push_back(m.CartDisp[r][k]);
  // Stored modes a little off unit length are scaled to it.
  for (double& d : modes) d *= 1.01;
  Loaded s;
  test::LoadText(s,
                 ReadFile(DataFile("fchk/water_hessian.fchk")) + section("Vib-E2", e2) +
                     section("Vib-Modes", modes),
                 kFchk);
  ASSERT_TRUE(s.outcome.loaded);
  ASSERT_EQ(s.outcome.warnings.size(), 1u);
  EXPECT_NE(s.outcome.warnings[0].find("not of unit length"), std::string::npos);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    EXPECT_NEAR(s.model.Freq[k], m.Freq[k], 1e-4);
    EXPECT_NEAR(s.model.IrIntensity[k], m.IrIntensity[k], 1e-6 * m.IrIntensity[k] + 1e-9);
    EXPECT_NEAR(s.model.RamanActivity[k], m.RamanActivity[k], 1e-5 * m.RamanActivity[k] + 1e-6);
    EXPECT_NEAR(s.model.DepolRatio[k], m.DepolRatio[k], 1e-5);
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(s.model.ElDipole[k][a], m.ElDipole[k][a], 1e-5);
    for (int r = 1; r <= 9; ++r) EXPECT_NEAR(s.model.CartDisp[r][k], m.CartDisp[r][k], 1e-7);
  }
}

// ---- Line layouts ----------------------------------------------------------------------------

// Variants of the water fixture that give what it gives.
TEST(FchkReader, AcceptsLineEndsBlankLinesAndFreeFormatValues) {
  const std::string text = ReadFile(DataFile("fchk/water_hessian.fchk"));
  Loaded plain;
  test::LoadText(plain, text, kFchk);
  ASSERT_TRUE(plain.outcome.loaded);
  std::string crlf;
  for (const std::string& line : SplitLines(text)) crlf += line + "\r\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR LF line ends", crlf},
      {"blank lines between sections and at the end",
       test::Replaced(text, "Charge    ", "\n\nCharge    ") + "\n\n"},
      // A writer that pads its values differently: split at blanks.
      {"free-format values",
       test::Replaced(text, "  0.00000000E+00  0.00000000E+00  2.21700000E-01", " 0.0 0.0 0.2217")},
      // Fortran drops the "E" of a three-digit exponent.
      {"Fortran exponent", test::Replaced(text, "N=          54\n -0.00000000E+00  0.00000000E+00",
                                          "N=          54\n -0.00000000E+00  1.00000000-100")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l;
    test::LoadText(l, c.text, kFchk);
    ASSERT_TRUE(l.outcome.loaded);
    ASSERT_EQ(l.model.ModeCount, 3);
    EXPECT_EQ(l.table, plain.table);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(l.model.Freq[k], plain.model.Freq[k], 1e-4);
      EXPECT_NEAR(l.model.RamanActivity[k], plain.model.RamanActivity[k], 1e-4);
    }
  }
  // Without atomic weights the element table's masses serve, with a warning.
  Loaded noWeights;
  test::LoadText(noWeights, withoutSections(text, "Real atomic weights"), kFchk);
  ASSERT_TRUE(noWeights.outcome.loaded);
  ASSERT_EQ(noWeights.outcome.warnings.size(), 1u);
  EXPECT_NE(noWeights.outcome.warnings[0].find("Real atomic weights"), std::string::npos);
  EXPECT_NEAR(noWeights.model.Freq[3], plain.model.Freq[3], 5.0);
}

// ---- Broken files ----------------------------------------------------------------------------

TEST(FchkReader, RefusesBrokenFilesWithTheirLine) {
  const struct {
    const char* file;
    const char* where;  // ":LINE:" or ":LINE:COLUMN:"
    const char* phrase;
  } cases[] = {
      // Two lines of coordinates for N= 9; the second is missing.
      {"coordinates_shorter_than_count",
       ":19: ", "\"Current cartesian coordinates\" (line 17) ends after 1 lines"},
      {"skipped_array_shorter_than_count",
       ":32: ", "\"Mulliken Charges\" (line 31) ends after 0 lines"},
      {"bad_number_in_hessian", ":39:17: ", "expected a number for value 12 of the 45"},
      {"cut_in_hessian", ":41: ", "the file ends inside the array \"Cartesian Force Constants\""},
      {"no_hessian_no_modes", ": ", "no \"Vib-Modes\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = DataFile(std::string("fchk/bad/") + c.file + ".fchk");
    const std::string msg = test::Refusal(path, kFchk);
    EXPECT_EQ(msg.rfind(path + c.where, 0), 0u) << msg;
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
  // A bad atom count and a bad number in the coordinates, made from the good file.
  const std::string text = ReadFile(DataFile("fchk/water_hessian.fchk"));
  EXPECT_NE(
      test::RefusalOfText(test::Replaced(text, "I                3", "I                4"), kFchk)
          .find("\"Atomic numbers\" lists 3 atoms, but \"Number of atoms\" (line 3) is 4"),
      std::string::npos);
  const std::string bad =
      test::RefusalOfText(test::Replaced(text, "1.43042881E+00", "1.43042881E+0x"), kFchk);
  EXPECT_NE(bad.find(":18:65: expected a number for value 5 of the 9 of \"Current cartesian "
                     "coordinates\" (line 17), found \"1.43042881E+0x\""),
            std::string::npos)
      << bad;
}

// ---- Detection ------------------------------------------------------------------------------

TEST(FchkReader, OnlyCheckpointsAreTakenForCheckpoints) {
  std::vector<std::string> checkpoints = {DataFile("fchk/water_hessian.fchk"),
                                          DataFile("fchk/co2_linear.fchk")};
  if (!corpusFile().empty()) checkpoints.push_back(corpusFile());
  for (const std::string& f : checkpoints) {
    EXPECT_EQ(DetectFormat(f), kFchk) << f;
    // Whatever order the sniffers are tried in: no other format's sniffer takes it.
    const std::string head = ReadFile(f).substr(0, 256 * 1024);
    for (const FormatInfo& other : kFormats) {
      if (!other.sniff || other.id == kFchk) continue;
      EXPECT_FALSE(other.sniff(head)) << f << " " << other.caption;
    }
  }
  // No fixture of another format, and no other corpus file.
  std::vector<std::string> others;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(test::SourceDir() + "/tests/data"))
    if (e.is_regular_file() && e.path().string().find("/tests/data/fchk/") == std::string::npos)
      others.push_back(e.path().string());
  if (!test::CorpusDir().empty())
    for (const auto& e : std::filesystem::recursive_directory_iterator(test::CorpusDir()))
      if (e.is_regular_file() && e.path().extension() != ".fchk")
        others.push_back(e.path().string());
  ASSERT_GT(others.size(), 50u);
  for (const std::string& f : others) EXPECT_NE(DetectFormat(f), kFchk) << f;
}

// A checkpoint without "Real atomic weights" weighs its atoms as the program that wrote it does:
// Gaussian's formchk writes "Info1-9" and uses the standard weights, Q-Chem writes no
// "Info1-9" and uses the most abundant isotopes. File masses, where present, are the file's.
TEST(FchkReader, MassesOfACheckpointWithoutThemFollowItsProgram) {
  const std::string gaussian = ReadFile(DataFile("fchk/water_hessian.fchk"));
  const std::string weights =
      "Real atomic weights                        R   N=           3\n"
      "  1.59949146E+01  1.00782504E+00  1.00782504E+00\n";
  const std::string info =
      "Info1-9                                    I   N=           9\n"
      "           5           5           0           0           0         100\n"
      "           6          18        -502\n";
  const std::string noWeights = test::Replaced(gaussian, weights, "");
  const std::string qchem = test::Replaced(noWeights, info, "");
  const std::string qchemWithWeights = test::Replaced(gaussian, info, "");
  const struct {
    const char* name;
    std::string text;
    MassConvention masses;
    bool fileMasses;
  } cases[] = {
      {"Gaussian", gaussian, MassConvention::StandardWeights, true},
      {"GaussianWithoutWeights", noWeights, MassConvention::StandardWeights, false},
      {"QChem", qchem, MassConvention::MostAbundantIsotope, false},
      {"QChemWithWeights", qchemWithWeights, MassConvention::MostAbundantIsotope, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l;
    test::LoadText(l, c.text, kFchk);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.Masses, c.masses);
    for (int i = 1; i <= 3; ++i) {
      const int z = l.model.AtomType[i];
      const double want =
          c.fileMasses ? (i == 1 ? 15.9949146 : 1.00782504) : ConventionMass(c.masses, z);
      EXPECT_NEAR(l.model.AtomMass[i], want, 1e-5) << "atom " << i;
    }
    const bool warned =
        !l.outcome.warnings.empty() &&
        l.outcome.warnings[0].find("no \"Real atomic weights\"") != std::string::npos;
    EXPECT_EQ(warned, !c.fileMasses);
    if (warned) {
      EXPECT_EQ(l.outcome.warnings[0].find("Q-Chem") != std::string::npos,
                c.masses == MassConvention::MostAbundantIsotope)
          << l.outcome.warnings[0];
    }
  }
}

}  // namespace
}  // namespace nmv
