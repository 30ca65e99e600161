// Record: tokens left to right and by index, fixed columns, and the FILE:LINE:COLUMN errors of
// its number conversions.
#include "readers/record.h"

#include <gtest/gtest.h>

#include <string>

#include "model/errors.h"

namespace nmv {
namespace {

// Runs the action and returns the text of the LoadError it throws, or "no error" when it returns
// normally; any other exception passes through, so each test can compare a whole message.
std::string messageOf(const auto& action) {
  try {
    action();
  } catch (const LoadError& e) {
    return e.what();
  }
  return "no error";
}

TEST(PositionPrefix, NamesFileLineAndColumnWhenThereIsOne) {
  EXPECT_EQ(PositionPrefix("a.out", 12, 7), "a.out:12:7: ");
  EXPECT_EQ(PositionPrefix("a.out", 12), "a.out:12: ");
  // A column of 0 leaves the column out of the prefix, just as the two-argument PositionPrefix
  // does.
  EXPECT_EQ(messageOf([] { FailAt("a.out", 3, 0, "why"); }), "a.out:3: why");
}

TEST(Record, ReadsTokensLeftToRightAndByIndex) {
  PendingError slot;
  TextInput in = TextInput::FromString("head\n  1  2.5 x\n", "f.out", slot);
  in.SkipLine();
  const std::string_view line = in.ReadLineView();
  Record r(in, line);
  EXPECT_EQ(r.Line(), 2);
  EXPECT_EQ(r.Count(), 3);
  EXPECT_EQ(r.Token(2), "x");
  EXPECT_EQ(r.Token(0), "1");  // back to an earlier index
  // An index past the last token gives an empty string rather than an error.
  EXPECT_EQ(r.Token(3), "");
  EXPECT_TRUE(r.IsReal(1));
  EXPECT_FALSE(r.IsReal(2));
  EXPECT_EQ(r.After(1), " x");
  // Columns takes a 1-based start and a length. In "  1  2.5 x", columns 3..6 are "1  2".
  EXPECT_EQ(r.Columns(3, 4), "1  2");
  // Int and Real walk the tokens left to right, whatever Token was asked before. The first Int
  // takes "1" and Real takes "2.5".
  EXPECT_EQ(r.Int("the first"), 1);
  EXPECT_EQ(r.Real([] { return std::string("the second"); }), 2.5);
  // The failed read still consumes "x" at column 10. The next read then finds the end of the line
  // at column 11, one past the line's length.
  EXPECT_EQ(messageOf([&] { r.Real("the third"); }),
            "f.out:2:10: expected a number for the third, found \"x\"");
  EXPECT_EQ(messageOf([&] { r.Int("the fourth"); }),
            "f.out:2:11: expected an integer for the fourth, found the end of the line");
  // After the failed reads the cursor is past the last token.
  EXPECT_TRUE(r.Done());
  // By index, from a column on.
  const Record from(in, line, 5);
  // Tokens are taken from column 5 on, but error columns below still count from the start of the
  // line.
  EXPECT_EQ(from.Token(0), "2.5");
  EXPECT_EQ(messageOf([&] { from.Int(1, "the label"); }),
            "f.out:2:10: expected an integer for the label, found \"x\"");
  EXPECT_EQ(messageOf([&] { from.Real(2, "the last"); }),
            "f.out:2:11: expected a number for the last, found the end of the line");
}

TEST(Record, FieldsNameTheirColumnAndErrorsTheirLine) {
  PendingError slot;
  TextInput in = TextInput::FromString("ab  12x\n", "g.out", slot);
  const Record r(in, in.ReadLineView());
  // A field may carry blanks around its number. For "ab  12x", Columns(3, 5) is "  12x", and its
  // error names column 5, where the first non-blank character stands.
  EXPECT_EQ(r.FieldInt(r.Columns(3, 4), "n"), 12);
  EXPECT_EQ(messageOf([&] { r.FieldInt(r.Columns(3, 5), "n"); }),
            "g.out:1:5: expected an integer for n, found \"  12x\"");
  // "zz" is not a slice of the record's line, so the message gives the line without a column.
  EXPECT_EQ(messageOf([&] { r.FieldReal("zz", "a copy"); }),
            "g.out:1: expected a number for a copy, found \"zz\"");
  EXPECT_EQ(messageOf([&] { r.FailOnLine("whole line"); }), "g.out:1: whole line");
  EXPECT_EQ(messageOf([&] { r.FailAtColumn(4, "here"); }), "g.out:1:4: here");
}

}  // namespace
}  // namespace nmv
