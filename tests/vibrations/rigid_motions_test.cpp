// Which rigid motions are free: springs inside a molecule against springs to a crystal's
// neighbouring cells.
#include "vibrations/rigid_motions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "vibrations/hessian_modes.h"

namespace nmv {
namespace {

// Adds to `h` (hartree/bohr^2) a spring of constant k from atom a to atom b seen at `to` (b's
// position, or that of its image in another cell), at its rest length.
void addSpring(std::vector<double>& h, int dim, int a, int b, const double from[3],
               const double to[3], double k) {
  double u[3], len2 = 0;
  for (int c = 0; c < 3; ++c) {
    u[c] = to[c] - from[c];
    len2 += u[c] * u[c];
  }
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) {
      const double v = k * u[c] * u[d] / len2;
      h[(3 * a + c) * dim + 3 * a + d] += v;
      h[(3 * b + c) * dim + 3 * b + d] += v;
      h[(3 * a + c) * dim + 3 * b + d] -= v;
      h[(3 * b + c) * dim + 3 * a + d] -= v;
    }
}

// A bent triatomic molecule (O-H bonds and an H-H spring), coordinates in Angstrom.
const std::vector<double> kWater = {0, 0, 0.12, 0, 0.76, -0.47, 0, -0.76, -0.47};
const std::vector<double> kWaterMasses = {15.999, 1.008, 1.008};

std::vector<double> waterHessian() {
  std::vector<double> h(81, 0.0);
  const double* x = kWater.data();
  addSpring(h, 9, 0, 1, x, x + 3, 0.5);
  addSpring(h, 9, 0, 2, x, x + 6, 0.5);
  addSpring(h, 9, 1, 2, x + 3, x + 6, 0.05);
  return h;
}

// The CsCl cell (a = 3 A): atom 1 at the corner, atom 2 at the centre, each bonded to the eight
// nearest atoms of the other kind, seven of them in neighbouring cells. Every bond is a spring.
const std::vector<double> kCell = {0, 0, 0, 1.5, 1.5, 1.5};
const std::vector<double> kCellMasses = {132.905, 35.45};

std::vector<double> cellHessian() {
  std::vector<double> h(36, 0.0);
  for (int sx : {-1, 1})
    for (int sy : {-1, 1})
      for (int sz : {-1, 1}) {
        const double image[3] = {1.5 * sx, 1.5 * sy, 1.5 * sz};
        addSpring(h, 6, 0, 1, kCell.data(), image, 0.02);
      }
  return h;
}

TEST(RigidMotions, RotationsAreFreeInAMoleculeAndStiffInACrystalsCell) {
  const RigidMotionStiffness molecule =
      StiffnessOfRigidMotions(waterHessian(), kWaterMasses, kWater);
  EXPECT_EQ(molecule.rotationCount, 3);
  EXPECT_LT(molecule.rotations, 1e-3);  // cm-1: the square root of rounding
  EXPECT_LT(molecule.translations, 1e-3);
  EXPECT_TRUE(molecule.RotationsFree());

  // Two atoms on a line: two rotations, each moving the atoms against each other across the
  // bonds to the neighbouring cells, at the cell's optical frequency.
  const RigidMotionStiffness cell = StiffnessOfRigidMotions(cellHessian(), kCellMasses, kCell);
  EXPECT_EQ(cell.rotationCount, 2);
  EXPECT_LT(cell.translations, 1e-3);
  const HessianModes optical =
      ModesFromHessian(cellHessian(), kCellMasses, kCell, RigidMotions::Translations);
  ASSERT_EQ(optical.ModeCount(), 3);
  EXPECT_NEAR(cell.rotations, optical.frequency[2], 1e-6 * optical.frequency[2]);
  EXPECT_FALSE(cell.RotationsFree());

  // One atom has no rotation to free.
  const RigidMotionStiffness atom = StiffnessOfRigidMotions(
      std::vector<double>(9, 0.0), std::vector<double>{4.0}, std::vector<double>{1, 2, 3});
  EXPECT_EQ(atom.rotationCount, 0);
  EXPECT_FALSE(atom.RotationsFree());
}

// The numerical noise of a finite-difference Hessian: the rotations count as free while they
// are no stiffer than the translations show the noise to be, and stop being free above it.
TEST(RigidMotions, TheTranslationsSetTheNoiseLevelOfTheRotations) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (double size : {1e-5, 1e-4}) {
    SCOPED_TRACE(size);
    std::vector<double> h = waterHessian();
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j <= i; ++j) {
        const double v = size * noise(random);
        h[i * 9 + j] += v;
        if (i != j) h[j * 9 + i] += v;
      }
    const RigidMotionStiffness s = StiffnessOfRigidMotions(h, kWaterMasses, kWater);
    EXPECT_GT(s.translations, 0.5);
    EXPECT_GT(s.rotations, 0.5);
    EXPECT_TRUE(s.RotationsFree()) << s.rotations << " " << s.translations;
  }
  RigidMotionStiffness s;
  s.rotationCount = 3;
  s.translations = 10;
  s.rotations = 49;
  EXPECT_TRUE(s.RotationsFree());
  s.rotations = 51;
  EXPECT_FALSE(s.RotationsFree());
  s.translations = 0;
  s.rotations = 19;
  EXPECT_TRUE(s.RotationsFree());
  s.rotations = 21;
  EXPECT_FALSE(s.RotationsFree());
}

