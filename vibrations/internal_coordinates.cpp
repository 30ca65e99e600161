// Internal coordinates over the drawn bonds and their B-matrix rows.
#include "vibrations/internal_coordinates.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>

#include "model/number_text.h"
#include "vibrations/atom_masses.h"

namespace nmv {

namespace {

using Eigen::Vector3d;
using Positions = std::vector<Vector3d>;  // 1-based like the model

constexpr double kPi = std::numbers::pi;
// Bends straighter than this are linear bends; torsions need both bond angles inside
// (kNearLine, pi - kNearLine).
constexpr double kLinear = 175.0 * kPi / 180.0;
constexpr double kNearLine = 5.0 * kPi / 180.0;
// Central differences of the value functions: small against any bond, large against rounding.
constexpr double kStep = 1e-5;

double angleAt(const Positions& p, int a, int centre, int b) {
  const Vector3d u = p[a] - p[centre], v = p[b] - p[centre];
  return std::atan2(u.cross(v).norm(), u.dot(v));
}

double dihedral(const Positions& p, int i, int j, int k, int l) {
  const Vector3d b1 = p[j] - p[i], b2 = p[k] - p[j], b3 = p[l] - p[k];
  const Vector3d n1 = b1.cross(b2), n2 = b2.cross(b3);
  return std::atan2(b2.norm() * b1.dot(n2), n1.dot(n2));
}

// Out-of-plane angle of the bond centre-a against the plane of centre-b and centre-c.
double outOfPlane(const Positions& p, int centre, int a, int b, int c) {
  const Vector3d ea = (p[a] - p[centre]).normalized(), eb = (p[b] - p[centre]).normalized(),
                 ec = (p[c] - p[centre]).normalized();
  const Vector3d n = eb.cross(ec);
  const double s = n.norm();
  if (s < 1e-8) return 0;
  return std::asin(std::clamp(ea.dot(n) / s, -1.0, 1.0));
}

// Angles jump by 2 pi where a dihedral passes +-180 degrees; a difference is taken the short way.
double wrapped(double delta) {
  while (delta > kPi) delta -= 2 * kPi;
  while (delta < -kPi) delta += 2 * kPi;
  return delta;
}

// dS/dx of `value` for the listed atoms by central differences, times `scale`.
BRow numericRow(Positions& p, const std::vector<int>& atoms,
                const std::function<double(const Positions&)>& value, double scale) {
  BRow row;
  for (int atom : atoms) {
    if (std::any_of(row.begin(), row.end(), [&](const BEntry& e) { return e.atom == atom; }))
      continue;
    BEntry e;
    e.atom = atom;
    for (int axis = 0; axis < 3; ++axis) {
      const double keep = p[atom][axis];
      p[atom][axis] = keep + kStep;
      const double plus = value(p);
      p[atom][axis] = keep - kStep;
      const double minus = value(p);
      p[atom][axis] = keep;
      e.d[axis] = scale * wrapped(plus - minus) / (2 * kStep);
    }
    row.push_back(e);
  }
  return row;
}

// A unit vector at right angles to `axis`.
Vector3d perpendicular(const Vector3d& axis) {
  const Vector3d trial = std::abs(axis.x()) < 0.9 ? Vector3d::UnitX() : Vector3d::UnitY();
  return axis.cross(trial).normalized();
}

// The bend of a-centre-b out of the straight line, measured along the unit direction w at right
// angles to it: the sum of the two bond directions' components along w (radians for small
// bends).
double linearBendAlong(const Positions& p, int a, int centre, int b, const Vector3d& w) {
  const Vector3d ea = (p[a] - p[centre]).normalized(), eb = (p[b] - p[centre]).normalized();
  return (ea + eb).dot(w);
}

// The atom's symbol as its isotope names it ("C", "D", "13C").
std::string symbolOf(const MoleculeModel& m, int atom) {
  const std::string s = AtomIsotopeSymbol(m, atom);
  return s.empty() ? "X" : s;
}

std::string named(const MoleculeModel& m, int atom) {
  return symbolOf(m, atom) + std::to_string(atom);
}

// The order chemists write bonds in: carbon first, hydrogen last, the rest alphabetically
// ("C-H", "O-H", "C-O", "Cl-O", "C-D", "13C-H"); an isotope ranks as its element.
bool writtenBefore(const std::string& a, const std::string& b) {
  auto rank = [](const std::string& s) {
    const std::size_t letters = std::min(s.find_first_not_of("0123456789"), s.size());
    const std::string_view element = std::string_view(s).substr(letters);
    return element == "C" ? 0 : element == "H" || element == "D" || element == "T" ? 2 : 1;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  return a < b;
}

// 1 / mass of each atom (1-based) in 1/u by the model's mass rule; 1 for an atom without one.
std::vector<double> inverseMasses(const MoleculeModel& model) {
  std::vector<double> inv(static_cast<std::size_t>(model.AtomCount) + 1, 1.0);
  for (int i = 1; i <= model.AtomCount; ++i) {
    const double mass = AtomMassOf(model, i);
    if (mass > 0 && std::isfinite(mass)) inv[static_cast<std::size_t>(i)] = 1.0 / mass;
  }
  return inv;
}

// The row's diagonal element of Wilson's G matrix, sum over atoms of |dS/dx_atom|^2 / m_atom.
double gDiagonal(const BRow& row, const std::vector<double>& inverseMass) {
  double g = 0;
  for (const BEntry& e : row)
    g += (e.d[0] * e.d[0] + e.d[1] * e.d[1] + e.d[2] * e.d[2]) *
         inverseMass[static_cast<std::size_t>(e.atom)];
  return g;
}

void addRowTo(BRow& sum, const BRow& row, double weight) {
  for (const BEntry& e : row) {
    auto it =
        std::find_if(sum.begin(), sum.end(), [&](const BEntry& s) { return s.atom == e.atom; });
    if (it == sum.end()) {
      sum.push_back({e.atom, {}});
      it = sum.end() - 1;
    }
    for (int a = 0; a < 3; ++a) it->d[a] += weight * e.d[a];
  }
}

}  // namespace

const char* InternalKindName(InternalKind kind) {
  switch (kind) {
    case InternalKind::Stretch:
      return "stretch";
    case InternalKind::Bend:
      return "bend";
    case InternalKind::LinearBend:
      return "linear bend";
    case InternalKind::Torsion:
      return "torsion";
    case InternalKind::Wag:
      return "wag";
  }
  return "";
}

std::vector<std::pair<int, int>> DrawnBonds(const MoleculeModel& model) {
  std::vector<std::pair<int, int>> bonds;
  for (int i = 1; i <= model.AtomCount; ++i)
    for (int slot = 1; slot <= model.NeighbourCount[i]; ++slot) {
      const int j = model.Neighbours[i][slot];
      if (j > i && j <= model.AtomCount) bonds.emplace_back(i, j);
    }
  return bonds;
}

std::vector<InternalCoordinate> MakeInternalCoordinates(const MoleculeModel& model) {
  const int n = model.AtomCount;
  Positions p(static_cast<std::size_t>(n) + 1, Vector3d::Zero());
  for (int i = 1; i <= n; ++i)
    p[i] = Vector3d(model.Coords[i][1], model.Coords[i][2], model.Coords[i][3]);
  const auto bonds = DrawnBonds(model);
  std::vector<std::vector<int>> around(static_cast<std::size_t>(n) + 1);
  for (auto [a, b] : bonds) {
    around[a].push_back(b);
    around[b].push_back(a);
  }
  for (auto& list : around) std::sort(list.begin(), list.end());
  auto bondLength = [&](int a, int b) { return (p[a] - p[b]).norm(); };

  std::vector<InternalCoordinate> out;
  // Named copies, not structured bindings: lambdas below capture them, which clang before 16
  // does not allow for bindings.
  for (const auto& bond : bonds) {
    const int a = bond.first, b = bond.second;
    InternalCoordinate c;
    c.kind = InternalKind::Stretch;
    c.atoms = std::vector<int>{a, b};
    c.value = bondLength(a, b);
    c.rows.push_back(numericRow(
        p, c.atoms, [a, b](const Positions& q) { return (q[a] - q[b]).norm(); }, 1.0));
    out.push_back(std::move(c));
  }

  for (int centre = 1; centre <= n; ++centre) {
    const auto& nb = around[centre];
    for (std::size_t x = 0; x < nb.size(); ++x)
      for (std::size_t y = x + 1; y < nb.size(); ++y) {
        const int a = nb[x], b = nb[y];
        InternalCoordinate c;
        c.atoms = std::vector<int>{a, centre, b};
        c.value = angleAt(p, a, centre, b);
        c.length = (bondLength(a, centre) + bondLength(b, centre)) / 2;
        if (c.value < kLinear) {
          c.kind = InternalKind::Bend;
          c.rows.push_back(numericRow(
              p, c.atoms, [=](const Positions& q) { return angleAt(q, a, centre, b); }, c.length));
        } else {
          c.kind = InternalKind::LinearBend;
          const Vector3d axis = (p[b] - p[a]).normalized();
          const Vector3d u = perpendicular(axis), v = axis.cross(u);
          for (const Vector3d& w : {u, v})
            c.rows.push_back(numericRow(
                p, c.atoms, [=](const Positions& q) { return linearBendAlong(q, a, centre, b, w); },
                c.length));
        }
        out.push_back(std::move(c));
      }
  }

  for (const auto& bond : bonds) {
    const int j = bond.first, k = bond.second;
    InternalCoordinate c;
    c.kind = InternalKind::Torsion;
    c.atoms = std::vector<int>{j, k};
    BRow sum;
    int count = 0;
    double valueSum = 0;
    double lengthSum = 0;
    for (int i : around[j]) {
      if (i == k) continue;
      const double t1 = angleAt(p, i, j, k);
      if (t1 < kNearLine || t1 > kPi - kNearLine) continue;
      for (int l : around[k]) {
        if (l == j || l == i) continue;
        const double t2 = angleAt(p, j, k, l);
        if (t2 < kNearLine || t2 > kPi - kNearLine) continue;
        const double length = (bondLength(i, j) + bondLength(k, l)) / 2;
        addRowTo(sum,
                 numericRow(
                     p, {i, j, k, l}, [=](const Positions& q) { return dihedral(q, i, j, k, l); },
                     length),
                 1.0);
        valueSum += std::abs(dihedral(p, i, j, k, l));
        lengthSum += length;
        ++count;
      }
    }
    if (count == 0) continue;
    for (BEntry& e : sum)
      for (double& v : e.d) v /= count;
    c.value = valueSum / count;
    c.length = lengthSum / count;
    c.rows.push_back(std::move(sum));
    out.push_back(std::move(c));
  }

  for (int centre = 1; centre <= n; ++centre) {
    const auto& nb = around[centre];
    if (nb.size() != 3) continue;
    const int a = nb[0], b = nb[1], cc = nb[2];
    InternalCoordinate c;
    c.kind = InternalKind::Wag;
    c.atoms = std::vector<int>{centre, a, b, cc};
    c.length = (bondLength(centre, a) + bondLength(centre, b) + bondLength(centre, cc)) / 3;
    // The three cyclic choices share the sign of the triple product, so their mean is one
    // coordinate that treats the three bonds alike.
    auto mean = [=](const Positions& q) {
      return (outOfPlane(q, centre, a, b, cc) + outOfPlane(q, centre, b, cc, a) +
              outOfPlane(q, centre, cc, a, b)) /
             3;
    };
    c.value = mean(p);
    c.rows.push_back(numericRow(p, c.atoms, mean, c.length));
    out.push_back(std::move(c));
  }
  const std::vector<double> inverseMass = inverseMasses(model);
  for (InternalCoordinate& c : out) {
    for (const BRow& row : c.rows) c.gDiagonal.push_back(gDiagonal(row, inverseMass));
    c.label = InternalCoordinateLabel(model, c);
    c.pattern = InternalCoordinatePattern(model, c);
  }
  return out;
}

std::string InternalCoordinateLabel(const MoleculeModel& model, const InternalCoordinate& c) {
  std::string atoms;
  if (c.kind == InternalKind::Wag) {
    atoms = named(model, c.atoms[0]);
  } else {
    for (std::size_t i = 0; i < c.atoms.size(); ++i)
      atoms += (i ? "-" : "") + named(model, c.atoms[i]);
  }
  return atoms + " " + InternalKindName(c.kind);
}

std::string InternalCoordinatePattern(const MoleculeModel& model, const InternalCoordinate& c) {
  std::vector<std::string> s;
  for (int a : c.atoms) s.push_back(symbolOf(model, a));
  std::string atoms;
  switch (c.kind) {
    case InternalKind::Stretch:
    case InternalKind::Torsion:
      if (writtenBefore(s[1], s[0])) std::swap(s[0], s[1]);
      atoms = s[0] + "-" + s[1];
      break;
    case InternalKind::Bend:
    case InternalKind::LinearBend:
      if (writtenBefore(s[2], s[0])) std::swap(s[0], s[2]);
      atoms = s[0] + "-" + s[1] + "-" + s[2];
      break;
    case InternalKind::Wag:
      std::sort(s.begin() + 1, s.end(), writtenBefore);
      atoms = s[0] + "(" + s[1] + "," + s[2] + "," + s[3] + ")";
      break;
  }
  return atoms + " " + InternalKindName(c.kind);
}

double RowTimes(const BRow& row, const std::vector<double>& d) {
  double sum = 0;
  for (const BEntry& e : row) {
    const std::size_t base = 3 * static_cast<std::size_t>(e.atom - 1);
    for (int a = 0; a < 3; ++a) sum += e.d[a] * d[base + a];
  }
  return sum;
}

}  // namespace nmv
