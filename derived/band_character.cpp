// Relative internal-coordinate displacements of a mode, summed over equivalent coordinates.
#include "derived/band_character.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nmv {

namespace {

// Two coordinates count as the same motion only within these limits: lengths within 0.005 Å,
// angles within 0.5 degree, and |dS| values within 5 % of the larger one.
constexpr double kSameLength = 0.005;                          // Angstrom
constexpr double kSameAngle = 0.5 * std::numbers::pi / 180.0;  // radians
constexpr double kSameMotion = 0.05;                           // relative |dS|
// Below this share of the Cartesian motion's square, no internal coordinate moves: the mode is
// a translation or rotation.
constexpr double kNoInternalMotion = 1e-6;

// Holds one coordinate's motion in the mode. `c` points into the caller's `coords`, so that vector
// must outlive this record. `squared` sums dS^2 over all of the coordinate's B rows. `used` marks
// a coordinate already put into a group.
struct Moved {
  const InternalCoordinate* c = nullptr;
  std::string pattern;
  double squared = 0;  // |dS|^2
  bool used = false;
};

// Mirror-image positions have torsions and wags of opposite sign: the same geometry.
double geometry(const InternalCoordinate& c) {
  return c.kind == InternalKind::Torsion || c.kind == InternalKind::Wag ? std::abs(c.value)
                                                                        : c.value;
}

// Stretches are compared with the length limit; every other kind uses the angle limit. The motion
// test compares |dS|, not its square. For example, 0.100 and 0.104 differ by 0.004, which is
// within 0.05 * 0.104 = 0.0052, so they are equivalent.
bool equivalent(const Moved& a, const Moved& b) {
  if (a.c->kind != b.c->kind || a.pattern != b.pattern) return false;
  const double tolerance = a.c->kind == InternalKind::Stretch ? kSameLength : kSameAngle;
  if (std::abs(geometry(*a.c) - geometry(*b.c)) > tolerance) return false;
  const double da = std::sqrt(a.squared), db = std::sqrt(b.squared);
  return std::abs(da - db) <= kSameMotion * std::max(da, db);
}

}  // namespace

std::vector<BandContribution> BandCharacter(const MoleculeModel& model,
                                            const std::vector<InternalCoordinate>& coords,
                                            int mode) {
  // Modes are 1-based. A mode out of range, or an empty coordinate list, gives no contributions.
  if (mode < 1 || mode > model.ModeCount || coords.empty()) return {};
  // Flattens column `mode` of CartDisp rows 1..3N into a 0-based vector, the form RowTimes takes
  // for each B row.
  std::vector<double> d(3 * static_cast<std::size_t>(model.AtomCount));
  double cartesian = 0;
  for (std::size_t r = 0; r < d.size(); ++r) {
    d[r] = model.CartDisp[static_cast<int>(r) + 1][mode];
    cartesian += d[r] * d[r];
  }
  // A mode with no Cartesian motion, or with NaN or infinite values, has no band character.
  if (!std::isfinite(cartesian) || cartesian == 0) return {};

  std::vector<Moved> moved;
  double total = 0;
  for (const InternalCoordinate& c : coords) {
    Moved m;
    m.c = &c;
    m.pattern = InternalCoordinatePattern(model, c);
    for (const BRow& row : c.rows) {
      const double ds = RowTimes(row, d);
      m.squared += ds * ds;
    }
    total += m.squared;
    moved.push_back(std::move(m));
  }
  // The comparison is written negated so that a NaN total also returns empty.
  if (!(total > kNoInternalMotion * cartesian)) return {};

  std::vector<BandContribution> out;
  // Grouping is greedy. Each coordinate not yet used starts a set and takes every later unused
  // coordinate equivalent to it. Members are compared with the first coordinate only, not with
  // each other.
  for (std::size_t i = 0; i < moved.size(); ++i) {
    if (moved[i].used) continue;
    std::vector<std::size_t> set{i};
    for (std::size_t j = i + 1; j < moved.size(); ++j)
      if (!moved[j].used && equivalent(moved[i], moved[j])) set.push_back(j);
    BandContribution b;
    b.kind = moved[i].c->kind;
    double sum = 0;
    for (std::size_t k : set) {
      moved[k].used = true;
      sum += moved[k].squared;
      b.atoms.push_back(moved[k].c->atoms);
    }
    // Each share is taken of the total over all coordinates, so the percents of all groups add up
    // to 100.
    b.percent = 100 * sum / total;
    b.label = set.size() == 1 ? InternalCoordinateLabel(model, *moved[i].c)
                              : moved[i].pattern + " (" + std::to_string(set.size()) + ")";
    out.push_back(std::move(b));
  }
  // A stable sort keeps groups with equal percents in the order of the coordinate list.
  std::stable_sort(
      out.begin(), out.end(),
      [](const BandContribution& a, const BandContribution& b) { return a.percent > b.percent; });
  return out;
}

// Builds the internal coordinates on every call. BandCharacterTexts builds them once for all
// modes.
std::vector<BandContribution> BandCharacter(const MoleculeModel& model, int mode) {
  return BandCharacter(model, MakeInternalCoordinates(model), mode);
}

std::string BandCharacterText(const std::vector<BandContribution>& contributions, int count) {
  std::string text;
  // The list is sorted in descending order, so the first share under 0.5 % ends the text: every
  // later share is smaller.
  for (int i = 0; i < count && i < static_cast<int>(contributions.size()); ++i) {
    const BandContribution& b = contributions[static_cast<std::size_t>(i)];
    // A share that rounds to 0 % says nothing about the band.
    if (b.percent < 0.5) break;
    if (i > 0) text += ", ";
    text += b.label + " " + std::to_string(static_cast<int>(std::lround(b.percent))) + " %";
  }
  return text;
}

std::vector<std::string> BandCharacterTexts(const MoleculeModel& model, int count) {
  // Index 0 stays an empty string so that texts[k] belongs to mode k. A negative ModeCount gives a
  // single empty entry.
  std::vector<std::string> texts(static_cast<std::size_t>(std::max(model.ModeCount, 0)) + 1);
  const auto coords = MakeInternalCoordinates(model);
  for (int k = 1; k <= model.ModeCount; ++k)
    texts[static_cast<std::size_t>(k)] = BandCharacterText(BandCharacter(model, coords, k), count);
  return texts;
}

}  // namespace nmv
