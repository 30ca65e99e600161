// Gaussian 94 reader through the load pipeline: own fixtures and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr InputFormatId kFormat = InputFormatId::Gaussian94;

std::string dataFile(const std::string& name) {
  return test::SourceDir() + "/tests/data/" + name;
}

// One folder for the inputs written here and the files every load leaves, whose old copies are
// removed rather than overwritten: the cut tests load a few hundred times, and on some disks
// removing a folder or truncating a file waits for the disk.
const TempDir& workDir() {
  static const TempDir dir;
  return dir;
}

void clearOutputs() {
  for (const char* f : {"file.tab", "file.x", "file.sc", "dapo.txt", "tem.scr"})
    std::remove(workDir().file(f).c_str());
}

std::string writeInput(const std::string& text) {
  std::remove(workDir().file("input.out").c_str());
  WriteFile(workDir().file("input.out"), text);
  return workDir().file("input.out");
}

struct Loaded {
  MoleculeModel model;
  TForm2State form;
  CollectingDialog user;
  LoadOutcome outcome;
  std::string table;    // file.tab
  std::string scratch;  // tem.scr
};

void loadInto(Loaded& l, const std::string& path, InputFormatId format = kFormat) {
  clearOutputs();
  LoadOptions options;
  options.outputDir = workDir().path();
  l.form.CheckedFormat = format;
  l.outcome = LoadAndReport(path, l.model, l.form, TspectraformState{}, l.user, options);
  l.table = ReadFile(workDir().file("file.tab"));
  l.scratch = ReadFile(workDir().file("tem.scr"));
}

void loadText(Loaded& l, const std::string& text, InputFormatId format = kFormat) {
  loadInto(l, writeInput(text), format);
}

// Loads `path` over a model that already holds a molecule, expects the load to be refused and
// the old molecule to stay; returns the message.
std::string refusal(const std::string& path, InputFormatId format = kFormat) {
  MoleculeModel model;
  AllocateModel(model, 2, 1);
  model.AtomCount = 2;
  model.ModeCount = 1;
  model.Freq[1] = 123.0f;
  TForm2State form;
  form.CheckedFormat = format;
  form.Edit3 = "1";
  CollectingDialog user;
  clearOutputs();
  LoadOptions options;
  options.outputDir = workDir().path();
  try {
    LoadAndReport(path, model, form, TspectraformState{}, user, options);
  } catch (const LoadError& e) {
    EXPECT_EQ(model.AtomCount, 2);
    EXPECT_EQ(model.ModeCount, 1);
    EXPECT_EQ(model.Freq[1], 123.0f);
    EXPECT_EQ(form.Edit3, "1");
    EXPECT_FALSE(form.Button4Visible);
    return e.what();
  }
  ADD_FAILURE() << path << " was loaded";
  return {};
}

