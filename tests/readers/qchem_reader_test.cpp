// The Q-Chem reader: Raman rows, optimisation + frequency jobs, several analyses, imaginary
// modes, broken files, and the real output of the corpus read number by number.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "readers/format_detection.h"
#include "tests/readers/reader_test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::DipoleStrengthOfIr;
using test::Load;
using test::Loaded;
using test::ReadCoord;
using test::ReadFile;
using test::SplitLines;

// Every load and refusal in this file names the Q-Chem reader through this id.
constexpr auto kQChem = InputFormatId::QChem;

// What a plain scan of a Q-Chem output finds in its last analysis, independent of the reader.
struct Listing {
  std::vector<std::string> symbols;
  std::vector<std::vector<double>> xyz;  // [atom] the last orientation before the analysis
  // One value per mode, in file order across all blocks of the last analysis; raman and depol stay
  // empty when the file has no "Raman Intens:" or "Depolar:" rows.
  std::vector<double> freq, ir, raman, depol;
  std::vector<std::vector<double>> disp;      // [mode][coordinate]
  std::vector<std::vector<double>> transDip;  // [mode] tx ty tz; empty: no TransDip rows
  // One mass per atom, taken from " Has Mass " lines after the analysis title; empty when there
  // are none, and expectListing then expects zero masses.
  std::vector<double> masses;
};

// Reads blank-separated numbers until the first token that is not one, so "1.5 2 x 3" gives {1.5,
// 2}.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream s(text);
  for (double v; s >> v;) out.push_back(v);
  return out;
}

// Keeps the last title found, so a file with several analyses is compared against its final one.
// The title must start at column 1 after a single leading character, because find must return 1.
Listing scanQChem(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  std::size_t analysis = 0;
  for (std::size_t n = 0; n < lines.size(); ++n)
    if (lines[n].find("**                       VIBRATIONAL ANALYSIS") == 1) analysis = n;
  // An index of 0 means no title was found; the scan below would then read from the start of the
  // file.
  EXPECT_GT(analysis, 0u);
  // Takes the last orientation title before the analysis, so geometries printed later, such as a
  // following single point, are ignored.
  std::size_t orientation = 0;
  for (std::size_t n = 0; n < analysis; ++n)
    if (lines[n].find("Standard Nuclear Orientation (Angstroms)") != std::string::npos)
      orientation = n;
  Listing l;
  // Atom rows begin three lines below the orientation title and end at the next dashed line.
  for (std::size_t n = orientation + 3; lines[n].find("-----") == std::string::npos; ++n) {
    std::istringstream s(lines[n]);
    int i;
    std::string sym;
    double x, y, z;
    s >> i >> sym >> x >> y >> z;
    l.symbols.push_back(sym);
    l.xyz.push_back({x, y, z});
  }
  // The atom count fixes how many rows follow each "X Y Z" header.
  const std::size_t atoms = l.xyz.size();
  // Index in freq of the first mode of the block being scanned.
  std::size_t blockStart = 0;
  for (std::size_t n = analysis; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    // Appends every number after the first colon of the current line.
    auto after = [&](std::vector<double>& to) {
      for (double v : numbers(line.substr(line.find(':') + 1))) to.push_back(v);
    };
    // A "Mode:" line opens a block; its Frequency line follows, so freq.size() here is the first
    // mode of the new block.
    if (line.rfind(" Mode:", 0) == 0) blockStart = l.freq.size();
    if (line.rfind(" Frequency:", 0) == 0) after(l.freq);
    if (line.rfind(" IR Intens:", 0) == 0) after(l.ir);
    if (line.rfind(" Raman Intens:", 0) == 0) after(l.raman);
    if (line.rfind(" Depolar:", 0) == 0) after(l.depol);
    if (line.rfind("               X      Y      Z", 0) == 0) {
      // The number of modes in this block, e.g. 3 earlier modes plus 3 new ones gives blockStart
      // 3, size 6, count 3.
      const std::size_t count = l.freq.size() - blockStart;
      // Makes a slot for each mode of the block, so each one gets 3N coordinates.
      l.disp.resize(l.freq.size());
      for (std::size_t i = 0; i < atoms; ++i) {
        // Skips the element symbol in the first three columns; the row holds x y z for mode 1,
        // then x y z for mode 2, and so on, hence 3*k+c.
        const std::vector<double> v = numbers(lines[n + 1 + i].substr(3));
        for (std::size_t k = 0; k < count; ++k)
          for (std::size_t c = 0; c < 3; ++c) l.disp[blockStart + k].push_back(v.at(3 * k + c));
      }
      // A TransDip row, when present, sits directly under the last atom row; substr(9) skips its
      // label.
      if (lines[n + 1 + atoms].rfind(" TransDip", 0) == 0) {
        const std::vector<double> v = numbers(lines[n + 1 + atoms].substr(9));
        for (std::size_t k = 0; k < count; ++k)
          l.transDip.push_back({v.at(3 * k), v.at(3 * k + 1), v.at(3 * k + 2)});
      }
    }
    // Takes the first number after "Mass" on the line.
    if (line.find(" Has Mass ") != std::string::npos)
      l.masses.push_back(numbers(line.substr(line.find("Mass") + 4)).at(0));
  }
  return l;
}

