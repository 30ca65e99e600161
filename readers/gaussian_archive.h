// The archive entry that closes a Gaussian job ("1\1\GINC-..." up to "@"), for the force field
// of a frequency job: its Cartesian Hessian, dipole and polarisability derivatives.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// What a frequency job's archive entry holds for new masses. All in the archive's own frame (the
// input orientation), atoms in the order of the job.
struct GaussianArchive {
  std::vector<double> xyz;                // Angstrom, 3N; empty when the geometry is a Z-matrix
  std::vector<double> hessian;            // 3N x 3N, row-major, hartree/bohr^2
  std::vector<double> dipoleDerivatives;  // "DipoleDeriv": [3 i + c], e
  std::vector<double> polarizabilityDerivatives;  // "PolarDeriv": [6 i + c], bohr^2
};

// Whether `line` opens an archive entry: "1\1\" (or "1|1|", as the PC versions write it) after
// one blank.
bool IsGaussianArchiveStart(std::string_view line);

// Joins the lines of an entry as printed (one leading blank each, wrapped at 70 characters).
std::string JoinGaussianArchiveLines(const std::vector<std::string>& lines);

// The force field of the joined entry `text` of a job on `atoms` atoms: the section after the
// one holding "NImag=" is the lower triangle of the Hessian row by row; the geometry section
// gives the frame; "DipoleDeriv=" (9N) and "PolarDeriv=" (18N) are taken when they have the
// right size. Nothing when the entry has no Hessian of 3N(3N+1)/2 numbers; `problem` then says
// why when the entry has one of another size or a number that cannot be read.
std::optional<GaussianArchive> ParseGaussianArchive(std::string_view text, int atoms,
                                                    std::string& problem);

// Turns the archive's force field into the frame of the model's coordinates (the standard
// orientation the modes are printed in): the rotation that carries `frame` (the archive's
// positions, Angstrom, 3N) onto the model's positions is applied to both indices of the Hessian,
// to the coordinate and the dipole index of the dipole derivatives and to the coordinate and
// both tensor indices of the polarisability derivatives, which are then kept in the model.
// Returns false and keeps nothing when the two geometries are not one molecule turned and moved
// (0.001 A).
bool KeepArchiveForceField(MoleculeModel& m, const GaussianArchive& archive,
                           std::span<const double> frame);

}  // namespace nmv
