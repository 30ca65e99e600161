// The load pipeline: post-load chain, side files, settings, and loads that fail.
#include "load/load_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/errors.h"
#include "readers/format_detection.h"
#include "readers/format_table.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

struct Session {
  MoleculeModel model;
  TForm2State form;
  TspectraformState spectra;
  CollectingDialog user;
  test::TempDir out;
  LoadOptions options;
  Session() {
    options.outputDir = out.path();
    options.configDir = out.file("config");
  }
  LoadOutcome load(const std::string& path) {
    return LoadAndReport(path, model, form, spectra, user, options);
  }
};

TEST(LoadPipeline, WritesTheSideFilesAndSettingsAndCentresTheMolecule) {
  Session s;
  s.model.PlotShift[1] = 0.5f;
  const LoadOutcome r = s.load(kExample);
  ASSERT_TRUE(r.loaded);
  EXPECT_TRUE(r.warnings.empty());
  for (const char* f : {"file.x", "file.tab", "file.sc", "dapo.txt"})
    EXPECT_FALSE(test::ReadFile(s.out.file(f)).empty()) << f;
  EXPECT_EQ(test::ReadFile(s.out.file("config/vimo.par")), kExample + "\r\n1\r\n");
  // file.x shows the coordinates as read; the model holds them centred and shifted.
  EXPECT_NE(test::ReadFile(s.out.file("file.x")).find("  35  -1.12006  -1.12006   1.12006"),
            std::string::npos);
  double mx = 0, mz = 0;
  for (int i = 1; i <= 5; ++i) {
    mx += s.model.Coords[i][1];
    mz += s.model.Coords[i][3];
  }
  EXPECT_NEAR(mx / 5, 0.5, 1e-6);
  EXPECT_NEAR(mz / 5, 0.0, 1e-6);
  EXPECT_NEAR(s.model.GeomCentre[1], (0.62931 + 0.77942 - 1.02191 - 1.12006) / 5, 1e-6);
}

TEST(LoadPipeline, UnwritableSideFilesAreWarningsAndTheLoadStillSucceeds) {
  // A folder path that is a file fails for every user, root included.
  Session s;
  s.options.outputDir = s.out.file("not-a-folder");
  test::WriteFile(s.options.outputDir, "x");
  const LoadOutcome r = s.load(kExample);
  EXPECT_TRUE(r.loaded);
  ASSERT_EQ(r.warnings.size(), 4u);
  EXPECT_NE(r.warnings[0].find("file.x"), std::string::npos) << r.warnings[0];
  EXPECT_EQ(s.model.AtomCount, 5);
}

TEST(LoadPipeline, AFailedLoadLeavesModelFormAndSettingsAsTheyWere) {
  Session s;
  ASSERT_TRUE(s.load(kExample).loaded);
  const std::string par = test::ReadFile(s.out.file("config/vimo.par"));
  const std::string tab = test::ReadFile(s.out.file("file.tab"));
  const std::string bad = s.out.file("bad.inp");
  test::WriteFile(bad, "2 2 3\n6 0 0 0\n");
  s.form.CheckedFormat = InputFormatId::KvatOld;
  EXPECT_THROW(s.load(bad), LoadError);
  EXPECT_EQ(s.model.AtomCount, 5);
  EXPECT_EQ(s.model.ModeCount, 9);
  EXPECT_EQ(s.form.Label2, "5 atoms");
  EXPECT_EQ(test::ReadFile(s.out.file("config/vimo.par")), par);
  EXPECT_EQ(test::ReadFile(s.out.file("file.tab")), tab)
      << "side files are written only after a good read";
}

TEST(LoadPipeline, ReaderWithoutAtomsLoadsNothing) {
  Session s;
  const std::string empty = s.out.file("empty.inp");
  test::WriteFile(empty, "");
  const LoadOutcome r = s.load(empty);
  EXPECT_FALSE(r.loaded);
  EXPECT_FALSE(s.form.Button4Visible);
  EXPECT_FALSE(s.form.Label2Visible);
  EXPECT_TRUE(test::ReadFile(s.out.file("file.x")).empty());
}

