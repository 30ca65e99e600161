// Kinetic-energy shares of the internal coordinates in a mode, summed over equivalent ones.
#include "vibrations/band_character.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

#include "vibrations/atom_masses.h"

namespace nmv {

namespace {

constexpr double kSameLength = 0.005;                          // Angstrom
constexpr double kSameAngle = 0.5 * std::numbers::pi / 180.0;  // radians
constexpr double kSameMotion = 0.05;                           // relative |dS|
// Below this share of the Cartesian motion's square, no internal coordinate moves.
constexpr double kNoInternalMotion = 1e-6;
// A mode is a rigid motion when this share of its mass-weighted motion lies in the span of the
// translations and rotations; a mode of (near) zero frequency already at the lower share, where
// a program's numerical noise mixes a little of everything into its translations and rotations.
constexpr double kRigidShare = 0.99;
constexpr double kRigidShareAtZero = 0.9;
constexpr double kZeroFrequency = 10.0;  // cm-1

// Mirror-image positions have wags of opposite sign: the same geometry.
double geometry(const InternalCoordinate& c) {
  return c.kind == InternalKind::Wag ? std::abs(c.value) : c.value;
}

double tolerance(InternalKind kind) {
  return kind == InternalKind::Stretch ? kSameLength : kSameAngle;
}

// What the sets are made from, the same for every mode: candidates for a set have one kind and
// one geometry, so in `order` they are neighbours and each coordinate is compared with the few
// of its own geometry only (positions after it up to windowEnd); patterns as small numbers.
struct SetPlan {
  std::vector<std::size_t> order;
  std::vector<std::size_t> windowEnd;  // per position in `order`
  std::vector<int> pattern;            // per coordinate
};

SetPlan makePlan(const std::vector<InternalCoordinate>& coords) {
  const std::size_t n = coords.size();
  SetPlan p;
  p.order.resize(n);
  std::iota(p.order.begin(), p.order.end(), std::size_t{0});
  std::stable_sort(p.order.begin(), p.order.end(), [&](std::size_t a, std::size_t b) {
    if (coords[a].kind != coords[b].kind) return coords[a].kind < coords[b].kind;
    return geometry(coords[a]) < geometry(coords[b]);
  });
  p.windowEnd.resize(n);
  std::size_t end = 0;
  for (std::size_t oi = 0; oi < n; ++oi) {
    const InternalCoordinate& first = coords[p.order[oi]];
    end = std::max(end, oi + 1);
    while (end < n && coords[p.order[end]].kind == first.kind &&
           !(geometry(coords[p.order[end]]) - geometry(first) > tolerance(first.kind)))
      ++end;
    p.windowEnd[oi] = end;
  }
  std::map<std::string, int> ids;
  p.pattern.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    p.pattern[i] = ids.emplace(coords[i].pattern, static_cast<int>(ids.size())).first->second;
  return p;
}

// The translations and rotations of the molecule in mass-weighted coordinates (sqrt(m) x), as
// orthonormal vectors of 3N; a linear molecule has five.
struct RigidMotionBasis {
  std::vector<double> rootMass;              // per atom, 1 for an atom without a mass
  std::vector<std::vector<double>> vectors;  // each 3N
};

RigidMotionBasis rigidMotionBasis(const MoleculeModel& model) {
  const int n = model.AtomCount;
  RigidMotionBasis b;
  b.rootMass.resize(static_cast<std::size_t>(n));
  double total = 0;
  std::array<double, 3> centre{};
  for (int a = 1; a <= n; ++a) {
    const double mass = AtomMassOf(model, a);
    const double m = mass > 0 && std::isfinite(mass) ? mass : 1.0;
    b.rootMass[static_cast<std::size_t>(a - 1)] = std::sqrt(m);
    total += m;
    for (int c = 0; c < 3; ++c) centre[c] += m * model.Coords[a][c + 1];
  }
  if (!(total > 0)) return b;
  for (double& c : centre) c /= total;
  const std::size_t dim = 3 * static_cast<std::size_t>(n);
  for (int motion = 0; motion < 6; ++motion) {
    std::vector<double> v(dim);
    for (int a = 1; a <= n; ++a) {
      const std::size_t i = 3 * static_cast<std::size_t>(a - 1);
      const double w = b.rootMass[static_cast<std::size_t>(a - 1)];
      if (motion < 3) {
        v[i + static_cast<std::size_t>(motion)] = w;
      } else {
        // e_axis x (r - centre)
        const int axis = motion - 3;
        double r[3];
        for (int c = 0; c < 3; ++c) r[c] = model.Coords[a][c + 1] - centre[c];
        const int u = (axis + 1) % 3, t = (axis + 2) % 3;
        v[i + static_cast<std::size_t>(t)] = w * r[u];
        v[i + static_cast<std::size_t>(u)] = -w * r[t];
      }
    }
    const double before = std::sqrt(std::inner_product(v.begin(), v.end(), v.begin(), 0.0));
    for (const std::vector<double>& done : b.vectors) {
      const double overlap = std::inner_product(v.begin(), v.end(), done.begin(), 0.0);
      for (std::size_t i = 0; i < dim; ++i) v[i] -= overlap * done[i];
    }
    const double after = std::sqrt(std::inner_product(v.begin(), v.end(), v.begin(), 0.0));
    // A rotation about the axis of a linear molecule (or of a single atom) moves nothing.
    if (!(after > 1e-6 * before) || !(after > 0)) continue;
    for (double& x : v) x /= after;
    b.vectors.push_back(std::move(v));
  }
  return b;
}

// Whether Cartesian displacement d (3N) of a mode of `wavenumber` is a rigid motion.
bool isRigidMotion(const RigidMotionBasis& basis, const std::vector<double>& d, double wavenumber) {
  if (basis.vectors.empty()) return false;
  std::vector<double> q(d.size());
  double whole = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    q[i] = basis.rootMass[i / 3] * d[i];
    whole += q[i] * q[i];
  }
  if (!(whole > 0)) return false;
  double rigid = 0;
  for (const std::vector<double>& v : basis.vectors) {
    const double overlap = std::inner_product(q.begin(), q.end(), v.begin(), 0.0);
    rigid += overlap * overlap;
  }
  const double share = rigid / whole;
  return share >= kRigidShare ||
         (std::abs(wavenumber) < kZeroFrequency && share >= kRigidShareAtZero);
}

// The mode's Cartesian displacement, d[3 (atom - 1) + axis]; empty when unknown or zero.
std::vector<double> displacementOf(const MoleculeModel& model, int mode) {
  std::vector<double> d(3 * static_cast<std::size_t>(model.AtomCount));
  double cartesian = 0;
  for (std::size_t r = 0; r < d.size(); ++r) {
    d[r] = model.CartDisp[static_cast<int>(r) + 1][mode];
    cartesian += d[r] * d[r];
  }
  if (!std::isfinite(cartesian) || cartesian == 0) return {};
  return d;
}

// The contributions of one mode from each coordinate's |dS|^2 and kinetic energy.
std::vector<BandContribution> contributionsOf(const std::vector<InternalCoordinate>& coords,
                                              const SetPlan& plan,
                                              const std::vector<double>& squared,
                                              const std::vector<double>& energy, double total,
                                              double minPercent) {
  const std::size_t n = coords.size();
  std::vector<double> motion(n);  // |dS|
  for (std::size_t i = 0; i < n; ++i) motion[i] = std::sqrt(squared[i]);
  std::vector<char> used(n, 0);
  std::vector<BandContribution> out;
  std::vector<std::size_t> firstOfSet;  // per entry of `out`
  std::vector<std::size_t> set;
  for (std::size_t oi = 0; oi < n; ++oi) {
    const std::size_t i = plan.order[oi];
    if (used[i]) continue;
    const double di = motion[i];
    const int pattern = plan.pattern[i];
    set.assign(1, i);
    double sum = energy[i];
    used[i] = 1;
    for (std::size_t oj = oi + 1; oj < plan.windowEnd[oi]; ++oj) {
      const std::size_t j = plan.order[oj];
      const double dj = motion[j];
      if (!used[j] && plan.pattern[j] == pattern &&
          std::abs(di - dj) <= kSameMotion * std::max(di, dj)) {
        set.push_back(j);
        used[j] = 1;
        sum += energy[j];
      }
    }
    const double percent = 100 * sum / total;
    if (percent < minPercent) continue;
    // The set in the order the coordinates were made.
    std::sort(set.begin(), set.end());
    BandContribution b;
    b.kind = coords[i].kind;
    b.percent = percent;
    for (std::size_t k : set) b.atoms.push_back(coords[k].atoms);
    b.label = set.size() == 1 ? coords[i].label : coords[i].pattern;
    out.push_back(std::move(b));
    firstOfSet.push_back(i);
  }
  // A set is named by its element pattern, "O-H stretch (2)", unless another shown set has the
  // same pattern: then by its first member, "C3-C4 torsion (2)", so the two can be told apart.
  std::map<std::string, int> shownPatterns;
  for (const BandContribution& b : out)
    if (b.atoms.size() > 1 && b.percent >= kShownPercent) ++shownPatterns[b.label];
  for (std::size_t e = 0; e < out.size(); ++e) {
    BandContribution& b = out[e];
    if (b.atoms.size() == 1) continue;
    const auto seen = shownPatterns.find(b.label);
    if (seen != shownPatterns.end() && seen->second > 1) b.label = coords[firstOfSet[e]].label;
    b.label += " (" + std::to_string(b.atoms.size()) + ")";
  }
  std::stable_sort(
      out.begin(), out.end(),
      [](const BandContribution& a, const BandContribution& b) { return a.percent > b.percent; });
  return out;
}

// Everything of the model and its coordinates that every mode's band character uses.
struct BandCharacterBasis {
  const MoleculeModel& model;
  const std::vector<InternalCoordinate>& coords;
  SetPlan plan;
  RigidMotionBasis rigid;
  BandCharacterBasis(const MoleculeModel& m, const std::vector<InternalCoordinate>& c)
      : model(m), coords(c), plan(makePlan(c)), rigid(rigidMotionBasis(m)) {}
};

std::vector<BandContribution> bandCharacter(const BandCharacterBasis& basis, int mode,
                                            double minPercent, std::vector<double>& squared,
                                            std::vector<double>& energy) {
  const MoleculeModel& model = basis.model;
  if (mode < 1 || mode > model.ModeCount || basis.coords.empty()) return {};
  const std::vector<double> d = displacementOf(model, mode);
  if (d.empty()) return {};
  if (isRigidMotion(basis.rigid, d, model.Freq[mode])) return {};
  double cartesian = 0;
  for (double x : d) cartesian += x * x;

  const std::size_t n = basis.coords.size();
  squared.assign(n, 0.0);  // |dS|^2
  energy.assign(n, 0.0);   // |dS|^2 / G_ii
  double moved = 0, total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const InternalCoordinate& c = basis.coords[i];
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      const double ds = RowTimes(c.rows[r], d);
      const double g = r < c.gDiagonal.size() ? c.gDiagonal[r] : 0.0;
      squared[i] += ds * ds;
      if (g > 0) energy[i] += ds * ds / g;
    }
    moved += squared[i];
    total += energy[i];
  }
  if (!(moved > kNoInternalMotion * cartesian) || !(total > 0)) return {};
  return contributionsOf(basis.coords, basis.plan, squared, energy, total, minPercent);
}

}  // namespace