std::string refusalOfText(const std::string& text, InputFormatId format = kFormat) {
  return refusal(writeInput(text), format);
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::string joinLines(const std::vector<std::string>& lines, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Coordinates as read, before the pipeline centred them.
float readCoord(const MoleculeModel& m, int atom, int axis) {
  return m.Coords[atom][axis] + m.Centroid[axis];
}

// The IR intensities of Gaussian 94 are turned into dipole strengths, with no offset to the
// frequency.
float irAsStored(double ir, float freq) {
  const long double root = std::sqrt(2.0L * std::numbers::pi_v<long double>);
  return static_cast<float>(static_cast<long double>(ir) / root /
                            std::fabs(static_cast<long double>(freq)));
}

// The rows of a five-column listing, read here independently of the reader.
struct Listing {
  std::vector<double> freq, ir, raman, depol;
  std::vector<std::vector<double>> disp;      // [mode][coordinate 0..3N-1]
  std::vector<std::vector<double>> geometry;  // last orientation block: Z x y z
  std::vector<double> charges;                // last charges block after that geometry
};

std::vector<double> numbersAfter(const std::string& line, std::size_t column) {
  std::vector<double> out;
  std::istringstream s(line.substr(std::min(column, line.size())));
  for (double v; s >> v;) out.push_back(v);
  return out;
}

Listing parseListing(const std::string& text) {
  Listing l;
  const std::vector<std::string> lines = splitLines(text);
  bool inFrequencies = false;
  std::size_t blockStart = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (!inFrequencies && line.find(" orientation:") != std::string::npos) {
      l.geometry.clear();
      l.charges.assign(0, 0.0);
      for (std::size_t k = n + 5; k < lines.size() && lines[k].find("---") == std::string::npos;
           ++k) {
        const std::vector<double> v = numbersAfter(lines[k], 0);
        l.geometry.push_back({v[1], v[2], v[3], v[4]});
      }
    }
    if (!inFrequencies && line.rfind(" Total atomic charges", 0) == 0) {
      l.charges.clear();
      for (std::size_t i = 0; i < l.geometry.size(); ++i)
        l.charges.push_back(numbersAfter(lines[n + 2 + i], 7).at(0));
    }
    if (line.find("Harmonic frequencies") == 1) inFrequencies = true;
    if (!inFrequencies) continue;
    auto add = [&](std::vector<double>& to) {
      for (double v : numbersAfter(line, 22)) to.push_back(v);
    };
    if (line.find("Frequencies ---") != std::string::npos) {
      blockStart = l.freq.size();
      add(l.freq);
    }
    if (line.find("IR Intensities ---") != std::string::npos) add(l.ir);
    if (line.find("Raman Activities ---") != std::string::npos) add(l.raman);
    if (line.find("Depolarizations ---") != std::string::npos) add(l.depol);
    if (line.rfind(" Coord Atom Element:", 0) == 0) {
      l.disp.resize(l.freq.size());
      for (std::size_t r = 0; r < 3 * l.geometry.size(); ++r) {
        const std::vector<double> v = numbersAfter(lines[n + 1 + r], 22);
        for (std::size_t k = 0; k < v.size(); ++k) l.disp[blockStart + k].push_back(v[k]);
      }
    }
  }
  return l;
}

void expectListing(const MoleculeModel& m, const Listing& l, std::size_t modes) {
  ASSERT_EQ(m.AtomCount, static_cast<int>(l.geometry.size()));
  ASSERT_EQ(m.ModeCount, static_cast<int>(modes));
  for (int i = 1; i <= m.AtomCount; ++i) {
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(readCoord(m, i, a), l.geometry[i - 1][a], 2e-6) << "atom " << i << " axis " << a;
    EXPECT_EQ(m.AtomCharge[i], l.charges.empty() ? 0.0f : static_cast<float>(l.charges[i - 1]));
  }
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(l.freq[k - 1])) << "mode " << k;
    EXPECT_EQ(m.IrIntensity[k], irAsStored(l.ir[k - 1], m.Freq[k])) << "mode " << k;
    EXPECT_EQ(m.RamanActivity[k], static_cast<float>(l.raman[k - 1])) << "mode " << k;
    EXPECT_EQ(m.DepolRatio[k], static_cast<float>(l.depol[k - 1])) << "mode " << k;
    ASSERT_EQ(l.disp[k - 1].size(), static_cast<std::size_t>(m.CoordCount));
    for (int r = 1; r <= m.CoordCount; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(l.disp[k - 1][r - 1]))
          << "mode " << k << " coordinate " << r;
  }
}

