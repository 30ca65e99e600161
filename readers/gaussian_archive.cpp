// The archive entry of a Gaussian job, read for the force field of a frequency job.
//
// Layout: the entry is printed in lines of one blank and up to 70 characters; joined, it is a
// list of sections separated by a doubled separator ("\\"; the PC versions write "|" for "\"),
// each a list of fields separated by one separator. The sections, in order:
//   the header (1\1\host\Freq\method\basis\formula\user\date\0); the route; the title;
//   the geometry ("charge,multiplicity" then one field per atom, "C,x,y,z" or "C,0,x,y,z" in
//   Angstrom; a Z-matrix job writes its Z-matrix instead); the properties (Version=...,
//   Dipole=..., DipoleDeriv=..., Polar=..., PolarDeriv=..., NImag=K); the Hessian (the lower
//   triangle of the Cartesian force constants, row by row, hartree/bohr^2, comma-separated); the
//   forces; "@".
// The geometry, the Hessian and the derivatives are in the input orientation (the frame of the
// geometry section), while the log prints the modes in the standard orientation: the force field
// is turned into the modes' frame before it is kept. "DipoleDeriv" holds d mu_c / d x_i at
// [3 i + c] (e), "PolarDeriv" d alpha / d x_i as xx, xy, yy, xz, yz, zz at [6 i + c] (bohr^2),
// as in a formatted checkpoint.
#include "readers/gaussian_archive.h"

#include <Eigen/Dense>
#include <cmath>

#include "model/number_text.h"
#include "vibrations/structure_alignment.h"

namespace nmv {

namespace {

std::vector<std::string_view> split(std::string_view s, std::string_view separator) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t next = s.find(separator, at);
    if (next == std::string_view::npos) {
      out.push_back(s.substr(at));
      return out;
    }
    out.push_back(s.substr(at, next - at));
    at = next + separator.size();
  }
}

// Comma-separated numbers; nothing when one cannot be read.
std::optional<std::vector<double>> numbers(std::string_view s) {
  std::vector<double> out;
  for (const std::string_view t : split(s, ",")) {
    const auto v = ParseRealTrimmed(t);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

// Atom fields "C,x,y,z" or "C,0,x,y,z"; empty when a field is anything else (a Z-matrix).
std::vector<double> geometry(const std::vector<std::string_view>& fields, int atoms) {
  std::vector<double> xyz;
  if (static_cast<int>(fields.size()) < atoms + 1) return {};
  for (int a = 1; a <= atoms; ++a) {
    const std::vector<std::string_view> t = split(fields[a], ",");
    if (t.size() != 4 && t.size() != 5) return {};
    for (std::size_t c = t.size() - 3; c < t.size(); ++c) {
      const auto v = ParseRealTrimmed(t[c]);
      if (!v) return {};
      xyz.push_back(*v);
    }
  }
  return xyz;
}

}  // namespace

bool IsGaussianArchiveStart(std::string_view line) {
  return line.starts_with(" 1\\1\\") || line.starts_with(" 1|1|");
}

std::string JoinGaussianArchiveLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::string_view s : lines) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    if (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    out += s;
  }
  return out;
}

std::optional<GaussianArchive> ParseGaussianArchive(std::string_view text, int atoms,
                                                    std::string& problem) {
  problem.clear();
  const std::string_view start = text.substr(
      text.find_first_not_of(' ') == std::string_view::npos ? 0 : text.find_first_not_of(' '));
  if (start.size() < 4) return std::nullopt;
  const std::string separator(1, start[1]);
  const std::string doubled = separator + separator;
  const std::vector<std::string_view> sections = split(start, doubled);
  std::size_t props = 0;
  for (std::size_t k = 1; k < sections.size() && props == 0; ++k)
    if (sections[k].find("NImag=") != std::string_view::npos) props = k;
  if (props == 0 || props + 1 >= sections.size()) return std::nullopt;

  const std::size_t dim = 3 * static_cast<std::size_t>(atoms);
  const std::string_view triangle = sections[props + 1];
  if (triangle.empty() || triangle.front() == '@') return std::nullopt;
  const auto lower = numbers(triangle);
  if (!lower) {
    problem = "the force constants after \"NImag=\" hold something that is not a number";
    return std::nullopt;
  }
  if (lower->size() != dim * (dim + 1) / 2) {
    problem = "the force constants after \"NImag=\" hold " + std::to_string(lower->size()) +
              " numbers, expected " + std::to_string(dim * (dim + 1) / 2) + " for " +
              std::to_string(atoms) + " atoms";
    return std::nullopt;
  }
  GaussianArchive out;
  out.hessian.assign(dim * dim, 0.0);
  std::size_t at = 0;
  for (std::size_t i = 0; i < dim; ++i)
    for (std::size_t j = 0; j <= i; ++j) {
      out.hessian[i * dim + j] = (*lower)[at];
      out.hessian[j * dim + i] = (*lower)[at++];
    }

  if (props >= 1) out.xyz = geometry(split(sections[props - 1], separator), atoms);
  for (const std::string_view field : split(sections[props], separator)) {
    auto take = [&](std::string_view key, std::size_t size, std::vector<double>& to) {
      if (!field.starts_with(key)) return;
      const auto v = numbers(field.substr(key.size()));
      if (v && v->size() == size) to = *v;
    };
    take("DipoleDeriv=", 3 * dim, out.dipoleDerivatives);
    take("PolarDeriv=", 6 * dim, out.polarizabilityDerivatives);
  }
  return out;
}

