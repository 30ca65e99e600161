// Text scanning: numbers across lines, fields, CR rules, Ctrl-Z, checked and deferred errors.
#include "readers/text_input.h"

#include <gtest/gtest.h>

#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Every input is named t.txt, so messages begin "t.txt:".
TextInput input(const std::string& text, PendingError& slot) {
  return TextInput::FromString(text, "t.txt", slot);
}

TEST(TextInput, NumbersCrossLineEndsAndReturnZeroAtTheEnd) {
  PendingError slot;
  TextInput in = input("1.5 -2e1\r\n  3\n", slot);
  EXPECT_DOUBLE_EQ(in.ReadReal(), 1.5);
  EXPECT_DOUBLE_EQ(in.ReadReal(), -20);
  EXPECT_DOUBLE_EQ(in.ReadReal(), 3);
  EXPECT_EQ(in.Line(), 2);
  // At the end, ReadReal and ReadInt give 0 and leave no error behind.
  EXPECT_DOUBLE_EQ(in.ReadReal(), 0);
  EXPECT_EQ(in.ReadInt(), 0);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.TakeError(), 0);
}

TEST(TextInput, FieldsStayOnTheirLine) {
  PendingError slot;
  TextInput in = input("0123456789\r\nnext\n", slot);
  // A field stops at the line end. The 18-wide field gives only the 10 characters, and the next
  // field at the CR is empty, leaving CR and LF to ReadChar.
  EXPECT_EQ(in.ReadField(18), "0123456789");
  EXPECT_EQ(in.ReadField(5), "");
  EXPECT_EQ(in.ReadChar(), '\r');
  EXPECT_EQ(in.ReadChar(), '\n');
  EXPECT_EQ(in.ReadField(2), "ne");
  EXPECT_EQ(in.ReadLine(), "xt");
  EXPECT_TRUE(in.AtEnd());
  // Reading a character at the end yields Ctrl-Z (26).
  EXPECT_EQ(in.ReadChar(), 26);
  in.SkipLine();  // nothing at the end
  EXPECT_EQ(in.ReadLine(), "");
}

TEST(TextInput, LoneCarriageReturnsAreDroppedFromFieldsAndBlankToNumbers) {
  PendingError slot;
  // The lone CR in "ab\rcd" is dropped from the field, while the one in "7\r8" separates two
  // numbers.
  TextInput in = input("ab\rcd\r\n7\r8\n", slot);
  EXPECT_EQ(in.ReadField(10), "abcd");
  in.SkipLine();
  EXPECT_EQ(in.ReadInt(), 7);
  EXPECT_EQ(in.ReadInt(), 8);
}

TEST(TextInput, CtrlZEndsTheFile) {
  PendingError slot;
  // Text after the Ctrl-Z is never reached.
  TextInput in = input("1 2\x1a 3 4\n", slot);
  EXPECT_EQ(in.ReadInt(), 1);
  EXPECT_EQ(in.ReadInt(), 2);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadInt(), 0);
  EXPECT_EQ(in.ReadLine(), "");
}

TEST(TextInput, TokensAreCutAtTheirLengthLimit) {
  PendingError slot;
  // 40 digits: ReadInt takes 32 of them (too large: an error), the next read the other 8.
  TextInput in = input(std::string(32, '1') + "12345678", slot);
  // Deferred mode keeps the error in the slot instead of throwing, so the next read can show where
  // the cut was made.
  in.SetMode(CheckMode::Deferred);
  in.ReadInt();
  EXPECT_EQ(in.TakeError(), kErrNumericFormat);
  EXPECT_EQ(in.ReadInt(), 12345678);
}