// Every cut of `file` from its first orientation block to the end of the data it needs (the
// last coordinate row) is refused, at each line end and in the middle of each line.
void expectEveryCutRefused(const std::string& file) {
  const std::vector<std::string> lines = splitLines(ReadFile(dataFile(file)));
  std::size_t from = lines.size();
  std::size_t needed = 0;
  std::size_t atoms = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (from == lines.size() && lines[n].find(" orientation:") != std::string::npos) from = n;
    if (lines[n].find(" orientation:") != std::string::npos)
      for (atoms = 0; lines[n + 5 + atoms].find("---") == std::string::npos;) ++atoms;
    if (lines[n].rfind(" Coord Atom Element:", 0) == 0) needed = n + 1 + 3 * atoms;
  }
  ASSERT_LT(from, needed);
  for (std::size_t cut = from; cut < needed; ++cut) {
    for (bool half : {false, true}) {
      std::string text = joinLines(lines, cut);
      if (half) text += lines[cut].substr(0, lines[cut].size() / 2);
      const std::string msg = refusalOfText(text);
      EXPECT_TRUE(msg.find("the file ends") != std::string::npos ||
                  msg.find("expected") != std::string::npos)
          << file << " cut at line " << cut << (half ? " and a half" : "") << ": " << msg;
    }
  }
  Loaded l;
  loadText(l, joinLines(lines, needed));
  EXPECT_TRUE(l.outcome.loaded) << file;
}

// Loads `text` with a garbage line put in front of each `before`: either the load is refused
// with the case's phrase, or (no phrase) it gives what the clean text gives.
struct GarbageCase {
  const char* before;
  const char* phrase;
};

void expectGarbage(const std::string& text, const std::vector<GarbageCase>& cases) {
  Loaded clean;
  loadText(clean, text);
  ASSERT_TRUE(clean.outcome.loaded);
  const std::string garbage = " garbage 12.5 ### not a row\n";
  for (const GarbageCase& c : cases) {
    const std::string broken = replaced(text, c.before, garbage + c.before);
    if (!c.phrase) {
      Loaded l;
      loadText(l, broken);
      ASSERT_TRUE(l.outcome.loaded) << c.before;
      EXPECT_EQ(l.table, clean.table) << c.before;
      continue;
    }
    const std::string msg = refusalOfText(broken);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.before << ": " << msg;
  }
}

TEST(Gaussian94Reader, LoadsFiveColumnBlocksAndTheCharges) {
  Loaded l;
  loadInto(l, dataFile("gaussian94/formaldehyde.out"));
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);  // blocks of five and one
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 6);
  EXPECT_EQ(l.form.Edit3, "6");
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_FALSE(l.form.Label3Visible);
  const char* symbols[] = {"", "C ", "H ", "H ", "O "};
  const int types[] = {0, 1, 4, 4, 2};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomType[i], types[i]);
  }
  EXPECT_EQ(m.AtomCharge[4], -0.480599f);
  // The standard orientation, printed after the Z-matrix orientation, wins.
  EXPECT_NEAR(readCoord(m, 4, 2), -0.696189f, 1e-6);
  EXPECT_EQ(m.Freq[6], 3411.2493f);
  EXPECT_NEAR(m.IrIntensity[1], 11.0336 / 2.50662827463 / 1279.9047, 1e-9);
  EXPECT_EQ(m.CartDisp[4][5], -0.60935f);  // atom 2, x, mode 5
  EXPECT_EQ(m.CartDisp[7][6], 0.60729f);   // atom 3, x, mode 6
  expectListing(m, parseListing(ReadFile(dataFile("gaussian94/formaldehyde.out"))), 6);
}

TEST(Gaussian94Reader, ChargesFollowTheLastGeometry) {
  const std::string text = ReadFile(dataFile("gaussian94/formaldehyde.out"));
  const std::string charges =
      " Total atomic charges:\n              1\n  1  C    0.093868\n  2  H    0.193451\n"
      "  3  H    0.193280\n  4  O   -0.480599\n Sum of Mulliken charges=   0.00000\n";
  const std::string other =
      " Total atomic charges:\n              1\n  1  C    0.5\n  2  O   -0.5\n"
      "  3  H    0.25\n  4  H   -0.25\n Sum of Mulliken charges=   0.00000\n";
  const std::string standard = "                   Standard orientation:";
  // Charges printed only before the last orientation block are replaced by zeros.
  {
    Loaded l;
    loadText(l, replaced(replaced(text, charges, ""), standard, other + standard));
    ASSERT_TRUE(l.outcome.loaded);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(l.model.AtomCharge[i], 0.0f) << i;
  }
  // Two geometries and two charges blocks: the charges after the second geometry.
  {
    Loaded l;
    loadText(l, replaced(text, standard, other + standard));
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.AtomCharge[1], 0.093868f);
    EXPECT_EQ(l.model.AtomCharge[4], -0.480599f);
  }
}

