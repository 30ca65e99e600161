// Raman intensities from Raman activities, for a given exciting line and temperature.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/molecule_model.h"
#include "spectra/band_spectrum.h"

namespace nmv {

// The second radiation constant hc/k in cm K.
inline constexpr double kSecondRadiationConstant = 1.438777;

// The ranges the command accepts: the exciting line in nm and the sample's temperature in K.
inline constexpr double kShortestLaserNm = 100, kLongestLaserNm = 2000;
inline constexpr double kLowestTemperature = 1, kHighestTemperature = 5000;

// The factor that turns the Raman activity S of a band at `freq` (cm-1) into its Stokes
// intensity for a laser of `laserNm` (nm) at `temperature` (K):
//   (nu0 - nu)^4 / nu / (1 - exp(-hc nu / kT)),  nu0 = 1e7 / laserNm,
// in cm^-3 (the constant of proportionality left out). |freq| is used for imaginary modes.
// 0 where the band is not below nu0 (no Stokes line) or at nu = 0.
double RamanIntensityFactor(double freq, double laserNm, double temperature);

// Multiplies each stick's strength by its factor; the sticks whose factor is 0 (at or above the
// laser's wavenumber) are left out. Returns how many were left out.
int ToRamanIntensities(std::vector<Stick>& sticks, double laserNm, double temperature);

// The depolarisation ratio of `mode` where it means something: a mode with a Raman activity.
// A ratio of a mode the file gives no or zero activity for (a Raman-inactive band divides noise
// by noise) or an unknown ratio is none, in every table and in `nmv info --json` (null).
std::optional<float> DepolarisationOf(const MoleculeModel& model, int mode);

}  // namespace nmv