// Every number of the listing is in the model, as printed.
void expectListing(const Loaded& loaded, const Listing& l) {
  const MoleculeModel& m = loaded.model;
  ASSERT_TRUE(loaded.outcome.loaded);
  // These are ASSERTs so that the loops below never index past the model's arrays.
  ASSERT_EQ(m.AtomCount, static_cast<int>(l.xyz.size()));
  ASSERT_EQ(m.ModeCount, static_cast<int>(l.freq.size()));
  EXPECT_EQ(loaded.form.Label2, std::to_string(m.AtomCount) + " atoms");
  EXPECT_EQ(loaded.form.Edit3, std::to_string(m.ModeCount));
  // Model arrays are 1-based and the listing is 0-based, hence every i - 1.
  for (int i = 1; i <= m.AtomCount; ++i) {
    SCOPED_TRACE("atom " + std::to_string(i));
    // A one-letter symbol is stored with a leading blank, e.g. "H" becomes " H", while "Cl" is
    // stored unchanged.
    EXPECT_EQ(m.AtomSymbol[i], (l.symbols[i - 1].size() == 1 ? " " : "") + l.symbols[i - 1]);
    // ReadCoord adds back the centroid that the pipeline removed.
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), l.xyz[i - 1][a - 1], 2e-6);
    EXPECT_EQ(m.AtomMass[i], l.masses.empty() ? 0.0f : static_cast<float>(l.masses[i - 1]));
  }
  for (int k = 1; k <= m.ModeCount; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    const auto j = static_cast<std::size_t>(k - 1);
    // Exact float equality: the reader must store the float of the printed decimal.
    EXPECT_EQ(m.Freq[k], static_cast<float>(l.freq[j]));
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(l.ir[j]));
    // ir / sqrt(2*pi) / |freq + 1e-5|, e.g. ir 3.625 at -412.35 gives about 0.003507.
    const double d = DipoleStrengthOfIr(l.ir[j], l.freq[j]);
    // The relative tolerance, plus a tiny absolute one, also covers d = 0 for a zero intensity.
    EXPECT_NEAR(m.DipStrength[k], d, 1e-6 * d + 1e-12);
    // The transition dipole has the strength D along TransDip (none without the row).
    const std::vector<double> t = l.transDip.empty() ? std::vector<double>{0, 0, 0} : l.transDip[j];
    // Scales TransDip to length sqrt(d): for t = (0,0,2) and d = 0.04 the expected ElDipole is
    // (0,0,0.2). It is zero when the row is absent or t is zero.
    const double tl = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(m.ElDipole[k][a], tl > 0 ? std::sqrt(d) * t[a - 1] / tl : 0.0, 1e-6);
    EXPECT_EQ(m.RamanActivity[k], l.raman.empty() ? 0.0f : static_cast<float>(l.raman[j]));
    EXPECT_EQ(m.DepolRatio[k], l.depol.empty() ? 0.0f : static_cast<float>(l.depol[j]));
    // Each mode must carry exactly 3N displacements.
    ASSERT_EQ(l.disp[j].size(), static_cast<std::size_t>(m.CoordCount));
    // CartDisp is indexed [coordinate][mode], with coordinate 3*(atom-1)+axis.
    for (int r = 1; r <= m.CoordCount; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(l.disp[j][r - 1])) << "coordinate " << r;
  }
  EXPECT_TRUE(m.StrengthsFromFile);
}

// Runs only when the shared corpus folder exists.
TEST(QChemReader, ReadsTheRealOutputOfTheCorpus) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/qchem54_dvb_ir.out";
  const Loaded l = Load(path, kQChem);
  expectListing(l, scanQChem(ReadFile(path)));
  // A few numbers as the file prints them.
  const MoleculeModel& m = l.model;
  ASSERT_EQ(m.AtomCount, 20);
  ASSERT_EQ(m.ModeCount, 54);
  // The literal values pin down the scan itself, so an error common to scanQChem and the reader
  // would still be caught.
  EXPECT_EQ(m.Freq[1], 47.24f);
  EXPECT_EQ(m.Freq[54], 3552.26f);
  EXPECT_EQ(m.IrIntensity[3], 0.343f);
  EXPECT_EQ(m.CartDisp[3 * 13 + 3][1], -0.216f);  // atom 14, z, mode 1
  EXPECT_NEAR(ReadCoord(m, 20, 1), 4.93208953, 2e-6);
  EXPECT_EQ(m.AtomType[1], 6);
  EXPECT_EQ(m.AtomType[20], 1);
  EXPECT_EQ(DetectFormat(path), kQChem);
}

