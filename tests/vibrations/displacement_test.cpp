// Geometries along a mode: x0 + a d, amplitudes in Angstrom and in the normal coordinate, the
// latter weighed by the one mass rule.
#include "vibrations/displacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace nmv {
namespace {

// A diatomic along z with one stretch (-1, +1 on z, not normalised) at `freq` cm-1; atoms as a
// reader of atomic numbers leaves them, with the file's masses.
MoleculeModel diatomic(float freq, int z = 1, float mass = 1.00782503f) {
  MoleculeModel m;
  AllocateModel(m, 2, 1);
  m.AtomCount = 2;
  m.ModeCount = 1;
  m.AtomTypeIsAtomicNumber = true;
  for (int a = 1; a <= 2; ++a) {
    m.AtomType[a] = z;
    m.AtomSymbol[a] = " H";
    m.AtomMass[a] = mass;
    m.Coords[a][3] = a == 1 ? -0.37f : 0.37f;
  }
  m.CartDisp[3][1] = -2;
  m.CartDisp[6][1] = 2;
  m.Freq[1] = freq;
  return m;
}

// sqrt(hbar / (mu 2 pi c nu)) in Angstrom, mu in u and nu in cm-1.
double zeroPointLength(double mu, double wavenumber) {
  const double omega = 2 * 3.141592653589793 * 2.99792458e10 * wavenumber;
  return std::sqrt(1.054571817e-34 / (mu * 1.66053906660e-27 * omega)) * 1e10;
}

TEST(DisplacedGeometries, TheAtomThatMovesMostMovesByTheAmplitude) {
  const MoleculeModel m = diatomic(4400);
  const auto frames = DisplacedGeometries(m, 1, 0.1, DisplacementUnit::Angstrom, 3);
  ASSERT_EQ(frames.size(), 3u);
  for (int f = 0; f < 3; ++f) {
    const double a = -0.1 + 0.1 * f;
    EXPECT_DOUBLE_EQ(frames[f].amplitude, a);
    EXPECT_NEAR(frames[f].coords[2], -0.37 - a, 1e-7) << f;
    EXPECT_NEAR(frames[f].coords[5], 0.37 + a, 1e-7) << f;
    EXPECT_EQ(frames[f].coords[0], 0.0);
  }
  EXPECT_EQ(DisplacedGeometries(m, 1, 0.1, DisplacementUnit::Angstrom, 0).size(), 2u);
}

TEST(DisplacedGeometries, NormalCoordinateIsTheZeroPointLength) {
  const MoleculeModel m = diatomic(-4400);  // an imaginary mode moves as its magnitude
  const auto frames = DisplacedGeometries(m, 1, 1.0, DisplacementUnit::NormalCoordinate, 2);
  // mu = sum m d^2 = m_H for the unit displacement.
  EXPECT_NEAR(frames[1].coords[5] - 0.37, zeroPointLength(1.00782503, 4400) * std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(ZeroPointLength(1.00782503, 4400), zeroPointLength(1.00782503, 4400), 1e-12);
  EXPECT_EQ(MostImaginaryMode(m), 1);
  EXPECT_EQ(MostImaginaryMode(diatomic(4400)), 0);
}

// Files without masses (Gaussian 90-98, Cadpac, Mopac logs): the atoms weigh what their element
// weighs, short type codes and elements without a code alike, not 12 u.
TEST(DisplacedGeometries, NormalCoordinateOfAtomsWithoutFileMasses) {
  struct Case {
    const char* what;
    int type;          // short type code
    int atomicNumber;  // kept by the reader where no code covers the element
    double mass;
  };
  const Case cases[] = {{"H2 of short codes", 4, 0, 1.008},
                        {"Cu2 kept by atomic number", 0, 29, 63.546},
                        {"Cl2 of short codes", 11, 0, 35.453}};
  for (const Case& c : cases) {
    MoleculeModel m = diatomic(4400, c.type, 0);
    m.AtomTypeIsAtomicNumber = false;
    for (int a = 1; a <= 2; ++a) m.AtomicNumber[a] = c.atomicNumber;
    const auto frames = DisplacedGeometries(m, 1, 1.0, DisplacementUnit::NormalCoordinate, 2);
    EXPECT_NEAR(frames[1].coords[5] - 0.37, zeroPointLength(c.mass, 4400) * std::sqrt(0.5), 1e-6)
        << c.what;
  }
  // An atom of unknown element that moves cannot be weighed.
  MoleculeModel unknown = diatomic(4400, 0, 0);
  unknown.AtomTypeIsAtomicNumber = false;
  unknown.AtomSymbol[1] = unknown.AtomSymbol[2] = "X ";
  EXPECT_THROW(DisplacedGeometries(unknown, 1, 1.0, DisplacementUnit::NormalCoordinate, 2),
               std::invalid_argument);
}

TEST(DisplacedGeometries, RefusesModesAndAmplitudesThatCannotMove) {
  MoleculeModel m = diatomic(0);
  EXPECT_THROW(DisplacedGeometries(m, 2, 0.1, DisplacementUnit::Angstrom, 2),
               std::invalid_argument);
  EXPECT_THROW(DisplacedGeometries(m, 1, 0, DisplacementUnit::Angstrom, 2), std::invalid_argument);
  EXPECT_THROW(DisplacedGeometries(m, 1, NAN, DisplacementUnit::Angstrom, 2),
               std::invalid_argument);
  EXPECT_THROW(DisplacedGeometries(m, 1, 1, DisplacementUnit::NormalCoordinate, 2),
               std::invalid_argument);  // no frequency
  m.CartDisp[3][1] = m.CartDisp[6][1] = 0;
  EXPECT_THROW(DisplacedGeometries(m, 1, 0.1, DisplacementUnit::Angstrom, 2),
               std::invalid_argument);
}

}  // namespace
}  // namespace nmv