std::vector<BandContribution> BandCharacter(const MoleculeModel& model,
                                            const std::vector<InternalCoordinate>& coords, int mode,
                                            double minPercent) {
  if (mode < 1 || mode > model.ModeCount || coords.empty()) return {};
  const BandCharacterBasis basis(model, coords);
  std::vector<double> squared, energy;
  return bandCharacter(basis, mode, minPercent, squared, energy);
}

std::vector<BandContribution> BandCharacter(const MoleculeModel& model, int mode,
                                            double minPercent) {
  return BandCharacter(model, MakeInternalCoordinates(model), mode, minPercent);
}

bool IsRigidMotion(const MoleculeModel& model, int mode) {
  if (mode < 1 || mode > model.ModeCount) return false;
  const std::vector<double> d = displacementOf(model, mode);
  return !d.empty() && isRigidMotion(rigidMotionBasis(model), d, model.Freq[mode]);
}

std::string BandCharacterText(const std::vector<BandContribution>& contributions, int count) {
  std::string text;
  for (int i = 0; i < count && i < static_cast<int>(contributions.size()); ++i) {
    const BandContribution& b = contributions[static_cast<std::size_t>(i)];
    if (b.percent < kShownPercent) break;
    if (i > 0) text += ", ";
    text += b.label + " " + std::to_string(static_cast<int>(std::lround(b.percent))) + " %";
  }
  return text;
}

std::vector<std::string> BandCharacterTexts(const MoleculeModel& model, int count) {
  std::vector<std::string> texts(static_cast<std::size_t>(std::max(model.ModeCount, 0)) + 1);
  const auto coords = MakeInternalCoordinates(model);
  if (coords.empty()) return texts;
  const BandCharacterBasis basis(model, coords);
  std::vector<double> squared, energy;
  for (int k = 1; k <= model.ModeCount; ++k)
    texts[static_cast<std::size_t>(k)] =
        BandCharacterText(bandCharacter(basis, k, kShownPercent, squared, energy), count);
  return texts;
}

}  // namespace nmv
