// Relative atomic kinetic energies of one mode, drawn as a table over the whole plot window.
#include "render/kinetic_energy.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/number_text.h"
#include "render/atom_labels.h"
#include "render/colours.h"

namespace nmv {

namespace {

// Point sizes of the table: 10 and 9 points are 13 and 12 pixels at 96 dots per inch, the size
// of the labels in the mode picture; smaller text is not readable on a screen.
constexpr int kHeadingPoints = 10;
constexpr int kEntryPoints = 9;

// The widths of the three parts of an entry, measured in the entry font, and the gaps.
struct EntryWidths {
  int number = 0;
  int symbol = 0;
  int percent = 0;
  int gap = 0;
  int whole() const { return number + gap + symbol + gap + percent; }
};

EntryWidths measureEntries(const DrawingSurface& s, const MoleculeModel& model,
                           const std::vector<KineticEnergyEntry>& list) {
  EntryWidths w;
  w.gap = LabelGap(s);
  w.percent = s.TextWidth("100");
  for (const KineticEnergyEntry& e : list) {
    w.number = std::max(w.number, s.TextWidth(std::to_string(e.atom)));
    w.symbol = std::max(w.symbol, s.TextWidth(ShownAtomSymbol(model, e.atom)));
    w.percent = std::max(w.percent, s.TextWidth(FixedText(e.percent, 0)));
  }
  return w;
}

// One entry: the atom number in green and the percentage in white, each right-aligned in its
// part, the symbol in aqua between them.
void drawEntry(DrawingSurface& s, const MoleculeModel& model, const EntryWidths& w, int x, int y,
               const KineticEnergyEntry& e) {
  const std::string number = std::to_string(e.atom);
  const std::string symbol = ShownAtomSymbol(model, e.atom);
  const std::string percent = FixedText(e.percent, 0);
  s.SetFontColour(kGreen);
  s.TextOut(x + w.number - s.TextWidth(number), y, number);
  s.SetFontColour(kAqua);
  const int symbolX = x + w.number + w.gap;
  s.TextOut(symbolX, y, symbol);
  s.SetFontColour(kWhite);
  const int percentX = symbolX + w.symbol + w.gap;
  s.TextOut(percentX + w.percent - s.TextWidth(percent), y, percent);
}

// Where the entries go: `columns` to a row from the left edge, rows of `rowHeight` from `top`;
// `shown` entries, the rest counted in a line below them.
struct TableLayout {
  int columns = 8;
  int columnWidth = 0;
  int rowHeight = 0;
  int top = 0;
  int shown = 0;
};

TableLayout layoutTable(int width, int height, int headingBottom, int textHeight,
                        const EntryWidths& w, int count) {
  TableLayout t;
  // Eight columns of an eighth of the width and rows of a twentieth of the height from the
  // third row on, as long as the entries fit those cells and the picture.
  t.columnWidth = width / 8;
  t.rowHeight = height / 20;
  t.top = 2 * t.rowHeight;
  const int rows = (count + 7) / 8;
  if (t.columnWidth >= w.whole() + w.gap && t.rowHeight >= textHeight && t.top >= headingBottom &&
      t.top + (rows - 1) * t.rowHeight + textHeight <= height) {
    t.shown = count;
    return t;
  }
  // Otherwise as many columns as the entries' width allows and rows of one line each.
  const int columnGap = textHeight / 2;
  t.columns = std::max(1, (width + columnGap) / (w.whole() + columnGap));
  t.columnWidth = width / t.columns;
  t.rowHeight = textHeight + std::max(1, textHeight / 6);
  t.top = headingBottom + textHeight / 2;
  const int rowsFit = std::max(0, (height - t.top - textHeight) / t.rowHeight + 1);
  if (t.columns * rowsFit >= count) {
    t.shown = count;
  } else {
    // The last row that fits says how many are left out.
    t.shown = t.columns * std::max(0, rowsFit - 1);
  }
  return t;
}

}  // namespace

void DrawKineticEnergies(DrawingSurface& window, const MoleculeModel& model,
                         const ViewTransform& vt) {
  std::vector<KineticEnergyEntry> list;
  try {
    list = RelativeKineticEnergies(model, model.SelectedMode);
  } catch (const std::invalid_argument& e) {
    throw RenderError(e.what());
  }
  const int w = vt.PictureWidth;
  const int h = vt.PictureHeight;

  window.SetFontSize(kHeadingPoints);
  window.SetBrushColour(kBlack);
  window.SetBrushStyle(BrushStyle::Solid);
  window.SetPenColour(kBlack);
  window.Rectangle(0, 0, w, h);
  window.SetFontColour(kRed);
  window.TextOut(w / 4, 2, "Relative atomic kinetic energies [%] ");
  const int headingBottom = 2 + window.TextHeight();

  window.SetFontSize(kEntryPoints);
  window.SetFontColour(kWhite);
  const int th = window.TextHeight();
  const EntryWidths widths = measureEntries(window, model, list);
  const int count = static_cast<int>(list.size());
  const TableLayout t = layoutTable(w, h, headingBottom, th, widths, count);
  for (int k = 0; k < t.shown; ++k) {
    const int x = (k % t.columns) * t.columnWidth;
    const int y = t.top + (k / t.columns) * t.rowHeight;
    drawEntry(window, model, widths, x, y, list[static_cast<std::size_t>(k)]);
  }
  if (t.shown < count) {
    const int left = count - t.shown;
    const int y = t.top + ((t.shown + t.columns - 1) / t.columns) * t.rowHeight;
    window.SetFontColour(kRed);
    window.TextOut(0, std::min(y, std::max(0, h - th)),
                   std::to_string(left) + (left == 1 ? " more atom" : " more atoms") +
                       " not shown: enlarge the window to see them");
  }
}

}  // namespace nmv
