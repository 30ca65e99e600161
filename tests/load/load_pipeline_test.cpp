// The load pipeline: post-load chain, side files, settings, and loads that fail.
#include "load/load_pipeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/errors.h"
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

}  // namespace
}  // namespace nmv
