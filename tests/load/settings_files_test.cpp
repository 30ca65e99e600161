// vimo.par and vimo.scr: formats, codes and quirks.
#include "load/settings_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/errors.h"
#include "readers/format_table.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// The test first pins each format's parCode to a fixed table. It then writes vimo.par for every
// format and reads it back into a form preset to some other format, so a read that left the field
// untouched would fail.
TEST(ParFile, EveryFormatRoundTripsWithItsCodeAndRestoresTheFolder) {
  // The nine oldest entries keep the codes other copies of vimo.par know; the later ones follow.
  const std::pair<InputFormatId, const char*> codes[] = {
      {InputFormatId::Kvat, "1"},        {InputFormatId::KvatOld, "2"},
      {InputFormatId::Cadpac4, "3"},     {InputFormatId::Cadpac5, "4"},
      {InputFormatId::Gaussian90, "5"},  {InputFormatId::Gaussian94, "6"},
      {InputFormatId::Gaussian98, "7"},  {InputFormatId::ShortG94, "8"},
      {InputFormatId::Mopac, "9"},       {InputFormatId::Gaussian03, "10"},
      {InputFormatId::Gaussian09, "11"}, {InputFormatId::CastepPhonon, "12"},
      {InputFormatId::Cp2kPhonon, "13"}, {InputFormatId::Mopac2016, "14"},
      {InputFormatId::Orca, "15"},       {InputFormatId::Molden, "16"},
      {InputFormatId::QChem, "19"},      {InputFormatId::Fchk, "17"},
      {InputFormatId::NWChem, "20"},     {InputFormatId::Vasp, "21"},
      {InputFormatId::Phonopy, "22"},    {InputFormatId::Turbomole, "18"},
  };
  // Equal sizes make a format added to kFormats without a row here fail at once. The codes are
  // compared as decimal text, and past 15 they do not follow the row order: Fchk is 17, Turbomole
  // 18, QChem 19.
  ASSERT_EQ(std::size(codes), kFormats.size());
  for (const auto& [id, code] : codes) EXPECT_EQ(std::to_string(FormatOf(id).parCode), code);

  for (const FormatInfo& f : kFormats) {
    SCOPED_TRACE(f.caption);
    test::TempDir dir;
    const std::string config = dir.file("cfg/nmv");  // created when missing
    TForm2State form;
    form.CheckedFormat = f.id;
    // The space in the folder checks that the name is written as it stands, and that the folder
    // split keeps it whole, so "/data/run 1" comes back as InitialDir.
    form.FileName = "/data/run 1/mol.log";
    ASSERT_FALSE(WriteParFile(config, form));
    // The file holds two CRLF-ended lines: the full file name, then the format's code.
    EXPECT_EQ(test::ReadFile(config + "/vimo.par"),
              "/data/run 1/mol.log\r\n" + std::to_string(f.parCode) + "\r\n");
    TForm2State next;
    // Mopac cannot serve as the "other" format when f itself is Mopac, so Orca stands in.
    next.CheckedFormat = f.id == InputFormatId::Mopac ? InputFormatId::Orca : InputFormatId::Mopac;
    ReadParFile(config, next);
    EXPECT_EQ(next.CheckedFormat, f.id);
    // InitialDir is the file name's folder, with no trailing slash.
    EXPECT_EQ(next.InitialDir, "/data/run 1");
  }
}

TEST(ParFile, AutomaticHasItsOwnCodeAndIsWhatANewUserGets) {
  // Automatic must not share a code with any format, or reading the file could not tell the two
  // apart.
  ASSERT_FALSE(FormatByParCode(kAutomaticFormat.parCode)) << "a format already uses the code";
  test::TempDir dir;
  TForm2State fresh;
  fresh.CheckedFormat = InputFormatId::Mopac;
  ReadParFile(dir.path(), fresh);  // no vimo.par: a new user
  EXPECT_TRUE(fresh.AutomaticFormat);

  fresh.FileName = "/data/mol.log";
  // AutomaticFormat is still true, so the written code is Automatic's and not Orca's, as the
  // expected text shows.
  fresh.CheckedFormat = InputFormatId::Orca;  // what the last load recognised
  ASSERT_FALSE(WriteParFile(dir.path(), fresh));
  EXPECT_EQ(test::ReadFile(dir.file("vimo.par")),
            "/data/mol.log\r\n" + std::to_string(kAutomaticFormat.parCode) + "\r\n");
  TForm2State next;
  ReadParFile(dir.path(), next);
  EXPECT_TRUE(next.AutomaticFormat);
  EXPECT_EQ(next.InitialDir, "/data");

  // An old file with a fixed format keeps it and leaves Automatic unchecked.
  test::WriteFile(dir.file("vimo.par"), "/data/mol.log\r\n11\r\n");
  // 11 is Gaussian09's code, so this file turns the fixed format back on.
  ReadParFile(dir.path(), next);
  EXPECT_FALSE(next.AutomaticFormat);
  EXPECT_EQ(next.CheckedFormat, InputFormatId::Gaussian09);
}