TEST(Gaussian94Reader, TheLineAfterSCFDoneIsPassedOver) {
  // An orientation header right after "SCF Done" is not seen: the Z-matrix geometry stays.
  const std::string text = ReadFile(dataFile("gaussian94/formaldehyde.out"));
  const std::string standard = "                   Standard orientation:";
  Loaded l;
  loadText(l, replaced(text, standard,
                       " SCF Done:  E(RHF) =  -113.2     A.U. after    9 cycles\n" + standard));
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.AtomSymbol[2], "O ");
  EXPECT_NEAR(readCoord(l.model, 2, 3), 1.2584f, 1e-6);
  EXPECT_EQ(l.model.AtomCharge[2], 0.193451f);  // the charges still follow
}

TEST(Gaussian94Reader, LinearMoleculeGetsThreeNMinusFiveModesInOneBlock) {
  // The Gaussian 90 fixture of CO2 in the Gaussian 94 layout: only the header's column 1 differs.
  const std::string text = replaced(ReadFile(dataFile("gaussian90/co2_linear.out")),
                                    "0Harmonic frequencies", " Harmonic frequencies");
  Loaded l;
  loadText(l, text);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.form.Label3Visible);
  EXPECT_EQ(l.model.ModeCount, 4);
  EXPECT_EQ(l.form.Edit3, "4");
  // Its charges header follows "SCF Done" directly, so it is the line passed over there.
  Listing listing = parseListing(text);
  listing.charges.clear();
  expectListing(l.model, listing, 4);
}

TEST(Gaussian94Reader, UnknownElementIsReportedAndLabelledX) {
  const std::string text = ReadFile(dataFile("gaussian94/formaldehyde.out"));
  Loaded l;
  loadText(l,
           replaced(text, "    3          1       -0.927506", "    3         35       -0.927506"));
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.user.messages, std::vector<std::string>{"unknown atom 3 35"});
  EXPECT_EQ(l.model.AtomSymbol[3], "X ");
  EXPECT_EQ(l.model.AtomType[3], 0);
}

TEST(Gaussian94Reader, EveryCutBeforeTheEndOfTheDataIsRefused) {
  expectEveryCutRefused("gaussian94/formaldehyde.out");
}

TEST(Gaussian94Reader, CutsNameTheSectionCutShort) {
  const std::vector<std::string> lines =
      splitLines(ReadFile(dataFile("gaussian94/formaldehyde.out")));
  struct Case {
    const char* marker;  // first line holding it
    int after;           // lines kept after it
    const char* phrase;
  } cases[] = {
      {"Standard orientation:", 2,
       ":40:1: the file ends inside the orientation block that starts "
       "on line 37"},
      {" Total atomic charges", 3,
       "the file ends inside the \"Total atomic charges\" block that "
       "starts on line 51, at atom 3 of 4"},
      {" Harmonic frequencies", 2, "the file ends inside the header of the frequency section"},
      {"Frequencies ---", 0,
       "the file ends inside the frequency block of modes 1..5 (reduced "
       "masses and force constants)"},
      {"Raman Activities", 0, "the frequency block of modes 1..5 (depolarisation row)"},
      {"   1     3     1", 0, "the frequency block of modes 1..5, at coordinate row 8 of 12"},
      {"   3     4     8", 0, "before the block that starts at mode 6"},
      {"   3     3     1         0.00000", 0,
       "the frequency block of modes 6..6, at coordinate "
       "row 10 of 12"},
  };
  for (const Case& c : cases) {
    std::size_t n = 0;
    while (n < lines.size() && lines[n].find(c.marker) == std::string::npos) ++n;
    ASSERT_LT(n, lines.size()) << c.marker;
    const std::string msg = refusalOfText(joinLines(lines, n + 1 + c.after));
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.marker << ": " << msg;
  }
}

