// Mass changes as users write them, on the command line and in masses files.
#include "vibrations/isotopes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace nmv {
namespace {

// One expected parse: in the cases below `atom` is 0 when an element symbol is named instead of an
// atom number, and `element` is 0 when the value is a bare mass in u.
struct ChangeCase {
  const char* text;
  int atom;
  int element;  // as stored: negative for an isotope on a numbered atom (checked later)
  double mass;
};

class MassChangeItems : public testing::TestWithParam<ChangeCase> {};

TEST_P(MassChangeItems, ParseToTheAtomAndTheMass) {
  const ChangeCase& c = GetParam();
  // Each case text holds a single item, so exactly one change must come back.
  const auto changes = ParseMassChanges(c.text);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].atom, c.atom);
  EXPECT_EQ(changes[0].element, c.element);
  EXPECT_DOUBLE_EQ(changes[0].mass, c.mass);
}

// The items cover spaces around both sides, lower-case symbols, D and T as names, a bare number as
// a mass, and elements up to uranium.
INSTANTIATE_TEST_SUITE_P(
    Items, MassChangeItems,
    testing::Values(
        ChangeCase{"7=2H", 7, -1, 2.01410177812}, ChangeCase{" 12 = 13C ", 12, -6, 13.00335483507},
        ChangeCase{"H=D", 0, 1, 2.01410177812}, ChangeCase{"h=T", 0, 1, 3.0160492779},
        ChangeCase{"Cl=37Cl", 0, 17, 36.965902602}, ChangeCase{"3=13.5", 3, 0, 13.5},
        ChangeCase{"O=18O", 0, 8, 17.99915961286}, ChangeCase{"2=197Au", 2, -79, 196.966552},
        ChangeCase{"U=235U", 0, 92, 235.0439231}, ChangeCase{"Th=232Th", 0, 90, 232.0380504},
        ChangeCase{"K=40K", 0, 19, 39.96399867}, ChangeCase{"1=14C", 1, -6, 14.0032419884},
        ChangeCase{"Sn=120Sn", 0, 50, 119.9021966}));

// The table: every element from hydrogen to uranium with a natural isotope has its isotopes,
// abundances summing to 100 %, masses near their mass numbers; the others have none.
TEST(IsotopeTable, EveryElementsNaturalIsotopes) {
  for (int z = 1; z <= 92; ++z) {
    SCOPED_TRACE(z);
    const auto isotopes = IsotopesOf(z);
    // These atomic numbers are the ones the test expects to have no isotopes and no most abundant
    // one.
    const bool none = z == 43 || z == 61 || (z >= 84 && z <= 89);
    if (none) {
      EXPECT_TRUE(isotopes.empty());
      EXPECT_EQ(MostAbundantIsotope(z), nullptr);
      continue;
    }
    ASSERT_FALSE(isotopes.empty());
    double abundance = 0;
    int lastA = 0;
    for (const IsotopeData& i : isotopes) {
      EXPECT_EQ(i.z, z);
      // Isotopes of one element are listed in strictly rising mass number.
      EXPECT_GT(i.a, lastA);
      lastA = i.a;
      // An isotope's mass must lie within 0.11 u of its mass number.
      EXPECT_NEAR(i.mass, i.a, 0.11) << i.a;
      abundance += i.abundance;
    }
    EXPECT_NEAR(abundance, 100, 0.01);
  }
  // Atomic numbers outside 1 to 92 give an empty list rather than an error.
  EXPECT_TRUE(IsotopesOf(0).empty());
  EXPECT_TRUE(IsotopesOf(93).empty());
  struct Abundant {
    int z, a;
  };
  for (const Abundant& m : {Abundant{1, 1}, Abundant{6, 12}, Abundant{17, 35}, Abundant{29, 63},
                            Abundant{50, 120}, Abundant{79, 197}, Abundant{92, 238}}) {
    ASSERT_NE(MostAbundantIsotope(m.z), nullptr) << m.z;
    EXPECT_EQ(MostAbundantIsotope(m.z)->a, m.a) << m.z;
  }
}

TEST(MassChanges, ListsAndRefusals) {
  EXPECT_EQ(ParseMassChanges("7=2H,12=13C,H=D").size(), 3u);
  // Refused: no '=', atom 0, a non-numeric atom, an unknown symbol, a mass number with no such
  // isotope, a negative or non-numeric or overflowing mass, an isotope of another element given
  // for an element, and an empty value.
  for (const char* bad :
       {"7", "0=2H", "x=2H", "7=13X", "7=99C", "7=-1", "7=abc", "C=2H", "7=1e400", "7="}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseMassChanges(bad), std::invalid_argument);
  }
  try {
    // An unknown mass number on a known element gets a hint to give the mass in u instead.
    ParseMassChanges("5=99C");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("give the mass in u"), std::string::npos) << e.what();
  }
}

TEST(MassChanges, MassesFileTakesOneChangePerLineAndNamesTheBadLine) {
  // Comment lines, trailing '#' remarks and blank lines are skipped, and a space, '=' or tab
  // separates the atom from the mass.
  const auto changes = ParseMassesFile("# deuterated\n1 2H\n\n2=13C  # label\n3\t15.0001\n", "m");
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].atom, 2);
  EXPECT_DOUBLE_EQ(changes[2].mass, 15.0001);
  try {
    ParseMassesFile("1 2H\n2 banana\n", "masses.txt");
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The message must start with the file name and the 1-based line number of the bad line.
    EXPECT_EQ(std::string(e.what()).rfind("masses.txt:2: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace nmv
