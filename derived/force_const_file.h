// The Cartesian force constants of a CASTEP, VASP or CP2K load and the file "FILE.FC" that holds
// them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// Rebuilds ForceConst[1..M][1..M] (M = ModeCount, which must equal CoordCount) from the
// mass-weighted modes (the eigenvectors a phonon file prints, in CartDisp of the model as read):
// the sum over k of CartDisp[i][k] * lambda_k * CartDisp[j][k] with
// lambda_k = (Freq[k] / 1302.828)^2, negative for a negative (imaginary) frequency, then
// mass-weighted back with the divisor 15.569229 (MassWeightForceConst). Throws
// std::invalid_argument when M differs from CoordCount or the arrays are not sized for it.
void ForceConstFromModes(MoleculeModel& m);

// ForceConst[i][j] := sqrt(AtomMass[ceil(i/3)] * AtomMass[ceil(j/3)]) * ForceConst[i][j] /
// divisor for every i, j in 1..CoordCount.
void MassWeightForceConst(MoleculeModel& m, double divisor);
// The same for a Hessian of some atoms only (a mode-selective analysis): ForceConst[1..3A]
// [1..3A] with coordinate i belonging to atom atoms[(i-1)/3] (1-based atom numbers, A of them).
void MassWeightForceConst(MoleculeModel& m, double divisor, const std::vector<int>& atoms);

// The lower triangle of ForceConst[1..3N][1..3N] in blocks of five columns, CR LF line ends: for
// block starts b = 1, 6, 11 ... one line per row l = b..3N, l in 4 characters, then the values
// of columns b..min(l, b+4) in 14 characters with 6 decimals.
std::string ForceConstFileText(const MoleculeModel& m);
// The same for ForceConst[1..order][1..order].
std::string ForceConstFileText(const MoleculeModel& m, int order);

// Writes ForceConstFileText whole to `path`. Returns the reason on failure, nothing on success.
std::optional<std::string> WriteForceConstFile(const MoleculeModel& m, const std::string& path);
std::optional<std::string> WriteForceConstFile(const MoleculeModel& m, int order,
                                               const std::string& path);

}  // namespace nmv
