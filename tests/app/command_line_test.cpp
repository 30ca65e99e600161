// The one parser of the batch commands: help, usage errors and values that look like options.
#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

int run(const test::TempDir& dir, const std::string& command, std::string* out) {
  return test::RunNmv(dir.path(), command, out);
}

TEST(CommandLine, HelpAndUsageErrorsLookTheSameForEveryCommand) {
  test::TempDir dir;
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> phrases;
  } cases[] = {
      {"--help", 0, {"usage: nmv", "info", "render", "animate", "spectrum"}},
      {"spectrum --help", 0, {"usage: nmv spectrum [OPTIONS] [FILE...]", "--fit-scale [LO:HI]"}},
      {"info --help", 0, {"usage: nmv info", "--format NAME", "--json"}},
      {"render --help", 0, {"usage: nmv render", "--closest FREQ", ".svg or .pdf"}},
      {"animate -h", 0, {"usage: nmv animate", "--delay N"}},
      {"info --format", 2, {"nmv info: --format", "usage: nmv info", "nmv info --help"}},
      {"render x --bogus -o a.png", 2, {"nmv render: unknown option --bogus", "usage: nmv render"}},
      {"animate x y -o a.gif", 2, {"nmv animate: unexpected argument \"y\""}},
      {"render x --mode 1.5 -o a.png", 2, {"--mode needs a mode number"}},
      {"render x --size 10 -o a.png", 2, {"--size needs WIDTHxHEIGHT"}},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(run(dir, c.args, &out), c.status) << c.args << "\n" << out;
    for (const std::string& p : c.phrases)
      EXPECT_NE(out.find(p), std::string::npos) << c.args << ": " << p << "\n" << out;
  }
}

TEST(CommandLine, NegativeValuesAndRepeatedOptionsAreTakenAsTyped) {
  test::TempDir dir;
  std::string out;
  // A value starting with a minus sign is the option's value, not an option; a repeated
  // option keeps its last value, as the hand-written parser did.
  ASSERT_EQ(run(dir,
                "render '" + kExample +
                    "' --rot -90,0,0 --shift=-1,0 --mode 2 --mode 4 --size 200x150 -o a.bmp",
                &out),
            0)
      << out;
  ASSERT_EQ(
      run(dir,
          "render '" + kExample + "' --rot=-90,0,0 --shift -1,0 --mode 4 --size 200x150 -o b.bmp",
          &out),
      0)
      << out;
  EXPECT_EQ(test::ReadFile(dir.file("a.bmp")), test::ReadFile(dir.file("b.bmp")));
}

}  // namespace
}  // namespace nmv