TEST(LoadPipeline, RefusesModelsThatBreakTheInvariants) {
  MoleculeModel m;
  AllocateModel(m, 2, 3);
  m.AtomCount = 2;
  m.ModeCount = 4;
  EXPECT_THROW(CheckLoadedModel(m, "x"), LoadError);
  m.ModeCount = 3;
  m.NeighbourCount[1] = 1;
  m.Neighbours[1][1] = 3;
  EXPECT_THROW(CheckLoadedModel(m, "x"), LoadError);
  m.Neighbours[1][1] = 2;
  EXPECT_NO_THROW(CheckLoadedModel(m, "x"));
}

// Every file of a folder (and of its subfolders) with its content.
std::map<std::string, std::string> Listing(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[std::filesystem::relative(e.path(), dir).string()] = test::ReadFile(e.path().string());
  return files;
}

// The fixture folder of a format's reader: tests/data/<command-line name>, "-" read as "_";
// KVAT/OLD shares the folder of KVAT.
std::string FixtureDir(const FormatInfo& f) {
  std::string name = f.id == InputFormatId::KvatOld ? "kvat" : f.batchName;
  for (char& c : name)
    if (c == '-') c = '_';
  return test::SourceDir() + "/tests/data/" + name;
}

// Answers a question for the wave vector ("3 wave vectors found") with the last one, which the
// broken CASTEP fixtures lack.
struct LastWaveVector : CollectingDialog {
  std::string InputBox(const std::string& title, const std::string&, const std::string&) override {
    return title.substr(0, title.find(' '));
  }
};

