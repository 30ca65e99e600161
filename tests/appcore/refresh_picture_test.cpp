// The mode choice shared by the plot window and `nmv render`.
#include "appcore/refresh_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "readers/load_context.h"
#include "render/recording_surface.h"
#include "tests/render/test_molecules.h"
#include "tests/render/test_surface.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Frequencies 100, 300, 500, 500 for modes 1–4. freq[0] fills the unused 0 slot, and the tie
// between modes 3 and 4 tests the lower-mode rule.
MoleculeModel fourModes() {
  MoleculeModel m;
  AllocateModel(m, 2, 4);
  m.AtomCount = 2;
  m.ModeCount = 4;
  const float freq[] = {0, 100, 300, 500, 500};
  for (int k = 1; k <= 4; ++k) m.Freq[k] = freq[k];
  return m;
}

TEST(ClosestMode, TakesTheNearestFrequencyAndTheLowerModeOnATie) {
  const MoleculeModel m = fourModes();
  // 200 is halfway between 100 and 300 and goes to the lower mode 1, while 201 goes to mode 2. 500
  // and 9999 give mode 3 over the tied mode 4. Values outside the range go to the nearest end, and
  // an empty model gives 0.
  const std::pair<float, int> cases[] = {{-50, 1}, {100, 1}, {199, 1}, {200, 1},
                                         {201, 2}, {450, 3}, {500, 3}, {9999, 3}};
  for (const auto& [f, mode] : cases) EXPECT_EQ(ClosestMode(m, f), mode) << f;
  EXPECT_EQ(ClosestMode(MoleculeModel{}, 100), 0);
}

// RadioButton3 selects "Closest To", read from Edit1. 290 is nearest 300, so mode 2 is chosen and
// the spinner moves from 4 to 2.
TEST(ChooseMode, ClosestToMovesTheSpinnerOnlyForAModeOtherThanOne) {
  MoleculeModel m = fourModes();
  TForm2State form;
  form.RadioButton2 = false;
  form.RadioButton3 = true;
  form.SpinEdit1 = 4;
  form.Edit1 = "290";
  ChooseMode(m, form);
  EXPECT_EQ(m.SelectedMode, 2);
  EXPECT_EQ(form.SpinEdit1, 2);
  form.Edit1 = "90";
  ChooseMode(m, form);
  EXPECT_EQ(m.SelectedMode, 1);
  EXPECT_EQ(form.SpinEdit1, 2);  // mode 1 leaves the spinner where it was
  form.Edit1 = "x";
  // Text that is not a number throws rather than picking a mode.
  EXPECT_ANY_THROW(ChooseMode(m, form));
}

// ---- What the dispersion keys draw ----

ViewerState triatomicState() {
  // Starts at mode 1 with dipoles off, so the picture holds only the molecule and its texts.
  ViewerState s;
  s.model = test::Triatomic();
  s.form.SpinEdit1 = 1;
  s.form.CheckBox1 = false;  // no dipoles
  return s;
}

// The plain window picture is recorded first. For each of g, G and T, drawing over the table must
// repeat that picture op for op, then add only non-text figures. Drawing over the mode picture
// (true) must give exactly those added ops.
TEST(DrawDispersionView, OverTheKineticTableTheModePictureComesFirst) {
  ViewerState state = triatomicState();
  RecordingSurface window(800, 600);
  RefreshPicture(window, PictureTarget::Window, state, {});
  const std::vector<std::string> modePicture = window.Trace();

  for (const char key : {'g', 'G', 'T'}) {
    state.DispersionKey = key;
    RecordingSurface overTable(800, 600);
    DrawDispersionView(overTable, state, false, {});
    const std::vector<std::string> t = overTable.Trace();
    ASSERT_GT(t.size(), modePicture.size()) << key;
    // The mode picture as before, the background first, then only the figures over it.
    EXPECT_TRUE(std::equal(modePicture.begin(), modePicture.end(), t.begin())) << key;
    for (std::size_t k = modePicture.size(); k < t.size(); ++k)
      EXPECT_EQ(t[k].rfind("text", 0), std::string::npos) << key << ": " << t[k];

    RecordingSurface overMode(800, 600);
    DrawDispersionView(overMode, state, true, {});
    const std::vector<std::string> figures = overMode.Trace();
    EXPECT_EQ(figures,
              std::vector<std::string>(t.begin() + static_cast<long>(modePicture.size()), t.end()))
        << key << ": over the mode picture only the figures are added";
  }
}

// Each figure is checked before any drawing: an unreadable temperature for T, or a mode 1 at
// frequency 0 for g, throws and leaves the surface's trace empty.
TEST(DrawDispersionView, AFigureThatCannotBeDrawnDrawsNothingAtAll) {
  ViewerState state = triatomicState();
  state.settings.Temperature = "warm";
  state.DispersionKey = 'T';
  RecordingSurface window(800, 600);
  EXPECT_ANY_THROW(DrawDispersionView(window, state, false, {}));
  EXPECT_TRUE(window.Trace().empty());
  state.settings.Temperature = "300";
  state.model.Freq[1] = 0;  // key g needs a mode of positive frequency
  state.DispersionKey = 'g';
  EXPECT_ANY_THROW(DrawDispersionView(window, state, false, {}));
  EXPECT_TRUE(window.Trace().empty());
}

// ---- The refreshed picture of a real file stays inside the window ----

TEST(RefreshPicture, TheWaterDipoleStaysInsideTheWindowAndOffTheModeTexts) {
  // The MOPAC file's three jobs load into the model. Each of modes 1–3 is then drawn at
  // displacements 1 and 3.
  const test::TempDir dir;
  ViewerState state;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = dir.path();
  state.form.CheckedFormat = InputFormatId::Mopac2016;
  ASSERT_TRUE(LoadAndReport(test::SourceDir() + "/tests/data/mopac2016/water_three_jobs.out",
                            state.model, state.form, state.spectra, user, options)
                  .loaded);
  for (const int mode : {1, 2, 3}) {
    for (const char* displacement : {"1", "3"}) {
      state.form.SpinEdit1 = mode;
      state.form.Edit7 = displacement;
      RecordingSurface window(800, 600);
      ASSERT_TRUE(RefreshPicture(window, PictureTarget::Window, state, {}));
      // All but the background and the four mode texts at the end.
      std::vector<Rect> boxes;
      for (const RecordedOp& op : window.ops()) {
        Rect r;
        if (test::DrawnBox(op, r)) boxes.push_back(r);
      }
      ASSERT_GT(boxes.size(), 5u);
      // Box 0 is the background and the last four are the mode texts. Every other box must lie
      // within x 0..800 and above y 525, the band the texts take.
      for (std::size_t k = 1; k + 4 < boxes.size(); ++k) {
        const Rect& r = boxes[k];
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom < 525)
            << "mode " << mode << " displacement " << displacement << ": " << test::BoxText(r);
      }
    }
  }
}

}  // namespace
}  // namespace nmv
