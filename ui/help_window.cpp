// The run-time help window.
#include "ui/help_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "render/qpainter_surface.h"
#include "ui/error_box.h"

namespace nmv {

namespace {

// One line of the help: the key text, padded to eleven characters, and its description.
struct HelpRow {
  const char* key;
  const char* text;
};

constexpr std::array<HelpRow, 22> kRows = {{
    {"m          ", " menu"},
    {"<Backspace>", " leave plot"},
    {"g          ", " geometry dispersion for one mode"},
    {"G          ", " geometry dispersion total"},
    {"n          ", " atomic numbers"},
    {"y          ", " atomic symbols"},
    {"p          ", " plot on plotter"},
    {"P          ", " plot to file vimo.plt"},
    {"t          ", " stereo"},
    {"v          ", " vibrate"},
    {"e          ", " kinetic energies"},
    {"+/-        ", " list modes"},
    {"l          ", " table of the modes"},
    {"T          ", " thermal dispersion (options temperature)"},
    {"<Esc>      ", " stop the vibration"},
    {"wheel      ", " list modes"},
    {"click      ", " vibrate (Mouse Control off)"},
    {"dbl click  ", " leave plot (Mouse Control off)"},
    {"left drag  ", " turn (Mouse Control on)"},
    {"right drag ", " shift (Mouse Control on)"},
    {"middle drag", " zoom (Mouse Control on)"},
    {"drop file  ", " load it"},
}};

// Rows are spaced so that the title, every row and a margin fill the height.
constexpr int kLines = static_cast<int>(kRows.size()) + 6;

// Colours in the 0x00BBGGRR form: kFuchsia has the red and blue bytes full, and kRed only the red
// byte.
constexpr int32_t kFuchsia = 0x00FF00FF;
constexpr int32_t kDarkYellow = 0x0000DDDD;  // red 221, green 221, blue 0
constexpr int32_t kRed = 0x000000FF;

}  // namespace

void DrawHelpMenu(DrawingSurface& s, int width, int height) {
  s.SetPenColour(0);
  s.SetBrushColour(0);
  s.SetBrushStyle(BrushStyle::Solid);
  // Pen and brush colour 0 with a solid brush fill the whole window black before any text is
  // drawn.
  s.Rectangle(0, 0, width, height);
  s.SetBrushStyle(BrushStyle::Clear);
  FontSpec font;
  font.face = "Courier New";
  font.sizePoints = 10;
  s.SetFont(font);
  const int x = width / 10, d = height / kLines;
  s.SetFontColour(kFuchsia);
  s.TextOut(x, d, "Run time plotting commands");
  for (int row = 2; row < 2 + static_cast<int>(kRows.size()); ++row) {
    const HelpRow& r = kRows[row - 2];
    s.SetFontColour(kDarkYellow);
    s.TextOut(x, row * d, r.key);
    s.SetFontColour(kRed);
    s.TextOut(x + 100, row * d, r.text);
  }
}

TForm5::TForm5(ViewerRequests& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
  setObjectName(QStringLiteral("TForm5"));
  setWindowTitle(QStringLiteral("Help"));
  // 16 pixels per line times kLines gives a height of 448, so at the start DrawHelpMenu's line
  // height is exactly 448 / 28 = 16 and x = 407 / 10 = 40.
  resize(407, 16 * kLines);
  auto* panel = new QWidget(this);
  panel->setFixedHeight(28);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 0, 4, 0);
  row->addStretch();
  Button2 = new QPushButton(QStringLiteral("Close"), panel);
  Button2->setObjectName(QStringLiteral("Button2"));
  QFont bold = Button2->font();
  bold.setBold(true);
  Button2->setFont(bold);
  row->addWidget(Button2);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The stretch pushes the Close panel to the bottom, leaving the rest of the window to
  // paintEvent's drawing.
  column->addStretch();
  column->addWidget(panel);
  connect(Button2, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm5::Button1Click() {
  // The help hides first; showing the plot window and refreshing run inside Guarded, so a failure
  // shows a message but the help stays hidden.
  hide();
  Guarded(this, [this] {
    services_.ShowWindow(ViewerWindow::PlotWindow);
    services_.RefreshPicture();
  });
}

void TForm5::paintEvent(QPaintEvent*) {
  QPainterSurface surface(*this);
  DrawHelpMenu(surface, width(), height());
}

void TForm5::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Button1Click();
    return;
  }
  // Any other key is accepted, so it stops here instead of going to the parent.
  event->accept();
}

}  // namespace nmv
