// What a band spectrum of several conformers, or of Raman intensities, adds to the job: the
// conformers' weights and the laser's intensities.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "appcore/band_spectrum_job.h"
#include "spectra/conformers.h"

namespace nmv {

// Weighs the conformers: by Boltzmann populations at `temperature` (K) of the energies of kind
// `energy` read from their files when `energy` is given, else by `weights` (one per conformer)
// normalised to sum 1 when given, else each keeps its weight. Throws std::runtime_error naming
// every file without that energy, and what BoltzmannWeights and NormalisedWeights throw; the
// weights are then unchanged.
void WeighConformers(std::vector<Conformer>& conformers, std::optional<EnergyKind> energy,
                     const std::vector<double>& weights, double temperature);

// Turns the Raman activities of `strengths` into intensities for a laser of `laserNm` nm at
// `temperature` K (ToRamanIntensities); the modes at or above the laser's wavenumber are left
// out with a warning in `strengths.warnings`.
void ToLaserIntensities(ModeStrengths& strengths, double laserNm, double temperature);

// Names the curve and the sticks of `result` as Raman intensities of that laser.
void LabelLaserIntensities(BandSpectrumResult& result, double laserNm, double temperature);

}  // namespace nmv
