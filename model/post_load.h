// Bond search, geometric centre and centring of a freshly loaded model.
#pragma once

#include <array>

#include "model/molecule_model.h"

namespace nmv {

enum class RadiusTable { ByAtomicNumber, ByShortType };

// Fills Neighbours / NeighbourCount from distances and per-type radii. Short type codes outside
// 0..14 (only a KVAT/OLD file can hold them) take the radius of code 0.
void FindBonds(MoleculeModel& model, RadiusTable radii);
void ComputeGeomCentre(MoleculeModel& model);
// Moves the mean to the origin, then adds PlotShift to x and y.
void CentreMolecule(MoleculeModel& model);

}  // namespace nmv
