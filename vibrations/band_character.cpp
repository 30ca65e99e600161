// Kinetic-energy shares of the internal coordinates in a mode, summed over equivalent ones.
#include "vibrations/band_character.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// What the sets are made from, the same for every mode. Candidates for a set have one element
// pattern (and so one kind) and one geometry: ordered by pattern and geometry they are
// neighbours, and each coordinate is compared only with those after it up to windowEnd. A
// coordinate takes the unused ones after it in order of geometry (then of making); patterns
// never share members, so taking the patterns one after the other gives the same sets as taking
// every coordinate of one kind by geometry alone. `rank` is the coordinate's place in that order
// of kind and geometry, which orders entries of equal share.
struct SetPlan {
  std::vector<std::size_t> order;      // coordinates by pattern, then geometry
  std::vector<std::size_t> windowEnd;  // per position in `order`
  std::vector<std::size_t> rank;       // per coordinate
  std::vector<int> pattern;            // per coordinate: its pattern as a number
  std::size_t patterns = 0;            // how many patterns there are
};

SetPlan makePlan(const std::vector<InternalCoordinate>& coords) {
  const std::size_t n = coords.size();
  SetPlan p;
  std::vector<std::size_t> byGeometry(n);
  std::iota(byGeometry.begin(), byGeometry.end(), std::size_t{0});
  std::stable_sort(byGeometry.begin(), byGeometry.end(), [&](std::size_t a, std::size_t b) {
    if (coords[a].kind != coords[b].kind) return coords[a].kind < coords[b].kind;
    return geometry(coords[a]) < geometry(coords[b]);
  });
  p.rank.resize(n);
  for (std::size_t r = 0; r < n; ++r) p.rank[byGeometry[r]] = r;
  std::map<std::string, int> ids;
  p.pattern.resize(n);
  std::vector<int>& pattern = p.pattern;
  for (std::size_t i = 0; i < n; ++i)
    pattern[i] = ids.emplace(coords[i].pattern, static_cast<int>(ids.size())).first->second;
  p.patterns = ids.size();
  p.order = byGeometry;
  std::stable_sort(p.order.begin(), p.order.end(),
                   [&](std::size_t a, std::size_t b) { return pattern[a] < pattern[b]; });
  p.windowEnd.resize(n);
  std::size_t end = 0;
  for (std::size_t oi = 0; oi < n; ++oi) {
    const std::size_t i = p.order[oi];
    end = std::max(end, oi + 1);
    while (end < n && pattern[p.order[end]] == pattern[i] &&
           !(geometry(coords[p.order[end]]) - geometry(coords[i]) > tolerance(coords[i].kind)))
      ++end;
    p.windowEnd[oi] = end;
  }
  return p;
}

// B as flat lists: row r of every coordinate is entries [rowStart[r], rowStart[r + 1]) of
// (Cartesian index 3 (atom - 1) + axis, dS/dx), the place of its coordinate in the plan's order
// rowOf[r] and 1 / G_rr (0 for a
// row without kinetic energy).
struct FlatB {
  std::vector<std::size_t> rowStart{0};
  std::vector<std::size_t> rowOf;
  std::vector<double> inverseG;
  std::vector<std::size_t> index;
  std::vector<double> value;
};

FlatB flatten(const std::vector<InternalCoordinate>& coords, const SetPlan& plan) {
  FlatB b;
  std::vector<std::size_t> position(coords.size());
  for (std::size_t o = 0; o < plan.order.size(); ++o) position[plan.order[o]] = o;
  for (std::size_t i = 0; i < coords.size(); ++i) {
    const InternalCoordinate& c = coords[i];
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      for (const BEntry& e : c.rows[r])
        for (int axis = 0; axis < 3; ++axis) {
          b.index.push_back(3 * static_cast<std::size_t>(e.atom - 1) +
                            static_cast<std::size_t>(axis));
          b.value.push_back(e.d[static_cast<std::size_t>(axis)]);
        }
      b.rowStart.push_back(b.index.size());
      b.rowOf.push_back(position[i]);
      const double g = r < c.gDiagonal.size() ? c.gDiagonal[r] : 0.0;
      b.inverseG.push_back(g > 0 ? 1 / g : 0.0);
    }
  }
  return b;
}

