// Laying one geometry onto another: a known motion recovered, mirror images refused, atoms found
// again in another order.
#include "vibrations/structure_alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <stdexcept>

namespace nmv {
namespace {

// A rotation of `angle` radians about the unit axis (x, y, z), row-major.
std::array<double, 9> rotation(double x, double y, double z, double angle) {
  // The axis is scaled to unit length here, so callers may pass any non-zero direction, such as
  // {1, -2, 0.5}, as it stands.
  const double n = std::sqrt(x * x + y * y + z * z);
  x /= n, y /= n, z /= n;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  // Rodrigues' formula written out row by row; at angle 0, c = 1 and t = 0, so only the diagonal
  // terms t*x*x + c = 1 survive and the result is the identity.
  return {t * x * x + c,     t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c,
          t * y * z - s * x, t * x * z - s * y, t * y * z + s * x, t * z * z + c};
}

// Gives R x + shift for every point, with R row-major: row k of `r` dotted with the point gives
// coordinate k.
std::vector<double> moved(const std::vector<double>& xyz, const std::array<double, 9>& r,
                          const std::array<double, 3>& shift) {
  std::vector<double> out(xyz.size());
  // Steps through whole points of three coordinates, so `xyz` is expected to hold a multiple of
  // three values.
  for (std::size_t i = 0; i < xyz.size(); i += 3)
    for (int k = 0; k < 3; ++k)
      out[i + k] =
          r[3 * k] * xyz[i] + r[3 * k + 1] * xyz[i + 1] + r[3 * k + 2] * xyz[i + 2] + shift[k];
  return out;
}

// Chlorofluoromethanol-like: no symmetry, two elements with several atoms each.
AtomSet molecule() {
  AtomSet s;
  // Element names are lower case without blanks, the form AtomSetOf produces, so these sets
  // compare like ones built from a model.
  s.element = {"c", "cl", "f", "o", "h", "h", "c", "h", "h", "h"};
  s.xyz = {0.000,  0.000,  0.000,   // C
           1.760,  0.100,  -0.200,  // Cl
           -0.450, 1.280,  0.150,   // F
           -0.520, -0.780, -1.050,  // O
           -1.470, -0.620, -1.100,  // H on O
           -0.300, -0.450, 0.950,   // H
           -0.600, 0.200,  1.500,   // C
           -1.500, 0.350,  1.600,   // H
           0.300,  1.100,  2.000,   // H
           -1.200, -0.600, 2.250};  // H
  return s;
}

TEST(StructureAlignment, KabschRecoversAKnownRotationAndTranslation) {
  const AtomSet a = molecule();
  // The last angle is close to pi, where the sine is nearly zero and the axis is hardest to
  // recover.
  for (const auto& [axis, angle] : std::vector<std::pair<std::array<double, 3>, double>>{
           {{0, 0, 1}, 0.3}, {{1, -2, 0.5}, 2.5}, {{0.2, 1, 1}, 3.14159}}) {
    const auto r = rotation(axis[0], axis[1], axis[2], angle);
    const std::array<double, 3> shift{3.0, -1.5, 7.25};
    // B = R^T (A - shift): the fit must give back R and the shift.
    std::array<double, 9> rt{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) rt[3 * i + j] = r[3 * j + i];
    std::vector<double> unshifted = a.xyz;
    for (std::size_t i = 0; i < unshifted.size(); ++i) unshifted[i] -= shift[i % 3];
    const std::vector<double> b = moved(unshifted, rt, {0, 0, 0});
    const RigidFit f = KabschFit(a.xyz, b);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(f.rotation[k], r[k], 1e-9) << "angle " << angle;
    EXPECT_NEAR(f.rmsd, 0, 1e-9);
    for (int i = 0; i < a.count(); ++i) {
      // Apply takes a point of B through the fitted rotation and translation into A's frame, so
      // every atom must land on its original.
      const auto p = f.Apply(&b[3 * i]);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], a.xyz[3 * i + k], 1e-9);
    }
  }
}

