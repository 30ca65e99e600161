// The Turbomole reader: the corpus run as a folder, as its control file and as the aoforce log;
// the Turbomole 5 layout, an xtb folder whose modes come from the Hessian, and broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/elements.h"
#include "reader_test_support.h"
#include "vibrations/hessian_modes.h"
#include "vibrations/isotopes.h"

namespace nmv {
namespace {

using test::DataFile;
using test::Load;
using test::Loaded;
using test::ReadCoord;

constexpr double kBohr = 0.529177210903;
constexpr InputFormatId kTm = InputFormatId::Turbomole;

std::string corpusRun() {
  const std::string dir = test::CorpusDir();
  return dir.empty() ? dir : dir + "/turbomole72_aoforce";
}

// The data lines of group `name` in `text` (up to the next "$" line).
std::vector<std::string> groupLines(const std::string& text, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : test::SplitLines(text)) {
    if (!l.empty() && l[0] == '$') {
      if (in) break;
      in = l.rfind(name, 0) == 0;
      continue;
    }
    if (in) out.push_back(l);
  }
  return out;
}

// A 3N x 3N matrix group read here independently: rows "i j v...", or the numbers alone.
std::vector<double> matrixOf(const std::string& text, const std::string& name) {
  std::vector<double> out;
  for (const std::string& l : groupLines(text, name)) {
    std::istringstream s(l);
    std::string tok;
    std::vector<std::string> t;
    while (s >> tok) t.push_back(tok);
    const bool indexed = t.size() > 2 && t[0].find('.') == std::string::npos;
    for (std::size_t k = indexed ? 2 : 0; k < t.size(); ++k) out.push_back(std::stod(t[k]));
  }
  return out;
}

struct SpectrumRow {
  std::string symmetry;
  double freq, ir;
};

std::vector<SpectrumRow> spectrumOf(const std::string& text) {
  std::vector<SpectrumRow> rows;
  for (const std::string& l : groupLines(text, "$vibrational spectrum")) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream s(l);
    std::vector<std::string> t;
    for (std::string tok; s >> tok;) t.push_back(tok);
    const bool labelled = t[1].find('.') == std::string::npos;
    rows.push_back(
        {labelled ? t[1] : "", std::stod(t[labelled ? 2 : 1]), std::stod(t[labelled ? 3 : 2])});
  }
  return rows;
}

// ---- The corpus run ---------------------------------------------------------------------------

// The folder and its control file give every number of the files: the 31 atoms of $coord, the
// 87 labelled rows of vibspectrum (the six unlabelled ones left out) and their columns of
// vib_normal_modes as written.
TEST(TurbomoleReader, CorpusFolderAndControlLoadEveryNumberOfTheRun) {
  const std::string run = corpusRun();
  if (run.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::vector<SpectrumRow> spectrum = spectrumOf(test::ReadFile(run + "/vibspectrum"));
  const std::vector<double> modes =
      matrixOf(test::ReadFile(run + "/vib_normal_modes"), "$vibrational normal modes");
  const std::vector<std::string> coord = groupLines(test::ReadFile(run + "/coord"), "$coord");
  ASSERT_EQ(spectrum.size(), 93u);
  ASSERT_EQ(modes.size(), 93u * 93u);
  for (const std::string& path : {run, run + "/control", run + "/vibspectrum"}) {
    SCOPED_TRACE(path);
    const Loaded l = Load(path, kTm);
    ASSERT_TRUE(l.outcome.loaded);
    const MoleculeModel& m = l.model;
    ASSERT_EQ(m.AtomCount, 31);
    ASSERT_EQ(m.ModeCount, 87);
    EXPECT_EQ(m.Freq[1], 23.51f);
    EXPECT_EQ(m.Freq[87], 3143.98f);
    EXPECT_EQ(m.IrIntensity[74], 319.31301f);
    EXPECT_NEAR(ReadCoord(m, 1, 1), -4.23924353209492 * kBohr, 2e-6);
    EXPECT_EQ(m.AtomType[9], 7);
    EXPECT_EQ(m.AtomSymbol[9], " N");
    EXPECT_EQ(m.AtomMass[12], static_cast<float>(AtomicMasses[8]));
    EXPECT_TRUE(m.StrengthsFromFile);
    for (int i = 1; i <= 31; ++i) {
      std::istringstream s(coord[static_cast<std::size_t>(i - 1)]);
      double xyz[3];
      s >> xyz[0] >> xyz[1] >> xyz[2];
      for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), xyz[a - 1] * kBohr, 4e-6);
    }
    for (int k = 1; k <= 87; ++k) {
      const SpectrumRow& row = spectrum[static_cast<std::size_t>(k + 5)];
      EXPECT_EQ(row.symmetry, "a");
      EXPECT_EQ(m.Freq[k], static_cast<float>(row.freq)) << "mode " << k;
      EXPECT_EQ(m.IrIntensity[k], static_cast<float>(row.ir)) << "mode " << k;
      for (int r = 1; r <= 93; ++r)
        ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(modes[(r - 1) * 93u + k + 5u]))
            << "mode " << k << " coordinate " << r;
    }
  }
}