// The translations and rotations in mass-weighted coordinates q = sqrt(m) x. For a displacement
// d, the overlaps of q with the translations are p = sum m_i d_i (the momentum) and with the
// rotations L = sum m_i r_i x d_i (the angular momentum about the centre of mass); translations
// and rotations are at right angles to each other, with Gram matrices M 1 and the inertia tensor
// I. The share of |q|^2 = sum m_i |d_i|^2 in their span is (|p|^2 / M + L^T I^+ L) / |q|^2, I^+
// the inverse of I on the axes a rotation moves the atoms about (a linear molecule has two).
struct RigidMotionBasis {
  std::vector<double> mass;                // per atom, 1 for an atom without a mass
  std::vector<std::array<double, 3>> arm;  // per atom, its position from the centre of mass
  double total = 0;                        // M
  std::array<std::array<double, 3>, 3> inverseInertia{};  // I^+
};

RigidMotionBasis rigidMotionBasis(const MoleculeModel& model) {
  const int n = model.AtomCount;
  RigidMotionBasis b;
  b.mass.resize(static_cast<std::size_t>(std::max(n, 0)));
  b.arm.resize(b.mass.size());
  std::array<double, 3> centre{};
  for (int a = 1; a <= n; ++a) {
    const double mass = AtomMassOf(model, a);
    const double m = mass > 0 && std::isfinite(mass) ? mass : 1.0;
    b.mass[static_cast<std::size_t>(a - 1)] = m;
    b.total += m;
    for (int c = 0; c < 3; ++c) centre[c] += m * model.Coords[a][c + 1];
  }
  if (!(b.total > 0)) return b;
  for (double& c : centre) c /= b.total;
  Eigen::Matrix3d inertia = Eigen::Matrix3d::Zero();
  for (std::size_t i = 0; i < b.mass.size(); ++i) {
    for (int c = 0; c < 3; ++c)
      b.arm[i][c] = model.Coords[static_cast<int>(i) + 1][c + 1] - centre[c];
    const Eigen::Vector3d r(b.arm[i][0], b.arm[i][1], b.arm[i][2]);
    inertia += b.mass[i] * (r.squaredNorm() * Eigen::Matrix3d::Identity() - r * r.transpose());
  }
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eigen(inertia);
  const double largest = eigen.eigenvalues().cwiseAbs().maxCoeff();
  Eigen::Matrix3d inverse = Eigen::Matrix3d::Zero();
  for (int k = 0; k < 3; ++k) {
    const double value = eigen.eigenvalues()(k);
    // A rotation about the axis of a linear molecule (or of a single atom) moves nothing.
    if (value > 1e-8 * largest && value > 0) {
      const Eigen::Vector3d v = eigen.eigenvectors().col(k);
      inverse += v * v.transpose() / value;
    }
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) b.inverseInertia[r][c] = inverse(r, c);
  return b;
}

// Whether Cartesian displacement d (3N) of a mode of `wavenumber` is a rigid motion.
bool isRigidMotion(const RigidMotionBasis& basis, const std::vector<double>& d, double wavenumber) {
  if (!(basis.total > 0) || d.size() != 3 * basis.mass.size()) return false;
  std::array<double, 3> p{}, l{};
  double whole = 0;
  for (std::size_t i = 0; i < basis.mass.size(); ++i) {
    const double m = basis.mass[i];
    const double* di = &d[3 * i];
    const std::array<double, 3>& r = basis.arm[i];
    for (int c = 0; c < 3; ++c) p[c] += m * di[c];
    l[0] += m * (r[1] * di[2] - r[2] * di[1]);
    l[1] += m * (r[2] * di[0] - r[0] * di[2]);
    l[2] += m * (r[0] * di[1] - r[1] * di[0]);
    whole += m * (di[0] * di[0] + di[1] * di[1] + di[2] * di[2]);
  }
  if (!(whole > 0)) return false;
  double rigid = (p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) / basis.total;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) rigid += l[r] * basis.inverseInertia[r][c] * l[c];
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

