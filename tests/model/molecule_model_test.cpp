// Sizing of the model and the element tables.
#include "model/molecule_model.h"

#include <gtest/gtest.h>

#include "model/elements.h"
#include "model/errors.h"

namespace nmv {
namespace {

// Each array is one longer than its count, so indices up to the count itself are valid. With 2
// atoms and 4 modes, CoordCount is 3*2 = 6, CartDisp is (6+1) x (4+1) = 7 x 5, and Freq holds 4+1
// = 5.
TEST(AllocateModel, SizesEveryArrayOneLongerAndKeepsOldValuesWhenGrowing) {
  MoleculeModel m;
  AllocateModel(m, 2, 4);
  EXPECT_EQ(m.CoordCount, 6);
  EXPECT_EQ(m.Coords.rows(), 3);
  EXPECT_EQ(m.Coords.cols(), 4);
  EXPECT_EQ(m.Neighbours.cols(), 9);
  EXPECT_EQ(m.Freq.size(), 5u);
  EXPECT_EQ(m.SpectraCols.cols(), 10);
  EXPECT_EQ(m.CartDisp.rows(), 7);
  EXPECT_EQ(m.CartDisp.cols(), 5);
  EXPECT_EQ(m.SpectrumTable.cols(), 3);
  EXPECT_EQ(m.ModeCapacity(), 4);
  // AllocateModel sets CoordCount, but AtomCount is left to the caller.
  EXPECT_EQ(m.AtomCount, 0) << "the caller sets the counts";

  m.Coords[2][3] = 1.5f;
  m.CartDisp[6][4] = -2.0f;
  m.Freq[4] = 100.0f;
  // Growing to 3 atoms and 6 modes keeps the old cells and zeroes the new ones. CartDisp[9][6] is
  // the new far corner, since 3*3 = 9.
  AllocateModel(m, 3, 6);
  EXPECT_EQ(m.Coords[2][3], 1.5f);
  EXPECT_EQ(m.CartDisp[6][4], -2.0f);
  EXPECT_EQ(m.Freq[4], 100.0f);
  EXPECT_EQ(m.CartDisp[9][6], 0.0f);
  EXPECT_EQ(m.Coords[3][1], 0.0f);
  EXPECT_EQ(m.CoordCount, 9);
}

// Tables of several megabytes take another allocator (zeroed huge-page mappings): they must
// behave as the small ones when grown, shrunk and copied.
TEST(AllocateModel, LargeTablesAreZeroedAndKeepTheirValuesWhenGrownShrunkOrCopied) {
  MoleculeModel m;
  // 400 atoms give 3*400+1 = 1201 rows and 1194+1 = 1195 columns; 1201*1195*4 bytes is about 5.74
  // MB.
  AllocateModel(m, 400, 1194);  // CartDisp 1201 x 1195 floats, about 5.7 MB
  EXPECT_EQ(m.CartDisp[1][1], 0.0f);
  EXPECT_EQ(m.CartDisp[1200][1194], 0.0f);
  m.CartDisp[1200][1194] = 3.0f;
  m.CartDisp[17][5] = -1.0f;
  // The copy is taken before the grow and shrink, and must keep its own values afterwards.
  const MoleculeModel copy = m;
  AllocateModel(m, 500, 1494);
  EXPECT_EQ(m.CartDisp[1200][1194], 3.0f);
  EXPECT_EQ(m.CartDisp[1500][1494], 0.0f);
  // The shrink to 31 x 25 still holds CartDisp[17][5], so that value survives.
  AllocateModel(m, 10, 24);
  EXPECT_EQ(m.CartDisp[17][5], -1.0f);
  EXPECT_EQ(copy.CartDisp[1200][1194], 3.0f);
  EXPECT_EQ(copy.CartDisp[1199][1194], 0.0f);
}

TEST(AllocateModel, RefusesAbsurdSizesBeforeAllocating) {
  struct Case {
    int64_t atoms, modes;
    const char* phrase;
  } cases[] = {
      {int64_t{1} << 31, 3, "overflow"}, {715827883, 1, "overflow"},  // 3N+1 just beyond int32
      {1, int64_t{1} << 31, "overflow"}, {-1, 3, "negative"},
      {400000, 1200000, "memory"},  // 3.8 TB of displacements
  };
  for (const Case& c : cases) {
    MoleculeModel m;
    try {
      AllocateModel(m, c.atoms, c.modes);
      ADD_FAILURE() << c.atoms << " atoms, " << c.modes << " modes were allocated";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    // An empty Freq shows that the error is thrown before any array is resized.
    EXPECT_EQ(m.Freq.size(), 0u);
  }
}

// With 8 bytes per atom and 10 per atom-mode, 3000 atoms and 9000 modes need 3000*8 + 3000*9000*10
// = 270024000 bytes, far beyond the 1000 left.
TEST(AllocateModel, ABudgetRefusesLargeModelsTheRestOfTheInputCannotHold) {
  InputBudget b;
  b.where = "mol.inp:7: ";
  b.bytesLeft = 1000;
  b.bytesPerAtom = 8;
  b.bytesPerAtomMode = 10;
  struct Case {
    int64_t atoms, modes;
    const char* phrase;  // nullptr: allocated
  } cases[] = {
      {60000000, 0, "mol.inp:7: 60000000 atoms and 0 modes cannot fit in the 1000 bytes left"},
      {3000, 9000, "(they need at least 270024000)"},
      {-1, 3, "mol.inp:7: cannot size the model for -1 atoms and 3 modes: counts must not"},
      {int64_t{1} << 31, 3, "mol.inp:7: cannot size the model"},
      // Below 32 MB the reader's own checks speak: a short file gets its own message.
      {500, 1500, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.atoms) + " atoms, " + std::to_string(c.modes) + " modes");
    MoleculeModel m;
    if (!c.phrase) {
      AllocateModel(m, c.atoms, c.modes, b);
      EXPECT_EQ(m.CoordCount, 3 * c.atoms);
      continue;
    }
    try {
      AllocateModel(m, c.atoms, c.modes, b);
      ADD_FAILURE() << "allocated";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    EXPECT_EQ(m.Freq.size(), 0u);
  }
  // Counts taken from what was read need nothing more: only the memory limit applies.
  InputBudget read;
  read.where = "mol.inp:9: ";
  MoleculeModel m;
  // CartDisp here is 3601 x 3601 floats, about 52 MB, yet it is allowed because this budget sets
  // no sizes.
  AllocateModel(m, 1200, 3600, read);
  EXPECT_EQ(m.ModeCapacity(), 3600);
}

TEST(CheckInputHolds, NamesWhatCannotFitAndWhere) {
  InputBudget b;
  b.where = "run.out:12: ";
  b.bytesLeft = 40;
  // A size of exactly 32 MB skips the check even for a need of 1e9 bytes. Above it, a need equal
  // to bytesLeft (40) passes and 41 fails.
  EXPECT_NO_THROW(CheckInputHolds(b, 32.0 * 1024 * 1024, 1e9, "a block"));
  EXPECT_NO_THROW(CheckInputHolds(b, 1e9, 40, "a block"));
  try {
    CheckInputHolds(b, 1e9, 41, "the 9 x 9 table");
    ADD_FAILURE() << "no error";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(),
                 "run.out:12: the 9 x 9 table cannot fit in the 40 bytes left in the file (they "
                 "need at least 41)");
  }
}

TEST(ElementTables, HoldTheListedValues) {
  EXPECT_STREQ(ElementSymbols[0], "Du");
  // One-letter symbols are padded to two characters with a leading space, as " C" and " S" show.
  // -1 marks an atomic number with no short code.
  EXPECT_STREQ(ElementSymbols[6], " C");
  EXPECT_STREQ(ElementSymbols[17], "Cl");
  EXPECT_STREQ(ElementSymbols[89], "Ac");
  EXPECT_DOUBLE_EQ(AtomicMasses[1], 1.008);
  EXPECT_DOUBLE_EQ(AtomicMasses[85], 210.001);
  EXPECT_EQ(BondRadiiByZ[6], 0.8f);
  EXPECT_EQ(BondRadiiByZ[8], 0.83f);
  EXPECT_EQ(BondRadiiByZ[16], 1.2f);
  EXPECT_EQ(BondRadiiByZ[53], 1.5f);
  EXPECT_EQ(BondRadiiByZ[56], 1.4f);
  EXPECT_EQ(BondRadiiByType[4], 0.4f);
  EXPECT_EQ(BondRadiiByType[10], 0.75f);
  EXPECT_EQ(BondRadiiByType[14], 0.05f);
  EXPECT_EQ(OldTypeSymbol(0), "Du");
  EXPECT_EQ(OldTypeSymbol(5), " S");
  EXPECT_EQ(OldTypeSymbol(7), " X");
  EXPECT_EQ(ShortCodeOfAtomicNumber(17), 11);
  EXPECT_EQ(ShortCodeOfAtomicNumber(35), -1);
}

}  // namespace
}  // namespace nmv
