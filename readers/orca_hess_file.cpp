// ORCA's .hess file.
//
// Layout read: sections open with a line "$name" and run to the next "$"; the others are passed
// over.
// - "$hessian": the order 3N on the next line, then column blocks (five or six columns, as the
//   version writes them): a line of the 0-based column numbers, then 3N rows "r v v ...", r the
//   0-based row. hartree/bohr^2, Cartesian, not mass-weighted.
// - "$atoms": N on the next line, then N lines "symbol mass x y z" (amu; bohr).
// - "$dipole_derivatives" (optional): 3N on the next line, then 3N rows "dmu_x dmu_y dmu_z"
//   (atomic units), row i the derivative along Cartesian coordinate i.
#include "readers/orca_hess_file.h"

#include <algorithm>

#include "model/number_text.h"
#include "readers/blanks.h"

namespace nmv {

namespace {

// The lines of the text, without their line ends.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(at, end - at);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    out.push_back(s);
    at = end + 1;
  }
  return out;
}

std::optional<int> count(std::string_view s) {
  const auto v = ParseIntTrimmed(s);
  if (!v || *v < 1) return std::nullopt;
  return static_cast<int>(*v);
}

// "$hessian" after its title at `at`.
std::optional<std::vector<double>> hessian(const std::vector<std::string_view>& l, std::size_t at) {
  if (++at >= l.size()) return std::nullopt;
  const auto order = count(l[at++]);
  if (!order) return std::nullopt;
  const std::size_t dim = static_cast<std::size_t>(*order);
  std::vector<double> h(dim * dim);
  std::vector<bool> seen(dim, false);
  std::size_t filled = 0;
  while (filled < dim) {
    if (at >= l.size()) return std::nullopt;
    std::vector<std::size_t> columns;
    for (const std::string_view t : SplitBlanks(l[at++])) {
      const auto c = ParseInt(t);
      if (!c || *c < 0 || static_cast<std::size_t>(*c) >= dim || seen[*c]) return std::nullopt;
      columns.push_back(static_cast<std::size_t>(*c));
      seen[*c] = true;
    }
    if (columns.empty()) return std::nullopt;
    for (std::size_t r = 0; r < dim; ++r) {
      if (at >= l.size()) return std::nullopt;
      const std::vector<std::string_view> t = SplitBlanks(l[at++]);
      if (t.size() != columns.size() + 1 || ParseInt(t[0]) != static_cast<int>(r))
        return std::nullopt;
      for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto v = ParseReal(t[k + 1]);
        if (!v) return std::nullopt;
        h[r * dim + columns[k]] = *v;
      }
    }
    filled += columns.size();
  }
  return h;
}

}  // namespace

std::optional<OrcaHessFile> ParseOrcaHessFile(std::string_view text) {
  const std::vector<std::string_view> l = lines(text);
  OrcaHessFile out;
  bool haveHessian = false, haveAtoms = false;
  for (std::size_t at = 0; at < l.size(); ++at) {
    const std::string_view title = TrimBlanks(l[at]);
    if (title == "$hessian") {
      auto h = hessian(l, at);
      if (!h) return std::nullopt;
      out.hessian = std::move(*h);
      haveHessian = true;
    } else if (title == "$atoms" && at + 1 < l.size()) {
      const auto n = count(l[at + 1]);
      if (!n || at + 1 + static_cast<std::size_t>(*n) >= l.size()) return std::nullopt;
      out.atoms = *n;
      for (int a = 1; a <= *n; ++a) {
        const std::vector<std::string_view> t = SplitBlanks(l[at + 1 + a]);
        if (t.size() < 5) return std::nullopt;
        for (std::size_t k = 1; k < 5; ++k) {
          const auto v = ParseReal(t[k]);
          if (!v) return std::nullopt;
          (k == 1 ? out.masses : out.xyz).push_back(*v);
        }
      }
      haveAtoms = true;
    } else if (title == "$dipole_derivatives" && at + 1 < l.size()) {
      const auto rows = count(l[at + 1]);
      if (!rows || at + 1 + static_cast<std::size_t>(*rows) >= l.size()) continue;
      std::vector<double> d;
      for (int r = 1; r <= *rows; ++r) {
        const std::vector<std::string_view> t = SplitBlanks(l[at + 1 + r]);
        if (t.size() != 3) break;
        for (const std::string_view s : t)
          if (const auto v = ParseReal(s)) d.push_back(*v);
      }
      if (d.size() == 3 * static_cast<std::size_t>(*rows)) out.dipoleDerivatives = std::move(d);
    }
  }
  const std::size_t dim = 3 * static_cast<std::size_t>(out.atoms);
  if (!haveHessian || !haveAtoms || out.hessian.size() != dim * dim) return std::nullopt;
  if (out.dipoleDerivatives.size() != 3 * dim) out.dipoleDerivatives.clear();
  return out;
}

}  // namespace nmv