// The aoforce log alone gives the same run, to the digits it prints, with its own masses.
TEST(TurbomoleReader, CorpusLogAgreesWithTheFolder) {
  const std::string run = corpusRun();
  if (run.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const Loaded folder = Load(run, kTm);
  const Loaded log = Load(run + "/vib.out", kTm);
  ASSERT_TRUE(folder.outcome.loaded);
  ASSERT_TRUE(log.outcome.loaded);
  const MoleculeModel& a = folder.model;
  const MoleculeModel& b = log.model;
  ASSERT_EQ(b.AtomCount, a.AtomCount);
  ASSERT_EQ(b.ModeCount, a.ModeCount);
  EXPECT_EQ(b.AtomMass[1], 12.01115f);
  EXPECT_EQ(b.AtomMass[11], 1.00797f);
  EXPECT_EQ(b.IrIntensity[74], 319.31f);
  for (int i = 1; i <= a.AtomCount; ++i) {
    EXPECT_EQ(b.AtomType[i], a.AtomType[i]);
    EXPECT_NEAR(b.AtomMass[i], a.AtomMass[i], 2e-3);
    for (int c = 1; c <= 3; ++c) EXPECT_NEAR(ReadCoord(b, i, c), ReadCoord(a, i, c), 1e-5);
  }
  for (int k = 1; k <= a.ModeCount; ++k) {
    EXPECT_EQ(b.Freq[k], a.Freq[k]) << "mode " << k;
    EXPECT_NEAR(b.IrIntensity[k], a.IrIntensity[k], 0.005) << "mode " << k;
    EXPECT_NEAR(b.DipStrength[k], a.DipStrength[k], 0.005 / 2.5 / a.Freq[k] + 1e-9) << "mode " << k;
    for (int r = 1; r <= a.CoordCount; ++r)
      ASSERT_NEAR(b.CartDisp[r][k], a.CartDisp[r][k], 5.1e-6) << "mode " << k << " coord " << r;
  }
}

// The Hessian of the run, diagonalised with the table's average atomic weights, gives the
// wavenumbers of vibspectrum: the modes that a folder without vib_normal_modes shows.
TEST(TurbomoleReader, CorpusHessianGivesTheSpectrumsWavenumbers) {
  const std::string run = corpusRun();
  if (run.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::vector<double> hessian = matrixOf(test::ReadFile(run + "/hessian"), "$hessian");
  const std::vector<std::string> coord = groupLines(test::ReadFile(run + "/coord"), "$coord");
  std::vector<double> masses, xyz;
  const Loaded folder = Load(run, kTm);
  ASSERT_TRUE(folder.outcome.loaded);
  for (int i = 1; i <= 31; ++i) {
    masses.push_back(folder.model.AtomMass[i]);
    for (int c = 1; c <= 3; ++c) xyz.push_back(ReadCoord(folder.model, i, c));
  }
  const HessianModes hm = ModesFromHessian(hessian, masses, xyz);
  ASSERT_EQ(hm.ModeCount(), 87);
  double worst = 0;
  for (int k = 1; k <= 87; ++k)
    worst = std::max(worst, std::fabs(hm.frequency[k - 1] - folder.model.Freq[k]));
  EXPECT_LT(worst, 0.1) << "largest difference in cm-1";
  RecordProperty("largest_difference_cm1", std::to_string(worst));

  // The folder without vib_normal_modes: its modes are the Hessian's, the same vectors up to sign.
  test::TempDir dir;
  for (const char* f : {"coord", "vibspectrum", "hessian"})
    std::filesystem::copy_file(run + "/" + f, dir.file(f));
  const Loaded l = Load(dir.path(), kTm);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.outcome.warnings.empty());
  ASSERT_EQ(l.model.ModeCount, 87);
  for (int k = 1; k <= 87; ++k) {
    EXPECT_EQ(l.model.Freq[k], folder.model.Freq[k]);
    double dot = 0, norm = 0;
    for (int r = 1; r <= 93; ++r) {
      dot += l.model.CartDisp[r][k] * folder.model.CartDisp[r][k];
      norm += l.model.CartDisp[r][k] * l.model.CartDisp[r][k];
    }
    EXPECT_NEAR(norm, 1.0, 1e-5) << "mode " << k;
    EXPECT_GT(std::fabs(dot), 0.99) << "mode " << k;
  }
}

// ---- The project's water fixtures -------------------------------------------------------------

// Turbomole 5 (every group inline in control), the aoforce log and the xtb folder (modes from
// its Hessian) give the same three vibrations of water.
TEST(TurbomoleReader, WaterInEveryLayoutGivesTheSameVibrations) {
  const std::string control = test::ReadFile(DataFile("turbomole/water_tm5.control"));
  const std::vector<double> modes = matrixOf(control, "$vibrational normal modes");
  ASSERT_EQ(modes.size(), 81u);
  const Loaded tm5 = Load(DataFile("turbomole/water_tm5.control"), kTm);
  const Loaded log = Load(DataFile("turbomole/water_aoforce.out"), kTm);
  const Loaded xtb = Load(DataFile("turbomole/xtb_water"), kTm);
  for (const Loaded* l : {&tm5, &log, &xtb}) {
    ASSERT_TRUE(l->outcome.loaded);
    EXPECT_TRUE(l->outcome.warnings.empty());
    const MoleculeModel& m = l->model;
    ASSERT_EQ(m.AtomCount, 3);
    ASSERT_EQ(m.ModeCount, 3);
    EXPECT_EQ(m.AtomSymbol[1], " O");
    EXPECT_EQ(m.AtomSymbol[3], " H");
    const float freq[] = {1659.42f, 3851.72f, 3979.56f};
    const double ir[] = {71.23456, 2.34567, 41.98765};
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(m.Freq[k], freq[k - 1]);
      EXPECT_NEAR(m.IrIntensity[k], ir[k - 1], 0.005);
    }
    EXPECT_NEAR(ReadCoord(m, 2, 2), 0.7570, 1e-6);
    EXPECT_NEAR(ReadCoord(m, 2, 3), -0.5205, 1e-6);
    for (int k = 1; k <= 3; ++k) {
      double dot = 0;
      for (int r = 1; r <= 9; ++r) {
        const double want = modes[(r - 1) * 9u + k + 5u];
        if (l != &xtb) {
          EXPECT_NEAR(m.CartDisp[r][k], want, 5.1e-6) << "mode " << k << " " << r;
        }
        dot += m.CartDisp[r][k] * want;
      }
      // The log prints five decimals.
      EXPECT_NEAR(std::fabs(dot), 1.0, 2e-5) << "mode " << k;
    }
  }
  EXPECT_EQ(tm5.model.IrIntensity[1], 71.23456f);
  EXPECT_EQ(tm5.model.AtomMass[1], static_cast<float>(AtomicMasses[8]));
  EXPECT_EQ(log.model.AtomMass[1], 15.9994f);
  EXPECT_EQ(xtb.model.AtomMass[2], static_cast<float>(AtomicMasses[1]));
}