// A load that fails part-way, after its reader had made a scratch copy, a Hessian or modes,
// leaves every file of the output and settings folders as it was: into an empty folder, and
// into one that holds the files of an earlier load.
TEST(LoadPipeline, FailedLoadsOfEveryBrokenFixtureLeaveTheFoldersAsTheyWere) {
  const char* const sideFiles[] = {"file.x",  "file.tab",  "file.sc", "dapo.txt",
                                   "tem.scr", "filef.inp", "FILE.FC", "notes.txt"};
  int checked = 0;
  for (const FormatInfo& f : kFormats) {
    const std::string bad = FixtureDir(f) + "/bad";
    if (f.id == InputFormatId::KvatOld || !std::filesystem::is_directory(bad)) continue;
    for (const auto& e : std::filesystem::directory_iterator(bad)) {
      const std::string input = e.path().string();
      for (bool earlierFiles : {false, true}) {
        SCOPED_TRACE(std::string(f.caption) + ": " + e.path().filename().string() +
                     (earlierFiles ? ", over earlier files" : ", into an empty folder"));
        Session s;
        s.form.CheckedFormat = f.id;
        if (earlierFiles) {
          for (const char* name : sideFiles)
            test::WriteFile(s.out.file(name), "old " + std::string(name));
          test::WriteFile(s.out.file("config/vimo.par"), "/old/run.out\r\n1\r\n");
        }
        const auto before = Listing(s.out.path());
        bool loaded = false;
        LastWaveVector user;
        try {
          loaded = LoadAndReport(input, s.model, s.form, s.spectra, user, s.options).loaded;
        } catch (const LoadError&) {
        }
        EXPECT_FALSE(loaded) << "a broken fixture loaded";
        EXPECT_EQ(Listing(s.out.path()), before);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// A Turbomole run folder loads whichever format is checked, and checks Turbomole; it gives what
// its control file gives. A folder that holds no run is refused.
TEST(LoadPipeline, AFolderLoadsAsTheRunItHolds) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string run = corpus + "/turbomole72_aoforce";
  Session folder;
  folder.form.CheckedFormat = InputFormatId::Kvat;
  ASSERT_TRUE(folder.load(run).loaded);
  EXPECT_EQ(folder.form.CheckedFormat, InputFormatId::Turbomole);
  EXPECT_EQ(folder.form.FileName, run);
  EXPECT_EQ(folder.form.Label2, "31 atoms");
  EXPECT_EQ(test::ReadFile(folder.out.file("config/vimo.par")), run + "\r\n18\r\n");
  Session control;
  control.form.CheckedFormat = InputFormatId::Turbomole;
  ASSERT_TRUE(control.load(run + "/control").loaded);
  EXPECT_EQ(control.model.ModeCount, 87);
  EXPECT_EQ(control.model.Freq, folder.model.Freq);
  for (int i = 1; i <= 31; ++i)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(control.model.Coords[i][c], folder.model.Coords[i][c]);
  for (const char* f : {"file.x", "file.tab", "file.sc", "dapo.txt"})
    EXPECT_EQ(test::ReadFile(control.out.file(f)), test::ReadFile(folder.out.file(f))) << f;

  Session empty;
  try {
    empty.load(empty.out.path());
    ADD_FAILURE() << "an empty folder loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), UnknownFormatText(empty.out.path()));
    EXPECT_NE(std::string(e.what()).find("a folder is read only as a Turbomole or xtb run"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(empty.form.CheckedFormat, InputFormatId::Kvat);
}

// What a successful CP2K or CASTEP load leaves beside the side files: the scratch copy is not
// among them, the S-matrix and force-constant files are.
TEST(LoadPipeline, ReaderFilesAreWrittenOnlyByASuccessfulLoad) {
  Session s;
  s.form.CheckedFormat = InputFormatId::Cp2kPhonon;
  ASSERT_TRUE(s.load(test::SourceDir() + "/tests/data/cp2k/water_nine_modes.out").loaded);
  const auto files = Listing(s.out.path());
  for (const char* name : {"filef.inp", "FILE.FC", "file.x", "file.tab", "file.sc", "dapo.txt"})
    EXPECT_EQ(files.count(name), 1u) << name;
  EXPECT_EQ(files.count("tem.scr"), 0u);
  EXPECT_EQ(files.at("filef.inp").substr(0, 17), "    9    9    3\r\n");
}

struct SizingCase {
  const char* name;
  InputFormatId format;
  std::string text;
  std::string where;  // ":LINE: " after the file name
  std::string phrase;
};

// Counts that the rest of the file cannot hold end the load at once, naming the file and the
// line of the count, before anything of their size is allocated.
TEST(LoadPipeline, CountsTheFileCannotHoldAreRefusedNamingFileAndLine) {
  // ORCA sizes its table of normal modes from the geometry: 1400 atoms need 4200 x 4200 values.
  std::string orca = "CARTESIAN COORDINATES (ANGSTROEM)\n---\n";
  for (int i = 0; i < 1400; ++i) orca += "  H  " + std::to_string(i) + ".0 0.0 0.0\n";
  orca += "\nVIBRATIONAL FREQUENCIES\n\n";
  for (int j = 0; j < 4200; ++j) orca += "  " + std::to_string(j) + ":  100.00 cm**-1\n";
  orca += "\nNORMAL MODES\n";
  const int orcaModesLine = 2 + 1400 + 2 + 1 + 4200 + 2;
  std::string turbomole = "$coord\n";
  for (int i = 0; i < 1400; ++i) turbomole += " " + std::to_string(i) + ".0 0.0 0.0 h\n";
  turbomole += "$vibrational spectrum\n";
  for (int j = 1; j <= 4200; ++j) turbomole += std::to_string(j) + " a 100.0 1.0\n";
  turbomole += "$vibrational normal modes\n 1  1  0.1 0.2 0.3 0.4 0.5\n$end\n";
  const int turbomoleModesLine = 1 + 1400 + 1 + 4200 + 1;
  const SizingCase cases[] = {
      {"KVAT: 60 million atoms in 13 bytes", InputFormatId::Kvat, "0 0 60000000\n",
       ":1: ", "60000000 atoms and 0 modes cannot fit in the 0 bytes left in the file"},
      {"KVAT/OLD: modes beyond the displacement records", InputFormatId::KvatOld,
       "4000000 4000000 2\n1 0 0 0\n1 0 0 1\nheading\n1 1 0 0 0\n",
       ":1: ", "2 atoms and 4000000 modes cannot fit"},
      {"CASTEP", InputFormatId::CastepPhonon,
       " Number of ions       99999\n Number of branches   99999\n Unit cell vectors (A)\n"
       " 1 0 0\n 0 1 0\n 0 0 1\n Fractional Co-ordinates\n 1 0 0 0   H   1.0\n",
       ":7: ", "99999 ions and 99999 branches cannot fit"},
      {"CP2K", InputFormatId::Cp2kPhonon,
       "\n                             - Atoms:                                      99999\n",
       ":2: ", "99999 atoms cannot fit"},
      {"ORCA normal modes", InputFormatId::Orca, orca, ":" + std::to_string(orcaModesLine) + ": ",
       "the 4200 x 4200 normal modes of 1400 atoms cannot fit"},
      {"Turbomole normal modes", InputFormatId::Turbomole, turbomole,
       ":" + std::to_string(turbomoleModesLine) + ": ",
       "the 3N x 3N = 4200 x 4200 numbers of the $vibrational normal modes group"},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    const std::string path = s.out.file("in.txt");
    test::WriteFile(path, c.text);
    s.form.CheckedFormat = c.format;
    try {
      s.load(path);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(path + c.where, 0), 0u) << what;
      EXPECT_NE(what.find(c.phrase), std::string::npos) << what;
    }
    EXPECT_EQ(s.model.AtomCount, 0);
  }
}

struct OverflowCase {
  const char* name;
  InputFormatId format;
  const char* fixture;  // under tests/data/, or the example
  const char* value;    // its first occurrence is replaced
  const char* huge;     // by a number beyond the float range, as wide
};

// A number beyond the float range would load as infinity with no word: every reader family
// refuses it at its line, naming the file and the number. Fields of asterisks stay unknown.
TEST(LoadPipeline, NumbersBeyondTheFloatRangeAreRefusedAtTheirLine) {
  const OverflowCase cases[] = {
      {"KVAT coordinate", InputFormatId::Kvat, "../../examples/chfclbrf.inp", "0.62931", "1.00e39"},
      {"CASTEP frequency", InputFormatId::CastepPhonon, "castep/five_ions_three_branches.phonon",
       "100.000000", "1.00000e39"},
      {"Gaussian 09 frequency", InputFormatId::Gaussian09, "gaussian09/ch2o_vcd.log",
       " Frequencies --   1201.5000", " Frequencies --   1.2015e39"},
      {"ORCA frequency", InputFormatId::Orca, "orca/water_orca50.out", "1625.12", "1.6e+39"},
      {"Molden frequency", InputFormatId::Molden, "molden/water.molden", "1625.120000",
       "1.62512e+39"},
      {"Q-Chem frequency", InputFormatId::QChem, "qchem/water_raman_qchem51.out", "1737.29",
       "1.7e+39"},
      {"NWChem frequency", InputFormatId::NWChem, "nwchem/water_nwchem7.out",
       "P.Frequency     2170.09", "P.Frequency     2.1e+39"},
      {"Turbomole frequency", InputFormatId::Turbomole, "turbomole/water_tm5.control", "1659.42",
       "1.6e+39"},
      {"VASP frequency", InputFormatId::Vasp, "vasp/co_on_pt_selective.OUTCAR", "2045.337812",
       "2.04533e+39"},
      {"MOPAC transition dipole", InputFormatId::Mopac, "mopac/formaldehyde_force.out", "0.50274",
       "1.0e+39"},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = test::ReadFile(test::SourceDir() + "/tests/data/" + c.fixture);
    const std::size_t at = text.find(c.value);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.value).size(), c.huge);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    Session s;
    const std::string path = s.out.file(std::filesystem::path(c.fixture).filename().string());
    test::WriteFile(path, text);
    s.form.CheckedFormat = c.format;
    try {
      s.load(path);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(path + ":" + std::to_string(line) + ":", 0), 0u) << what;
      const std::string huge = c.huge;
      EXPECT_NE(what.find(huge.substr(huge.rfind(' ') + 1)), std::string::npos) << what;
    }
    EXPECT_EQ(s.model.AtomCount, 0);
  }
}

// Gaussian copies its orientation through a scratch text kept in memory: a folder it cannot
// write to costs the side files (warnings), not the load.
TEST(LoadPipeline, GaussianLoadsIntoAFolderThatCannotBeWritten) {
  Session s;
  s.options.outputDir = s.out.file("not-a-folder");
  test::WriteFile(s.options.outputDir, "x");
  s.form.CheckedFormat = InputFormatId::Gaussian09;
  const LoadOutcome r = s.load(test::SourceDir() + "/tests/data/gaussian09/ch2o_vcd.log");
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(s.model.AtomCount, 4);
  ASSERT_FALSE(r.warnings.empty());
  for (const std::string& w : r.warnings) EXPECT_NE(w.find("not-a-folder"), std::string::npos) << w;
}

TEST(LoadPipeline, AutomaticReadsEachFileWithTheFormatItsContentShows) {
  const std::string data = test::SourceDir() + "/tests/data/";
  const struct {
    const char* file;
    InputFormatId format;
  } cases[] = {
      {"gaussian09/ch2o_vcd_banner.log", InputFormatId::Gaussian09},
      {"orca/water_orca42.out", InputFormatId::Orca},
      {"kvat/cof.inp", InputFormatId::Kvat},
  };
  Session s;
  s.form.AutomaticFormat = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(s.load(data + c.file).loaded);
    EXPECT_EQ(s.form.CheckedFormat, c.format);
    EXPECT_EQ(s.model.InputFormat, static_cast<int>(c.format));
    EXPECT_TRUE(s.form.AutomaticFormat) << "the check mark stays on Automatic";
    EXPECT_EQ(test::ReadFile(s.out.file("config/vimo.par")),
              data + c.file + "\r\n" + std::to_string(kAutomaticFormat.parCode) + "\r\n");
  }

  const std::string unknown = s.out.file("notes.txt");
  test::WriteFile(unknown, "just some notes\n");
  try {
    s.load(unknown);
    ADD_FAILURE() << "an unknown file loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), UnknownFormatText(unknown));
    EXPECT_NE(std::string(e.what()).find("cannot tell the format from the content"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(s.form.CheckedFormat, InputFormatId::Kvat) << "the last load's format stays";
}

TEST(LoadPipeline, AFileOfAnotherFormatIsNamedInsteadOfNotRead) {
  const std::string data = test::SourceDir() + "/tests/data/";
  const struct {
    InputFormatId checked;
    const char* file;
    const char* message;
  } cases[] = {
      {InputFormatId::Kvat, "gaussian09/ch2o_vcd_banner.log",
       "this looks like a Gaussian 09 output: choose Gaussian09 or Automatic in Input Format"},
      {InputFormatId::Gaussian09, "orca/water_orca42.out",
       "this looks like an ORCA output: choose ORCA or Automatic in Input Format"},
      {InputFormatId::Orca, "kvat/cof.inp",
       "this looks like a KVAT S-matrix: choose KVAT or Automatic in Input Format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Session s;
    s.form.CheckedFormat = c.checked;
    try {
      s.load(data + c.file);
      ADD_FAILURE() << "loaded with the wrong format";
    } catch (const LoadError& e) {
      // The KVAT reader's refusal ("Cannot read the file") is replaced; a reader's error that
      // says where it stopped comes first, the format it saw on the next line.
      const std::string what = e.what();
      if (c.checked == InputFormatId::Kvat)
        EXPECT_EQ(what, data + c.file + ": " + c.message);
      else
        EXPECT_EQ(what.substr(what.rfind('\n') + 1), c.message) << what;
    }
    EXPECT_TRUE(s.user.messages.empty()) << s.user.messages.front();
    EXPECT_EQ(s.form.CheckedFormat, c.checked);
  }

  // A file of no known format keeps the reader's own refusal.
  Session s;
  const std::string bad = s.out.file("bad.inp");
  test::WriteFile(bad, "not an S-matrix\n");
  s.load(bad);
  ASSERT_EQ(s.user.messages.size(), 1u);
  EXPECT_EQ(s.user.messages[0], "Cannot read the file " + bad + ".");
}

// A device is refused by name before anything is read from it.
TEST(LoadPipeline, DevicesAreRefusedByName) {
  Session s;
  s.form.CheckedFormat = InputFormatId::Kvat;
  try {
    s.load("/dev/zero");
    ADD_FAILURE() << "/dev/zero loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/dev/zero: it is not a regular file"), std::string::npos)
        << e.what();
  }
}

// Where a file prints no masses, the model says whose masses its atoms have: the program's.
TEST(LoadPipeline, TheModelTakesTheMassConventionOfTheFormatsProgram) {
  const std::string data = test::SourceDir() + "/tests/data/";
  const struct {
    InputFormatId format;
    const char* file;
    MassConvention masses;
  } cases[] = {
      {InputFormatId::Gaussian09, "gaussian09/hobr.log", MassConvention::StandardWeights},
      {InputFormatId::QChem, "qchem/water_raman_qchem51.out", MassConvention::MostAbundantIsotope},
      {InputFormatId::Turbomole, "turbomole/water_aoforce.out", MassConvention::Turbomole},
      {InputFormatId::Turbomole, "turbomole/xtb_water", MassConvention::Turbomole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Session s;
    s.form.CheckedFormat = c.format;
    ASSERT_TRUE(s.load(data + c.file).loaded);
    EXPECT_EQ(s.model.Masses, c.masses);
    EXPECT_EQ(FormatOf(c.format).massConvention, c.masses);
  }
}

// The reader's messages reach the user once the load is over: those of a file that loaded, and
// those of one its reader refused; a file of another format gets only the message naming it.
TEST(LoadPipeline, ReaderMessagesAreShownAfterTheRead) {
  const std::string data = test::SourceDir() + "/tests/data/";
  std::string text = test::ReadFile(data + "gaussian09/hobr.log");
  const std::string bromine = "      3         35           0";
  ASSERT_NE(text.find(bromine), std::string::npos);
  text.replace(text.find(bromine), bromine.size(), "      3          0           0");
  const std::string row = "     3  35 ";
  ASSERT_NE(text.find(row), std::string::npos);
  text.replace(text.find(row), row.size(), "     3   0 ");
  Session s;
  s.form.CheckedFormat = InputFormatId::Gaussian09;
  const std::string ghost = s.out.file("ghost.log");
  test::WriteFile(ghost, text);
  ASSERT_TRUE(s.load(ghost).loaded);
  EXPECT_EQ(s.user.messages, std::vector<std::string>{"unknown atom 3 0"});

  Session cut;
  cut.form.CheckedFormat = InputFormatId::Gaussian09;
  const std::string cutFile = cut.out.file("cut.log");
  test::WriteFile(cutFile, text.substr(0, text.find("  Atom  AN")));
  EXPECT_THROW(cut.load(cutFile), LoadError);
  EXPECT_EQ(cut.user.messages, std::vector<std::string>{"unknown atom 3 0"});

  Session other;
  other.form.CheckedFormat = InputFormatId::Gaussian98;
  const std::string banner = other.out.file("banner.log");
  test::WriteFile(banner, " This is part of the Gaussian(R) 09 program.\n" + text);
  try {
    other.load(banner);
    ADD_FAILURE() << "a Gaussian 09 log loaded as Gaussian 98";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("this looks like a Gaussian 09 output"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(other.user.messages.empty());
}

// The wave vector of a file of several: the answer given with the load, else the caller's
// chooser, else the user's input box; the reader asks nobody itself. The folder's or Automatic's
// recognition is told before the read.
TEST(LoadPipeline, TheWaveVectorComesFromTheOptionsOrTheChooser) {
  const std::string file = test::SourceDir() + "/tests/data/castep/water_two_vectors.phonon";
  Session byDialog;
  byDialog.form.CheckedFormat = InputFormatId::CastepPhonon;
  byDialog.user.answers = {"2"};
  ASSERT_TRUE(byDialog.load(file).loaded);
  EXPECT_EQ(byDialog.user.prompts,
            std::vector<std::string>{"2 wave vectors found: Input the required vector:"});

  Session byOption;
  byOption.form.CheckedFormat = InputFormatId::CastepPhonon;
  byOption.options.waveVector = "2";
  ASSERT_TRUE(byOption.load(file).loaded);
  EXPECT_TRUE(byOption.user.prompts.empty());
  EXPECT_EQ(byOption.model.Freq, byDialog.model.Freq);

  Session byChooser;
  byChooser.form.AutomaticFormat = true;
  std::vector<int32_t> asked;
  std::vector<InputFormatId> recognised;
  byChooser.options.chooseWaveVector = [&](int32_t count) {
    asked.push_back(count);
    return std::string("2");
  };
  byChooser.options.recognised = [&](InputFormatId f) { recognised.push_back(f); };
  ASSERT_TRUE(byChooser.load(file).loaded);
  EXPECT_TRUE(byChooser.user.prompts.empty());
  EXPECT_EQ(asked, std::vector<int32_t>{2});
  EXPECT_EQ(recognised, std::vector<InputFormatId>{InputFormatId::CastepPhonon});
  EXPECT_EQ(byChooser.model.Freq, byDialog.model.Freq);

  Session first;
  first.form.CheckedFormat = InputFormatId::CastepPhonon;
  ASSERT_TRUE(first.load(file).loaded);
  EXPECT_NE(first.model.Freq, byDialog.model.Freq) << "the first wave vector by default";
  Session bad;
  bad.form.CheckedFormat = InputFormatId::CastepPhonon;
  bad.options.waveVector = "3";
  EXPECT_THROW(bad.load(file), LoadError);
}

}  // namespace
}  // namespace nmv