TEST(Gaussian94Reader, GarbageLinesInEachBlock) {
  const std::string text = ReadFile(dataFile("gaussian94/formaldehyde.out"));
  expectGarbage(
      text,
      {
          {"    2          8        0.000000", "expected an atom line (2 integers, then x y z)"},
          {"    4          8        0.000199", ":45: expected an atom line"},
          {"  2  H    0.193451", ":54:8: expected a number for the charge of atom 2, found \"e\""},
          {" Sum of Mulliken", nullptr},  // the line passed over after the charges
          {"                              B1", "expected a number for the frequency of mode 1"},
          {"    IR Intensities ---   11.0336", "expected a number for the IR intensity of mode 1"},
          {"   2     2     1", "expected a number for coordinate 5 of mode 1"},
          {"   2     3     1        -0.34854", "expected a number for coordinate 8 of mode 6"},
      });
}

TEST(Gaussian94Reader, BrokenFilesAreRefusedWithAClearMessage) {
  struct Case {
    const char* file;
    const char* phrase;
  } cases[] = {
      {"empty.out",
       ": the file ends without a frequency section (no line with \"Harmonic "
       "frequencies (cm\" in columns 2..25) and without an orientation block (no "
       "line with \"Standard orientation\" in columns 20..39)"},
      {"no_frequency_section.out", ": the file ends without a frequency section"},
      {"zero_frequency.out",
       ":66:36: the frequency of mode 2 is 0, so its IR intensity cannot "
       "be turned into a dipole strength"},
      {"charge_overflow.out",
       ":55:10: expected a number for the charge of atom 3, found "
       "\"********\""},
  };
  for (const Case& c : cases) {
    const std::string msg = refusal(dataFile(std::string("gaussian94/bad/") + c.file));
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.file << ": " << msg;
  }
}

TEST(Gaussian94Reader, AGaussian90FileReadsAlikeButWithDipoleStrengths) {
  // The two layouts differ only in the frequency header's column 1, which this reader ignores.
  Loaded l;
  loadInto(l, dataFile("gaussian90/formaldehyde.out"));
  ASSERT_TRUE(l.outcome.loaded);
  // Its charges header follows "SCF Done" directly, so it is the line passed over there.
  Listing listing = parseListing(ReadFile(dataFile("gaussian90/formaldehyde.out")));
  listing.charges.clear();
  expectListing(l.model, listing, 6);
}

TEST(Gaussian94Reader, OtherLayoutsAreRefused) {
  struct Case {
    std::string path;
    const char* phrase;
  } cases[] = {
      {dataFile("gaussian98/h2o2_vcd.out"),
       "found the frequency section without an orientation "
       "block before it (no line with \"Standard "
       "orientation\" in columns 20..39)"},
      // Its frequency header follows "SCF Done" directly and is passed over.
      {dataFile("gaussian98/bad/gaussian09_log.out"), "without an orientation block"},
      {dataFile("short_g94/formaldehyde.out"), "expected a number for the frequency of mode 4"},
      {test::SourceDir() + "/examples/chfclbrf.inp", "the file ends without a frequency section"},
  };
  for (const Case& c : cases) {
    const std::string msg = refusal(c.path);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.path << ": " << msg;
  }
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  for (const char* f :
       {"g09_dvb_raman.out", "g16_dvb_ir_hpmodes.out", "xtb661_g98format_dvb.out"}) {
    const std::string msg = refusal(dir + "/" + f);
    EXPECT_NE(msg.find("without an orientation block before it"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace nmv
