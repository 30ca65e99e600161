// The scratch file: its lines in printf's "%.17E" form without the locale, read back from memory,
// and handed to the load instead of being written while the load may still fail.
#include "readers/scratch_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// ctx is declared last so that model, spectra and out are built before the LoadContext that refers
// to them.
struct Scratch {
  MoleculeModel model;
  TForm2State form;
  TspectraformState spectra;
  CollectingDialog user;
  test::TempDir out;
  LoadContext ctx{model, spectra, "in.out", out.path()};
};

// Builds the expected line with the C library's own "%.17E" and a CRLF ending, as a reference for
// ScratchFile's formatting.
std::string printfLine(int id, double x, double y, double z) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d %.17E %.17E %.17E\r\n", id, x, y, z);
  return buf;
}

TEST(ScratchFile, WritesWhatPrintfWroteWhateverTheLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  // Signed zero, a subnormal, values rounded from float, infinities and NaN, so every spelling
  // printf chooses is compared.
  const double values[][3] = {
      {0.0, -0.0, 1.5},
      {-123.456e-7, 1e300, 6.02214076e23},
      {1.0 / 3, -2.0 / 3, 4.9406564584124654e-324},
      {1.2345678901234567e-5, 0.1f, -1.0f / 3},
      {inf, -inf, std::nan("")},
  };
  std::string expected;
  int id = -3;
  // The expected text is built before the locale is switched, so it is in the process's starting
  // locale.
  for (const auto& v : values) expected += printfLine(id++, v[0], v[1], v[2]);
  expected += "1.00000000000000000E+00 2.00000000000000000E+00 -3.00000000000000000E+00\r\n";

  // A comma-decimal locale, when the machine has one, must not reach the file.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null when the locale is missing; the test then runs in the unchanged locale.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  Scratch s;
  {
    ScratchFile f(s.ctx);
    id = -3;
    for (const auto& v : values) f.Add(id++, v[0], v[1], v[2]);
    f.AddCoords(1, 2, -3);
    // Six lines: five from Add and one from AddCoords.
    EXPECT_EQ(f.Finish(), 6);
  }
  // The locale is restored before any ASSERT can return early, so no later test inherits it.
  std::setlocale(LC_NUMERIC, old.c_str());
  if (!comma) std::printf("de_DE.UTF-8 is not installed; checked in the C locale only\n");

  // The finished text is handed to ctx.files as one entry named tem.scr instead of being written
  // to the output folder.
  ASSERT_EQ(s.ctx.files.size(), 1u);
  EXPECT_EQ(s.ctx.files[0].name, "tem.scr");
  EXPECT_EQ(s.ctx.files[0].text, expected);
  EXPECT_FALSE(std::filesystem::exists(s.out.file("tem.scr"))) << "the load writes it, later";
}

TEST(ScratchFile, ReadsBackFromMemoryAndALaterBlockReplacesTheEarlierOne) {
  Scratch s;
  {
    ScratchFile first(s.ctx);
    first.Add(8, 0.25, -1, 3);
    first.Finish();
  }
  // This second block is never finished; Reopen reads its text from memory and reports the path it
  // will later have on disk.
  ScratchFile second(s.ctx);
  second.Add(6, 1.5, 2.5, -3.5);
  second.Add(1, 0, 0, 1e-3);
  TextInput in = second.Reopen();
  EXPECT_EQ(in.Path(), s.out.file("tem.scr"));
  EXPECT_EQ(in.ReadInt(), 6);
  EXPECT_EQ(in.ReadReal(), 1.5);
  EXPECT_EQ(in.ReadReal(), 2.5);
  EXPECT_EQ(in.ReadReal(), -3.5);
  // SkipLine drops the rest of the line, including the CRLF, before the next record.
  in.SkipLine();
  EXPECT_EQ(in.ReadInt(), 1);
  in.ReadReal();
  in.ReadReal();
  EXPECT_EQ(in.ReadReal(), 1e-3);
  // Still one entry, now holding the second block, which starts with id 6.
  ASSERT_EQ(s.ctx.files.size(), 1u);
  EXPECT_EQ(s.ctx.files[0].text.substr(0, 2), "6 ");
}

TEST(ScratchFile, StartingOneRaisesAnErrorLeftPending) {
  Scratch s;
  s.ctx.pending.Set(kErrNumericFormat, "in.out:3:5: expected a number, found \"x\"");
  // A pending error already in the slot is raised by the ScratchFile constructor.
  EXPECT_THROW(ScratchFile f(s.ctx), LoadError);
}

}  // namespace
}  // namespace nmv
