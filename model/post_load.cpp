// Bond search, geometric centre and centring.
#include "model/post_load.h"

#include <cmath>

#include "model/elements.h"

namespace nmv {

namespace {

float radiusOf(int type, RadiusTable table) {
  if (table == RadiusTable::ByAtomicNumber) {
    // Readers that store atomic numbers reject values outside 0..89.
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
  for (int i = 1; i <= n; ++i) {
    const float* a = model.Coords[i];
    const float ri = radiusOf(model.AtomType[i], radii);
    for (int k = i + 1; k <= n; ++k) {
      const float* b = model.Coords[k];
      const double dx = static_cast<double>(a[1]) - b[1];
      const double dy = static_cast<double>(a[2]) - b[2];
      const double dz = static_cast<double>(a[3]) - b[3];
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      const double s = static_cast<double>(ri) + radiusOf(model.AtomType[k], radii);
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