bool KeepArchiveForceField(MoleculeModel& m, const GaussianArchive& archive,
                           std::span<const double> frame) {
  const int n = m.AtomCount;
  const std::size_t dim = 3 * static_cast<std::size_t>(n);
  if (frame.size() != dim || archive.hessian.size() != dim * dim) return false;
  std::vector<double> loaded(dim);
  for (int a = 0; a < n; ++a)
    for (int c = 0; c < 3; ++c) loaded[3 * a + c] = m.Coords[a + 1][c + 1];
  // The best proper rotation and shift (the one Kabsch fit of vibrations/), checked atom by atom.
  const RigidFit fit = KabschFit(loaded, std::vector<double>(frame.begin(), frame.end()));
  for (int a = 0; a < n; ++a) {
    const std::array<double, 3> moved = fit.Apply(&frame[3 * static_cast<std::size_t>(a)]);
    double distance = 0;
    for (int c = 0; c < 3; ++c) distance += std::pow(moved[c] - loaded[3 * a + c], 2);
    if (std::sqrt(distance) > 1e-3) return false;
  }
  const Eigen::Matrix3d r =
      Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(fit.rotation.data());

  m.Hessian.assign(dim * dim, 0.0);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      Eigen::Matrix3d block;
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) block(c, d) = archive.hessian[(3 * a + c) * dim + 3 * b + d];
      const Eigen::Matrix3d turned = r * block * r.transpose();
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) m.Hessian[(3 * a + c) * dim + 3 * b + d] = turned(c, d);
    }
  m.DipoleDerivatives.clear();
  if (archive.dipoleDerivatives.size() == 3 * dim) {
    m.DipoleDerivatives.assign(3 * dim, 0.0);
    for (int a = 0; a < n; ++a) {
      Eigen::Matrix3d block;  // (coordinate axis, dipole component)
      for (int f = 0; f < 3; ++f)
        for (int e = 0; e < 3; ++e) block(f, e) = archive.dipoleDerivatives[(3 * a + f) * 3 + e];
      const Eigen::Matrix3d turned = r * block * r.transpose();
      for (int f = 0; f < 3; ++f)
        for (int e = 0; e < 3; ++e) m.DipoleDerivatives[(3 * a + f) * 3 + e] = turned(f, e);
    }
  }
  m.PolarizabilityDerivatives.clear();
  if (archive.polarizabilityDerivatives.size() == 6 * dim) {
    m.PolarizabilityDerivatives.assign(6 * dim, 0.0);
    static constexpr int kRow[6] = {0, 0, 1, 0, 1, 2}, kCol[6] = {0, 1, 1, 2, 2, 2};
    for (int a = 0; a < n; ++a) {
      Eigen::Matrix3d tensor[3];  // d alpha / d x_f, turned
      for (int f = 0; f < 3; ++f) {
        Eigen::Matrix3d p;
        for (int c = 0; c < 6; ++c)
          p(kRow[c], kCol[c]) = p(kCol[c], kRow[c]) =
              archive.polarizabilityDerivatives[(3 * a + f) * 6 + c];
        tensor[f] = r * p * r.transpose();
      }
      for (int d = 0; d < 3; ++d) {
        const Eigen::Matrix3d p = r(d, 0) * tensor[0] + r(d, 1) * tensor[1] + r(d, 2) * tensor[2];
        for (int c = 0; c < 6; ++c)
          m.PolarizabilityDerivatives[(3 * a + d) * 6 + c] = p(kRow[c], kCol[c]);
      }
    }
  }
  return true;
}

}  // namespace nmv