// Variants of the fixtures: imaginary modes, Raman columns, rows that are all labelled, groups in
// files beside control.
TEST(TurbomoleReader, VariantsOfTheLayouts) {
  const std::string control = test::ReadFile(DataFile("turbomole/water_tm5.control"));
  const std::string log = test::ReadFile(DataFile("turbomole/water_aoforce.out"));
  {
    Loaded l;
    test::LoadText(l, test::Replaced(log, "    1659.42", "   i1659.42"), kTm);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.Freq[1], -1659.42f);
  }
  {
    Loaded l;
    std::string text = test::Replaced(control, "1659.42", "-1659.42");
    text = test::Replaced(text, "71.23456       YES     YES",
                          "71.23456       YES     YES   12.5  0.75");
    test::LoadText(l, text, kTm);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.Freq[1], -1659.42f);
    EXPECT_EQ(l.model.RamanActivity[1], 12.5f);
    EXPECT_EQ(l.model.DepolRatio[1], 0.75f);
    EXPECT_EQ(l.model.RamanActivity[2], 0.0f);
  }
  {
    // Every row labelled: the rows at zero wavenumber are the translations and rotations.
    std::string text = control;
    for (int k = 1; k <= 6; ++k)
      text = test::Replaced(text, "     " + std::to_string(k) + "            ",
                            "     " + std::to_string(k) + "        a   ");
    Loaded l;
    test::LoadText(l, text, kTm);
    ASSERT_TRUE(l.outcome.loaded);
    ASSERT_EQ(l.model.ModeCount, 3);
    EXPECT_EQ(l.model.Freq[1], 1659.42f);
  }
  {
    // Groups in files of other names beside control, as "file=" says.
    test::TempDir dir;
    const std::size_t spectrumAt = control.find("$vibrational spectrum");
    const std::size_t modesAt = control.find("$vibrational normal modes");
    const std::size_t endAt = control.find("$nvibro");
    test::WriteFile(dir.file("spectrum"),
                    control.substr(spectrumAt, modesAt - spectrumAt) + "$end\n");
    test::WriteFile(dir.file("modes"), control.substr(modesAt, endAt - modesAt) + "$end\n");
    test::WriteFile(
        dir.file("control"),
        control.substr(0, spectrumAt) +
            "$vibrational spectrum  file=spectrum\n$vibrational normal modes file=modes\n"
            "$end\n");
    const Loaded l = Load(dir.path(), kTm);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.Freq[3], 3979.56f);
  }
}

