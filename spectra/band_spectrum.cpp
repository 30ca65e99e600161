// Strengths from the model and their broadening onto a frequency grid.
#include "spectra/band_spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "model/input_format.h"
#include "model/number_text.h"

namespace nmv {

namespace {

const SpectrumKindInfo kKinds[] = {
    {"ir", "epsilon / L mol^-1 cm^-1", "D / 1e-40 esu^2 cm^2"},
    {"vcd", "delta epsilon / L mol^-1 cm^-1", "R / 1e-44 esu^2 cm^2"},
    {"raman", "Raman activity per cm^-1", "Raman activity (as in the file)"},
    {"roa", "ROA per cm^-1", "ROA (as in the file)"},
    {"dipole", "D / 1e-40 esu^2 cm^2 per cm^-1", "D / 1e-40 esu^2 cm^2"},
    {"rotatory", "R / 1e-44 esu^2 cm^2 per cm^-1", "R / 1e-44 esu^2 cm^2"},
};

// Stick strength per D^2 (1e-36 esu^2 cm^2) of the model's fields.
constexpr double kDipoleUnitsPerD2 = 1e4;    // to 1e-40 esu^2 cm^2
constexpr double kRotatoryUnitsPerD2 = 1e8;  // to 1e-44 esu^2 cm^2

// Curve factors per stick unit (before the factor nu): 1e-40 / 9.184e-39 and 1e-44 / 2.296e-39.
constexpr double kIrFactor = 1e-40 / 9.184e-39;
constexpr double kVcdFactor = 1e-44 / 2.296e-39;

// The distance beyond which a Gaussian contributes nothing a double can hold next to its peak
// (exp(-32) = 1.3e-14), in standard deviations.
constexpr double kGaussianReach = 8.0;

bool startsWith(const std::string& text, const char* prefix) {
  const std::string_view t = text, p = prefix;
  const auto first = t.find_first_not_of(' ');
  return first != std::string_view::npos && t.substr(first).starts_with(p);
}

// The chooser column (1..9) whose selection string starts with `prefix`, 0 when none does.
int chosenColumn(const TspectraformState& chooser, const char* prefix) {
  for (int c = 1; c <= 9; ++c)
    if (startsWith(chooser.Edit[c], prefix)) return c;
  return 0;
}

bool isGaussianColumns(const MoleculeModel& m) {
  return m.Facts.SpectraColumns;
}

bool anyNonZero(const Array1<float>& values, int count) {
  for (int k = 1; k <= count && k < static_cast<int>(values.size()); ++k)
    if (values[k] != 0.0f && !IsUnknownValue(values[k])) return true;
  return false;
}

bool columnNonZero(const MoleculeModel& m, int column) {
  for (int k = 1; k <= m.ModeCount && k < m.SpectraCols.rows(); ++k)
    if (m.SpectraCols[k][column] != 0.0f && !IsUnknownValue(m.SpectraCols[k][column])) return true;
  return false;
}

// Adds the Lorentzians of the bands four at a time (area factor a, centre c; p = d^2 + g^2) and
// returns how many it took. Built twice, for plain x86-64 and for AVX2 with FMA, the faster
// chosen when the program starts.
__attribute__((target_clones("avx2", "default"))) std::size_t addLorentzianQuads(
    const std::vector<std::pair<double, double>>& bands, double g2, const double* xs, double* ys,
    std::size_t n) {
  std::size_t b = 0;
  for (; b + 4 <= bands.size(); b += 4) {
    const double c1 = bands[b].first, c2 = bands[b + 1].first, c3 = bands[b + 2].first,
                 c4 = bands[b + 3].first;
    const double a1 = bands[b].second, a2 = bands[b + 1].second, a3 = bands[b + 2].second,
                 a4 = bands[b + 3].second;
    for (std::size_t j = 0; j < n; ++j) {
      const double x = xs[j];
      const double d1 = x - c1, d2 = x - c2, d3 = x - c3, d4 = x - c4;
      const double p1 = d1 * d1 + g2, p2 = d2 * d2 + g2, p3 = d3 * d3 + g2, p4 = d4 * d4 + g2;
      const double p12 = p1 * p2, p34 = p3 * p4;
      ys[j] += ((a1 * p2 + a2 * p1) * p34 + (a3 * p4 + a4 * p3) * p12) / (p12 * p34);
    }
  }
  return b;
}

}  // namespace

const SpectrumKindInfo& InfoOf(SpectrumKind kind) {
  return kKinds[static_cast<int>(kind)];
}

bool KindByName(const std::string& name, SpectrumKind& kind) {
  for (int k = 0; k < 6; ++k)
    if (name == kKinds[k].name) {
      kind = static_cast<SpectrumKind>(k);
      return true;
    }
  return false;
}

ModeStrengths StrengthsOf(const MoleculeModel& m, const TspectraformState& chooser,
                          SpectrumKind kind, bool includeImaginary) {
  ModeStrengths out;
  out.kind = kind;
  const int modes = std::min(m.ModeCount, m.ModeCapacity());

  // Where each mode's value comes from: a model field with a unit factor, or a chooser column.
  const Array1<float>* field = nullptr;
  int column = 0;
  double factor = 1;
  std::string source;
  switch (kind) {
    case SpectrumKind::Ir:
    case SpectrumKind::Dipole:
    case SpectrumKind::Vcd:
    case SpectrumKind::Rotatory: {
      const bool dipole = kind == SpectrumKind::Ir || kind == SpectrumKind::Dipole;
      field = dipole ? &m.DipStrength : &m.RotStrength;
      factor = dipole ? kDipoleUnitsPerD2 : kRotatoryUnitsPerD2;
      source = dipole ? "dipole strength" : "rotatory strength";
      // Gaussian 03/09 output carries its strengths in the chosen rows, in the units this
      // spectrum uses; a model that holds none of its own takes them from there.
      const int c = chosenColumn(chooser, dipole ? "Dip. str." : "Rot. str.");
      if (isGaussianColumns(m) && c > 0 && !anyNonZero(*field, modes) && columnNonZero(m, c)) {
        field = nullptr;
        column = c;
        factor = 1;
      }
      break;
    }
    case SpectrumKind::Raman: {
      field = &m.RamanActivity;
      source = "Raman activity";
      // Gaussian's ROA jobs print no plain Raman activity row, only the Raman intensities of
      // each scattering form ("Raman1 Fr= 1--" ...): a model without activities takes the first
      // chosen Raman row, as roa takes the first chosen ROA row.
      const int c = chosenColumn(chooser, "Raman");
      if (isGaussianColumns(m) && c > 0 && !anyNonZero(*field, modes) && columnNonZero(m, c)) {
        field = nullptr;
        column = c;
        source = "Raman (" + std::string(TrimBlanks(chooser.Edit[c])) + ")";
        out.row = std::string(TrimBlanks(chooser.Edit[c]));
      }
      break;
    }
    case SpectrumKind::Roa:
      column = isGaussianColumns(m) ? chosenColumn(chooser, "ROA") : 0;
      if (column == 0)
        throw std::runtime_error(
            "an ROA spectrum needs Gaussian 03 or 09 output with an ROA row among the chosen "
            "spectra (a selection string starting with \"ROA\")");
      source = "ROA (" + std::string(TrimBlanks(chooser.Edit[column])) + ")";
      out.row = std::string(TrimBlanks(chooser.Edit[column]));
      break;
  }

  for (int k = 1; k <= modes; ++k) {
    const double freq = m.Freq[k];
    if (!(std::fabs(freq) > 0.05)) continue;
    const float raw = field ? (k < static_cast<int>(field->size()) ? (*field)[k] : 0.0f)
                            : (k < m.SpectraCols.rows() ? m.SpectraCols[k][column] : 0.0f);
    if (IsUnknownValue(raw)) {
      ++out.unknownCount;
      continue;
    }
    if (freq < 0 && !includeImaginary) {
      ++out.imaginaryCount;
      continue;
    }
    out.sticks.push_back({k, freq, raw * factor, 1.0});
  }
  out.source = source;
  if (out.unknownCount > 0)
    out.warnings.push_back(std::to_string(out.unknownCount) +
                           " mode(s) left out: the file gives no " + source + " for them");
  if (out.imaginaryCount > 0)
    out.warnings.push_back(std::to_string(out.imaginaryCount) +
                           " mode(s) with an imaginary frequency left out");
  return out;
}

std::vector<double> GridOf(const BroadeningSettings& s) {
  if (!(s.step > 0)) throw std::invalid_argument("the step must be positive");
  if (!(s.fwhm > 0)) throw std::invalid_argument("the FWHM must be positive");
  if (!(s.scale > 0)) throw std::invalid_argument("the scale factor must be positive");
  if (!(s.to >= s.from) || !std::isfinite(s.from) || !std::isfinite(s.to))
    throw std::invalid_argument("the range must run from a lower to a higher frequency");
  // A point within a millionth of a step of `to` still counts: 0:4000:0.1 ends at 4000.
  const double span = (s.to - s.from) / s.step;
  if (span > 1e7) throw std::invalid_argument("the grid would have more than 10 million points");
  const std::size_t n = static_cast<std::size_t>(std::floor(span + 1e-6)) + 1;
  std::vector<double> x(n);
  for (std::size_t j = 0; j < n; ++j) x[j] = s.from + s.step * static_cast<double>(j);
  return x;
}

std::vector<double> BroadenSticks(const std::vector<Stick>& sticks, const BroadeningSettings& s) {
  const std::vector<double> x = GridOf(s);
  const std::size_t n = x.size();
  std::vector<double> y(n, 0.0);
  const double* xs = x.data();
  double* ys = y.data();
  if (s.shape == LineShape::Lorentzian) {
    // f(d) = (g / pi) / (d^2 + g^2), g the half width. Its tails are long, so every point counts.
    // The division is what costs: four bands share one, over their common denominator
    // (a1/p + a2/p' ... = (a1 q r s + ...) / (p q r s)), whose size stays far inside a double's
    // range for any grid of this world (p <= 1e16 for frequencies below 1e8 cm-1).
    const double g = 0.5 * s.fwhm, g2 = g * g;
    std::vector<std::pair<double, double>> bands;  // centre, area factor
    for (const Stick& st : sticks) {
      const double a = st.strength * st.weight * g / std::numbers::pi;
      if (a != 0) bands.push_back({s.scale * st.freq, a});
    }
    const std::size_t b = addLorentzianQuads(bands, g2, xs, ys, n);
    for (std::size_t k = b; k < bands.size(); ++k) {
      const double c = bands[k].first, a = bands[k].second;
      for (std::size_t j = 0; j < n; ++j) {
        const double d = xs[j] - c;
        ys[j] += a / (d * d + g2);
      }
    }
  } else {
    // f(d) = exp(-d^2 / (2 sigma^2)) / (sigma sqrt(2 pi)), cut where it is below double noise.
    const double sigma = s.fwhm / (2.0 * std::sqrt(2.0 * std::numbers::ln2));
    const double norm = 1.0 / (sigma * std::sqrt(2.0 * std::numbers::pi));
    const double k = -0.5 / (sigma * sigma);
    const double reach = kGaussianReach * sigma;
    for (const Stick& st : sticks) {
      const double a = st.strength * st.weight * norm;
      if (a == 0) continue;
      const double c = s.scale * st.freq;
      const double lo = std::ceil((c - reach - s.from) / s.step);
      const double hi = std::floor((c + reach - s.from) / s.step);
      if (hi < 0 || lo > static_cast<double>(n - 1)) continue;
      const std::size_t j0 = lo < 0 ? 0 : static_cast<std::size_t>(lo);
      const std::size_t j1 = std::min(n - 1, static_cast<std::size_t>(hi));
      for (std::size_t j = j0; j <= j1; ++j) {
        const double d = xs[j] - c;
        ys[j] += a * std::exp(k * d * d);
      }
    }
  }
  if (s.kind == SpectrumKind::Ir || s.kind == SpectrumKind::Vcd) {
    const double f = s.kind == SpectrumKind::Ir ? kIrFactor : kVcdFactor;
    for (std::size_t j = 0; j < n; ++j) ys[j] *= f * std::fabs(xs[j]);
  }
  return y;
}

}  // namespace nmv
