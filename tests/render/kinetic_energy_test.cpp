// The kinetic-energy table: the drawn entries.
#include "render/kinetic_energy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/format_table.h"
#include "tests/render/test_surface.h"

namespace nmv {
namespace {

using test::OpLog;

// A molecule of `symbols.size()` atoms with one mode; atom i moves by disp[i-1] along x.
MoleculeModel molecule(InputFormatId format, const std::vector<std::string>& symbols,
                       const std::vector<int>& types, const std::vector<float>& disp) {
  MoleculeModel m;
  const int n = static_cast<int>(symbols.size());
  AllocateModel(m, n, 1);
  m.AtomCount = n;
  m.ModeCount = 1;
  m.SelectedMode = 1;
  m.InputFormat = static_cast<int>(format);
  m.AtomTypeIsAtomicNumber = FormatOf(format).atomicNumbers;  // as the load pipeline sets it
  for (int i = 1; i <= n; ++i) {
    m.AtomSymbol[i] = symbols[i - 1];
    m.AtomType[i] = types[i - 1];
    m.CartDisp[3 * i - 2][1] = disp[i - 1];
  }
  return m;
}

// The weighing and ordering are RelativeKineticEnergies' (tests/vibrations); here its refusal
// becomes the renderer's error before anything is drawn.
TEST(DrawKineticEnergies, ModeOutsideTheModelIsRefusedBeforeDrawing) {
  MoleculeModel m = molecule(InputFormatId::Gaussian98, {"C "}, {1}, {1});
  m.SelectedMode = 2;
  RecordingSurface s;
  EXPECT_THROW(DrawKineticEnergies(s, m, ViewTransform{}), RenderError);
  EXPECT_TRUE(OpLog(s).empty());
}

TEST(DrawKineticEnergies, HeadingAndEightEntriesToARow) {
  std::vector<std::string> symbols(9, "H ");
  std::vector<int> types(9, 4);
  std::vector<float> disp;
  for (int i = 1; i <= 9; ++i) disp.push_back(static_cast<float>(i));  // atom 9 moves most
  MoleculeModel m = molecule(InputFormatId::Gaussian98, symbols, types, disp);
  m.AtomScore[1] = 0.25f;
  ViewTransform vt;
  vt.PictureWidth = 800;
  vt.PictureHeight = 600;
  RecordingSurface s;
  DrawKineticEnergies(s, m, vt);
  const std::vector<std::string> ops = OpLog(s);

  const std::vector<std::string> head = {"FontSize 10",
                                         "BrushColour 0",
                                         "BrushStyle 1",
                                         "PenColour 0",
                                         "Rectangle 0 0 800 600",
                                         "FontColour 255",
                                         "TextOut 200 2 [Relative atomic kinetic energies [%] ]",
                                         "FontSize 9",
                                         "FontColour 16777215"};
  ASSERT_GE(ops.size(), head.size() + 9 * 6);
  for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(ops[k], head[k]) << k;
  // Column width 100, row height 30: the first entry (atom 9, 100 %) at (0, 60). At 9 points
  // the recording surface is 12 pixels high and 8 wide a character; the gap is 2. The number
  // and the percentage are right-aligned in the widths of "9" and "100".
  const std::vector<std::string> first = {"FontColour 32768",    "TextOut 0 60 [9]",
                                          "FontColour 16776960", "TextOut 10 60 [H]",
                                          "FontColour 16777215", "TextOut 20 60 [100]"};
  for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(ops[head.size() + k], first[k]);
  // The eighth entry (atom 2: 4/81 = 4.9 %) ends the first row; the ninth starts the second.
  const std::size_t eighth = head.size() + 7 * 6;
  EXPECT_EQ(ops[eighth + 1], "TextOut 700 60 [2]");
  EXPECT_EQ(ops[eighth + 5], "TextOut 736 60 [5]");
  EXPECT_EQ(ops[eighth + 6 + 1], "TextOut 0 90 [1]");
  EXPECT_EQ(ops[eighth + 6 + 5], "TextOut 36 90 [1]");
  EXPECT_EQ(ops.size(), head.size() + 9 * 6);
  EXPECT_EQ(m.AtomScore[1], 0.25f) << "the scores of the mode picture are left as they were";
  EXPECT_STREQ(KineticEnergiesCaption, "<backspace> to quit");
}

TEST(DrawKineticEnergies, NoSelectedModeDrawsNothing) {
  MoleculeModel m = molecule(InputFormatId::Gaussian98, {"C "}, {1}, {1});
  m.SelectedMode = 0;
  ViewTransform vt;
  RecordingSurface s;
  EXPECT_THROW(DrawKineticEnergies(s, m, vt), RenderError);
  EXPECT_TRUE(OpLog(s).empty());
}

// 400 atoms of three elements whose energies fall with the atom number.
MoleculeModel manyAtoms(int n) {
  std::vector<std::string> symbols;
  std::vector<int> types;
  std::vector<float> disp;
  const char* labels[] = {"C ", " H", "Cl"};
  const int codes[] = {1, 4, 11};
  for (int i = 1; i <= n; ++i) {
    symbols.push_back(labels[i % 3]);
    types.push_back(codes[i % 3]);
    disp.push_back(1.0f / static_cast<float>(i));
  }
  return molecule(InputFormatId::Gaussian98, symbols, types, disp);
}

struct TableText {
  int x, y;
  std::string text;
  int fontSize;
};

std::vector<TableText> tableTexts(const RecordingSurface& s) {
  std::vector<TableText> out;
  for (const RecordedOp& op : s.ops())
    if (op.kind == OpKind::TextOut) out.push_back({op.args[0], op.args[1], op.text, op.fontSize});
  return out;
}

TEST(DrawKineticEnergies, FourHundredAtomsAllShownInReadableTextInMoreColumns) {
  const MoleculeModel m = manyAtoms(400);
  ViewTransform vt;
  vt.PictureWidth = 800;
  vt.PictureHeight = 600;
  RecordingSurface s(800, 600);
  DrawKineticEnergies(s, m, vt);
  const std::vector<TableText> texts = tableTexts(s);
  // The heading, then number, symbol and percentage of every atom, each atom once.
  ASSERT_EQ(texts.size(), 1u + 3 * 400);
  std::vector<int> seen(401, 0);
  std::vector<Rect> boxes;
  for (std::size_t k = 1; k < texts.size(); ++k) {
    const TableText& t = texts[k];
    EXPECT_GE(t.fontSize, 8) << t.text;  // 11 pixels and more at 96 dots per inch
    if ((k - 1) % 3 == 0) ++seen[std::stoi(t.text)];
    if ((k - 1) % 3 == 1) {
      EXPECT_EQ(t.text.find(' '), std::string::npos) << "symbols trimmed";
    }
    RecordingSurface probe;
    probe.SetFontSize(t.fontSize);
    const Rect box{t.x, t.y, t.x + probe.TextWidth(t.text), t.y + probe.TextHeight()};
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= 800 && box.bottom <= 600)
        << t.text << " at " << test::BoxText(box);
    boxes.push_back(box);
  }
  for (int i = 1; i <= 400; ++i) EXPECT_EQ(seen[i], 1) << "atom " << i;
  // No two texts overlap.
  for (std::size_t a = 0; a < boxes.size(); ++a)
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      const bool apart = boxes[a].right <= boxes[b].left || boxes[b].right <= boxes[a].left ||
                         boxes[a].bottom <= boxes[b].top || boxes[b].bottom <= boxes[a].top;
      ASSERT_TRUE(apart) << texts[a + 1].text << " and " << texts[b + 1].text;
    }
}

