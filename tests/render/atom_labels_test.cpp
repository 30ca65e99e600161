// Atom labels: the symbol as shown, isotopes named, and the number placed after it.
#include "render/atom_labels.h"

#include <gtest/gtest.h>

#include "render/recording_surface.h"
#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

TEST(ShownAtomSymbol, TrimsAndNamesIsotopes) {
  MoleculeModel m = test::Triatomic();
  m.AtomTypeIsAtomicNumber = true;
  EXPECT_EQ(ShownAtomSymbol(m, 1), "O");
  EXPECT_EQ(ShownAtomSymbol(m, 2), "H");
  m.AtomMass[2] = 2.0141018f;  // after H=D
  m.AtomMass[1] = 17.99916f;   // and 18O
  EXPECT_EQ(ShownAtomSymbol(m, 2), "D");
  EXPECT_EQ(ShownAtomSymbol(m, 1), "18O");
  EXPECT_EQ(ShownAtomSymbol(m, 3), "H");
  EXPECT_EQ(ShownSymbol("Cl"), "Cl");
  EXPECT_EQ(ShownSymbol(" H"), "H");
}

TEST(NumberAfterSymbolX, LeavesTheGapAfterTheMeasuredSymbol) {
  RecordingSurface s;
  const int gap = LabelGap(s);
  EXPECT_GE(gap, 1);
  EXPECT_EQ(NumberAfterSymbolX(s, 10, "13C"), 10 + s.TextWidth("13C") + gap);
  EXPECT_GT(NumberAfterSymbolX(s, 10, "13C"), NumberAfterSymbolX(s, 10, "C"));
}

}  // namespace
}  // namespace nmv
