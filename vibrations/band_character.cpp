// Kinetic-energy shares of the internal coordinates in a mode, summed over equivalent ones.
#include "vibrations/band_character.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>

namespace nmv {

namespace {

constexpr double kSameLength = 0.005;                          // Angstrom
constexpr double kSameAngle = 0.5 * std::numbers::pi / 180.0;  // radians
constexpr double kSameMotion = 0.05;                           // relative |dS|
// Below this share of the Cartesian motion's square, no internal coordinate moves: the mode is
// a translation or rotation.
constexpr double kNoInternalMotion = 1e-6;

// Mirror-image positions have wags of opposite sign: the same geometry.
double geometry(const InternalCoordinate& c) {
  return c.kind == InternalKind::Wag ? std::abs(c.value) : c.value;
}

double tolerance(InternalKind kind) {
  return kind == InternalKind::Stretch ? kSameLength : kSameAngle;
}

}  // namespace

std::vector<BandContribution> BandCharacter(const MoleculeModel& model,
                                            const std::vector<InternalCoordinate>& coords, int mode,
                                            double minPercent) {
  if (mode < 1 || mode > model.ModeCount || coords.empty()) return {};
  std::vector<double> d(3 * static_cast<std::size_t>(model.AtomCount));
  double cartesian = 0;
  for (std::size_t r = 0; r < d.size(); ++r) {
    d[r] = model.CartDisp[static_cast<int>(r) + 1][mode];
    cartesian += d[r] * d[r];
  }
  if (!std::isfinite(cartesian) || cartesian == 0) return {};

  const std::size_t n = coords.size();
  std::vector<double> squared(n);  // |dS|^2
  std::vector<double> energy(n);   // |dS|^2 / G_ii
  double moved = 0, total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const InternalCoordinate& c = coords[i];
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

  // Candidates for a set have one kind and one geometry: in this order they are neighbours, so
  // each coordinate is compared with the few of its own geometry only.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (coords[a].kind != coords[b].kind) return coords[a].kind < coords[b].kind;
    return geometry(coords[a]) < geometry(coords[b]);
  });
  std::vector<char> used(n, 0);
  std::vector<BandContribution> out;
  std::vector<std::size_t> firstOfSet;  // per entry of `out`
  for (std::size_t oi = 0; oi < n; ++oi) {
    const std::size_t i = order[oi];
    if (used[i]) continue;
    const InternalCoordinate& first = coords[i];
    const double di = std::sqrt(squared[i]);
    std::vector<std::size_t> set{i};
    for (std::size_t oj = oi + 1; oj < n; ++oj) {
      const std::size_t j = order[oj];
      const InternalCoordinate& other = coords[j];
      if (other.kind != first.kind || geometry(other) - geometry(first) > tolerance(first.kind))
        break;
      const double dj = std::sqrt(squared[j]);
      if (!used[j] && other.pattern == first.pattern &&
          std::abs(di - dj) <= kSameMotion * std::max(di, dj))
        set.push_back(j);
    }
    // The set in the order the coordinates were made.
    std::sort(set.begin(), set.end());
    double sum = 0;
    for (std::size_t k : set) {
      used[k] = 1;
      sum += energy[k];
    }
    const double percent = 100 * sum / total;
    if (percent < minPercent) continue;
    BandContribution b;
    b.kind = first.kind;
    b.percent = percent;
    for (std::size_t k : set) b.atoms.push_back(coords[k].atoms);
    b.label = set.size() == 1 ? first.label : first.pattern;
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

std::vector<BandContribution> BandCharacter(const MoleculeModel& model, int mode,
                                            double minPercent) {
  return BandCharacter(model, MakeInternalCoordinates(model), mode, minPercent);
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
  for (int k = 1; k <= model.ModeCount; ++k)
    texts[static_cast<std::size_t>(k)] =
        BandCharacterText(BandCharacter(model, coords, k, kShownPercent), count);
  return texts;
}

}  // namespace nmv
