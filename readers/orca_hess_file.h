// The ".hess" file ORCA writes beside its output for a frequency job: the Cartesian Hessian, the
// atoms with their masses and the dipole derivatives.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nmv {

struct OrcaHessFile {
  int atoms = 0;
  std::vector<double> hessian;            // 3N x 3N, row-major, hartree/bohr^2
  std::vector<double> masses;             // amu, N
  std::vector<double> xyz;                // bohr, 3N
  std::vector<double> dipoleDerivatives;  // d mu_c / d x_i at [3 i + c], e; empty when absent
};

// Reads the text of a .hess file. Nothing when it holds no "$hessian" and "$atoms" that can be
// read, or their sizes disagree.
std::optional<OrcaHessFile> ParseOrcaHessFile(std::string_view text);

}  // namespace nmv