TEST(TextInput, CheckedModeThrowsWithFileLineColumnAndTheTokenFound) {
  struct Case {
    const char* text;
    bool real;
    const char* phrase;
  } cases[] = {
      {"1\n  2.5\n", false, "t.txt:2:3: expected an integer, found \"2.5\""},
      {"1.0D+00", true, "t.txt:1:1: expected a number, found \"1.0D+00\""},
      {"\n\n 1,5", true, "t.txt:3:2: expected a number, found \"1,5\""},
  };
  for (const Case& c : cases) {
    PendingError slot;
    TextInput in = input(c.text, slot);
    try {
      for (int i = 0; i < 3; ++i) c.real ? (void)in.ReadReal() : (void)in.ReadInt();
      ADD_FAILURE() << c.text;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
  }
}

TEST(TextInput, DeferredErrorWaitsForTakeOrTheNextCheckedOperationOfAnyFile) {
  PendingError slot;
  TextInput a = input("x 5\n", slot);
  a.SetMode(CheckMode::Deferred);
  EXPECT_EQ(a.ReadInt(), 0);
  EXPECT_EQ(a.ReadInt(), 5) << "reading goes on";
  // The slot is shared by every input made with it, so the error left by a stays pending.
  EXPECT_EQ(slot.code, kErrNumericFormat);
  TextInput b = input("7", slot);
  EXPECT_THROW(b.ReadInt(), LoadError) << "another file's checked read raises it";
  // The throw empties the slot and does not consume b's "7", which the next read returns.
  EXPECT_EQ(slot.code, 0);
  EXPECT_EQ(b.ReadInt(), 7);

  a.SetMode(CheckMode::Deferred);
  TextInput c = input("y", slot);
  c.SetMode(CheckMode::Deferred);
  c.ReadReal();
  // TakeError returns the code and clears it, so a second call gives 0.
  EXPECT_EQ(c.TakeError(), kErrNumericFormat);
  EXPECT_EQ(c.TakeError(), 0);
}

TEST(TextInput, OpeningReportsMissingFilesAndFolders) {
  test::TempDir dir;
  PendingError slot;
  EXPECT_THROW(TextInput(dir.file("none"), slot), LoadError);
  try {
    TextInput t(dir.path(), slot);
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos);
  }
  // In deferred mode a missing file leaves the input closed and records kErrFileNotFound in the
  // slot.
  TextInput deferred(dir.file("none"), slot, CheckMode::Deferred);
  EXPECT_FALSE(deferred.IsOpen());
  EXPECT_EQ(slot.Take(), kErrFileNotFound);

  test::WriteFile(dir.file("empty"), "");
  // An empty file is at its end at once and reads 0.
  TextInput empty(dir.file("empty"), slot);
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(empty.ReadInt(), 0);
}

// A device has no size to stop at: /dev/zero would be read until memory runs out.
TEST(TextInput, OpeningRefusesDevicesByName) {
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    PendingError slot;
    try {
      TextInput t(device, slot);
      ADD_FAILURE() << device << " opened";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open " + std::string(device) +
                                           ": it is not a regular file (a device, a pipe or a "
                                           "socket)");
    }
    // Devices are refused in deferred mode too, with the missing-file code.
    TextInput deferred(device, slot, CheckMode::Deferred);
    EXPECT_FALSE(deferred.IsOpen());
    EXPECT_EQ(slot.Take(), kErrFileNotFound);
  }
}

// Numbers beyond the float range are refused where they stand, with the reason.
TEST(TextInput, NumbersBeyondTheFloatRangeAreLocatedErrors) {
  PendingError slot;
  TextInput in = input("1.5\n  2 1e39\n", slot);
  EXPECT_DOUBLE_EQ(in.ReadReal(), 1.5);
  EXPECT_DOUBLE_EQ(in.ReadReal(), 2);
  try {
    in.ReadReal();
    ADD_FAILURE() << "1e39 read";
  } catch (const LoadError& e) {
    // 1e39 is beyond float range; it starts at column 5 of "  2 1e39".
    EXPECT_EQ(std::string(e.what()),
              "t.txt:2:5: expected a number within +-3.4e38, found \"1e39\"");
  }
  TextInput fields = input("  -4e40 \n", slot);
  const std::string line = fields.ReadLine();
  try {
    fields.FieldToReal(line, "the frequency of mode 3");
    ADD_FAILURE() << "-4e40 read";
  } catch (const LoadError& e) {
    // FieldToReal reports the line without a column and quotes the whole field, blanks included.
    EXPECT_EQ(std::string(e.what()),
              "t.txt:1: expected a number within +-3.4e38 for the frequency of mode 3, found "
              "\"  -4e40 \"");
  }
}

TEST(TextInput, LargeMappedFileReadsToTheEnd) {
  test::TempDir dir;
  std::string text;
  // 300000 lines, each "n  1.25E+00 -3.5". The ints sum to n(n+1)/2, each line's reals add 1.25 -
  // 3.5 = -2.25, and the last SkipLine leaves the line count at 300001.
  for (int i = 1; i <= 300000; ++i) text += "    " + std::to_string(i) + "  1.25E+00 -3.5\r\n";
  test::WriteFile(dir.file("big"), text);
  PendingError slot;
  TextInput in(dir.file("big"), slot);
  long long sum = 0;
  double reals = 0;
  for (int i = 1; i <= 300000; ++i) {
    sum += in.ReadInt();
    reals += in.ReadReal() + in.ReadReal();
    in.SkipLine();
  }
  EXPECT_EQ(sum, 300000LL * 300001 / 2);
  EXPECT_DOUBLE_EQ(reals, -2.25 * 300000);
  EXPECT_EQ(in.Line(), 300001);
  EXPECT_TRUE(in.AtEnd());
}

TEST(Copy, CutsOneBasedFieldsShorterWhenTheTextIs) {
  // Copy takes a 1-based start and a length and shortens the result when the text is shorter; a
  // start past the end gives "".
  EXPECT_EQ(Copy(" Frequencies --", 2, 11), "Frequencies");
  EXPECT_EQ(Copy("abc", 2, 10), "bc");
  EXPECT_EQ(Copy("abc", 4, 1), "");
  EXPECT_EQ(Copy("", 1, 3), "");
}

}  // namespace
}  // namespace nmv
