// The recording surface keeps each call with the state in force.
#include "render/recording_surface.h"

#include <gtest/gtest.h>

namespace nmv {
namespace {

// The expected trace shows that MoveTo and the pen, brush and font setters leave no line of their
// own. Each drawing call is written with the pen, brush and font in force when it ran. A clear
// brush is shown as "clear", and a solid one by its colour.
TEST(RecordingSurface, TraceShowsDrawingCallsWithTheirState) {
  RecordingSurface s(640, 480);
  EXPECT_EQ(s.Width(), 640);
  EXPECT_EQ(s.TextHeight(), 11);  // 8 points at 96 dots per inch
  s.MoveTo(1, 2);
  s.SetPenColour(0x008000);
  s.SetPenWidth(2);
  s.LineTo(30, 40);
  s.SetBrushStyle(BrushStyle::Clear);
  s.SetFontColour(0xFFFFFF);
  s.TextOut(5, 6, "C ");
  s.SetBrushColour(0x0000FF);
  s.SetBrushStyle(BrushStyle::Solid);
  s.Polygon({{1, 1}, {5, 1}, {3, 4}});
  s.Rectangle(0, 0, 10, 10);
  s.Ellipse(1, 2, 3, 4);
  s.SetPixel(3, 4, 0xFF0000);
  // The surface copies from itself here. The trace gives the destination box first and the source
  // box after "from".
  s.CopyRect({0, 0, 4, 4}, s, {1, 1, 5, 5});
  // Changing the font size after the last drawing call changes TextHeight (12 points gives 16
  // pixels) but adds nothing to the trace.
  s.SetFontSize(12);
  EXPECT_EQ(s.TextHeight(), 16);
  const std::vector<std::string> expected = {
      "line 1,2-30,40 pen=008000/2",
      "text 5,6 'C ' font=FFFFFF/8 brush=clear",
      "polygon 1,1 5,1 3,4 pen=008000/2 brush=0000FF",
      "rect 0,0-10,10 pen=008000/2 brush=0000FF",
      "ellipse 1,2-3,4 pen=008000/2 brush=0000FF",
      "pixel 3,4 FF0000",
      "copy 0,0-4,4 from 1,1-5,5",
  };
  EXPECT_EQ(s.Trace(), expected);
  EXPECT_EQ(s.Trace("line").size(), 1u);
  // ops() keeps every call, setters included, so its first entry is the MoveTo that Trace() leaves
  // out.
  EXPECT_EQ(s.ops().front().kind, OpKind::MoveTo);
  EXPECT_EQ(s.PenColour(), 0x008000);
}

}  // namespace
}  // namespace nmv
