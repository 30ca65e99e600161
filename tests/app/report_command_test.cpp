// `nmv report` as a user runs it: the page it writes, escaped names, exit statuses; and the
// page in a real headless Chromium (skipped when no Chromium is installed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/app/chromium_session.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";
const std::string kOrca = test::SourceDir() + "/tests/data/orca/water_orca50.out";

int runNmv(const test::TempDir& dir, const std::string& args, std::string* out) {
  return test::RunNmv(dir.path(), args, out);
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The mode count `nmv info` reports for a file.
int modeCountOf(const test::TempDir& dir, const std::string& file) {
  std::string out;
  EXPECT_EQ(runNmv(dir, "info '" + file + "'", &out), 0) << out;
  std::smatch m;
  return std::regex_search(out, m, std::regex(R"(modes:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

TEST(ReportCommand, WritesOnePageWithEveryModeOfEveryFile) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(runNmv(dir, "report '" + kExample + "' '" + kOrca + "' --mode 2 -o r.html", &out), 0)
      << out;
  const std::string page = test::ReadFile(dir.file("r.html"));
  EXPECT_EQ(count(page, "<section class=\"nmv-file\""), 2u);
  EXPECT_EQ(count(page, "<tr data-mode="),
            static_cast<std::size_t>(modeCountOf(dir, kExample) + modeCountOf(dir, kOrca)));
  EXPECT_NE(page.find("<h2>chfclbrf.inp</h2>"), std::string::npos);
  EXPECT_NE(page.find("ORCA 5.0.4"), std::string::npos);
  EXPECT_NE(page.find("\"mode\":2"), std::string::npos);
  // The band character of every mode, as nmv info gives it.
  EXPECT_NE(page.find("<th class=\"band-character\">Band character</th>"), std::string::npos);
  EXPECT_NE(page.find(" stretch "), std::string::npos);
  // Nothing is fetched: no src or href attributes, no http(s) URL but the SVG namespace.
  EXPECT_FALSE(std::regex_search(page, std::regex(R"((src|href)\s*=)", std::regex::icase)));
  EXPECT_FALSE(std::regex_search(
      std::regex_replace(page, std::regex(R"(xmlns="http://www\.w3\.org/2000/svg")"), ""),
      std::regex("https?://")));
}

TEST(ReportCommand, AFileNameWithMarkupShowsAsText) {
  test::TempDir dir;
  const std::string odd = dir.file("<script>alert(1)<script>.inp");
  std::filesystem::copy_file(kExample, odd);
  std::string out;
  ASSERT_EQ(runNmv(dir, "report '" + odd + "' --title '<script>alert(2)</script>' -o r.html", &out),
            0)
      << out;
  const std::string page = test::ReadFile(dir.file("r.html"));
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_NE(page.find("<h2>&lt;script&gt;alert(1)&lt;script&gt;.inp</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h1>&lt;script&gt;alert(2)&lt;/script&gt;</h1>"), std::string::npos);
}

TEST(ReportCommand, BadUsageExitsTwoAndALoadErrorOne) {
  test::TempDir dir;
  struct Case {
    std::string args;
    int status;
    const char* phrase;
  } cases[] = {
      {"report '" + kExample + "'", 2, "no output file"},
      {"report -o r.html", 2, "no input file"},
      {"report '" + kExample + "' -o r.pdf", 2, "the report is a .html file"},
      {"report '" + kExample + "' --kind uv -o r.html", 2, "--kind must be"},
      {"report '" + kExample + "' --fwhm 0 -o r.html", 2, "--fwhm needs"},
      {"report '" + kExample + "' --rot 1,2 -o r.html", 2, "--rot needs three angles"},
      {"report '" + kExample + "' --format nosuch -o r.html", 2, "unknown format"},
      {"report '" + dir.file("missing.out") + "' -o r.html", 1, "missing.out"},
      {"report '" + kExample + "' --mode 99 -o r.html", 1, "mode 99 is not among the modes"},
      {"report '" + kExample + "' -o '" + dir.file("no/folder/r.html") + "'", 1, "Cannot write"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(runNmv(dir, c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("r.html")));
}

// The page in a real browser, from a file:// URL: no console error, one row per mode, a click on
// a band shows its mode, and a screenshot of it.
TEST(ReportInBrowser, WorksFromALocalFileInHeadlessChromium) {
  const std::string browser = test::FindChromium();
  if (browser.empty()) GTEST_SKIP() << "no chromium on the PATH: the browser test is skipped";
  test::TempDir dir, profile;
  std::string out;
  ASSERT_EQ(runNmv(dir, "report '" + kOrca + "' -o report.html", &out), 0) << out;
  const int modes = modeCountOf(dir, kOrca);

  test::ChromiumSession chromium(browser, profile.path());
  chromium.Call("Page.navigate", {{"url", "file://" + dir.file("report.html")}});
  chromium.WaitFor("Page.loadEventFired");
  // Let a few animation frames run, so that drawing errors show up too.
  chromium.Evaluate("new Promise(r => setTimeout(r, 300))");

  EXPECT_EQ(chromium.Evaluate("document.querySelectorAll('table.modes tbody tr').length"), modes);
  EXPECT_EQ(chromium.Evaluate("nmvReport.selected(0)"), 1);
  // A band of the spectrum: the click selects its mode, in the table as in the picture.
  const auto band = chromium.Evaluate(
      "(() => { const b = [...document.querySelectorAll('svg .band')].pop();"
      " b.querySelector('rect').dispatchEvent(new MouseEvent('click', {bubbles: true}));"
      " return Number(b.dataset.mode); })()");
  ASSERT_TRUE(band.is_number());
  EXPECT_GT(band.get<int>(), 1);
  EXPECT_EQ(chromium.Evaluate("nmvReport.selected(0)"), band);
  EXPECT_EQ(chromium.Evaluate("document.querySelector('tr.selected').dataset.mode"),
            std::to_string(band.get<int>()));
  EXPECT_EQ(chromium.Evaluate("document.querySelector('.mode-label').textContent.split(' (')[0]"),
            "Mode " + std::to_string(band.get<int>()));
  // The picture is drawn: the canvas is not one flat colour.
  EXPECT_EQ(
      chromium.Evaluate("(() => { const c = document.querySelector('canvas.molecule');"
                        " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                        " for (let i = 4; i < d.length; i += 4) if (d[i] !== d[0]) return true;"
                        " return false; })()"),
      true);

  const auto shot = chromium.Call("Page.captureScreenshot", {{"format", "png"}});
  const std::string png = shot["data"].get<std::string>();
  EXPECT_EQ(png.rfind("iVBORw0KGgo", 0), 0u);  // the PNG signature in base64
  EXPECT_GT(png.size(), 10000u);
  std::ofstream(dir.file("report.png.base64")) << png;

  const auto errors = chromium.Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The check above sees errors: one logged now is caught.
  chromium.Evaluate("console.error('probe')");
  chromium.WaitFor("Runtime.consoleAPICalled");
  EXPECT_EQ(chromium.Errors().size(), errors.size() + 1);
}

}  // namespace
}  // namespace nmv
