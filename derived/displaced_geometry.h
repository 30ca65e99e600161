// Geometries moved along one normal mode (vibrations/displacement.h), as files other programs
// start from: multi-frame XYZ, a Gaussian input, an ORCA input, a Turbomole coord.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"
#include "vibrations/displacement.h"

namespace nmv {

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