// ---- Broken input -----------------------------------------------------------------------------

struct BrokenCase {
  const char* name;
  std::string path;  // a fixture, or empty: `text` is the file
  std::string text;
  std::string where;  // what the message starts with after the folder of the file
  std::string phrase;
};

// The 1-based number of the first line of `text` that holds `part`, and the column where it starts.
std::pair<int, int> positionOf(const std::string& text, const std::string& part) {
  const std::vector<std::string> lines = test::SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (const std::size_t at = lines[i].find(part); at != std::string::npos)
      return {static_cast<int>(i) + 1, static_cast<int>(at) + 1};
  ADD_FAILURE() << "no line holds " << part;
  return {0, 0};
}

// The xtb water folder with `dipgrad` holding `blocks` ($dipgrad groups one after the other),
// loaded with both hydrogens made deuterium: the new modes' IR intensities come from the dipole
// gradients.
MoleculeModel waterWithDipgrad(const std::vector<std::string>& blocks) {
  test::TempDir dir;
  for (const char* f : {"hessian", "vibspectrum", "water.xyz"})
    test::WriteFile(dir.file(f), test::ReadFile(DataFile(std::string("turbomole/xtb_water/") + f)));
  std::string dipgrad;
  for (const std::string& b : blocks)
    dipgrad += "$dipgrad          cartesian dipole gradients\n" + b;
  test::WriteFile(dir.file("dipgrad"), dipgrad + "$end\n");
  MoleculeModel m;
  TForm2State form;
  form.CheckedFormat = kTm;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = dir.path();
  options.massChanges = ParseMassChanges("H=D");
  EXPECT_TRUE(LoadAndReport(dir.path(), m, form, {}, user, options).loaded);
  return m;
}

// aoforce appends a new $dipgrad block after an old one: the last is the file's, and it gives
// the IR intensities of modes made for other masses.
TEST(TurbomoleReader, TheLastOfTwoDipgradBlocksIsRead) {
  const std::string old =
      "  0.1D+00 0.2D+00 0.3D+00\n  0.1D+00 0.2D+00 0.3D+00\n  0.1D+00 0.2D+00 0.3D+00\n"
      "  0.1D+00 0.2D+00 0.3D+00\n  0.1D+00 0.2D+00 0.3D+00\n  0.1D+00 0.2D+00 0.3D+00\n"
      "  0.1D+00 0.2D+00 0.3D+00\n  0.1D+00 0.2D+00 0.3D+00\n  0.1D+00 0.2D+00 0.3D+00\n";
  const std::string last =
      "  -.6D+00 0.0D+00 0.0D+00\n  0.0D+00 -.4D+00 0.0D+00\n  0.0D+00 0.0D+00 -.5D+00\n"
      "  0.3D+00 0.0D+00 0.0D+00\n  0.0D+00 0.2D+00 0.1D+00\n  0.0D+00 0.1D+00 0.25D+00\n"
      "  0.3D+00 0.0D+00 0.0D+00\n  0.0D+00 0.2D+00 -.1D+00\n  0.0D+00 -.1D+00 0.25D+00\n";
  const MoleculeModel both = waterWithDipgrad({old, last});
  const MoleculeModel lastOnly = waterWithDipgrad({last});
  const MoleculeModel oldOnly = waterWithDipgrad({old});
  ASSERT_EQ(both.ModeCount, 3);
  ASSERT_EQ(lastOnly.ModeCount, 3);
  bool differs = false;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(both.IrIntensity[k], lastOnly.IrIntensity[k]) << "mode " << k;
    differs = differs || both.IrIntensity[k] != oldOnly.IrIntensity[k];
  }
  EXPECT_TRUE(differs) << "the two blocks give other intensities";
}