// The banner is Q-Chem's alone: no other sniffer takes the corpus output, and the Q-Chem sniffer
// takes no other corpus file.
TEST(QChemReader, OnlyTheQChemSnifferTakesQChemOutput) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  // Counts the files sniffed; the final check keeps an almost empty corpus from passing vacuously.
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().filename() == "PROVENANCE.md") continue;
    // Only the first 256 KiB of each file is sniffed; a shorter file is taken whole.
    const std::string head = ReadFile(e.path().string()).substr(0, 256 * 1024);
    const bool qchem = e.path().filename() == "qchem54_dvb_ir.out";
    // The Q-Chem sniffer must accept exactly the one Q-Chem output.
    EXPECT_EQ(SniffQChem(head), qchem) << e.path();
    ++files;
    if (!qchem) continue;
    // Formats without a sniffer are passed over.
    for (const FormatInfo& f : kFormats) {
      if (f.sniff && f.id != kQChem) {
        EXPECT_FALSE(f.sniff(head)) << "taken by " << f.caption;
      }
    }
  }
  EXPECT_GT(files, 10);
}

TEST(QChemReader, ReadsTheLastAnalysisOfEachFixture) {
  struct Case {
    const char* file;
    int modes;
    float firstFreq;
    double x1[3];  // atom 1 of the frequency job's geometry
  } cases[] = {
      // 5.1 Raman job: "Raman Intens:" and "Depolar:" rows, TransDip, masses.
      {"qchem/water_raman_qchem51.out", 3, 1737.29f, {0, 0, 0.119262}},
      // 4.3: an optimisation (three orientations), the frequency job with its own orientation,
      // then a single point at another geometry; no TransDip rows.
      {"qchem/water_optfreq_qchem43.out", 3, 1737.29f, {0, 0, 0.1197433321}},
      // 6.0: two frequency jobs of two blocks each; the second, at its own geometry, wins.
      {"qchem/h2co_two_analyses_qchem60.out", 6, 1185.62f, {0, 0, -0.528412}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Loaded l = Load(DataFile(c.file), kQChem);
    expectListing(l, scanQChem(ReadFile(DataFile(c.file))));
    ASSERT_EQ(l.model.ModeCount, c.modes);
    EXPECT_EQ(l.model.Freq[1], c.firstFreq);
    // Atom 1 of the last orientation before the final analysis, not of any geometry printed after
    // it.
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(l.model, 1, a), c.x1[a - 1], 2e-6);
    EXPECT_EQ(DetectFormat(DataFile(c.file)), kQChem);
  }
  // The Raman rows and the masses, read directly.
  const Loaded raman = Load(DataFile("qchem/water_raman_qchem51.out"), kQChem);
  EXPECT_EQ(raman.model.RamanActivity[2], 74.325f);
  EXPECT_EQ(raman.model.DepolRatio[3], 0.750f);
  EXPECT_EQ(raman.model.AtomMass[1], 15.99491f);
  // file.tab lists the frequency with three decimals.
  EXPECT_NE(raman.table.find("1737.290"), std::string::npos) << raman.table;
}

TEST(QChemReader, KeepsImaginaryModesWithTheirNegativeFrequency) {
  // The first job of the two-analysis output alone: a saddle point.
  const std::string text = ReadFile(DataFile("qchem/h2co_two_analyses_qchem60.out"));
  // Keeps only the first job, whose analysis is a saddle point with a negative first frequency.
  const std::string first = text.substr(0, text.find(" Running Job 2 of 2"));
  Loaded l;
  test::LoadText(l, first, kQChem);
  expectListing(l, scanQChem(first));
  EXPECT_EQ(l.model.Freq[1], -412.35f);
  // The formula takes |freq|, so a negative frequency still gives a positive strength.
  EXPECT_NEAR(l.model.DipStrength[1], DipoleStrengthOfIr(3.625, -412.35), 1e-9);
  EXPECT_NE(l.table.find("-412.350"), std::string::npos) << l.table;
}

