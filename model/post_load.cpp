// Bond search, geometric centre and centring.
#include "model/post_load.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "model/elements.h"

namespace nmv {

namespace {

float radiusOf(int type, RadiusTable table) {
  if (table == RadiusTable::ByAtomicNumber) {
    // Readers that store atomic numbers reject values outside 0..92.
    return (type >= 0 && type <= kMaxAtomicNumber) ? BondRadiiByZ[type] : BondRadiiByZ[0];
  }
  return (type >= 0 && type <= kMaxShortTypeCode) ? BondRadiiByType[type] : BondRadiiByType[0];
}

}  // namespace

void FindBonds(MoleculeModel& model, RadiusTable radii) {
  const int n = model.AtomCount;
  for (int i = 1; i <= n; ++i) {
    model.NeighbourCount[i] = 0;
    for (int s = 1; s <= 4; ++s) model.Neighbours[i][s] = 0;
  }
  if (n < 2) return;
  // A cell list: atoms are sorted into cubes as wide as the longest possible bond, so an atom's
  // partners lie in its own cube or the 26 around it and a crystal of 60,000 ions is searched
  // in linear time. The pairs are still tried in the order of the plain double loop (i rising,
  // then its partners k > i rising), so the neighbour lists and their cap of 8 come out the same.
  std::vector<float> radius(static_cast<std::size_t>(n) + 1);
  float largest = 0;
  for (int i = 1; i <= n; ++i) {
    radius[i] = radiusOf(model.AtomType[i], radii);
    // An element the short type codes do not cover (code 0) bonds with its own radius.
    const int z = i < static_cast<int>(model.AtomicNumber.size()) ? model.AtomicNumber[i] : 0;
    if (radii == RadiusTable::ByShortType && model.AtomType[i] == 0 && z > 0 &&
        z <= kMaxAtomicNumber)
      radius[i] = BondRadiiByZ[z];
    largest = std::max(largest, radius[i]);
  }
  const double side = largest > 0 ? 2.000001 * largest : 1.0;
  using Cell = std::array<int64_t, 3>;
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      // Unsigned, so that the far cells of clamped coordinates wrap instead of overflowing.
      const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
      return std::hash<uint64_t>()(u(c[0]) * 73856093u ^ u(c[1]) * 19349663u ^ u(c[2]) * 83492791u);
    }
  };
  // A coordinate far out is clamped to the last cell: cells merge there, which only adds pairs
  // to try.
  auto cellOf = [side](double x) {
    const double c = std::floor(x / side);
    return static_cast<int64_t>(std::clamp(c, -4.0e18, 4.0e18));
  };
  std::unordered_map<Cell, std::vector<int>, CellHash> cells;
  std::vector<Cell> cellOfAtom(static_cast<std::size_t>(n) + 1);
  // Atoms with a coordinate that is not a finite number are tried against every atom, as the
  // plain loop does (a NaN distance counts as bonded).
  std::vector<int> unplaced;
  for (int i = 1; i <= n; ++i) {
    const float* a = model.Coords[i];
    if (!std::isfinite(a[1]) || !std::isfinite(a[2]) || !std::isfinite(a[3])) {
      unplaced.push_back(i);
      continue;
    }
    cellOfAtom[i] = {cellOf(a[1]), cellOf(a[2]), cellOf(a[3])};
    cells[cellOfAtom[i]].push_back(i);
  }
  std::vector<int> partners;
  for (int i = 1; i <= n; ++i) {
    partners.clear();
    const float* a = model.Coords[i];
    if (!unplaced.empty() && std::binary_search(unplaced.begin(), unplaced.end(), i)) {
      for (int k = i + 1; k <= n; ++k) partners.push_back(k);
    } else {
      const Cell& c = cellOfAtom[i];
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
          for (int64_t dz = -1; dz <= 1; ++dz) {
            const auto it = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
            if (it == cells.end()) continue;
            for (int k : it->second)
              if (k > i) partners.push_back(k);
          }
      for (int k : unplaced)
        if (k > i) partners.push_back(k);
      std::sort(partners.begin(), partners.end());
      // Clamped cells can be found twice around a merged cell.
      partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    }
    const float ri = radius[i];
    for (int k : partners) {
      const float* b = model.Coords[k];
      const double dx = static_cast<double>(a[1]) - b[1];
      const double dy = static_cast<double>(a[2]) - b[2];
      const double dz = static_cast<double>(a[3]) - b[3];
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      const double s = static_cast<double>(ri) + radius[k];
      // An undefined comparison (a NaN coordinate) counts as bonded.
      if (d >= s) continue;
      if (model.NeighbourCount[i] + 1 <= 8) model.Neighbours[i][++model.NeighbourCount[i]] = k;
      if (model.NeighbourCount[k] + 1 <= 8) model.Neighbours[k][++model.NeighbourCount[k]] = i;
    }
  }
}

void ComputeGeomCentre(MoleculeModel& model) {
  const int n = model.AtomCount;
  for (int a = 1; a <= 3; ++a) {
    float sum = 0.0f;
    for (int i = 1; i <= n; ++i) sum += model.Coords[i][a];
    model.GeomCentre[a] = sum / static_cast<float>(n);
  }
}

void CentreMolecule(MoleculeModel& model) {
  const int n = model.AtomCount;
  for (int a = 1; a <= 3; ++a) {
    float sum = 0.0f;
    for (int i = 1; i <= n; ++i) sum += model.Coords[i][a];
    model.Centroid[a] = sum / static_cast<float>(n);
  }
  for (int i = 1; i <= n; ++i) {
    for (int a = 1; a <= 3; ++a) model.Coords[i][a] -= model.Centroid[a];
    model.Coords[i][1] += model.PlotShift[1];
    model.Coords[i][2] += model.PlotShift[2];
  }
}

}  // namespace nmv