TEST(TurbomoleReader, BrokenInputIsRefusedNamingFileAndLine) {
  const std::string control = test::ReadFile(DataFile("turbomole/water_tm5.control"));
  const std::vector<std::string> lines = test::SplitLines(control);
  const int modesLine = test::LineOf(lines, "$vibrational normal modes");
  const std::string bad = DataFile("turbomole/bad/");
  const auto [numberLine, numberColumn] =
      positionOf(test::ReadFile(bad + "bad_number.control"), "0.99519x8449");
  const int hessianLine =
      positionOf(test::ReadFile(bad + "xtb_bad_hessian/hessian"), "-0.26350.87454").first;
  const std::vector<BrokenCase> cases = {
      {"CutInModes", bad + "cut_in_modes.control", "",
       "cut_in_modes.control:" + std::to_string(modesLine + 10) + ": ",
       "expected the 4 values of the chunk, found 2"},
      {"CutAtALineEnd", "", test::JoinLines(lines, static_cast<std::size_t>(modesLine + 9)),
       "input.out:" + std::to_string(modesLine + 9) + ": ",
       "ends after 41 of the 3N x 3N = 81 numbers of its 3 atoms"},
      {"BadNumber", bad + "bad_number.control", "",
       "bad_number.control:" + std::to_string(numberLine) + ":" + std::to_string(numberColumn) +
           ": ",
       "expected a number (value 4 of row 4)"},
      {"CutInLog", bad + "cut_in_log.out", "", "cut_in_log.out:", "the file ends inside"},
      {"XtbBadHessian", bad + "xtb_bad_hessian", "",
       "xtb_bad_hessian/hessian:" + std::to_string(hessianLine) + ":", "expected a number"},
      {"ChunkOutOfOrder", "", test::Replaced(control, " 3  2", " 3  3"),
       "input.out:" + std::to_string(modesLine + 6) + ":1: ", "expected row 3, chunk 2"},
      {"SpectrumOfTooFewModes", "", test::Replaced(control, "     9        b2", "#"),
       "input.out:", "lists 8 modes, but its 3 atoms have 3N = 9"},
      {"UnknownElement", "", test::Replaced(control, "      h\n", "      qq\n"),
       "input.out:7:", "\"qq\", which is no element"},
      {"MissingModesFile", "",
       test::Replaced(control, "$vibrational normal modes\n",
                      "$vibrational normal modes file=nowhere\n$end\n"),
       "input.out:" + std::to_string(modesLine) + ": $vibrational normal modes points to a file",
       "Cannot open"},
      {"LogWithoutModes", "", " TURBOMOLE dscf\n total energy = -76.0\n",
       "input.out: ", "no \"NORMAL MODES and VIBRATIONAL FREQUENCIES\" section"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string msg =
        c.path.empty() ? test::RefusalOfText(c.text, kTm) : test::Refusal(c.path, kTm);
    EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
}

TEST(TurbomoleReader, RefusedLoadsKeepThePreviousModel) {
  using Loader = test::PipelineLoader<kTm>;
  test::ExpectRefusalsKeepThePreviousModel<Loader>(
      DataFile("turbomole/water_tm5.control"), 3,
      {{"cut", DataFile("turbomole/bad/cut_in_modes.control"), "",
        "expected the 4 values of the chunk, found 2"},
       {"folder", DataFile("turbomole/bad/xtb_bad_hessian"), "", "expected a number"}});
}

}  // namespace
}  // namespace nmv
