// The one mass rule: elements of atoms, the programs' mass conventions, isotope names.
#include "vibrations/atom_masses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/elements.h"
#include "vibrations/hessian_modes.h"
#include "vibrations/isotopes.h"

namespace nmv {
namespace {

// Zero means the reader gave nothing for that field; the mass cases below rely on that to fall
// back from the file's mass to the convention.
struct Atom {
  std::string symbol;
  int type = 0;
  int atomicNumber = 0;
  float mass = 0;
};

// Builds a model with a single mode whose atom arrays are 1-based: `atoms[0]` fills index 1.
MoleculeModel molecule(const std::vector<Atom>& atoms, bool typeIsAtomicNumber,
                       MassConvention convention = MassConvention::StandardWeights) {
  MoleculeModel m;
  const int n = static_cast<int>(atoms.size());
  AllocateModel(m, n, 1);
  m.AtomCount = n;
  m.ModeCount = 1;
  m.AtomTypeIsAtomicNumber = typeIsAtomicNumber;
  m.Masses = convention;
  for (int i = 1; i <= n; ++i) {
    const Atom& a = atoms[static_cast<std::size_t>(i - 1)];
    m.AtomSymbol[i] = a.symbol;
    m.AtomType[i] = a.type;
    m.AtomicNumber[i] = a.atomicNumber;
    m.AtomMass[i] = a.mass;
  }
  return m;
}

// For example, a Turbomole hydrogen with a file mass of 2.0141 keeps 2.0141 rather than 1.00797,
// and an atom with no recognised element weighs 0.
TEST(AtomMassOf, FileMassThenConventionThenStandardWeight) {
  struct Case {
    const char* what;
    Atom atom;
    bool typeIsAtomicNumber;
    MassConvention convention;
    double mass;
  };
  // Each `Atom` initialiser is {symbol, type, atomicNumber, mass}; any trailing fields left out
  // stay 0.
  const Case cases[] = {
      {"short code of carbon", {"C ", 1}, false, MassConvention::StandardWeights, 12.011},
      {"short code of hydrogen", {"H ", 4}, false, MassConvention::StandardWeights, 1.008},
      {"short code of chlorine", {"Cl", 11}, false, MassConvention::StandardWeights, 35.453},
      // A Gaussian 98 Cu has no short code: its atomic number is kept beside the code 0.
      {"element kept by the reader", {"Cu", 0, 29}, false, MassConvention::StandardWeights, 63.546},
      {"atomic number", {" O", 8}, true, MassConvention::StandardWeights, 15.999},
      {"uranium", {" U", 92}, true, MassConvention::StandardWeights, 238.029},
      {"symbol only", {"Mg"}, false, MassConvention::StandardWeights, 24.305},
      {"the file's mass wins", {" H", 1, 0, 2.0141f}, true, MassConvention::Turbomole, 2.0141f},
      {"Q-Chem: most abundant isotope", {" C", 6}, true, MassConvention::MostAbundantIsotope, 12.0},
      {"Q-Chem: 35Cl", {"Cl", 17}, true, MassConvention::MostAbundantIsotope, 34.968852682},
      {"Q-Chem: 238U", {" U", 92}, true, MassConvention::MostAbundantIsotope, 238.0507826},
      {"Q-Chem: no stable isotope", {"Tc", 43}, true, MassConvention::MostAbundantIsotope, 98.906},
      {"Turbomole carbon", {"c ", 6}, true, MassConvention::Turbomole, 12.01115},
      {"Turbomole hydrogen", {"h ", 1}, true, MassConvention::Turbomole, 1.00797},
      {"Turbomole nitrogen", {"n ", 7}, true, MassConvention::Turbomole, 14.0067},
      {"Turbomole oxygen", {"o ", 8}, true, MassConvention::Turbomole, 15.9994},
      {"unknown element", {"X ", 0}, false, MassConvention::StandardWeights, 0},
      {"type beyond the table", {" X", 200}, true, MassConvention::StandardWeights, 0},
  };
  for (const Case& c : cases) {
    const MoleculeModel m = molecule({c.atom}, c.typeIsAtomicNumber, c.convention);
    // The one atom sits at index 1.
    EXPECT_DOUBLE_EQ(AtomMassOf(m, 1), c.mass) << c.what;
  }
}

// Only indices 1 to AtomCount are atoms, so 0 and 2 both give 0, and `AtomMasses` has one entry
// per atom.
TEST(AtomMassOf, AtomsOutsideTheModelWeighNothing) {
  const MoleculeModel m = molecule({{" C", 6}}, true);
  EXPECT_EQ(AtomMassOf(m, 0), 0);
  EXPECT_EQ(AtomMassOf(m, 2), 0);
  EXPECT_EQ(AtomicNumberOf(m, 2), 0);
  EXPECT_EQ(AtomMasses(m), std::vector<double>{12.011});
}

// Symbols are two characters wide, with a leading space for one-letter elements, as " U" shows.
TEST(ElementTables, ReachUraniumWithEveryElementWeighed) {
  EXPECT_STREQ(ElementSymbols[90], "Th");
  EXPECT_STREQ(ElementSymbols[92], " U");
  for (int z = 1; z <= kMaxAtomicNumber; ++z) {
    // Every element from 1 up to `kMaxAtomicNumber` must weigh more than entry 0 and have a
    // positive bond radius.
    EXPECT_GT(AtomicMasses[static_cast<std::size_t>(z)], AtomicMasses[0]) << z;
    EXPECT_GT(BondRadiiByZ[static_cast<std::size_t>(z)], 0.0f) << z;
    // The most abundant isotope lies within a few u of the element's weight.
    if (const IsotopeData* i = MostAbundantIsotope(z)) {
      EXPECT_NEAR(i->mass, AtomicMasses[static_cast<std::size_t>(z)], 2.5) << z;
    }
  }
}

// Only a mass that matches an isotope other than the most abundant one gets a name. D and T are
// used for hydrogen, the mass number prefixes the rest, and 2.0 still gives D, so matching allows
// some tolerance. A plain symbol is trimmed, and a Turbomole lowercase symbol keeps its case.
TEST(AtomIsotopeSymbol, NamesIsotopesThatAreNotTheElementsOwn) {
  struct Case {
    Atom atom;
    MassConvention convention;
    const char* shown;
  };
  const Case cases[] = {
      {{" H", 1, 0, 2.0141018f}, MassConvention::StandardWeights, "D"},
      {{" H", 1, 0, 3.016049f}, MassConvention::StandardWeights, "T"},
      {{" H", 1, 0, 2.0f}, MassConvention::StandardWeights, "D"},  // a mass as a user types it
      {{" H", 1, 0, 1.5f}, MassConvention::StandardWeights, "H"},  // no isotope's mass
      {{" H", 1, 0, 1.0078250f}, MassConvention::StandardWeights, "H"},
      {{" H", 1}, MassConvention::StandardWeights, "H"},
      {{" C", 6, 0, 13.003355f}, MassConvention::StandardWeights, "13C"},
      {{" C", 6, 0, 12.0f}, MassConvention::StandardWeights, "C"},
      {{" O", 8, 0, 17.999160f}, MassConvention::StandardWeights, "18O"},
      {{"Cl", 17, 0, 36.965903f}, MassConvention::StandardWeights, "37Cl"},
      {{"Cl", 17, 0, 34.968853f}, MassConvention::StandardWeights, "Cl"},
      {{"Cl", 17, 0, 35.453f}, MassConvention::StandardWeights, "Cl"},
      {{"Au", 79, 0, 196.96655f}, MassConvention::StandardWeights, "Au"},
      {{" U", 92, 0, 235.04392f}, MassConvention::StandardWeights, "235U"},
      {{"c ", 6}, MassConvention::Turbomole, "c"},
      {{"X ", 0, 0, 13.003355f}, MassConvention::StandardWeights, "X"},
  };
  for (const Case& c : cases) {
    const MoleculeModel m = molecule({c.atom}, true, c.convention);
    EXPECT_EQ(AtomIsotopeSymbol(m, 1), c.shown) << c.atom.symbol << " " << c.atom.mass;
  }
}

// A Q-Chem checkpoint gives atomic numbers and a Hessian but no masses: its frequencies are those
// of the most abundant isotopes. HCl with a force constant k: Q-Chem's answer is
// (1 / 2 pi c) sqrt(k / mu) with mu of 1H and 35Cl; the standard weights are 0.4 cm-1 off it.
TEST(ConventionMass, CheckpointWithoutMassesGivesTheProgramsFrequencies) {
  // The 6×6 Hessian, stored row-major, couples only the z coordinates. Entries 14 and 35 are +k on
  // H z and Cl z, and entries 17 and 32 are −k between them, which makes one spring along z.
  MoleculeModel m = molecule({{" H", 1}, {"Cl", 17}}, true, MassConvention::MostAbundantIsotope);
  const double k = 0.32;  // hartree/bohr^2
  const std::vector<double> hessian = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, k,  0, 0, -k,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -k, 0, 0, k};
  const std::vector<double> coords = {0, 0, 0, 0, 0, 1.27};
  // sqrt(hartree / (bohr^2 u)) / (2 pi c) in cm-1, CODATA 2018.
  const double toWavenumber =
      std::sqrt(4.3597447222071e-18 / (std::pow(5.29177210903e-11, 2) * 1.66053906660e-27)) /
      (2 * std::numbers::pi * 2.99792458e10);
  // With reduced mass mu = ab/(a+b), k/mu = k(a+b)/(ab).
  auto wavenumber = [&](double a, double b) {
    return toWavenumber * std::sqrt(k * (a + b) / (a * b));
  };
  const double qchem = wavenumber(1.00782503223, 34.968852682);
  const HessianModes modes = ModesFromHessian(hessian, AtomMasses(m), coords);
  // The single stretch along the bond is the only vibration returned.
  ASSERT_EQ(modes.ModeCount(), 1);
  EXPECT_NEAR(modes.frequency[0], qchem, 0.05);
  // Switching the convention changes `AtomMasses` to the standard weights 1.008 and 35.453, which
  // moves the frequency by more than 0.3 cm-1.
  m.Masses = MassConvention::StandardWeights;
  const double standard = ModesFromHessian(hessian, AtomMasses(m), coords).frequency[0];
  EXPECT_NEAR(standard, wavenumber(1.008, 35.453), 0.05);
  EXPECT_GT(std::abs(standard - qchem), 0.3);
}

}  // namespace
}  // namespace nmv
