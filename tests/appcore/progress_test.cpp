// Progress reports: the empty report, and the terminal's line only on a terminal.
#include "appcore/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace nmv {
namespace {

TEST(Progress, AnEmptyReportGoesOnAndAnAnswerFalseStops) {
  EXPECT_TRUE(Progress{}(1, 10));
  int seen = 0;
  const Progress stopAtThree{[&](int done, int total) {
    seen = done;
    EXPECT_EQ(total, 10);
    return done < 3;
  }};
  EXPECT_TRUE(stopAtThree(2, 10));
  EXPECT_FALSE(stopAtThree(3, 10));
  EXPECT_EQ(seen, 3);
}

TEST(ProgressLine, RewritesOneLineOnATerminalAndEndsIt) {
  std::ostringstream out;
  {
    ProgressLine line(out, true, "nmv: writing a.mp4");
    const Progress p = line.progress();
    for (int done = 1; done <= 200; ++done) EXPECT_TRUE(p(done, 200));
  }
  const std::string s = out.str();
  // One update per percent (0..100), each rewriting the line, and one newline at the end.
  EXPECT_EQ(std::count(s.begin(), s.end(), '\r'), 101);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1);
  EXPECT_EQ(s.substr(0, 29), "\rnmv: writing a.mp4: 0% (1/20");
  const std::string last = "\rnmv: writing a.mp4: 100% (200/200)\n";
  EXPECT_EQ(s.substr(s.size() - last.size()), last);
}

TEST(ProgressLine, AnEarlyEndLeavesTheLineEndedAndANonTerminalGetsNothing) {
  std::ostringstream terminal;
  {
    ProgressLine line(terminal, true, "x");
    line.progress()(1, 4);
    line.End();  // an error message follows on a line of its own
    terminal << "error\n";
  }
  EXPECT_EQ(terminal.str(), "\rx: 25% (1/4)\nerror\n");

  std::ostringstream log;
  {
    ProgressLine line(log, false, "x");
    for (int done = 1; done <= 4; ++done) line.progress()(done, 4);
  }
  EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace nmv
