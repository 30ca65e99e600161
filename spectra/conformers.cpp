// Energies read from output files and the populations of conformers.
#include "spectra/conformers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "model/errors.h"
#include "model/number_text.h"

namespace nmv {

namespace {

// Boltzmann constant in hartree per kelvin, so kT has the same unit as the energies; at 298.15 K,
// kT is about 9.44e-4 hartree.
constexpr double kBoltzmannHartreePerKelvin = 3.166811563e-6;
// Turns hartree differences into the table's kcal/mol column, so 0.001 hartree prints as 0.627.
constexpr double kKcalPerHartree = 627.5094740631;
constexpr double kKjPerHartree = 2625.4996394799;

// Tells how to find the number after a marker in an output line.
struct Marker {
  const char* text;  // what stands before the number
  bool afterEquals;  // the number follows the first "=" after the marker
};

// Every marker of the chosen kind is tried on each line, so files from either program are read by
// the same loop.
const Marker kFree[] = {{"Sum of electronic and thermal Free Energies=", false},
                        {"Final Gibbs free energy", false}};
const Marker kScf[] = {{"SCF Done:", true}, {"FINAL SINGLE POINT ENERGY", false}};

}  // namespace

const char* EnergyMarker(EnergyKind kind) {
  return kind == EnergyKind::FreeEnergy ? "Sum of electronic and thermal Free Energies="
                                        : "SCF Done:";
}

std::optional<double> ReadEnergy(const std::string& path, EnergyKind kind) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw LoadError("Cannot read the file " + path + ": it is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError("Cannot read the file " + path);
  std::optional<double> last;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    for (const Marker& m : kind == EnergyKind::FreeEnergy ? kFree : kScf) {
      const std::size_t at = line.find(m.text);
      if (at == std::string::npos) continue;
      // The search starts just past the marker or, for afterEquals markers, just past the first
      // "=" after it, skipping the "E(...)" part of an SCF line.
      std::size_t p = at + std::string_view(m.text).size();
      if (m.afterEquals) {
        p = line.find('=', p);
        if (p == std::string::npos) continue;
        ++p;
      }
      while (p < line.size() && (line[p] == ' ' || line[p] == '.' || line[p] == '\t')) ++p;
      std::size_t q = p;
      while (q < line.size() && line[q] != ' ' && line[q] != '\t' && line[q] != '\r') ++q;
      double v;
      const auto r = std::from_chars(line.data() + p, line.data() + q, v);
      // The whole token must parse and be finite; a bad number stops the read instead of being
      // skipped.
      if (r.ec != std::errc() || r.ptr != line.data() + q || !std::isfinite(v))
        FailAt(path, lineNo, static_cast<int>(p) + 1,
               std::string("expected an energy after \"") + m.text + "\", found \"" +
                   line.substr(p, q - p) + "\"");
      // Each later match overwrites the earlier one, so the last energy in the file is returned;
      // with no match the result stays empty.
      last = v;
    }
  }
  return last;
}

std::vector<double> BoltzmannWeights(const std::vector<double>& energies, double temperature) {
  // The negated test also rejects NaN.
  if (!(temperature > 0)) throw std::invalid_argument("the temperature must be above 0 K");
  if (energies.empty()) throw std::invalid_argument("no energies to weight");
  // Measuring from the lowest energy keeps every exponent at or below zero, so exp cannot
  // overflow. For two energies 0.001 hartree apart at 298.15 K the raw weights are 1 and 0.347,
  // which normalise to 0.742 and 0.258.
  const double lowest = *std::min_element(energies.begin(), energies.end());
  const double kT = kBoltzmannHartreePerKelvin * temperature;
  std::vector<double> w(energies.size());
  double sum = 0;
  for (std::size_t i = 0; i < energies.size(); ++i)
    sum += w[i] = std::exp(-(energies[i] - lowest) / kT);
  for (double& x : w) x /= sum;
  return w;
}

std::vector<double> NormalisedWeights(const std::vector<double>& weights) {
  double sum = 0;
  for (double x : weights) {
    // The negated test rejects NaN as well as negative weights.
    if (!(x >= 0) || !std::isfinite(x))
      throw std::invalid_argument("weights must be numbers of at least 0");
    sum += x;
  }
  if (!(sum > 0)) throw std::invalid_argument("the weights add up to zero");
  std::vector<double> w(weights);
  for (double& x : w) x /= sum;
  return w;
}

std::string ConformerTable(const std::vector<Conformer>& conformers) {
  // Only known energies set the minimum; rows without an energy print dashes.
  double lowest = INFINITY;
  for (const Conformer& c : conformers)
    if (c.energy) lowest = std::min(lowest, *c.energy);
  std::string out = "conformer  energy/hartree  dE/kcal mol-1  dE/kJ mol-1  weight/%  file\n";
  int i = 0;
  for (const Conformer& c : conformers) {
    ++i;
    out += PadLeft(std::to_string(i), 9) + "  ";
    if (c.energy)
      out += PadLeft(FixedText(*c.energy, 6), 14) + "  " +
             PadLeft(FixedText((*c.energy - lowest) * kKcalPerHartree, 3), 13) + "  " +
             PadLeft(FixedText((*c.energy - lowest) * kKjPerHartree, 3), 11) + "  ";
    else
      out += PadLeft("-", 14) + "  " + PadLeft("-", 13) + "  " + PadLeft("-", 11) + "  ";
    // The weight is shown as a percent with two decimals.
    out += PadLeft(FixedText(100 * c.weight, 2), 8) + "  " + c.path + "\n";
  }
  return out;
}

}  // namespace nmv
