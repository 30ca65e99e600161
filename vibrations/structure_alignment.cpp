// Atom matching and the Kabsch fit, with Eigen's SVD and eigen-solver.
#include "vibrations/structure_alignment.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "vibrations/hungarian_assignment.h"

namespace nmv {

namespace {

// The i-th point (0-based) of a flat x,y,z list; the caller keeps 3i+2 within the vector.
Eigen::Vector3d point(const std::vector<double>& xyz, int i) {
  return {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
}

Eigen::Vector3d centroid(const std::vector<double>& xyz) {
  Eigen::Vector3d c = Eigen::Vector3d::Zero();
  const int n = static_cast<int>(xyz.size() / 3);
  for (int i = 0; i < n; ++i) c += point(xyz, i);
  // Unweighted mean of the points; an empty list gives the origin instead of dividing by zero.
  return n > 0 ? Eigen::Vector3d(c / n) : c;
}

// Copies the Eigen rotation into RigidFit's row-major array, element (i, j) at 3i+j.
RigidFit fitOf(const Eigen::Matrix3d& r, const Eigen::Vector3d& ca, const Eigen::Vector3d& cb) {
  RigidFit f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) f.rotation[3 * i + j] = r(i, j);
    f.centreA[i] = ca[i];
    f.centreB[i] = cb[i];
  }
  return f;
}

// Moves B's point i and compares it with A's point i, so b must already be in A's atom order; no
// points gives 0.
double rmsdOf(const RigidFit& f, const std::vector<double>& a, const std::vector<double>& b) {
  const int n = static_cast<int>(a.size() / 3);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const auto m = f.Apply(&b[3 * i]);
    for (int k = 0; k < 3; ++k) sum += (m[k] - a[3 * i + k]) * (m[k] - a[3 * i + k]);
  }
  return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// B's coordinates in the order of A's atoms.
std::vector<double> reorder(const std::vector<double>& xyz, const std::vector<int>& atomOfB) {
  // Example: atomOfB = {2, 0, 1} puts B's atom 2 first, then atoms 0 and 1.
  std::vector<double> out(3 * atomOfB.size());
  for (std::size_t i = 0; i < atomOfB.size(); ++i)
    for (int k = 0; k < 3; ++k) out[3 * i + k] = xyz[3 * atomOfB[i] + k];
  return out;
}

// The atoms of each element, in the order the set lists them.
std::map<std::string, std::vector<int>> byElement(const AtomSet& s) {
  // The map sorts groups by label, and indices stay ascending within a group because the loop runs
  // in order.
  std::map<std::string, std::vector<int>> groups;
  for (int i = 0; i < s.count(); ++i) groups[s.element[i]].push_back(i);
  return groups;
}

// Pairs the atoms of each element so that the summed cost(atom of A, atom of B) is least.
template <class Cost>
std::vector<int> pairWithinElements(const std::map<std::string, std::vector<int>>& groupsA,
                                    const std::map<std::string, std::vector<int>>& groupsB,
                                    int count, const Cost& cost) {
  std::vector<int> atomOfB(count, -1);
  for (const auto& [element, atomsA] : groupsA) {
    // at() needs every element of A present in B; MatchAtoms checks that, with equal counts,
    // before any call, so each score block is square.
    const std::vector<int>& atomsB = groupsB.at(element);
    const int n = static_cast<int>(atomsA.size());
    ScoreMatrix s{n, n, std::vector<double>(static_cast<std::size_t>(n) * n)};
    // Costs are negated so that the maximum-sum assignment yields the least summed cost.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        s.score[static_cast<std::size_t>(i) * n + j] = -cost(atomsA[i], atomsB[j]);
    const std::vector<int> col = MaximumAssignment(s);
    // Every atom belongs to exactly one element group, so once all groups are done every entry of
    // atomOfB is set.
    for (int i = 0; i < n; ++i) atomOfB[atomsA[i]] = atomsB[col[i]];
  }
  return atomOfB;
}

// Each atom's distances to all the others, sorted: the same for an atom whatever the frame.
std::vector<std::vector<double>> distanceProfiles(const AtomSet& s) {
  const int n = s.count();
  std::vector<std::vector<double>> out(n);
  for (int i = 0; i < n; ++i) {
    out[i].reserve(n);
    for (int j = 0; j < n; ++j)
      if (j != i) out[i].push_back((point(s.xyz, i) - point(s.xyz, j)).norm());
    // Sorting removes the dependence on atom order, so the same molecule in any frame or listing
    // gives alike profiles, each of length n-1.
    std::sort(out[i].begin(), out[i].end());
  }
  return out;
}

// Principal axes of the points (unit weights), as columns, right-handed.
Eigen::Matrix3d principalAxes(const std::vector<double>& xyz) {
  const Eigen::Vector3d c = centroid(xyz);
  Eigen::Matrix3d cov = Eigen::Matrix3d::Zero();
  for (int i = 0; i < static_cast<int>(xyz.size() / 3); ++i) {
    const Eigen::Vector3d d = point(xyz, i) - c;
    cov += d * d.transpose();
  }
  // The solver returns eigenvectors ordered by ascending eigenvalue, so the columns run from the
  // direction of least spread to the greatest.
  Eigen::Matrix3d axes = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(cov).eigenvectors();
  // Flipping one axis makes the determinant +1, so the axes form a proper rotation and a fit built
  // from them takes no mirror image.
  if (axes.determinant() < 0) axes.col(2) = -axes.col(2);
  return axes;
}

}  // namespace

