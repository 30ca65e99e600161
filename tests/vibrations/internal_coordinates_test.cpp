// Internal coordinates over the drawn bonds: which ones, their labels, their B-matrix rows.
#include "vibrations/internal_coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace nmv {
namespace {

struct Atom {
  const char* symbol;
  double x, y, z;
};

// A model of the atoms with the bonds listed (each pair entered in both neighbour lists, as the
// bond search does) and no modes.
MoleculeModel molecule(const std::vector<Atom>& atoms,
                       const std::vector<std::pair<int, int>>& bonds) {
  MoleculeModel m;
  const int n = static_cast<int>(atoms.size());
  AllocateModel(m, n, 1);
  m.AtomCount = n;
  m.ModeCount = 1;
  for (int i = 1; i <= n; ++i) {
    const Atom& a = atoms[static_cast<std::size_t>(i - 1)];
    m.AtomSymbol[i] = std::string(a.symbol).size() == 1 ? std::string(" ") + a.symbol : a.symbol;
    m.Coords[i][1] = static_cast<float>(a.x);
    m.Coords[i][2] = static_cast<float>(a.y);
    m.Coords[i][3] = static_cast<float>(a.z);
  }
  for (auto [a, b] : bonds) {
    m.Neighbours[a][++m.NeighbourCount[a]] = b;
    m.Neighbours[b][++m.NeighbourCount[b]] = a;
  }
  return m;
}

MoleculeModel water() {
  return molecule({{"O", 0, 0, 0}, {"H", 0.757, 0.586, 0}, {"H", -0.757, 0.586, 0}},
                  {{1, 2}, {1, 3}});
}

MoleculeModel formaldehyde() {
  return molecule({{"C", 0, 0, 0}, {"O", 0, 1.2, 0}, {"H", 0.94, -0.54, 0}, {"H", -0.94, -0.54, 0}},
                  {{1, 2}, {1, 3}, {1, 4}});
}

MoleculeModel ethylene() {
  return molecule({{"C", 0, 0.667, 0},
                   {"C", 0, -0.667, 0},
                   {"H", 0.923, 1.238, 0},
                   {"H", -0.923, 1.238, 0},
                   {"H", 0.923, -1.238, 0},
                   {"H", -0.923, -1.238, 0}},
                  {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}});
}

MoleculeModel carbonDioxide() {
  return molecule({{"C", 0, 0, 0}, {"O", 0, 0, 1.16}, {"O", 0, 0, -1.16}}, {{1, 2}, {1, 3}});
}

std::map<InternalKind, int> countKinds(const std::vector<InternalCoordinate>& coords) {
  std::map<InternalKind, int> n;
  for (const auto& c : coords) ++n[c.kind];
  return n;
}

TEST(InternalCoordinates, EachMoleculeGetsItsStretchesBendsTorsionsAndWags) {
  struct Case {
    const char* name;
    MoleculeModel model;
    int stretches, bends, linearBends, torsions, wags;
  };
  const std::vector<Case> cases = {
      {"water", water(), 2, 1, 0, 0, 0},
      {"formaldehyde", formaldehyde(), 3, 3, 0, 0, 1},
      {"ethylene", ethylene(), 5, 6, 0, 1, 2},
      {"carbon dioxide", carbonDioxide(), 2, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto n = countKinds(MakeInternalCoordinates(c.model));
    EXPECT_EQ(n[InternalKind::Stretch], c.stretches);
    EXPECT_EQ(n[InternalKind::Bend], c.bends);
    EXPECT_EQ(n[InternalKind::LinearBend], c.linearBends);
    EXPECT_EQ(n[InternalKind::Torsion], c.torsions);
    EXPECT_EQ(n[InternalKind::Wag], c.wags);
  }
}

TEST(InternalCoordinates, BondsAreThoseThePictureDraws) {
  MoleculeModel m = ethylene();
  const std::vector<std::pair<int, int>> expected = {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}};
  EXPECT_EQ(DrawnBonds(m), expected);
  // No bond, no coordinate: atoms the bond search left apart are not tied together.
  MoleculeModel apart = molecule({{"He", 0, 0, 0}, {"He", 0, 0, 3}}, {});
  EXPECT_TRUE(MakeInternalCoordinates(apart).empty());
}