TEST(StructureAlignment, KabschNeverTakesAMirrorImage) {
  const AtomSet a = molecule();
  std::vector<double> mirror = a.xyz;
  // Negating x gives the mirror image, which no proper rotation can reach; the fit must still
  // return a rotation with determinant +1 and leave a residual.
  for (std::size_t i = 0; i < mirror.size(); i += 3) mirror[i] = -mirror[i];
  const RigidFit f = KabschFit(a.xyz, mirror);
  const auto& r = f.rotation;
  // Determinant by cofactor expansion along the first row.
  const double det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                     r[2] * (r[3] * r[7] - r[4] * r[6]);
  EXPECT_NEAR(det, 1.0, 1e-9);
  EXPECT_GT(f.rmsd, 0.1);
  // Ten atoms against two make the point counts differ, and the fit refuses them.
  EXPECT_THROW(KabschFit(a.xyz, std::vector<double>(6, 0.0)), std::invalid_argument);
}

TEST(StructureAlignment, AtomsInAnotherOrderAreMatchedByElementAndDistance) {
  const AtomSet a = molecule();
  std::mt19937 rng(7);
  for (int trial = 0; trial < 5; ++trial) {
    std::vector<int> order(a.count());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    // B lists A's atom order[j] as its atom j, turned, moved and a little shaken.
    const std::vector<double> turned =
        moved(a.xyz, rotation(1, trial, 2, 0.7 + trial), {1.0 * trial, 2.0, -3.0});
    // Noise of 0.01 A per coordinate stays well below the 0.03 A bound on the residual that is
    // checked later.
    std::normal_distribution<double> shake(0.0, 0.01);
    AtomSet b;
    for (int j = 0; j < a.count(); ++j) {
      b.element.push_back(a.element[order[j]]);
      for (int k = 0; k < 3; ++k) b.xyz.push_back(turned[3 * order[j] + k] + shake(rng));
    }
    const StructureAlignment al = AlignStructures(a, b);
    EXPECT_TRUE(al.reordered);
    // atomOfB is indexed by A's atom and holds B's: A's atom order[j] was written as B's atom j.
    for (int j = 0; j < a.count(); ++j) EXPECT_EQ(al.atomOfB[order[j]], j) << "trial " << trial;
    EXPECT_LT(al.fit.rmsd, 0.03);
  }
}

TEST(StructureAlignment, SameOrderIsTakenAsItIsUnlessMatchingIsAsked) {
  const AtomSet a = molecule();
  AtomSet b = a;
  b.xyz = moved(a.xyz, rotation(0, 1, 0, 1.0), {0, 0, 5});
  // With atoms already in the same order and no matching asked, the order is kept; passing true
  // runs the matching, which sets `reordered` even though the mapping it finds is the identity.
  const StructureAlignment inOrder = AlignStructures(a, b);
  EXPECT_FALSE(inOrder.reordered);
  const StructureAlignment matched = AlignStructures(a, b, true);
  EXPECT_TRUE(matched.reordered);
  EXPECT_EQ(matched.atomOfB, inOrder.atomOfB);
  EXPECT_NEAR(matched.fit.rmsd, 0, 1e-9);
}

TEST(StructureAlignment, DifferentAtomsAreRefused) {
  const AtomSet a = molecule();
  AtomSet fewer = a;
  // The last element and its three coordinates are dropped together so the set stays consistent,
  // leaving only the atom count different.
  fewer.element.pop_back();
  fewer.xyz.resize(fewer.xyz.size() - 3);
  AtomSet other = a;
  // With cl replaced by br, the error is expected to name A's element "cl".
  other.element[1] = "br";
  EXPECT_THROW(AlignStructures(a, fewer), std::invalid_argument);
  try {
    AlignStructures(a, other);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("element \"cl\""), std::string::npos) << e.what();
  }
}

TEST(StructureAlignment, AtomSetOfTakesSymbolsWithoutBlanksInLowerCase) {
  MoleculeModel m;
  AllocateModel(m, 2, 0);
  m.AtomCount = 2;
  // A padded symbol and a mixed-case one; AtomSetOf trims and lower-cases both, and atom 1's
  // coordinates, never set, come out as zeros.
  m.AtomSymbol[1] = " C";
  m.AtomSymbol[2] = "Cl";
  m.Coords[2][3] = 1.75f;
  const AtomSet s = AtomSetOf(m);
  EXPECT_EQ(s.element, (std::vector<std::string>{"c", "cl"}));
  EXPECT_EQ(s.xyz, (std::vector<double>{0, 0, 0, 0, 0, 1.75}));
}

}  // namespace
}  // namespace nmv