std::array<double, 3> RigidFit::Apply(const double* b) const {
  // Implements a = rotation * (b - centreB) + centreA.
  const double d[3] = {b[0] - centreB[0], b[1] - centreB[1], b[2] - centreB[2]};
  std::array<double, 3> out = Rotate(d);
  for (int k = 0; k < 3; ++k) out[k] += centreA[k];
  return out;
}

// Rotation only, no centres: for displacement vectors, which turn with the molecule but do not
// shift with it.
std::array<double, 3> RigidFit::Rotate(const double* v) const {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[i] = rotation[3 * i] * v[0] + rotation[3 * i + 1] * v[1] + rotation[3 * i + 2] * v[2];
  return out;
}

AtomSet AtomSetOf(const MoleculeModel& m) {
  AtomSet s;
  for (int a = 1; a <= m.AtomCount; ++a) {
    std::string e;
    // Only space characters are dropped; "Cl" and "CL" both become "cl".
    for (char ch : m.AtomSymbol[a])
      if (ch != ' ') e += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    s.element.push_back(e);
    for (int k = 1; k <= 3; ++k) s.xyz.push_back(m.Coords[a][k]);
  }
  return s;
}

RigidFit KabschFit(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size() || a.size() % 3 != 0)
    throw std::invalid_argument("the two structures do not hold the same number of points");
  const Eigen::Vector3d ca = centroid(a), cb = centroid(b);
  // The covariance of B's centred points against A's; with its SVD H = U S V^T, V U^T is the
  // rotation that best turns B onto A.
  Eigen::Matrix3d h = Eigen::Matrix3d::Zero();
  for (int i = 0; i < static_cast<int>(a.size() / 3); ++i)
    h += (point(b, i) - cb) * (point(a, i) - ca).transpose();
  const Eigen::JacobiSVD<Eigen::Matrix3d> svd(h, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Matrix3d fix = Eigen::Matrix3d::Identity();
  // A reflection fits mirror images better; the last (weakest) axis is flipped back.
  if ((svd.matrixV() * svd.matrixU().transpose()).determinant() < 0) fix(2, 2) = -1;
  // The RMSD is taken with the points in the order given, so a and b must list the same atoms at
  // the same index.
  RigidFit f = fitOf(svd.matrixV() * fix * svd.matrixU().transpose(), ca, cb);
  f.rmsd = rmsdOf(f, a, b);
  return f;
}