TEST(DrawKineticEnergies, ASmallWindowSaysHowManyAtomsAreLeftOut) {
  const MoleculeModel m = manyAtoms(400);
  ViewTransform vt;
  vt.PictureWidth = 400;
  vt.PictureHeight = 300;
  RecordingSurface s(400, 300);
  DrawKineticEnergies(s, m, vt);
  const std::vector<TableText> texts = tableTexts(s);
  const int entries = static_cast<int>(texts.size() - 2) / 3;  // less the heading and the note
  ASSERT_GT(entries, 50);
  ASSERT_LT(entries, 400);
  const TableText& note = texts.back();
  EXPECT_EQ(note.text, std::to_string(400 - entries) +
                           " more atoms not shown: enlarge the window to see them");
  EXPECT_GE(note.fontSize, 8);
  EXPECT_GT(note.y, texts[texts.size() - 2].y) << "below the last row of entries";
  EXPECT_LE(note.y + 12, 300);
  // The entries shown are the largest, in order.
  const std::vector<KineticEnergyEntry> order = RelativeKineticEnergies(m, 1);
  for (int k = 0; k < entries; ++k)
    ASSERT_EQ(texts[static_cast<std::size_t>(1 + 3 * k)].text, std::to_string(order[k].atom)) << k;
}

}  // namespace
}  // namespace nmv
