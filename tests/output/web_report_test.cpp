// The web report page: self-contained, escaped, one table row per mode, one band per stick.
#include "output/web_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "model/replacing_file.h"
#include "tests/render/test_molecules.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Each search resumes one character after the last hit, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The ReportFile keeps only a pointer to m, so the model must outlive every use of the returned
// value.
ReportFile fileOf(const MoleculeModel& m, const std::string& name = "water.out") {
  ReportFile f;
  f.name = name;
  f.program = "Gaussian 09 (ES64L-G09RevD.01)";
  f.method = "#p b3lyp/sto-3g freq";
  f.model = &m;
  return f;
}

TEST(WebReport, HoldsEverythingInlineAndLoadsNothing) {
  const MoleculeModel m = test::Triatomic();
  const std::string page = WebReportHtml({fileOf(m)}, {}, "water");
  // rfind from position 0 can only match at 0, so this checks that the page starts with the
  // doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  // No resource from elsewhere: no src or href at all, no URL but the SVG namespace, no import.
  EXPECT_FALSE(std::regex_search(page, std::regex(R"((src|href)\s*=)", std::regex::icase)));
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(url\s*\()", std::regex::icase)));
  EXPECT_FALSE(std::regex_search(page, std::regex("@import")));
  // The SVG namespace attribute is the one allowed address; it is removed before checking that no
  // other http or https text remains.
  const std::string withoutNamespace =
      std::regex_replace(page, std::regex(R"(xmlns="http://www\.w3\.org/2000/svg")"), "");
  EXPECT_EQ(withoutNamespace.find("http://"), std::string::npos);
  EXPECT_EQ(withoutNamespace.find("https://"), std::string::npos);
  // The script and the style sheet are the page's own, written in.
  EXPECT_NE(page.find("window.nmvReport"), std::string::npos);
  EXPECT_NE(page.find("table.modes"), std::string::npos);
  EXPECT_NE(page.find("Gaussian 09 (ES64L-G09RevD.01)"), std::string::npos);
  EXPECT_NE(page.find("#p b3lyp/sto-3g freq"), std::string::npos);
}

// The page lays out the table and the spectrum it is given, escaped, and computes neither.
TEST(WebReport, OneRowPerTableRowAndOneBandPerStick) {
  const MoleculeModel m = test::Triatomic();
  ReportFile f = fileOf(m);
  f.table.headers = {"Mode", "Frequency / cm-1", "Band character"};
  f.table.bandCharacterColumn = 2;
  // Each row pairs a mode number with its cells; the third cell falls in bandCharacterColumn 2, so
  // its header and cell carry the band-character class, and its angle brackets come out as
  // entities.
  f.table.rows = {{1, {"1", "1595.25", "O-H <bend>"}}, {2, {"2", "3657.50", ""}}};
  f.spectrum.from = 1000;
  f.spectrum.to = 4000;
  f.spectrum.grid = {1000, 2500, 4000};
  f.spectrum.curve = {0, 2, 0};
  // Two sticks give two band groups, and the stick of mode 2 becomes a band whose data-mode is 2.
  f.spectrum.sticks = {{1, 1595.25, 3, 1}, {2, 3657.5, 1, 1}};
  f.spectrum.warnings = {"1 mode(s) <unknown>"};
  const std::string page = WebReportHtml({f}, {}, "water");
  // Rows are counted by their opening tag, one for each entry of table.rows.
  EXPECT_EQ(count(page, "<tr data-mode="), 2u);
  EXPECT_EQ(count(page, "<g class=\"band\""), 2u);
  EXPECT_NE(page.find("<th>Frequency / cm-1</th><th class=\"band-character\">Band character</th>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<td>1595.25</td><td class=\"band-character\">O-H &lt;bend&gt;</td>"),
            std::string::npos);
  EXPECT_NE(page.find("data-mode=\"2\" data-x="), std::string::npos);
  // Warning text is escaped like the table cells.
  EXPECT_NE(page.find("1 mode(s) &lt;unknown&gt;"), std::string::npos);
}

TEST(WebReport, AFileWithoutASpectrumSaysWhyInItsPlace) {
  const MoleculeModel m = test::OneAtom();
  ReportFile f = fileOf(m);
  // A spectrum message takes the place of the plot: it is drawn as SVG text, and no band is drawn.
  f.spectrum.message = "the file gives no Raman activity for any mode";
  ReportSpectrum raman;
  raman.kind = SpectrumKind::Raman;
  // The second argument is a Raman spectrum with nothing else set.
  const std::string page = WebReportHtml({f}, raman, "one atom");
  EXPECT_NE(page.find(">the file gives no Raman activity for any mode</text>"), std::string::npos);
  EXPECT_EQ(count(page, "<g class=\"band\""), 0u);
}

TEST(WebReport, TextFromFilesAndTitlesIsEscaped) {
  const MoleculeModel m = test::Triatomic();
  ReportFile f = fileOf(m, "<script>alert(1)</script>.log");
  f.method = "\"a\" & 'b' </script><script>x()</script>";
  const std::string page = WebReportHtml({f}, {}, "<script>alert('title')</script>");
  // The page's own script is the only one, and the data element is the only JSON element.
  EXPECT_EQ(count(page, "<script>"), 1u);
  EXPECT_EQ(count(page, "</script>"), 2u);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;.log"), std::string::npos);
  // The title is escaped too, with the apostrophe as &#39;.
  EXPECT_NE(page.find("<title>&lt;script&gt;alert(&#39;title&#39;)&lt;/script&gt;</title>"),
            std::string::npos);
  EXPECT_NE(page.find("&quot;a&quot; &amp; &#39;b&#39;"), std::string::npos);
  // EscapeHtml replaces each of the five characters < > & " and '.
  EXPECT_EQ(EscapeHtml("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&#39;");
}

TEST(WebReport, DataJsonHoldsTheModelAndTheView) {
  MoleculeModel m = test::Triatomic();
  m.AtomSymbol[1] = "<O";  // must not end the script element the JSON sits in
  ReportFile f = fileOf(m);
  f.view.settings.UserDefinedPlotting = true;
  // It comes out as #ff0000 in the JSON view, in #rrggbb order.
  f.view.settings.BackgroundColour = 0x0000FF;  // red, as 0x00BBGGRR
  f.view.settings.ArrowStyle = 3;
  f.view.selectedMode = 2;
  const std::string text = ReportDataJson(f);
  EXPECT_EQ(text.find('<'), std::string::npos);
  const auto j = nlohmann::json::parse(text);
  EXPECT_EQ(j["symbols"], nlohmann::json({"<O", "H", "H"}));
  // Coordinates form one flat list of three numbers per atom, 3 x 3 = 9; bonds are flat zero-based
  // index pairs, here atom 0 with 1 and atom 0 with 2.
  EXPECT_EQ(j["xyz"].size(), 9u);
  EXPECT_EQ(j["bonds"], nlohmann::json({0, 1, 0, 2}));
  ASSERT_EQ(j["disp"].size(), 2u);
  // disp holds one list of nine numbers per mode, so index 3 is the x of the second atom.
  EXPECT_EQ(j["disp"][0].size(), 9u);
  EXPECT_DOUBLE_EQ(j["disp"][0][3].get<double>(), 0.5);
  EXPECT_NEAR(j["modes"][1]["freq"].get<double>(), 3657.5, 1e-9);
  EXPECT_EQ(j["view"]["mode"], 2);
  EXPECT_EQ(j["view"]["background"], "#ff0000");
  // ArrowStyle 3 maps to the name "filled".
  EXPECT_EQ(j["view"]["arrows"]["style"], "filled");
  // The standard picture: white on black, green and red displacement lines.
  f.view.settings.UserDefinedPlotting = false;
  const auto standard = nlohmann::json::parse(ReportDataJson(f));
  EXPECT_EQ(standard["view"]["background"], "#000000");
  EXPECT_EQ(standard["view"]["bond"], "#ffffff");
  EXPECT_EQ(standard["view"]["arrows"]["style"], "lines");
}

TEST(WebReport, ViewFollowsTheFieldsAndTheShownMode) {
  MoleculeModel m = test::Triatomic();
  m.SelectedMode = 2;
  m.PlotShift[1] = 0.5f;
  ViewTransform vt;
  vt.MouseShift[2] = 0.25f;
  TForm2State form;
  // Zoom comes from the Edit6 text and the displacement scale from the Edit7 text, both parsed as
  // numbers.
  form.Edit6 = "1.5";
  form.Edit7 = "2";
  const ReportView v = ReportViewOf(m, vt, form, PlotSettings{}, PictureFlags{});
  EXPECT_EQ(v.selectedMode, 2);
  EXPECT_DOUBLE_EQ(v.zoom, 1.5);
  EXPECT_DOUBLE_EQ(v.flags.DisplacementScale, 2);
  // The first shift is taken from the model's PlotShift[1] and the second from the transform's
  // MouseShift[2].
  EXPECT_FLOAT_EQ(v.shift[0], 0.5f);
  EXPECT_FLOAT_EQ(v.shift[1], 0.25f);
  m.SelectedMode = 0;
  form.SpinEdit1 = 7;
  // With SelectedMode at 0 and SpinEdit1 at 7 the view still shows mode 2, so neither of these
  // values decides the mode in this case.
  EXPECT_EQ(ReportViewOf(m, vt, form, PlotSettings{}, PictureFlags{}).selectedMode, 2);
}

TEST(WebReport, AFailedWriteLeavesTheOldReport) {
  test::TempDir dir;
  const MoleculeModel m = test::Triatomic();
  const std::string path = dir.file("report.html");
  WriteWebReport(path, {fileOf(m)}, {}, "first");
  EXPECT_NE(test::ReadFile(path).find("<title>first</title>"), std::string::npos);
  // A missing folder gives a SaveError.
  EXPECT_THROW(WriteWebReport(dir.file("no/such/folder/report.html"), {fileOf(m)}, {}, "x"),
               SaveError);
  // An empty file list is refused with invalid_argument, and the existing report keeps its first
  // title.
  EXPECT_THROW(WriteWebReport(path, {}, {}, "second"), std::invalid_argument);
  EXPECT_NE(test::ReadFile(path).find("<title>first</title>"), std::string::npos);
  // Exactly one entry remains, the report itself, so neither failed write left a file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(WebReport, SourceNamesProgramAndMethod) {
  test::TempDir dir;
  struct Case {
    const char* text;
    const char* program;
    const char* method;
  } cases[] = {
      {" Gaussian 09:  ES64L-G09RevD.01 24-Apr-2013\n ------\n #p rb3lyp/sto-3g fr\n eq=raman\n"
       " ------\n",
       "Gaussian 09 (ES64L-G09RevD.01)", "#p rb3lyp/sto-3g freq=raman"},
      {"   Program Version 5.0.0 -  RELEASE  -\n|  1> ! rks b3lyp sto-3g  numfreq\n", "ORCA 5.0.0",
       "! rks b3lyp sto-3g numfreq"},
      {" Q-Chem 5.4.1 for Intel X86 EM64T Linux\n$rem\n   METHOD = B3LYP\n  basis  sto-3g\n$end\n",
       "Q-Chem 5.4.1", "b3lyp/sto-3g"},
      {"Title Card Required\nFreq      RB3LYP            STO-3G\n", "Gaussian formatted checkpoint",
       "Freq RB3LYP STO-3G"},
      {"  ** Cite this program as: MOPAC2016, Version: 16.093M, James J. P. Stewart,   **\n",
       "MOPAC 16.093M", ""},
      {"nothing to see\n", "fallback", ""},
  };
  // The cases show the rules: a route line wrapped mid-word is joined without a space ("fr" +
  // "eq=raman"), runs of spaces shrink to one, method and basis from separate keyword lines are
  // lowercased and joined with '/', a program known only by its citation line gets an empty
  // method, and text that is not recognised gets the fallback name and an empty method.
  for (const Case& c : cases) {
    test::WriteFile(dir.file("f.out"), c.text);
    const ReportSource s = DescribeReportSource(dir.file("f.out"), "fallback");
    EXPECT_EQ(s.program, c.program) << c.text;
    EXPECT_EQ(s.method, c.method) << c.text;
  }
  // A path that is a directory, not a file, also gets the fallback name.
  EXPECT_EQ(DescribeReportSource(dir.path(), "Turbomole").program, "Turbomole");
}

}  // namespace
}  // namespace nmv
