// Force constants rebuilt from the modes, and the writer of "FILE.FC".
#include "derived/force_const_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "derived/number_format.h"
#include "derived/side_file_io.h"

namespace nmv {

namespace {

constexpr const char* kEol = "\r\n";
// sqrt(force constant / reduced mass) in cm-1 for mdyn/A and amu; kept as the float32 the
// KVAT program uses.
constexpr float kWavenumberFactor = 1302.828f;
// mdyn/A per hartree/bohr^2, as the float32 the KVAT program uses.
constexpr float kCastepForceUnit = 15.569229f;

}  // namespace

void ForceConstFromModes(MoleculeModel& m) {
  const int n = m.ModeCount;
  if (n != m.CoordCount || m.CartDisp.rows() <= n || m.CartDisp.cols() <= n ||
      m.ForceConst.rows() <= n || m.ForceConst.cols() <= n || static_cast<int>(m.Freq.size()) <= n)
    throw std::invalid_argument("force constants need as many modes as coordinates");
  std::vector<double> lambda(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) {
    const double r = m.Freq[k] / static_cast<double>(kWavenumberFactor);
    lambda[k] = m.Freq[k] < 0 ? -(r * r) : r * r;
  }
  // The modes by row (mode-major) so that the inner loop runs along memory; each element is
  // still the sum over k in order, rounded to float32 after every term.
  std::vector<float> byMode(static_cast<std::size_t>(n) * n);
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= n; ++k)
      byMode[static_cast<std::size_t>(k - 1) * n + (j - 1)] = m.CartDisp[j][k];
  for (int i = 1; i <= n; ++i) {
    float* fi = m.ForceConst[i] + 1;
    std::fill(fi, fi + n, 0.0f);
    for (int k = 1; k <= n; ++k) {
      const double a = static_cast<double>(m.CartDisp[i][k]) * lambda[k];
      const float* dk = byMode.data() + static_cast<std::size_t>(k - 1) * n;
      for (int j = 0; j < n; ++j) fi[j] = static_cast<float>(fi[j] + a * dk[j]);
    }
  }
  MassWeightForceConst(m, kCastepForceUnit);
}

void MassWeightForceConst(MoleculeModel& m, double divisor) {
  const int n = m.CoordCount;
  for (int i = 1; i <= n; ++i) {
    const double mi = m.AtomMass[(i + 2) / 3];
    float* fi = m.ForceConst[i];
    for (int j = 1; j <= n; ++j)
      fi[j] = static_cast<float>(std::sqrt(mi * m.AtomMass[(j + 2) / 3]) * fi[j] / divisor);
  }
}

void MassWeightForceConst(MoleculeModel& m, double divisor, const std::vector<int>& atoms) {
  const int n = 3 * static_cast<int>(atoms.size());
  auto mass = [&](int i) {
    return static_cast<double>(m.AtomMass[atoms[static_cast<std::size_t>((i - 1) / 3)]]);
  };
  for (int i = 1; i <= n; ++i) {
    const double mi = mass(i);
    float* fi = m.ForceConst[i];
    for (int j = 1; j <= n; ++j)
      fi[j] = static_cast<float>(std::sqrt(mi * mass(j)) * fi[j] / divisor);
  }
}

std::string ForceConstFileText(const MoleculeModel& m) {
  return ForceConstFileText(m, m.CoordCount);
}

std::string ForceConstFileText(const MoleculeModel& m, int order) {
  const int n = order;
  std::string out;
  for (int b = 1; b <= n; b += 5) {
    const int e = std::min(b + 4, n);
    for (int l = b; l <= n; ++l) {
      out += IntW(l, 4);
      for (int c = b; c <= std::min(l, e); ++c) out += FixedW(m.ForceConst[l][c], 14, 6);
      out += kEol;
    }
  }
  return out;
}

std::optional<std::string> WriteForceConstFile(const MoleculeModel& m, const std::string& path) {
  return WriteFileReplacing(path, ForceConstFileText(m));
}

std::optional<std::string> WriteForceConstFile(const MoleculeModel& m, int order,
                                               const std::string& path) {
  return WriteFileReplacing(path, ForceConstFileText(m, order));
}

}  // namespace nmv
