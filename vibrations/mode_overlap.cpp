// Mode overlaps as one matrix product (Eigen), assigned with the Hungarian method.
#include "vibrations/mode_overlap.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/number_text.h"
#include "vibrations/atom_masses.h"

namespace nmv {

namespace {

// Copies the 1-based Freq entries 1..ModeCount into a 0-based vector, so index k-1 holds mode k.
std::vector<double> frequencies(const MoleculeModel& m) {
  std::vector<double> f(m.ModeCount);
  for (int k = 1; k <= m.ModeCount; ++k) f[k - 1] = m.Freq[k];
  return f;
}

// Scales each column to length 1; columns of (near) zero length are left at zero.
void normaliseColumns(Eigen::Ref<Eigen::MatrixXd> q) {
  for (Eigen::Index k = 0; k < q.cols(); ++k) {
    const double n = q.col(k).norm();
    // The tiny threshold only guards the division; a mode with no motion keeps a zero column, so
    // all its overlaps come out 0 rather than NaN.
    if (n > 1e-300)
      q.col(k) /= n;
    else
      q.col(k).setZero();
  }
}

}  // namespace

// Writes straight into out through the column-major Map: one column per mode, each atom's three
// Cartesian displacements times the square root of its mass, then every column scaled to unit
// length.
std::vector<double> MassWeightedModes(const MoleculeModel& m) {
  const int n = m.AtomCount, modes = m.ModeCount, rows = 3 * n;
  std::vector<double> out(static_cast<std::size_t>(rows) * modes);
  Eigen::Map<Eigen::MatrixXd> q(out.data(), rows, modes);
  for (int a = 1; a <= n; ++a) {
    const double mass = AtomMassOf(m, a);
    // The negated test also rejects NaN, not only zero or negative masses.
    if (!(mass > 0))
      throw std::invalid_argument("atom " + std::to_string(a) + " (" +
                                  std::string(TrimBlanks(m.AtomSymbol[a])) +
                                  ") has no mass and no known element");
    const double w = std::sqrt(mass);
    for (int axis = 1; axis <= 3; ++axis) {
      // CartDisp rows are 1-based over the 3N coordinates; for atom 2, axis 3 this reads row 6 and
      // writes q row 5.
      const float* row = m.CartDisp[3 * (a - 1) + axis];
      for (int k = 1; k <= modes; ++k) q(3 * (a - 1) + axis - 1, k - 1) = w * row[k];
    }
  }
  normaliseColumns(q);
  return out;
}

ModeComparison CompareModes(const MoleculeModel& a, const MoleculeModel& b, bool matchAtoms) {
  if (a.ModeCount <= 0 || b.ModeCount <= 0)
    throw std::invalid_argument(std::string("the ") + (a.ModeCount <= 0 ? "first" : "second") +
                                " file holds no normal modes");
  ModeComparison c;
  c.alignment = AlignStructures(AtomSetOf(a), AtomSetOf(b), matchAtoms);
  c.freqA = frequencies(a);
  c.freqB = frequencies(b);

  // rows comes from A alone; AlignStructures has already thrown if B's atom count differs.
  const int n = a.AtomCount, rows = 3 * n;
  std::vector<double> qa = MassWeightedModes(a), qbRaw = MassWeightedModes(b);
  const Eigen::Map<const Eigen::MatrixXd> qA(qa.data(), rows, a.ModeCount);
  const Eigen::Map<const Eigen::MatrixXd> qbOwn(qbRaw.data(), rows, b.ModeCount);
  // B's vectors in A's frame and atom order: atom i of A takes the turned rows of its match.
  Eigen::Matrix3d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = c.alignment.fit.rotation[3 * i + j];
  // Only the rotation is applied, not the translation, because displacements are directions;
  // turning and permuting 3-row blocks keeps each column at unit length, so no second
  // normalisation is needed.
  Eigen::MatrixXd qB(rows, b.ModeCount);
  for (int i = 0; i < n; ++i)
    qB.middleRows<3>(3 * i).noalias() = r * qbOwn.middleRows<3>(3 * c.alignment.atomOfB[i]);

  Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> o(a.ModeCount,
                                                                           b.ModeCount);
  // Each entry (i, j) is the dot product of two unit columns, the cosine between A's mode i+1 and
  // B's mode j+1, between -1 and 1.
  o.noalias() = qA.transpose() * qB;
  c.overlap.rows = a.ModeCount;
  c.overlap.cols = b.ModeCount;
  // o is row-major, so its storage copies in row after row with entry (i, j) at i*cols+j, the
  // layout ScoreMatrix entries are indexed with here and in the atom pairing.
  c.overlap.score.assign(o.data(), o.data() + o.size());
  // The sign of a mode is arbitrary; rounding may take a unit overlap just above 1.
  for (double& x : c.overlap.score) x = std::min(1.0, std::fabs(x));
  // One B column per A row, chosen so that the summed absolute overlaps are largest.
  c.modeOfB = MaximumAssignment(c.overlap);
  return c;
}

std::vector<ModePair> ModePairs(const ModeComparison& c) {
  std::vector<ModePair> out;
  // Marks the B modes already given to an A mode, so the second loop appends only the leftovers.
  std::vector<char> taken(c.freqB.size(), 0);
  for (std::size_t i = 0; i < c.freqA.size(); ++i) {
    ModePair p;
    p.modeA = static_cast<int>(i) + 1;
    p.freqA = c.freqA[i];
    // A missing or -1 assignment leaves modeB, freqB and overlap at 0, so the row counts as
    // unpaired.
    const int j = i < c.modeOfB.size() ? c.modeOfB[i] : -1;
    if (j >= 0) {
      p.modeB = j + 1;
      p.freqB = c.freqB[j];
      p.overlap = c.overlap.at(static_cast<int>(i), j);
      taken[j] = 1;
    }
    out.push_back(p);
  }
  for (std::size_t j = 0; j < c.freqB.size(); ++j)
    if (!taken[j]) {
      ModePair p;
      p.modeB = static_cast<int>(j) + 1;
      p.freqB = c.freqB[j];
      out.push_back(p);
    }
  return out;
}

PairSummary SummaryOf(const std::vector<ModePair>& pairs) {
  PairSummary s;
  double sum = 0;
  // Starts at 1, the highest an overlap can be after the clamp in CompareModes, so any pair can
  // only lower it; reset to 0 below when nothing was paired.
  s.lowest = 1;
  for (const ModePair& p : pairs) {
    if (!p.Paired()) continue;
    ++s.pairs;
    // Example: A's mode 7 assigned B's mode 8 counts as one reordering.
    if (p.modeA != p.modeB) ++s.reordered;
    if (p.Low()) ++s.low;
    s.lowest = std::min(s.lowest, p.overlap);
    sum += p.overlap;
    s.maxFreqDifference = std::max(s.maxFreqDifference, std::fabs(p.freqB - p.freqA));
  }
  if (s.pairs == 0) s.lowest = 0;
  if (s.pairs > 0) s.meanOverlap = sum / s.pairs;
  return s;
}

}  // namespace nmv