// The contributions of one mode from each coordinate's |dS|^2 and kinetic energy (both by place
// in plan.order): every set of
// at least minPercent is found, and the `limit` largest are made into entries (labels and atom
// lists cost more than finding the sets).
std::vector<BandContribution> contributionsOf(const std::vector<InternalCoordinate>& coords,
                                              const SetPlan& plan,
                                              const std::vector<double>& squared,
                                              const std::vector<double>& energy, double total,
                                              double minPercent, std::size_t limit) {
  const std::size_t n = coords.size();
  // |dS|^2 in single precision for a quick look over a window (the exact test reads `squared`);
  // -1 once used, which no |dS|^2 is near.
  std::vector<float> motion(n);
  for (std::size_t o = 0; o < n; ++o) motion[o] = static_cast<float>(squared[o]);
  struct Set {
    std::size_t first;       // coordinate
    std::size_t begin, end;  // its positions in `members`
    double percent;
  };
  std::vector<Set> sets;
  std::vector<std::size_t> members;               // positions in plan.order
  std::vector<int> shownPatterns(plan.patterns);  // per pattern: shown sets of more than one
  // |dS_i| and |dS_j| within 5 % of the larger: their squares within (1 - 5 %)^2, widened so
  // that rounding to single precision cannot hide a match from the look; the exact test follows.
  constexpr double kNear = (1 - kSameMotion) * (1 - kSameMotion) * (1 - 1e-5);
  for (std::size_t oi = 0; oi < n; ++oi) {
    if (motion[oi] < 0) continue;
    motion[oi] = -1;
    const std::size_t i = plan.order[oi];
    const double si = squared[oi];
    double sum = energy[oi];
    const std::size_t end = plan.windowEnd[oi];
    const float lowest = static_cast<float>(kNear * si), highest = static_cast<float>(si / kNear);
    // Most windows hold no coordinate of a like motion: a count without branches says so
    // before the exact test looks at each.
    int near = 0;
#pragma omp simd reduction(+ : near)
    for (std::size_t oj = oi + 1; oj < end; ++oj)
      near += static_cast<int>(motion[oj] >= lowest) & static_cast<int>(motion[oj] <= highest);
    if (near == 0) {  // a set of one
      const double percent = 100 * sum / total;
      if (percent >= minPercent) {
        sets.push_back({i, members.size(), members.size() + 1, percent});
        members.push_back(oi);
      }
      continue;
    }
    const std::size_t begin = members.size();
    members.push_back(oi);
    const double di = std::sqrt(si);
    for (std::size_t oj = oi + 1; near > 0 && oj < end; ++oj) {
      if (motion[oj] < lowest || motion[oj] > highest) continue;
      --near;
      const double dj = std::sqrt(squared[oj]);
      if (std::abs(di - dj) <= kSameMotion * std::max(di, dj)) {
        members.push_back(oj);
        motion[oj] = -1;
        sum += energy[oj];
      }
    }
    const double percent = 100 * sum / total;
    if (percent < minPercent) {
      members.resize(begin);
      continue;
    }
    sets.push_back({i, begin, members.size(), percent});
    if (members.size() - begin > 1 && percent >= kShownPercent)
      ++shownPatterns[static_cast<std::size_t>(plan.pattern[i])];
  }
  // Largest first; equal shares in the order of kind and geometry of their first members.
  auto larger = [&](const Set& a, const Set& b) {
    if (a.percent != b.percent) return a.percent > b.percent;
    return plan.rank[a.first] < plan.rank[b.first];
  };
  const std::size_t kept = std::min(limit, sets.size());
  std::partial_sort(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(kept), sets.end(),
                    larger);
  std::vector<BandContribution> out;
  out.reserve(kept);
  std::vector<std::size_t> set;
  for (std::size_t e = 0; e < kept; ++e) {
    const Set& s = sets[e];
    set.clear();
    for (std::size_t m = s.begin; m < s.end; ++m) set.push_back(plan.order[members[m]]);
    // The set in the order the coordinates were made.
    std::sort(set.begin(), set.end());
    const InternalCoordinate& first = coords[s.first];
    BandContribution b;
    b.kind = first.kind;
    b.percent = s.percent;
    for (std::size_t k : set) b.atoms.push_back(coords[k].atoms);
    // A set is named by its element pattern, "O-H stretch (2)", unless another shown set has
    // the same pattern: then by its first member, "C3-C4 torsion (2)", so the two can be told
    // apart.
    if (set.size() == 1) {
      b.label = first.label;
    } else {
      b.label = shownPatterns[static_cast<std::size_t>(plan.pattern[s.first])] > 1 ? first.label
                                                                                   : first.pattern;
      b.label += " (" + std::to_string(set.size()) + ")";
    }
    out.push_back(std::move(b));
  }
  return out;
}

// Everything of the model and its coordinates that every mode's band character uses.
struct BandCharacterBasis {
  const MoleculeModel& model;
  const std::vector<InternalCoordinate>& coords;
  SetPlan plan;
  FlatB b;
  RigidMotionBasis rigid;
  BandCharacterBasis(const MoleculeModel& m, const std::vector<InternalCoordinate>& c)
      : model(m), coords(c), plan(makePlan(c)), b(flatten(c, plan)), rigid(rigidMotionBasis(m)) {}
};

// Work space one mode after another reuses.
struct ModeWork {
  std::vector<double> squared, energy;
};

