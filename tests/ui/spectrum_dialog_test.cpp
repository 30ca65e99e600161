// The spectrum dialog and window: OK reads the table, the window shows that table only.
#include "ui/spectrum_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "readers/spectrum_table_reader.h"
#include "tests/test_support.h"
#include "tests/ui/fake_requests.h"
#include "ui/error_box.h"
#include "ui/spectrum_window.h"

namespace nmv {
namespace {

// A table in the file.tab layout: rows of frequency and two values (D, R).
std::string table(const std::vector<std::array<double, 3>>& rows) {
  std::string t =
      "Normal mode * dipole strength * rotatory strength\r\n"
      "      cm^-1         D^2               cgs*1e44\r\n"
      "--------------------------------------------------\r\n";
  int j = 0;
  for (const auto& r : rows) {
    char line[160];
    std::snprintf(line, sizeof line, "%4d%10.3f    %13.4E    %12.4E %12.4E\r\n", ++j, r[0], r[1],
                  r[2], 0.0);
    t += line;
  }
  return t + "--------------------------------------------------\r\n";
}

struct SpectrumDialog : ::testing::Test {
  test::TempDir tmp;
  MoleculeModel model;
  int32_t rowCount = 0;
  TspecformState spec;
  TForm2State form;
  test::FakeRequests services;
  std::vector<QString> messages;
  std::vector<std::pair<int, std::string>> forwarded;

  void SetUp() override {
    AllocateModel(model, 3, 9);  // room for 9 rows
    ErrorBoxSink() = [this](const QString& m) { messages.push_back(m); };
    services.reloadSpectrumTable = [this] {
      ReadSpectrumTable(spec.Edit1, spec.CheckedRadioButton, model, rowCount);
    };
    services.forwardKeyToPlotWindow = [this](int key, const std::string& text) {
      forwarded.emplace_back(key, text);
    };
    form.InitialDir = tmp.path();
  }
  void TearDown() override { ErrorBoxSink() = nullptr; }
};

// Whether column x of the picture holds a stick (a red, green or yellow pixel; the baseline is
// blue, a message grey).
// `x` is in the window's logical pixels; the picture is in device pixels.
bool stickAt(const Tspectrum& window, int x) {
  const QImage& image = window.Picture();
  x = qRound(x * window.devicePixelRatioF());
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(x, y);
    if (c.blue() == 0 && (c.red() > 0 || c.green() > 0)) return true;
  }
  return false;
}

TEST_F(SpectrumDialog, OkReadsTheChosenTableAndTheWindowNeverKeepsThePreviousSticks) {
  test::WriteFile(tmp.file("a.tab"), table({{1000, 0.5, 1}, {2000, 2, -1}, {3000, 1, 3}}));
  test::WriteFile(tmp.file("b.tab"), table({{1000, 1, -2}, {3000, 2, 0.5}}));

  Tspecform dialog(spec, form, services);
  Tspectrum window(model, rowCount, spec, services);
  services.stateChanged = [&] { window.Redraw(); };
  EXPECT_EQ(dialog.windowTitle(), "Spectrum Specification");
  EXPECT_EQ(window.windowTitle(), "spectrum");
  EXPECT_EQ(dialog.Edit(1)->text(), "file.tab");
  EXPECT_TRUE(dialog.RadioButton(1)->isChecked());
  EXPECT_FALSE(dialog.Edit(2)->isEnabled());

  dialog.show();
  dialog.Edit(1)->setText(QString::fromStdString(tmp.file("a.tab")));
  QTest::mouseClick(dialog.RadioButton(2), Qt::LeftButton);  // "VCD (col 2)"
  EXPECT_EQ(spec.CheckedRadioButton, 2);
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(form.CheckBox2);
  ASSERT_EQ(rowCount, 3);
  EXPECT_FLOAT_EQ(model.SpectrumTable[2][1], 2000);
  EXPECT_FLOAT_EQ(model.SpectrumTable[2][2], -1);

  // What each mode picture does with "Draw Spectrum" ticked.
  window.resize(400, 100);
  window.ShowAndDraw();
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(window.Picture().size(), QSize(400, 100) * window.devicePixelRatioF());
  EXPECT_TRUE(window.Message().empty());
  // 1000 at 0.05 W, 2000 in the middle, 3000 at 0.95 W.
  EXPECT_TRUE(stickAt(window, 20));
  EXPECT_TRUE(stickAt(window, 200));
  EXPECT_TRUE(stickAt(window, 380));

  // Another table: OK shows its two sticks and nothing of the three before.
  dialog.show();
  dialog.Edit(1)->setText(QString::fromStdString(tmp.file("b.tab")));
  dialog.Button2Click();
  ASSERT_EQ(rowCount, 2);
  EXPECT_TRUE(stickAt(window, 20));
  EXPECT_FALSE(stickAt(window, 200));
  EXPECT_TRUE(stickAt(window, 380));

  // A table that does not read: reported; "Draw Spectrum" and the table read before stay.
  form.CheckBox2 = false;
  dialog.Edit(1)->setText(QString::fromStdString(tmp.file("missing.tab")));
  dialog.Button2Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains("missing.tab")) << messages[0].toStdString();
  EXPECT_FALSE(form.CheckBox2);
  EXPECT_EQ(rowCount, 2);

