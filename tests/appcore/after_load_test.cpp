// The state after a load or new masses: the sticks of the model shown, the loaded model kept.
#include "appcore/after_load.h"

#include <gtest/gtest.h>

#include "appcore/spectrum_sticks.h"
#include "derived/side_files.h"
#include "tests/render/test_molecules.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

ViewerState loadedTriatomic(const test::TempDir& dir) {
  ViewerState s;
  s.model = test::Triatomic();
  s.form.FileName = dir.file("water.out");
  return s;
}

// The table a load writes is the model's own: its sticks come from the model shown (new masses
// write no file), whatever the file on disk holds; another table is read from its file.
TEST(AfterLoad, TheLoadsOwnTableIsTheModelShown) {
  test::TempDir dir;
  ViewerState s = loadedTriatomic(dir);
  test::WriteFile(dir.file("file.tab"), "stale");
  s.vt.MouseShift[1] = 3;
  s.MassChanges = "H=D";
  AfterLoad(s, s.form.FileName, dir.path());
  EXPECT_EQ(s.vt.MouseShift[1], 0);
  EXPECT_EQ(s.form.InitialDir, dir.path());
  EXPECT_TRUE(s.MassChanges.empty());
  EXPECT_EQ(s.LoadedModel.Freq[2], s.model.Freq[2]);
  ASSERT_EQ(s.SpectrumRowCount, 2);
  EXPECT_FLOAT_EQ(s.model.SpectrumTable[2][1], 3657.5f);

  s.model.Freq[2] = 2700;  // new masses
  RereadSpectrumSticks(s, dir.path());
  ASSERT_EQ(s.SpectrumRowCount, 2);
  EXPECT_FLOAT_EQ(s.model.SpectrumTable[2][1], 2700.0f);

  // A table of the user's own is read from its file; one that does not read leaves no sticks.
  MoleculeModel other = test::Triatomic();
  other.Freq[1] = 1000;
  test::WriteFile(dir.file("mine.tab"), SpectrumTableText(other, TspectraformState{}));
  s.specform.Edit1 = "mine.tab";
  RereadSpectrumSticks(s, dir.path());
  ASSERT_EQ(s.SpectrumRowCount, 2);
  EXPECT_FLOAT_EQ(s.model.SpectrumTable[1][1], 1000.0f);
  s.specform.Edit1 = "missing.tab";
  RereadSpectrumSticks(s, dir.path());
  EXPECT_EQ(s.SpectrumRowCount, 0);
  EXPECT_EQ(PathInOutputDir(dir.path(), "/abs/x.tab"), "/abs/x.tab");
  EXPECT_EQ(PathInOutputDir(".", "x.tab"), "x.tab");
}

}  // namespace
}  // namespace nmv
