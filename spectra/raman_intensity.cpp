// Raman intensities: the activities weighted by the scattered light's fourth power and the
// thermal population of the vibration's ground state.
#include "spectra/raman_intensity.h"

#include <cmath>

namespace nmv {

double RamanIntensityFactor(double freq, double laserNm, double temperature) {
  const double nu = std::fabs(freq);
  const double nu0 = 1e7 / laserNm;
  if (!(nu > 0) || !(nu < nu0)) return 0;
  const double d = nu0 - nu;
  // 1 - exp(-x) loses its digits for small x; expm1 keeps them.
  return d * d * d * d / nu / -std::expm1(-kSecondRadiationConstant * nu / temperature);
}

int ToRamanIntensities(std::vector<Stick>& sticks, double laserNm, double temperature) {
  std::vector<Stick> kept;
  kept.reserve(sticks.size());
  for (Stick st : sticks) {
    const double f = RamanIntensityFactor(st.freq, laserNm, temperature);
    if (f == 0) continue;
    st.strength *= f;
    kept.push_back(st);
  }
  const int left = static_cast<int>(sticks.size() - kept.size());
  sticks.swap(kept);
  return left;
}

std::optional<float> DepolarisationOf(const MoleculeModel& model, int mode) {
  if (mode < 1 || mode >= static_cast<int>(model.DepolRatio.size()) ||
      mode >= static_cast<int>(model.RamanActivity.size()))
    return std::nullopt;
  const float activity = model.RamanActivity[mode], ratio = model.DepolRatio[mode];
  if (activity == 0 || IsUnknownValue(activity) || IsUnknownValue(ratio)) return std::nullopt;
  return ratio;
}

}  // namespace nmv
