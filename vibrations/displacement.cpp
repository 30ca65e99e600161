// Geometries moved along one normal mode.
#include "vibrations/displacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "model/number_text.h"
#include "vibrations/atom_masses.h"

namespace nmv {

// Gives sqrt(hbar / (mu omega)) in metres, then 1e10 turns it into Angstrom; omega = 2 pi c times
// the wavenumber, with c in cm/s so that cm-1 gives rad/s.
double ZeroPointLength(double reducedMass, double wavenumber) {
  constexpr double hbar = 1.054571817e-34, amu = 1.66053906660e-27, c = 2.99792458e10;
  const double omega = 2 * std::numbers::pi * c * wavenumber;
  return std::sqrt(hbar / (reducedMass * amu * omega)) * 1e10;
}

// Returns 0 when no frequency is negative; only a strictly smaller value replaces the best, so on
// a tie the lower mode number is kept.
int MostImaginaryMode(const MoleculeModel& m) {
  int best = 0;
  for (int k = 1; k <= m.ModeCount; ++k)
    if (m.Freq[k] < 0 && (best == 0 || m.Freq[k] < m.Freq[best])) best = k;
  return best;
}

std::vector<DisplacedFrame> DisplacedGeometries(const MoleculeModel& m, int mode, double amplitude,
                                                DisplacementUnit unit, int steps) {
  if (mode < 1 || mode > m.ModeCount)
    throw std::invalid_argument("mode " + std::to_string(mode) + " is not one of the " +
                                std::to_string(m.ModeCount) + " modes");
  if (!std::isfinite(amplitude) || amplitude == 0 || std::abs(amplitude) > 100)
    throw std::invalid_argument("the amplitude must be a number other than 0, at most 100");
  const int n = m.AtomCount;
  // The unit displacement of the mode.
  std::vector<double> d(3 * static_cast<std::size_t>(n));
  // norm sums the squares over the whole displacement, largest the squared length of the atom that
  // moves most.
  double norm = 0, largest = 0;
  for (int a = 1; a <= n; ++a) {
    double atom = 0;
    for (int c = 0; c < 3; ++c) {
      const double v = m.CartDisp[3 * (a - 1) + c + 1][mode];
      d[3 * (a - 1) + c] = v;
      norm += v * v;
      atom += v * v;
    }
    largest = std::max(largest, atom);
  }
  if (!(norm > 0)) throw std::invalid_argument("mode " + std::to_string(mode) + " moves no atom");
  norm = std::sqrt(norm);
  for (double& v : d) v /= norm;
  // largest is now that atom's length in the unit vector, so 1 / largest Angstrom per unit moves
  // it by exactly the amplitude: atoms displaced (1,0,0) and (0,1,0) give largest 1/sqrt(2),
  // perUnit sqrt(2).
  largest = std::sqrt(largest) / norm;

  // Angstrom per unit of amplitude along d.
  double perUnit = 1 / largest;
  if (unit == DisplacementUnit::NormalCoordinate) {
    // The absolute value lets a mode of negative frequency still have a normal coordinate of
    // finite length.
    const double f = std::abs(static_cast<double>(m.Freq[mode]));
    if (!(f > 0.1))
      throw std::invalid_argument("mode " + std::to_string(mode) +
                                  " has no frequency, so its normal coordinate has no length");
    double mu = 0;
    for (int a = 1; a <= n; ++a) {
      const std::size_t i = 3 * static_cast<std::size_t>(a - 1);
      const double moved = d[i] * d[i] + d[i + 1] * d[i + 1] + d[i + 2] * d[i + 2];
      // An atom that does not move adds nothing to mu, so it needs no mass.
      if (moved == 0) continue;
      const double mass = AtomMassOf(m, a);
      if (!(mass > 0))
        throw std::invalid_argument("atom " + std::to_string(a) + " (" +
                                    std::string(TrimBlanks(m.AtomSymbol[a])) +
                                    ") has no mass and no known element, so the normal "
                                    "coordinate has no length");
      // mu = sum m |d_atom|^2 over the unit vector, the reduced mass ZeroPointLength expects.
      mu += mass * moved;
    }
    perUnit = ZeroPointLength(mu, f);
  }
  // Any steps below 3 gives just the two ends.
  const int count = steps < 3 ? 2 : steps;
  std::vector<DisplacedFrame> frames(static_cast<std::size_t>(count));
  for (int f = 0; f < count; ++f) {
    DisplacedFrame& frame = frames[static_cast<std::size_t>(f)];
    // Evenly spaced from -A to +A: count 5 and A 1 give -1, -0.5, 0, 0.5, 1.
    frame.amplitude = -amplitude + 2 * amplitude * f / (count - 1);
    frame.coords.resize(d.size());
    for (int a = 1; a <= n; ++a)
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = 3 * static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(c);
        frame.coords[i] = m.Coords[a][c + 1] + frame.amplitude * perUnit * d[i];
      }
  }
  return frames;
}

}  // namespace nmv