TEST(InternalCoordinates, LabelsNameAtomsAndPatternsNameElements) {
  const MoleculeModel m = ethylene();
  std::vector<std::string> labels, patterns;
  for (const auto& c : MakeInternalCoordinates(m)) {
    labels.push_back(InternalCoordinateLabel(m, c));
    patterns.push_back(InternalCoordinatePattern(m, c));
  }
  EXPECT_EQ(labels.front(), "C1-C2 stretch");
  EXPECT_EQ(labels[1], "C1-H3 stretch");
  EXPECT_EQ(labels[5], "C2-C1-H3 bend");
  EXPECT_EQ(labels[11], "C1-C2 torsion");
  EXPECT_EQ(labels[12], "C1 wag");
  EXPECT_EQ(patterns[1], "C-H stretch");
  EXPECT_EQ(patterns[5], "C-C-H bend");
  EXPECT_EQ(patterns[7], "H-C-H bend");
  EXPECT_EQ(patterns[12], "C(C,H,H) wag");
}

// Every row is blind to moving or turning the whole molecule: internal coordinates do not change.
TEST(InternalCoordinates, RowsIgnoreTranslationsAndRotations) {
  for (const MoleculeModel& m : {water(), formaldehyde(), ethylene(), carbonDioxide()}) {
    const int n = m.AtomCount;
    for (const auto& c : MakeInternalCoordinates(m)) {
      SCOPED_TRACE(InternalCoordinateLabel(m, c));
      for (int axis = 0; axis < 3; ++axis) {
        std::vector<double> shift(3 * static_cast<std::size_t>(n)), turn(shift.size());
        for (int i = 1; i <= n; ++i) {
          shift[3 * (i - 1) + axis] = 1;
          // Small turn about the axis: d = e_axis x r.
          const double r[3] = {m.Coords[i][1], m.Coords[i][2], m.Coords[i][3]};
          const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
          turn[3 * (i - 1) + a1] = -r[a2];
          turn[3 * (i - 1) + a2] = r[a1];
        }
        for (const BRow& row : c.rows) {
          EXPECT_NEAR(RowTimes(row, shift), 0, 1e-6);
          EXPECT_NEAR(RowTimes(row, turn), 0, 1e-6);
        }
      }
    }
  }
}

TEST(InternalCoordinates, RowsAreTheKnownDerivatives) {
  const MoleculeModel m = water();
  const auto coords = MakeInternalCoordinates(m);
  const double r = std::hypot(0.757, 0.586);
  // Stretch O1-H2: the unit vector along the bond, opposite on the two atoms.
  const InternalCoordinate& s = coords[0];
  EXPECT_NEAR(s.value, r, 1e-6);
  ASSERT_EQ(s.rows.size(), 1u);
  EXPECT_NEAR(s.rows[0][1].d[0], 0.757 / r, 1e-6);
  EXPECT_NEAR(s.rows[0][1].d[1], 0.586 / r, 1e-6);
  EXPECT_NEAR(s.rows[0][0].d[0], -0.757 / r, 1e-6);
  // Its G-matrix diagonal: 1/m_O + 1/m_H from the standard weights (no masses in the model).
  ASSERT_EQ(s.gDiagonal.size(), 1u);
  EXPECT_NEAR(s.gDiagonal[0], 1 / 15.999 + 1 / 1.008, 1e-3);
  // Bend: an end atom's row is the unit vector at right angles to its bond, 1/r long, scaled by
  // the bond length: 1.
  const InternalCoordinate& b = coords[2];
  ASSERT_EQ(b.kind, InternalKind::Bend);
  EXPECT_NEAR(b.value, 2 * std::atan2(0.757, 0.586), 1e-6);
  EXPECT_NEAR(b.length, r, 1e-6);
  for (const BEntry& e : b.rows[0]) {
    if (e.atom == 1) continue;
    EXPECT_NEAR(std::hypot(e.d[0], e.d[1], e.d[2]), 1.0, 1e-5);
    const double bond[2] = {m.Coords[e.atom][1], m.Coords[e.atom][2]};
    EXPECT_NEAR(e.d[0] * bond[0] + e.d[1] * bond[1], 0, 1e-5);
  }
  // Linear bend: two rows, each moving the centre against the ends.
  const auto co2 = MakeInternalCoordinates(carbonDioxide());
  const InternalCoordinate& l = co2[2];
  ASSERT_EQ(l.kind, InternalKind::LinearBend);
  ASSERT_EQ(l.rows.size(), 2u);
  std::vector<double> centreSideways(9);
  centreSideways[0] = 1;  // carbon along x
  const double along =
      std::hypot(RowTimes(l.rows[0], centreSideways), RowTimes(l.rows[1], centreSideways));
  EXPECT_NEAR(along, 2.0, 1e-5);  // two bonds each turned by 1/1.16 rad, times 1.16 Angstrom
}

}  // namespace
}  // namespace nmv