TEST(ParFile, NoCodeAndUnknownCodesReadAsKvat) {
  // Zero, negative and large codes all map to no format and fall back to Kvat.
  for (const char* code : {"0", "999", "-3", "99999"}) {
    SCOPED_TRACE(code);
    test::TempDir dir;
    test::WriteFile(dir.file("vimo.par"), std::string("/a/b.log\r\n") + code + "\r\n");
    TForm2State form;
    form.CheckedFormat = InputFormatId::Mopac;
    // Both fields start away from the expected result, so the fallback must actively write them.
    form.AutomaticFormat = true;
    ReadParFile(dir.path(), form);
    EXPECT_EQ(form.CheckedFormat, InputFormatId::Kvat);
    EXPECT_FALSE(form.AutomaticFormat);
  }
}

TEST(ParFile, NameWithoutFolderMissingFileAndBadCode) {
  test::TempDir dir;
  TForm2State form;
  form.InitialDir = "/keep";
  ReadParFile(dir.path(), form);  // no file: nothing changes
  EXPECT_EQ(form.InitialDir, "/keep");
  // "mol.inp" has no folder, so InitialDir keeps "/keep", while code 2 is still read as KvatOld.
  test::WriteFile(dir.file("vimo.par"), "mol.inp\r\n2\r\n");
  ReadParFile(dir.path(), form);
  EXPECT_EQ(form.InitialDir, "/keep");
  EXPECT_EQ(form.CheckedFormat, InputFormatId::KvatOld);

  test::WriteFile(dir.file("vimo.par"), "/a/b.log\r\nGaussian\r\n");
  TForm2State fresh;
  try {
    ReadParFile(dir.path(), fresh);
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("vimo.par:2:1: expected an integer"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(fresh.InitialDir, "") << "the form keeps its defaults";
  EXPECT_EQ(fresh.CheckedFormat, InputFormatId::Kvat);
}

TEST(ScrFile, WritesTheClassicLinesAndTheBandCharacterAndReadsThemBack) {
  test::TempDir dir;
  PlotSettings s;
  s.UserDefinedPlotting = true;
  s.ElectricScale = "2.5";
  s.ArrowStyle = 3;
  s.MagneticArrowStyle = 4;
  s.BackgroundColour = 255;
  ASSERT_FALSE(WriteScrFile(dir.path(), s));
  const std::string text = test::ReadFile(dir.file("vimo.scr"));
  EXPECT_EQ(
      text,
      "1\r\n1\r\n1\r\n0\r\n0\r\n255\r\n0\r\n0\r\n65535\r\n16711935\r\n0\r\n-16777201\r\n"
      "-16777201\r\n1\r\n2\r\n2\r\n2\r\n2.5\r\n1\r\n10\r\n2\r\n-9999\r\n9999\r\n1\r\n1\r\n3\r\n"
      "0\r\n4\r\n0\r\n");
  PlotSettings r;
  ReadScrFile(dir.path(), r);
  EXPECT_TRUE(r.UserDefinedPlotting);
  EXPECT_EQ(r.BackgroundColour, 255);
  EXPECT_EQ(r.ElectricLineColour, kColourButtonFace);
  // The reader reformats numbers. Scales get two decimals ("2.5" becomes "2.50"), z clips one
  // ("-9999.0"), and the cut-off stays an integer ("10").
  EXPECT_EQ(r.ElectricScale, "2.50");
  EXPECT_EQ(r.MagneticScale, "1.00");
  EXPECT_EQ(r.ZClipLow, "-9999.0");
  EXPECT_EQ(r.CutOffPercent, "10");
  EXPECT_EQ(r.ArrowStyle, 3);
  EXPECT_EQ(r.MagneticArrowStyle, 4);

  PlotSettings none;  // no arrow style chosen: "0" on line 26, the groups stay on 27 and 28
  const std::string t = ScrFileText(none);
  // The last 12 characters are the last four lines, all "0".
  EXPECT_EQ(t.substr(t.size() - 12), "0\r\n0\r\n0\r\n0\r\n");
}

TEST(ScrFile, QuirksOfShortEmptyAndGarbageFiles) {
  test::TempDir dir;
  PlotSettings r;
  // The default BondWidth of "1" shows that nothing was loaded.
  ReadScrFile(dir.path(), r);  // missing: defaults stay
  EXPECT_EQ(r.BondWidth, "1");

  // Three lines only: the rest read 0 (unchecked, black, "0", "0.00"), arrow style unchanged.
  test::WriteFile(dir.file("vimo.scr"), "1\r\n0\r\n1\r\n");
  PlotSettings s;
  s.ArrowStyle = 2;
  ReadScrFile(dir.path(), s);
  EXPECT_TRUE(s.UserDefinedPlotting);
  EXPECT_FALSE(s.ElectricDipoleOn);
  EXPECT_EQ(s.BackgroundColour, 0);
  EXPECT_EQ(s.BondWidth, "0");
  EXPECT_EQ(s.ElectricScale, "0.00");
  // The zero goes through the same one-decimal formatting as the z clips.
  EXPECT_EQ(s.ZClipHigh, "0.0");
  EXPECT_EQ(s.ArrowStyle, 2);
  EXPECT_EQ(s.MagneticArrowStyle, 0);

  // Garbage lines leave their fields; an empty line 14 shifts every later field up by one.
  PlotSettings g;
  std::string text =
      "yes\r\n1\r\n1\r\n0\r\n0\r\nwhite\r\n0\r\n0\r\n65535\r\n16711935\r\n0\r\n0\r\n0\r\n"
      "\r\n7\r\n2\r\n2\r\n1.5\r\n1\r\n10\r\n2\r\n-9999\r\n9999\r\n1\r\n1\r\n0\r\n0\r\n0\r\n";
  test::WriteFile(dir.file("vimo.scr"), text);
  ReadScrFile(dir.path(), g);
  EXPECT_FALSE(g.UserDefinedPlotting) << "\"yes\" leaves the default";
  EXPECT_EQ(g.BackgroundColour, kColourWhite);
  EXPECT_EQ(g.BondWidth, "7") << "the empty line is skipped by the number reader";
  EXPECT_EQ(g.ArrowWidth, "2");
  EXPECT_EQ(g.MagneticWidth, "2") << "line 18 holds 1.5, not an integer";
  EXPECT_EQ(g.ElectricScale, "1.00");
  EXPECT_EQ(g.MagneticScale, "10.00");
  EXPECT_EQ(g.MagneticArrowStyle, 0);
}

TEST(ScrFile, BandCharacterIsLine29AndClassicFilesReadItOff) {
  test::TempDir dir;
  PlotSettings on;
  on.BandCharacter = true;
  ASSERT_FALSE(WriteScrFile(dir.path(), on));
  const std::string text = test::ReadFile(dir.file("vimo.scr"));
  // 29 line feeds mean 29 lines, and the last one is BandCharacter's "1".
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29);
  EXPECT_EQ(text.substr(text.size() - 3), "1\r\n");
  PlotSettings r;
  ReadScrFile(dir.path(), r);
  EXPECT_TRUE(r.BandCharacter);

  // A file of the classic 28 lines: every classic option as written, the switch off.
  const std::string all = ScrFileText(PlotSettings{});
  // Dropping the final "0\r\n" (BandCharacter off) leaves exactly the 28 classic lines.
  const std::string classic = all.substr(0, all.size() - 3);
  ASSERT_EQ(std::count(classic.begin(), classic.end(), '\n'), 28);
  test::WriteFile(dir.file("vimo.scr"), classic);
  PlotSettings c;
  c.BandCharacter = true;
  ReadScrFile(dir.path(), c);
  EXPECT_FALSE(c.BandCharacter);
  EXPECT_EQ(c.BondWidth, "1");
  EXPECT_EQ(c.MagneticArrowStyle, 0);
}

TEST(SettingsFiles, AFailedWriteLeavesTheOldFile) {
  test::TempDir dir;
  TForm2State form;
  form.FileName = "/a/old.inp";
  ASSERT_FALSE(WriteParFile(dir.path(), form));
  const std::string before = test::ReadFile(dir.file("vimo.par"));
  // A settings folder that is a file cannot take the new one.
  test::WriteFile(dir.file("blocker"), "x");
  form.FileName = "/a/new.inp";
  // WriteParFile returns true on failure and false on success, matching the ASSERT_FALSE calls. A
  // folder path that is a regular file cannot hold vimo.par.
  EXPECT_TRUE(WriteParFile(dir.file("blocker"), form));
  // The earlier file in dir is compared byte for byte with its first contents.
  EXPECT_EQ(test::ReadFile(dir.file("vimo.par")), before);
}

}  // namespace
}  // namespace nmv