  // No rows (a load found no table): the window says so instead of showing old sticks.
  rowCount = 0;
  window.Redraw();
  EXPECT_FALSE(stickAt(window, 20));
  EXPECT_FALSE(window.Message().empty());

  // Cancel switches the spectrum off.
  form.CheckBox2 = true;
  dialog.show();
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(form.CheckBox2);
}

TEST_F(SpectrumDialog, LimitBoxesEnableTheirFieldsAndABadLimitIsReported) {
  test::WriteFile(tmp.file("a.tab"), table({{1000, 0.5, 1}, {2000, 2, -1}}));
  spec.Edit1 = tmp.file("a.tab");
  Tspecform dialog(spec, form, services);
  Tspectrum window(model, rowCount, spec, services);
  dialog.show();
  QTest::mouseClick(dialog.CheckBox(1), Qt::LeftButton);
  EXPECT_TRUE(spec.CheckBox1);
  EXPECT_TRUE(dialog.Edit(2)->isEnabled() && dialog.Edit(3)->isEnabled());
  EXPECT_FALSE(dialog.Edit(4)->isEnabled());
  QTest::mouseClick(dialog.CheckBox(3), Qt::LeftButton);
  EXPECT_TRUE(dialog.Edit(4)->isEnabled() && dialog.Edit(5)->isEnabled());
  QTest::mouseClick(dialog.CheckBox(1), Qt::LeftButton);
  EXPECT_FALSE(dialog.Edit(2)->isEnabled());

  dialog.Button2Click();
  ASSERT_EQ(rowCount, 2);
  // Read at every drawing: a bad ymax stops the drawing with a message, nothing is drawn.
  dialog.Edit(5)->setText("abc");
  EXPECT_EQ(spec.Edit5, "abc");
  window.resize(300, 100);
  window.ShowAndDraw();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(stickAt(window, 15));
  dialog.Edit(5)->setText("3");
  window.ShowAndDraw();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(stickAt(window, 15));
}

TEST_F(SpectrumDialog, StickTooltipsNameTheModeAndItsBandCharacter) {
  // A diatomic C-O stretching (mode 2); modes 1 and 3 do not move.
  model.AtomCount = 2;
  model.ModeCount = 3;
  model.AtomSymbol[1] = " C";
  model.AtomSymbol[2] = " O";
  model.Coords[2][3] = 1.13f;
  model.Neighbours[1][++model.NeighbourCount[1]] = 2;
  model.Neighbours[2][++model.NeighbourCount[2]] = 1;
  model.CartDisp[3][2] = -0.4f;
  model.CartDisp[6][2] = 0.3f;
  for (int k = 1; k <= 3; ++k) model.Freq[k] = 1000.0f * k;
  test::WriteFile(tmp.file("a.tab"), table({{1000, 0.5, 1}, {2000, 2, -1}, {3000, 1, 3}}));
  spec.Edit1 = tmp.file("a.tab");
  spec.CheckedRadioButton = 2;  // the rotatory strengths: the zero line lies inside
  Tspecform dialog(spec, form, services);
  Tspectrum window(model, rowCount, spec, services);
  dialog.Button2Click();
  ASSERT_EQ(rowCount, 3);
  window.resize(400, 100);
  window.ShowAndDraw();
  ASSERT_TRUE(window.Message().empty()) << window.Message();
  ASSERT_TRUE(stickAt(window, 200));
  EXPECT_EQ(window.ToolTipAt(200), "Mode 2 (2000.0 cm-1)\nC1-O2 stretch 100 %");
  EXPECT_EQ(window.ToolTipAt(205), window.ToolTipAt(200));  // within 8 pixels
  EXPECT_EQ(window.ToolTipAt(20), "Mode 1 (1000.0 cm-1)");  // no internal motion
  EXPECT_EQ(window.ToolTipAt(110), "");                     // between sticks
}

TEST_F(SpectrumDialog, BrowsePutsTheChosenTableInTheFieldAndKeysGoToThePlotWindow) {
  Tspecform dialog(spec, form, services);
  QString filter, dir;
  dialog.ChooseFile = [&](QWidget*, const QString& f, const QString& d) -> std::optional<QString> {
    filter = f;
    dir = d;
    return QString("/data/x.tab");
  };
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  EXPECT_TRUE(filter.contains("*.tab"));
  EXPECT_EQ(dir.toStdString(), tmp.path());
  EXPECT_EQ(spec.Edit1, "/data/x.tab");
  EXPECT_EQ(dialog.Edit(1)->text(), "/data/x.tab");
  dialog.ChooseFile = [](QWidget*, const QString&, const QString&) {
    return std::optional<QString>();
  };
  dialog.Button1Click();  // Cancel
  EXPECT_EQ(spec.Edit1, "/data/x.tab");

  Tspectrum window(model, rowCount, spec, services);
  window.show();
  QTest::keyClick(&window, '+');
  QTest::keyClick(&window, 'v');
  QTest::keyClick(&window, Qt::Key_Escape);
  ASSERT_EQ(forwarded.size(), 3u);
  EXPECT_EQ(forwarded[0].second, "+");
  EXPECT_EQ(forwarded[1].second, "v");
  EXPECT_EQ(forwarded[2].first, Qt::Key_Escape);
}

}  // namespace
}  // namespace nmv
