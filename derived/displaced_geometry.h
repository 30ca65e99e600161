// Geometries moved along one normal mode, as files other programs start from: multi-frame XYZ,
// a Gaussian input, an ORCA input, a Turbomole coord.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// What the amplitude measures: Angstrom of the atom that moves most, or the dimensionless
// normal coordinate q (x = x0 + q sqrt(hbar / (mu omega)) d, d the unit displacement, mu its
// reduced mass sum(m d^2)).
enum class DisplacementUnit { Angstrom, NormalCoordinate };

struct DisplacedFrame {
  double amplitude = 0;        // in the request's unit, signed
  std::vector<double> coords;  // 3N, Angstrom
};

// The frames from -A to +A: the two ends for steps < 3, else `steps` evenly spaced (the middle
// one the geometry as loaded when steps is odd). Throws std::invalid_argument for a mode outside
// 1..ModeCount, a mode that does not move, or (q) a zero frequency.
std::vector<DisplacedFrame> DisplacedGeometries(const MoleculeModel& m, int mode, double amplitude,
                                                DisplacementUnit unit, int steps);

// The mode a saddle point is left along: the most negative frequency, or 0 when none is.
int MostImaginaryMode(const MoleculeModel& m);

enum class GeometryFile { Xyz, GaussianInput, OrcaInput, TurbomoleCoord };

// The kind of file a name asks for: .xyz, .gjf/.com, .inp, and "coord" (or *.coord); nothing
// otherwise.
bool GeometryFileOf(const std::string& path, GeometryFile& kind);

// The text of one file: every frame for XYZ, one frame (frames[0]) for the others. `title` goes
// into the comment or title line.
std::string DisplacedGeometryText(const MoleculeModel& m, const std::vector<DisplacedFrame>& frames,
                                  GeometryFile kind, const std::string& title);

// "water.fchk mode 1, -412.35 cm-1, A": what the files' comment and title lines start with.
std::string DisplacementTitle(const std::string& source, const MoleculeModel& m, int mode,
                              DisplacementUnit unit);

// Writes the frames to `out`: every frame in it for XYZ, else one input per frame, NAME_1.EXT,
// NAME_2.EXT ... from -A to +A (`out` itself for a single frame). Each file appears whole or not
// at all. Returns the paths written; throws std::runtime_error "Cannot write PATH: reason".
std::vector<std::string> WriteDisplacedGeometries(const MoleculeModel& m,
                                                  const std::vector<DisplacedFrame>& frames,
                                                  GeometryFile kind, const std::string& title,
                                                  const std::string& out);

}  // namespace nmv
