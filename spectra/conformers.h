// Conformer populations: Boltzmann weights from the energies in the output files, or given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nmv {

enum class EnergyKind { FreeEnergy, Scf };

// The last energy of the kind in an output file, in hartree:
//   FreeEnergy: Gaussian "Sum of electronic and thermal Free Energies=", ORCA
//               "Final Gibbs free energy";
//   Scf:        Gaussian "SCF Done:  E(...) =", ORCA "FINAL SINGLE POINT ENERGY".
// None when the file has no such line. Throws LoadError when the file cannot be read or the
// number after the marker is not one.
std::optional<double> ReadEnergy(const std::string& path, EnergyKind kind);
// The marker text of a kind, for messages.
const char* EnergyMarker(EnergyKind kind);

// Boltzmann populations exp(-(E_i - E_min) / (k T)), normalised to sum 1; energies in hartree,
// T in kelvin. Throws std::invalid_argument for T <= 0 or no energies.
std::vector<double> BoltzmannWeights(const std::vector<double>& energies, double temperature);

// User weights normalised to sum 1. Throws std::invalid_argument for a negative weight or a
// sum of zero.
std::vector<double> NormalisedWeights(const std::vector<double>& weights);

struct Conformer {
  std::string path;
  std::optional<double> energy;  // hartree, when known
  double weight = 1;
};

// The table printed for the user: file, energy, relative energy in kcal/mol and kJ/mol, weight
// in percent.
std::string ConformerTable(const std::vector<Conformer>& conformers);

}  // namespace nmv
