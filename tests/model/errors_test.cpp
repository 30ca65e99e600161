// The messages of the errors that end a load: position prefix and escaped control bytes.
#include "model/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace nmv {
namespace {

TEST(PositionPrefix, NamesFileLineAndColumnWhenKnown) {
  EXPECT_EQ(PositionPrefix("a.out", 3, 7), "a.out:3:7: ");
  EXPECT_EQ(PositionPrefix("a.out", 3), "a.out:3: ");
}

// A CR in a file name or a token would move the terminal's cursor back over the message and a
// NUL would end it: both are shown as \xNN, line feeds and tabs and UTF-8 stay.
TEST(LoadError, ShowsControlBytesEscapedWhereverTheyCameFrom) {
  using namespace std::string_literals;
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"run\r.out:1: bad"s, "run\\x0d.out:1: bad"},
      {"a\0b.out: cut"s, "a\\x00b.out: cut"},
      {"x\x1b[2Jy\x7f"s, "x\\x1b[2Jy\\x7f"},
      {"two\nlines\tand caf\xc3\xa9"s, "two\nlines\tand caf\xc3\xa9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(LoadError(c.text).what()), c.shown);
    try {
      FailAt(c.text, 2, 1, "expected a number");
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.shown + ":2:1: expected a number");
    }
  }
}

}  // namespace
}  // namespace nmv