std::vector<int> MatchAtoms(const AtomSet& a, const AtomSet& b) {
  const int n = a.count();
  if (b.count() != n)
    throw std::invalid_argument("the structures hold " + std::to_string(n) + " and " +
                                std::to_string(b.count()) + " atoms");
  const auto groupsA = byElement(a), groupsB = byElement(b);
  for (const auto& [element, atoms] : groupsA) {
    const auto other = groupsB.find(element);
    // Since the totals are equal, matching each element of A by count also leaves B with no
    // element that A lacks.
    if (other == groupsB.end() || other->second.size() != atoms.size())
      throw std::invalid_argument(
          "the structures do not hold the same atoms: " + std::to_string(atoms.size()) +
          " of element \"" + element + "\" in the first, " +
          std::to_string(other == groupsB.end() ? 0 : other->second.size()) + " in the second");
  }

  // Pairs by distance once B is moved by `fit`, then fits again, until the pairing holds.
  auto refine = [&](std::vector<int> atomOfB) {
    RigidFit fit = KabschFit(a.xyz, reorder(b.xyz, atomOfB));
    // At most 20 rounds; the loop stops once the pairing found from the moved B is the one the fit
    // was made with.
    for (int round = 0; round < 20; ++round) {
      std::vector<double> moved(b.xyz.size());
      for (int j = 0; j < n; ++j) {
        const auto m = fit.Apply(&b.xyz[3 * j]);
        std::copy(m.begin(), m.end(), moved.begin() + 3 * j);
      }
      std::vector<int> next = pairWithinElements(groupsA, groupsB, n, [&](int i, int j) {
        return (point(a.xyz, i) - point(moved, j)).squaredNorm();
      });
      if (next == atomOfB) break;
      atomOfB = std::move(next);
      // The fit is rebuilt after each new pairing, so the returned rmsd always belongs to the
      // returned pairing, even after all 20 rounds.
      fit = KabschFit(a.xyz, reorder(b.xyz, atomOfB));
    }
    return std::pair{atomOfB, fit.rmsd};
  };

  std::vector<std::vector<int>> starts;
  {
    const auto pa = distanceProfiles(a), pb = distanceProfiles(b);
    // First start: pair by how alike the sorted distance profiles are, which needs no alignment at
    // all.
    starts.push_back(pairWithinElements(groupsA, groupsB, n, [&](int i, int j) {
      double d = 0;
      for (std::size_t k = 0; k < pa[i].size(); ++k)
        d += (pa[i][k] - pb[j][k]) * (pa[i][k] - pb[j][k]);
      return d;
    }));
  }
  // Principal axes against principal axes, in the four right-handed ways they can face.
  const Eigen::Matrix3d axesA = principalAxes(a.xyz), axesB = principalAxes(b.xyz);
  const Eigen::Vector3d ca = centroid(a.xyz), cb = centroid(b.xyz);
  // Each sign pattern has two minus signs or none, so its determinant is +1 and r stays a proper
  // rotation; the four cover the axis directions the eigen-solver may return either way.
  for (const auto& signs : {Eigen::Vector3d(1, 1, 1), Eigen::Vector3d(1, -1, -1),
                            Eigen::Vector3d(-1, 1, -1), Eigen::Vector3d(-1, -1, 1)}) {
    // Turns B's principal axes onto A's, about the centroids.
    const Eigen::Matrix3d r = axesA * signs.asDiagonal() * axesB.transpose();
    const RigidFit guess = fitOf(r, ca, cb);
    std::vector<double> moved(b.xyz.size());
    for (int j = 0; j < n; ++j) {
      const auto m = guess.Apply(&b.xyz[3 * j]);
      std::copy(m.begin(), m.end(), moved.begin() + 3 * j);
    }
    starts.push_back(pairWithinElements(groupsA, groupsB, n, [&](int i, int j) {
      return (point(a.xyz, i) - point(moved, j)).squaredNorm();
    }));
  }

  std::vector<int> best;
  double bestRmsd = std::numeric_limits<double>::infinity();
  // Five starts are refined: one from the distance profiles and four from the axes.
  for (const std::vector<int>& start : starts) {
    auto [atomOfB, rmsd] = refine(start);
    // A later start must beat the best by more than 1e-9 Angstrom, so near-ties keep the earlier
    // start.
    if (rmsd < bestRmsd - 1e-9) {
      best = std::move(atomOfB);
      bestRmsd = rmsd;
    }
  }
  return best;
}

StructureAlignment AlignStructures(const AtomSet& a, const AtomSet& b, bool matchAtoms) {
  if (a.count() != b.count())
    throw std::invalid_argument("the structures hold " + std::to_string(a.count()) + " and " +
                                std::to_string(b.count()) + " atoms");
  StructureAlignment out;
  // Identity pairing only when the element lists agree in the same order; a different order goes
  // to MatchAtoms, which also throws when the elements themselves differ.
  if (!matchAtoms && a.element == b.element) {
    out.atomOfB.resize(a.count());
    for (int i = 0; i < a.count(); ++i) out.atomOfB[i] = i;
  } else {
    out.atomOfB = MatchAtoms(a, b);
    out.reordered = true;
  }
  // Computed after either branch, so out.fit always belongs to out.atomOfB.
  out.fit = KabschFit(a.xyz, reorder(b.xyz, out.atomOfB));
  return out;
}

}  // namespace nmv