// A model of `xyz` with `masses` and the Hessian `h`, periodic as a reader of a cell makes it.
MoleculeModel modelOf(const std::vector<double>& xyz, const std::vector<double>& masses,
                      const std::vector<double>& h, bool periodic) {
  MoleculeModel m;
  const int n = static_cast<int>(masses.size());
  AllocateModel(m, n, 3 * n);
  m.AtomCount = n;
  for (int a = 1; a <= n; ++a) {
    m.AtomMass[a] = static_cast<float>(masses[a - 1]);
    for (int c = 1; c <= 3; ++c) m.Coords[a][c] = static_cast<float>(xyz[3 * (a - 1) + c - 1]);
  }
  m.Hessian = h;
  m.Periodic = periodic;
  m.PeriodicBasis = periodic ? "the file's cell" : "";
  return m;
}

TEST(RigidMotions, TheHessianSettlesWhetherTheFilesCellIsACrystal) {
  MoleculeModel inABox = modelOf(kWater, kWaterMasses, waterHessian(), true);
  SettleRigidMotions(inABox);
  EXPECT_FALSE(inABox.Periodic);
  EXPECT_EQ(inABox.PeriodicBasis.rfind("the file's cell; but the Hessian's rotations are free", 0),
            0u)
      << inABox.PeriodicBasis;

  MoleculeModel crystal = modelOf(kCell, kCellMasses, cellHessian(), true);
  SettleRigidMotions(crystal);
  EXPECT_TRUE(crystal.Periodic);
  EXPECT_EQ(crystal.PeriodicBasis.rfind("the file's cell; the Hessian's rotations are stiff", 0),
            0u)
      << crystal.PeriodicBasis;

  // A file without a cell stays a molecule whatever its Hessian; a cell without a Hessian stays
  // the file's cell.
  MoleculeModel molecule = modelOf(kCell, kCellMasses, cellHessian(), false);
  SettleRigidMotions(molecule);
  EXPECT_FALSE(molecule.Periodic);
  EXPECT_EQ(molecule.PeriodicBasis, "");
  MoleculeModel noHessian = modelOf(kWater, kWaterMasses, {}, true);
  SettleRigidMotions(noHessian);
  EXPECT_TRUE(noHessian.Periodic);
  EXPECT_EQ(noHessian.PeriodicBasis, "the file's cell");
}

}  // namespace
}  // namespace nmv