TEST(QChemReader, RefusesBrokenFilesWithTheirLine) {
  struct Case {
    const char* file;
    const char* where;  // FILE:LINE or FILE:LINE:COLUMN after the path
    const char* phrase;
  } cases[] = {
      {"cut_in_mode_block.out", ":83:", "x of atom 3 in mode 2"},
      {"bad_number.out", ":82:43:", "\"0.5x3\""},
      {"atom_not_in_geometry.out", ":81:2:", "expected the row of atom 1 (O in the geometry of"},
      // The second analysis is cut: no fall-back on the first one, which belongs to another
      // geometry.
      {"cut_last_analysis.out", ":217:",
       "the file ends inside the block of modes 4..6 of the VIBRATIONAL ANALYSIS of line 184"},
      {"optimisation_only.out", ": no vibrational analysis", "the job computed no frequencies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = DataFile(std::string("qchem/bad/") + c.file);
    const std::string msg = test::Refusal(path, kQChem);
    // rfind at 0 is a prefix test: the message must start with the path followed by the location.
    EXPECT_EQ(msg.rfind(path + c.where, 0), 0u) << msg;
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
}

TEST(QChemReader, RefusesEveryCutOfTheAnalysisUpToItsLastDisplacement) {
  for (const char* file :
       {"qchem/water_raman_qchem51.out", "qchem/h2co_two_analyses_qchem60.out"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> lines = SplitLines(ReadFile(DataFile(file)));
    // From the line after the last analysis title to its last atom row.
    std::size_t from = 0, needed = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      if (lines[n].find("VIBRATIONAL ANALYSIS") != std::string::npos) from = n + 1;
      if (lines[n].rfind("               X      Y      Z", 0) == 0) {
        needed = n + 1;
        while (lines[needed].rfind(" TransDip", 0) != 0 && !lines[needed].empty()) ++needed;
      }
    }
    ASSERT_LT(from, needed);
    // Cuts at each line end and in the middle of each line; every one must be refused as a cut
    // file or as a missing row.
    for (std::size_t cut = from; cut < needed; ++cut) {
      for (bool half : {false, true}) {
        std::string text = test::JoinLines(lines, cut);
        if (half) text += lines[cut].substr(0, lines[cut].size() / 2);
        // RefusalOfText also checks that the model held before the load is left unchanged.
        const std::string msg = test::RefusalOfText(text, kQChem);
        EXPECT_TRUE(msg.find("the file ends") != std::string::npos ||
                    msg.find("expected") != std::string::npos)
            << "cut at line " << cut << (half ? " and a half" : "") << ": " << msg;
      }
    }
    Loaded l;
    // The text up to the last atom row must load, so nothing after it is required.
    test::LoadText(l, test::JoinLines(lines, needed), kQChem);
    EXPECT_TRUE(l.outcome.loaded);
  }
}

TEST(QChemReader, GarbageInsideABlockIsRefusedAndUnknownRowsArePassedOver) {
  const std::string text = ReadFile(DataFile("qchem/water_raman_qchem51.out"));
  // Each case puts " garbage 12.5 ### not a row" before the quoted line. The case with nullptr
  // expects the garbage to be passed over, with file.tab and the displacements matching the clean
  // load.
  test::ExpectGarbage(text,
                      {{" IR Intens:", "expected a row \"label: values\" or the \"X Y Z\" header"},
                       {" H          0.000 -0.427", "expected the row of atom 2"},
                       {"   Atom    1 Element O", nullptr},
                       {" Mode:", "expected the first \"Mode:\" line"}},
                      kQChem);
  // A labelled row the reader does not know (a later version's) is passed over.
  Loaded l;
  // Puts an unknown labelled row inside a block; the rows around it must still be read.
  test::LoadText(l, test::Replaced(text, " IR Active:", " Symmetry:    A1   A1   B2\n IR Active:"),
                 kQChem);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.IrIntensity[1], 76.428f);
}

TEST(QChemReader, BohrOrientationsAreStoredInAngstrom) {
  const std::string text = ReadFile(DataFile("qchem/water_raman_qchem51.out"));
  std::string bohr = test::Replaced(text, "Orientation (Angstroms)", "Orientation (Bohr)");
  // Replaces atom 1's z with its value in bohr.
  bohr = test::Replaced(bohr, "0.0000000000     0.1192620000", "0.0000000000     0.2253740000");
  Loaded l;
  test::LoadText(l, bohr, kQChem);
  ASSERT_TRUE(l.outcome.loaded);
  // 0.225374 bohr times 0.529177210903 gives about 0.119262 Å, the value the Angstrom file prints.
  EXPECT_NEAR(ReadCoord(l.model, 1, 3), 0.225374 * 0.529177210903, 2e-6);
  // Atom 2's y is left as printed but is now read as bohr: 0.763239 gives about 0.40389 Å.
  EXPECT_NEAR(ReadCoord(l.model, 2, 2), 0.763239 * 0.529177210903, 2e-6);
  const std::string msg = test::RefusalOfText(
      test::Replaced(text, "Orientation (Angstroms)", "Orientation (furlongs)"), kQChem);
  EXPECT_NE(msg.find(":38: expected the units"), std::string::npos) << msg;
}

}  // namespace
}  // namespace nmv
