// The stick spectrum: limits, scales, colours of the lines and the cases drawn as background only.
#include "render/spectrum_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/render/test_surface.h"

namespace nmv {
namespace {

using test::OpLog;

// A molecule of four atoms (room for 12 rows) holding `rows` as (frequency, value).
MoleculeModel withTable(const std::vector<std::pair<float, float>>& rows) {
  MoleculeModel m;
  AllocateModel(m, 4, 12);
  m.AtomCount = 4;
  m.ModeCount = 12;
  // Table rows are 1-based, with column 1 the frequency and column 2 the value. The count passed
  // to DrawSpectrum, not rows.size(), decides how many rows are read.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    m.SpectrumTable[i + 1][1] = rows[i].first;
    m.SpectrumTable[i + 1][2] = rows[i].second;
  }
  return m;
}

RecordingSurface window1000x100() {
  return RecordingSurface(1000, 100);
}

// These are the first calls of every drawing in these tests: a solid black brush filling the whole
// 1000 x 100 window. The cases that stop early log only these.
const std::vector<std::string> kBackground = {"BrushColour 0", "BrushStyle 1",
                                              "Rectangle 0 0 1000 100"};

// Each stick sets its own pen colour and width, then draws a vertical line at x from y0 on the
// zero line to y1 at its value.
std::vector<std::string> stick(int colour, int width, int x, int y0, int y1) {
  return {"PenColour " + std::to_string(colour), "PenWidth " + std::to_string(width),
          "MoveTo " + std::to_string(x) + " " + std::to_string(y0),
          "LineTo " + std::to_string(x) + " " + std::to_string(y1)};
}

// The last calls of a drawn spectrum: a one-pixel line across the plot, x 50 to 950, at the zero
// line's y.
std::vector<std::string> baseline(int y) {
  return {"PenColour 16711680", "PenWidth 1", "MoveTo 50 " + std::to_string(y),
          "LineTo 950 " + std::to_string(y)};
}

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(DrawSpectrum, SticksFromTheZeroLineScaledToTheRows) {
  // x: 100..300 cm-1 onto 50..950 (ax 4.5, bx -400); y: 0..2 onto 95..5 (ay -45, by 95).
  const MoleculeModel m = withTable({{100, 0.5f}, {201, 1}, {300, 2}});
  RecordingSurface s = window1000x100();
  // A default TspecformState fixes no limits, does not reverse the axis and marks no integration
  // window.
  const SpectrumDrawn r = DrawSpectrum(s, m, 3, TspecformState{});
  // The value 0.5 maps to 95 - 45*0.5 = 72.5, which rounds to the even 72.
  EXPECT_TRUE(r.drawn);
  EXPECT_EQ(r.message, "");
  // Values 0.5, 1, 2, all positive as IR intensities are: the automatic range still starts at
  // 0, so every stick stands on the zero line at the bottom. 100 at 50; 201 at 504.5, rounded to
  // the even 504; 300 at 950.
  EXPECT_EQ(OpLog(s), join({kBackground, stick(255, 1, 50, 95, 72), stick(255, 1, 504, 95, 50),
                            stick(255, 1, 950, 95, 5), baseline(95)}));

  // All negative: the zero line at the top.
  const MoleculeModel negative = withTable({{100, -0.5f}, {201, -1}, {300, -2}});
  RecordingSurface n = window1000x100();
  DrawSpectrum(n, negative, 3, TspecformState{});
  // The range here is -2..0, so zero sits at y 5. The value -0.5 ends at 5 + 45*0.5 = 27.5, which
  // rounds to the even 28.
  EXPECT_EQ(OpLog(n), join({kBackground, stick(255, 1, 50, 5, 28), stick(255, 1, 504, 5, 50),
                            stick(255, 1, 950, 5, 95), baseline(5)}));

  const MoleculeModel withZero = withTable({{100, 0}, {201, 1}, {300, 2}});
  RecordingSurface t = window1000x100();
  DrawSpectrum(t, withZero, 3, TspecformState{});
  // The stick of height 0 ends where it starts and is drawn all the same.
  EXPECT_EQ(OpLog(t), join({kBackground, stick(255, 1, 50, 95, 95), stick(255, 1, 504, 95, 50),
                            stick(255, 1, 950, 95, 5), baseline(95)}));
}

TEST(DrawSpectrum, ReversedPutsTheHighestFrequencyLeft) {
  const MoleculeModel m = withTable({{100, 0}, {200, 1}, {300, 2}});
  TspecformState d;
  // With CheckBox2 set, 300 cm-1 maps to 50 and 100 cm-1 to 950. The middle 200 falls exactly on
  // 500, so no rounding is needed.
  d.CheckBox2 = true;
  RecordingSurface s = window1000x100();
  DrawSpectrum(s, m, 3, d);
  EXPECT_EQ(OpLog(s), join({kBackground, stick(255, 1, 950, 95, 95), stick(255, 1, 500, 95, 50),
                            stick(255, 1, 50, 95, 5), baseline(95)}));
}

TEST(DrawSpectrum, NegativeValuesGoDownFromTheZeroLine) {
  // Rotatory strengths -1 and 1: zero line at the middle, 50.
  const MoleculeModel m = withTable({{100, -1}, {300, 1}});
  RecordingSurface s = window1000x100();
  DrawSpectrum(s, m, 2, TspecformState{});
  // Over -1..1 the scale is -45 per unit about y 50. The negative stick runs from the zero line
  // down the screen to 95.
  EXPECT_EQ(OpLog(s), join({kBackground, stick(255, 1, 50, 50, 95), stick(255, 1, 950, 50, 5),
                            baseline(50)}));
}

TEST(DrawSpectrum, FixedYLimitsSkipAStickThatLeavesTheWindow) {
  const MoleculeModel m = withTable({{100, 0.5f}, {300, 2}});
  TspecformState d;
  d.CheckBox3 = true;  // 0..1
  RecordingSurface s = window1000x100();
  DrawSpectrum(s, m, 2, d);
  // The fixed range 0..1 maps onto 95..5, so 0.5 ends at 50. The stick of 2 would end above the
  // window and is left out with its pen calls, while the baseline still follows.
  EXPECT_EQ(OpLog(s), join({kBackground, stick(255, 1, 50, 95, 50), baseline(95)}));
}

TEST(DrawSpectrum, IntegrationWindowGreenAndTheShownModeYellow) {
  // Rows 1..4 at 1000, 1500, 1500.001 and 1200 cm-1; mode 4 is shown.
  MoleculeModel m = withTable({{1000, 0}, {1500, 1}, {1500.001f, 1}, {1200, 2}});
  m.SelectedMode = 4;
  TspecformState d;
  d.CheckBox4 = true;  // wmin 500, wmax 1500
  RecordingSurface s = window1000x100();
  DrawSpectrum(s, m, 4, d);
  const std::vector<std::string> ops = OpLog(s);
  // The log holds 3 background calls, 4 calls for each of the 4 sticks, and 4 for the baseline.
  // Row r's pen colour and width are therefore at indexes 3 + 4(r-1) and 4 + 4(r-1).
  ASSERT_EQ(ops.size(), 3u + 4 * 4 + 4);
  auto pen = [&](int row) { return ops[3 + 4 * (row - 1)] + " " + ops[4 + 4 * (row - 1)]; };
  EXPECT_EQ(pen(1), "PenColour 32768 PenWidth 2");
  EXPECT_EQ(pen(2), "PenColour 32768 PenWidth 2") << "exactly at wmax is inside";
  EXPECT_EQ(pen(3), "PenColour 255 PenWidth 1") << "just above wmax is outside";
  EXPECT_EQ(pen(4), "PenColour 65535 PenWidth 2") << "the shown mode, though inside the window";
}

TEST(DrawSpectrum, FixedLimitsAndRowsFarOutsideThem) {
  // Only row 2 lies inside 1000..1001; row 3 would be ten million pixels to the right.
  const MoleculeModel m = withTable({{10, 5}, {1000.5f, 1}, {1e9f, 3}});
  TspecformState d;
  d.CheckBox1 = true;
  d.Edit2 = "1000";
  // Spaces around the number are accepted when the limit is read.
  d.Edit3 = " 1001 ";
  d.CheckBox3 = true;
  d.Edit5 = "2";
  RecordingSurface s = window1000x100();
  const SpectrumDrawn r = DrawSpectrum(s, m, 3, d);
  EXPECT_TRUE(r.drawn);
  // Row 2 at 1000.5 is the middle of 1000..1001, so its x is 500. With the y range ending at 2,
  // its value 1 ends at 50. Rows 1 and 3 fall outside the x limits and draw nothing, so the huge x
  // of row 3 is never drawn.
  EXPECT_EQ(OpLog(s), join({kBackground, stick(255, 1, 500, 95, 50), baseline(95)}));
}

TEST(DrawSpectrum, BackgroundOnlyAndTheReasonWhenThereIsNothingToScale) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> rows;
    int32_t count;
    TspecformState dialog;
    std::string phrase;
  };
  // Both x limits are fixed at 500, so they coincide even though the table's own frequencies
  // differ.
  TspecformState fixedEqual;
  fixedEqual.CheckBox1 = true;
  fixedEqual.Edit2 = "500";
  fixedEqual.Edit3 = "500";
  TspecformState window0to400;
  window0to400.CheckBox1 = true;
  window0to400.Edit3 = "400";
  // With fixed y limits and Edit5 at 0, both intensity limits end at 0, giving the same message as
  // an all-zero table.
  TspecformState fixedYEqual;
  fixedYEqual.CheckBox3 = true;
  fixedYEqual.Edit5 = "0";
  const std::vector<Case> cases = {
      {"empty", {}, 0, {}, "The spectrum table is empty"},
      {"too many rows", {{100, 1}}, 13, {}, "its 13 rows do not fit the 12 of the loaded one"},
      {"one row", {{100, 1}}, 1, {}, "frequency limits coincide at 100 cm-1"},
      {"same frequency", {{100, 1}, {100, 2}}, 2, {}, "frequency limits coincide"},
      {"fixed x equal",
       {{100, 1}, {200, 2}},
       2,
       fixedEqual,
       "frequency limits coincide at 500 cm-1"},
      {"all zero", {{100, 0}, {200, 0}}, 2, {}, "intensity limits coincide at 0"},
      {"fixed y equal", {{100, 1}, {200, 2}}, 2, fixedYEqual, "intensity limits coincide at 0"},
      {"none inside",
       {{500, 1}, {900, 2}},
       2,
       window0to400,
       "No line of the spectrum lies between"},
  };
  // Every case returns drawn false with its reason in the message, and leaves only the background
  // in the log.
  for (const Case& c : cases) {
    const MoleculeModel m = withTable(c.rows);
    RecordingSurface s = window1000x100();
    const SpectrumDrawn r = DrawSpectrum(s, m, c.count, c.dialog);
    EXPECT_FALSE(r.drawn) << c.name;
    EXPECT_NE(r.message.find(c.phrase), std::string::npos) << c.name << ": " << r.message;
    EXPECT_EQ(OpLog(s), kBackground) << c.name;
  }
  // No molecule loaded: the table has no room at all.
  MoleculeModel none;
  RecordingSurface s = window1000x100();
  EXPECT_FALSE(DrawSpectrum(s, none, 3, {}).drawn);
}

// A field that does not parse is ignored while its checkbox is off. Once CheckBox1 is set, Edit3
// is read as xmax.
TEST(DrawSpectrum, LimitFieldThatIsNotANumberStopsAfterTheBackground) {
  const MoleculeModel m = withTable({{100, 0}, {300, 2}});
  TspecformState d;
  d.Edit3 = "abc";  // not in use: fixed x limits are off
  RecordingSurface s = window1000x100();
  EXPECT_TRUE(DrawSpectrum(s, m, 2, d).drawn);

  d.CheckBox1 = true;
  RecordingSurface t = window1000x100();
  // The parse failure is thrown as RenderError rather than reported in SpectrumDrawn, so the call
  // sits in a try to check the message naming the field.
  try {
    DrawSpectrum(t, m, 2, d);
    FAIL() << "expected RenderError";
  } catch (const RenderError& e) {
    EXPECT_NE(std::string(e.what()).find("\"xmax\": 'abc' is not a valid floating point value"),
              std::string::npos)
        << e.what();
  }
  // The background was already drawn before the limits were read, and nothing followed it.
  EXPECT_EQ(OpLog(t), kBackground);
}

}  // namespace
}  // namespace nmv