// dS of every row of B for displacement d: ds[r] (B d).
void rowMotions(const FlatB& b, const std::vector<double>& d, std::vector<double>& ds) {
  ds.assign(b.rowOf.size(), 0.0);
  for (std::size_t r = 0; r < ds.size(); ++r) {
    double sum = 0;
    for (std::size_t e = b.rowStart[r]; e < b.rowStart[r + 1]; ++e)
      sum += b.value[e] * d[b.index[e]];
    ds[r] = sum;
  }
}

// The band character of a mode of Cartesian displacement d (3N) whose rows of B move by
// ds[r * stride].
std::vector<BandContribution> bandCharacter(const BandCharacterBasis& basis,
                                            const std::vector<double>& d, const double* ds,
                                            std::size_t stride, double wavenumber,
                                            double minPercent, std::size_t limit, ModeWork& work) {
  if (basis.coords.empty() || isRigidMotion(basis.rigid, d, wavenumber)) return {};
  double cartesian = 0;
  for (double x : d) cartesian += x * x;
  if (!std::isfinite(cartesian) || cartesian == 0) return {};

  const std::size_t n = basis.coords.size();
  work.squared.assign(n, 0.0);  // |dS|^2
  work.energy.assign(n, 0.0);   // |dS|^2 / G_ii
  const FlatB& b = basis.b;
  double moved = 0, total = 0;
  for (std::size_t r = 0; r < b.rowOf.size(); ++r) {
    const double s2 = ds[r * stride] * ds[r * stride];
    work.squared[b.rowOf[r]] += s2;
    work.energy[b.rowOf[r]] += s2 * b.inverseG[r];
    moved += s2;
    total += s2 * b.inverseG[r];
  }
  if (!(moved > kNoInternalMotion * cartesian) || !(total > 0)) return {};
  return contributionsOf(basis.coords, basis.plan, work.squared, work.energy, total, minPercent,
                         limit);
}

}  // namespace

std::vector<BandContribution> BandCharacter(const MoleculeModel& model,
                                            const std::vector<InternalCoordinate>& coords, int mode,
                                            double minPercent) {
  if (mode < 1 || mode > model.ModeCount || coords.empty()) return {};
  const std::vector<double> d = displacementOf(model, mode);
  if (d.empty()) return {};
  const BandCharacterBasis basis(model, coords);
  ModeWork work;
  std::vector<double> ds;
  rowMotions(basis.b, d, ds);
  return bandCharacter(basis, d, ds.data(), 1, model.Freq[mode], minPercent, SIZE_MAX, work);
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
  if (coords.empty() || model.ModeCount < 1) return texts;
  const BandCharacterBasis basis(model, coords);
  // B times the modes, a block of modes at a time: row r of CartDisp holds coordinate r of
  // every mode side by side, so each entry of B adds to a block's dS in one sweep.
  const FlatB& b = basis.b;
  const std::size_t dim = 3 * static_cast<std::size_t>(model.AtomCount);
  if (model.CartDisp.rows() < static_cast<int>(dim) + 1) return texts;
  const std::size_t modes =
      static_cast<std::size_t>(std::max(0, std::min(model.ModeCount, model.CartDisp.cols() - 1)));
  constexpr std::size_t kBlock = 64;
  std::vector<double> ds(b.rowOf.size() * kBlock);
  std::vector<double> d(dim);
  ModeWork work;
  for (std::size_t first = 0; first < modes; first += kBlock) {
    const std::size_t width = std::min(kBlock, modes - first);
    std::fill(ds.begin(), ds.end(), 0.0);
    for (std::size_t r = 0; r < b.rowOf.size(); ++r) {
      double* to = &ds[r * kBlock];
      for (std::size_t e = b.rowStart[r]; e < b.rowStart[r + 1]; ++e) {
        const float* from = model.CartDisp[static_cast<int>(b.index[e]) + 1] + first + 1;
        const double v = b.value[e];
#pragma omp simd
        for (std::size_t j = 0; j < width; ++j) to[j] += v * from[j];
      }
    }
    for (std::size_t j = 0; j < width; ++j) {
      const int mode = static_cast<int>(first + j) + 1;
      for (std::size_t i = 0; i < dim; ++i) d[i] = model.CartDisp[static_cast<int>(i) + 1][mode];
      texts[static_cast<std::size_t>(mode)] =
          BandCharacterText(bandCharacter(basis, d, &ds[j], kBlock, model.Freq[mode], kShownPercent,
                                          static_cast<std::size_t>(std::max(count, 0)), work),
                            count);
    }
  }
  return texts;
}

}  // namespace nmv
