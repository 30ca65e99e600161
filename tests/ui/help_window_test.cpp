// The help window's text: places and colours of the title and the key rows.
#include "ui/help_window.h"

#include <gtest/gtest.h>

#include "render/recording_surface.h"

namespace nmv {
namespace {

TEST(HelpWindowTest, MenuTextPlaces) {
  // 22 rows and 6 lines of title and margin, 16 pixels apart.
  RecordingSurface s(400, 448);
  DrawHelpMenu(s, 400, 448);
  std::vector<RecordedOp> texts;
  for (const RecordedOp& op : s.ops())
    if (op.kind == OpKind::TextOut) texts.push_back(op);
  ASSERT_EQ(texts.size(), 45u);
  EXPECT_EQ(texts[0].text, "Run time plotting commands");
  EXPECT_EQ(texts[0].args, (std::vector<int>{40, 16}));
  // Row 11 is v: key at (40, 176), description at (140, 176).
  const RecordedOp& key = texts[1 + 2 * 9];
  const RecordedOp& what = texts[2 + 2 * 9];
  EXPECT_EQ(key.text, "v          ");
  EXPECT_EQ(key.args, (std::vector<int>{40, 176}));
  EXPECT_EQ(what.text, " vibrate");
  EXPECT_EQ(what.args, (std::vector<int>{140, 176}));
  // Every key and mouse action is listed, a dropped file last.
  EXPECT_EQ(texts[1 + 2 * 12].text, "l          ");
  EXPECT_EQ(texts[2 + 2 * 12].text, " table of the modes");
  EXPECT_EQ(texts[1 + 2 * 13].text, "T          ");
  EXPECT_EQ(texts[1 + 2 * 14].text, "<Esc>      ");
  EXPECT_EQ(texts[42].text, " zoom (Mouse Control on)");
  EXPECT_EQ(texts[42].args, (std::vector<int>{140, 352}));
  EXPECT_EQ(texts[43].text, "drop file  ");
  EXPECT_EQ(texts[44].text, " load it");
  EXPECT_EQ(texts[44].args, (std::vector<int>{140, 368}));
  EXPECT_EQ(texts[0].fontColour, 0x00FF00FF);
  EXPECT_EQ(key.fontColour, 0x0000DDDD);
  EXPECT_EQ(what.fontColour, 0x000000FF);
}

}  // namespace
}  // namespace nmv
