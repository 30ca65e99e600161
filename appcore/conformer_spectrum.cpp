// Conformer weights and laser intensities.
#include "appcore/conformer_spectrum.h"

#include <stdexcept>

#include "model/number_text.h"
#include "spectra/raman_intensity.h"

namespace nmv {

// Every file is read before any weight changes, so a missing energy leaves all conformers as they
// were. The energies list holds only found values, but it is used only when none is missing, so it
// stays aligned with the conformers.
void WeighConformers(std::vector<Conformer>& conformers, std::optional<EnergyKind> energy,
                     const std::vector<double>& weights, double temperature) {
  if (energy) {
    std::vector<std::string> missing;
    std::vector<double> energies;
    std::vector<std::optional<double>> read;
    for (const Conformer& c : conformers) {
      read.push_back(ReadEnergy(c.path, *energy));
      if (!read.back())
        missing.push_back(c.path);
      else
        energies.push_back(*read.back());
    }
    if (!missing.empty()) {
      std::string names;
      for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
      throw std::runtime_error(std::string("no energy \"") + EnergyMarker(*energy) +
                               "\" (nor its ORCA counterpart) in " + names +
                               "; give the populations with --weights");
    }
    const auto w = BoltzmannWeights(energies, temperature);
    for (std::size_t i = 0; i < conformers.size(); ++i) {
      conformers[i].energy = read[i];
      conformers[i].weight = w[i];
    }
  } else if (!weights.empty()) {
    const auto w = NormalisedWeights(weights);
    // Weights are applied only up to the shorter list; extra conformers keep their weight.
    for (std::size_t i = 0; i < conformers.size() && i < w.size(); ++i) conformers[i].weight = w[i];
  }
}

void ToLaserIntensities(ModeStrengths& strengths, double laserNm, double temperature) {
  // ToRamanIntensities returns how many modes it dropped; that count alone triggers the warning.
  const int left = ToRamanIntensities(strengths.sticks, laserNm, temperature);
  if (left > 0)
    strengths.warnings.push_back(std::to_string(left) +
                                 " mode(s) at or above the laser's wavenumber left out");
}

void LabelLaserIntensities(BandSpectrumResult& result, double laserNm, double temperature) {
  const std::string conditions =
      "(laser " + GeneralText(laserNm, 6) + " nm; " + GeneralText(temperature, 6) + " K)";
  result.curveLabel = "Raman intensity per cm^-1 " + conditions;
  result.stickLabel = "Raman intensity " + conditions;
}

}  // namespace nmv
