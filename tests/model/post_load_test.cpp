// Bond search and centring.
#include "model/post_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/elements.h"

namespace nmv {
namespace {

MoleculeModel atomsAt(const std::vector<std::array<float, 3>>& xyz, int type) {
  MoleculeModel m;
  AllocateModel(m, static_cast<int64_t>(xyz.size()), 1);
  m.AtomCount = static_cast<int32_t>(xyz.size());
  for (std::size_t i = 0; i < xyz.size(); ++i) {
    for (int a = 0; a < 3; ++a) m.Coords[i + 1][a + 1] = xyz[i][a];
    m.AtomType[i + 1] = type;
  }
  return m;
}

TEST(FindBonds, BondsStrictlyBelowTheSumOfRadii) {
  // Short code 4 (H) has radius 0.4: the sum is 0.8 A.
  MoleculeModel m = atomsAt({{0, 0, 0}, {0.79f, 0, 0}, {0.79f + 0.8f, 0, 0}}, 4);
  m.AtomType[3] = 4;
  FindBonds(m, RadiusTable::ByShortType);
  EXPECT_EQ(m.NeighbourCount[1], 1);
  EXPECT_EQ(m.Neighbours[1][1], 2);
  EXPECT_EQ(m.NeighbourCount[3], 0) << "exactly at the sum of the radii is not bonded";
}

TEST(FindBonds, KeepsEightNeighboursAndMaySeeABondFromOneSideOnly) {
  // Atom 1 at the centre with nine close atoms around it, far from each other.
  std::vector<std::array<float, 3>> xyz = {{0, 0, 0}};
  for (int k = 0; k < 9; ++k) {
    const double t = 2 * M_PI * k / 9;
    xyz.push_back(
        {static_cast<float>(1.2 * std::cos(t)), static_cast<float>(1.2 * std::sin(t)), 0});
  }
  // A carbon (code 1, radius 0.83) amid nine hydrogens (code 4, 0.4): C-H bonded below 1.23 A,
  // H-H below 0.8 A, and the hydrogens are 0.82 A apart.
  MoleculeModel m = atomsAt(xyz, 4);
  m.AtomType[1] = 1;
  FindBonds(m, RadiusTable::ByShortType);
  EXPECT_EQ(m.NeighbourCount[1], 8);
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(m.Neighbours[1][s], s + 1);
  EXPECT_EQ(m.NeighbourCount[10], 1);
  EXPECT_EQ(m.Neighbours[10][1], 1) << "atom 10 lists atom 1 though atom 1's list is full";
}

TEST(FindBonds, UsesTheTableOfTheFormatAndCode0ForUnknownShortCodes) {
  // C-H at 1.22 A: bonded by short code (0.83 + 0.4), not by atomic number (0.8 + 0.4).
  MoleculeModel byType = atomsAt({{0, 0, 0}, {1.22f, 0, 0}}, 1);
  byType.AtomType[2] = 4;
  FindBonds(byType, RadiusTable::ByShortType);
  EXPECT_EQ(byType.NeighbourCount[1], 1);
  MoleculeModel byZ = atomsAt({{0, 0, 0}, {1.22f, 0, 0}}, 6);
  byZ.AtomType[2] = 1;
  FindBonds(byZ, RadiusTable::ByAtomicNumber);
  EXPECT_EQ(byZ.NeighbourCount[1], 0);
  // Code 20 (only a KVAT/OLD file can hold it) takes the radius of code 0 (0.05).
  MoleculeModel odd = atomsAt({{0, 0, 0}, {0.09f, 0, 0}, {5, 0, 0}}, 20);
  FindBonds(odd, RadiusTable::ByShortType);
  EXPECT_EQ(odd.NeighbourCount[1], 1);
}

TEST(FindBonds, CountsAnUndefinedDistanceAsBonded) {
  MoleculeModel m = atomsAt({{0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}}, 1);
  FindBonds(m, RadiusTable::ByShortType);
  EXPECT_EQ(m.NeighbourCount[1], 1);
}

// The plain double loop over all pairs, as the reference for the cell list.
void bondsByEveryPair(MoleculeModel& m, RadiusTable table) {
  const int n = m.AtomCount;
  for (int i = 1; i <= n; ++i) m.NeighbourCount[i] = 0;
  auto radius = [&](int i) {
    const int t = m.AtomType[i];
    return table == RadiusTable::ByAtomicNumber ? BondRadiiByZ[t] : BondRadiiByType[t];
  };
  for (int i = 1; i <= n; ++i)
    for (int k = i + 1; k <= n; ++k) {
      const double dx = static_cast<double>(m.Coords[i][1]) - m.Coords[k][1];
      const double dy = static_cast<double>(m.Coords[i][2]) - m.Coords[k][2];
      const double dz = static_cast<double>(m.Coords[i][3]) - m.Coords[k][3];
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d >= static_cast<double>(radius(i)) + radius(k)) continue;
      if (m.NeighbourCount[i] < 8) m.Neighbours[i][++m.NeighbourCount[i]] = k;
      if (m.NeighbourCount[k] < 8) m.Neighbours[k][++m.NeighbourCount[k]] = i;
    }
}

// The cell list finds what trying every pair finds, in the same order and with the same cap:
// crowded clusters (more than eight partners), mixed radii, atoms far out and undefined ones.
TEST(FindBonds, TheCellListFindsWhatEveryPairFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> box(-6, 6), cluster(-0.6f, 0.6f);
  std::uniform_int_distribution<int> element(1, 54);
  std::vector<std::array<float, 3>> xyz;
  for (int i = 0; i < 600; ++i) {
    const bool crowded = i % 3 == 0;
    xyz.push_back(crowded ? std::array<float, 3>{cluster(random), cluster(random), cluster(random)}
                          : std::array<float, 3>{box(random), box(random), box(random)});
  }
  xyz.push_back({1e30f, 0, 0});
  xyz.push_back({1e30f, 0, 0.5f});
  xyz.push_back({-3e38f, 3e38f, 0});
  xyz.push_back({std::numeric_limits<float>::infinity(), 0, 0});
  xyz.push_back({0, std::numeric_limits<float>::quiet_NaN(), 0});
  for (RadiusTable table : {RadiusTable::ByAtomicNumber, RadiusTable::ByShortType}) {
    MoleculeModel cells = atomsAt(xyz, 1);
    for (int i = 1; i <= cells.AtomCount; ++i)
      cells.AtomType[i] = table == RadiusTable::ByAtomicNumber ? element(random) : 1 + i % 14;
    MoleculeModel pairs = cells;
    FindBonds(cells, table);
    bondsByEveryPair(pairs, table);
    int bonded = 0, full = 0;
    for (int i = 1; i <= cells.AtomCount; ++i) {
      ASSERT_EQ(cells.NeighbourCount[i], pairs.NeighbourCount[i]) << "atom " << i;
      for (int s = 1; s <= cells.NeighbourCount[i]; ++s)
        EXPECT_EQ(cells.Neighbours[i][s], pairs.Neighbours[i][s]) << "atom " << i << " slot " << s;
      bonded += cells.NeighbourCount[i] > 0;
      full += cells.NeighbourCount[i] == 8;
    }
    EXPECT_GT(bonded, 100);
    EXPECT_GT(full, 10) << "the cap of eight partners is reached";
    EXPECT_EQ(cells.NeighbourCount[605], 8) << "the NaN atom is bonded to every atom, up to 8";
  }
}

TEST(Centring, MovesTheMeanToTheShiftAndKeepsTheGeometricCentre) {
  MoleculeModel m = atomsAt({{1, 2, 3}, {3, 4, 5}}, 1);
  m.PlotShift[1] = 0.5f;
  m.PlotShift[2] = -1.0f;
  ComputeGeomCentre(m);
  CentreMolecule(m);
  EXPECT_FLOAT_EQ(m.GeomCentre[1], 2);
  EXPECT_FLOAT_EQ(m.GeomCentre[3], 4);
  EXPECT_FLOAT_EQ(m.Coords[1][1] + m.Coords[2][1], 2 * 0.5f);
  EXPECT_FLOAT_EQ(m.Coords[1][2] + m.Coords[2][2], 2 * -1.0f);
  EXPECT_FLOAT_EQ(m.Coords[1][3] + m.Coords[2][3], 0);
  CentreMolecule(m);  // harmless when repeated
  EXPECT_FLOAT_EQ(m.Coords[1][1], -0.5f);
  EXPECT_FLOAT_EQ(m.Centroid[1], 0.5f);
}

}  // namespace
}  // namespace nmv
