// The loaded calculation: atoms, normal modes as a Cartesian displacement matrix, intensities.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/arrays.h"
#include "model/input_format.h"

namespace nmv {

// A per-mode value that the file holds but does not give as a number (a Fortran overflow field
// of asterisks) is stored as this quiet NaN. Whatever consumes such a value tests it with
// IsUnknownValue: it is never drawn, summed, or written as a number (file.tab writes "NaN", JSON
// null).
inline constexpr float kUnknownValue = std::numeric_limits<float>::quiet_NaN();
inline bool IsUnknownValue(float v) {
  return std::isnan(v);
}

// The masses a program uses for atoms whose masses its output does not print.
enum class MassConvention {
  StandardWeights,      // the standard atomic weights (Gaussian, ORCA, most programs)
  MostAbundantIsotope,  // the most abundant isotope of each element (Q-Chem)
  Turbomole,            // Turbomole's and xtb's own table of average masses
};

// One loaded calculation. Every array is one-based (see arrays.h); per-atom arrays hold N+1
// elements, per-mode arrays M+1, as sized by AllocateModel. Reals are float32, as stored.
struct MoleculeModel {
  int32_t AtomCount = 0;
  int32_t CoordCount = 0;
  int32_t ModeCount = 0;
  int32_t ModeCountAlt = 0;
  int32_t FirstMode = 1;
  int32_t LastMode = 9999;
  int32_t SelectedMode = 0;
  int32_t InputFormat = 1;
  // AtomType holds atomic numbers (KVAT, CASTEP, CP2K ...), not short type codes; the load
  // pipeline sets it from the format of the load.
  bool AtomTypeIsAtomicNumber = false;
  bool LoadOk = false;
  // Set by a reader that took DipStrength and RotStrength from the file (Gaussian rows of dipole
  // and rotational strengths or IR intensities): the post-load steps keep them instead of
  // recomputing them from ElDipole and MagDipole.
  bool StrengthsFromFile = false;
  // Where the masses of atoms without a file mass (AtomMass 0) come from: the convention of the
  // program that wrote the file (the pipeline copies it from the format's row).
  MassConvention Masses = MassConvention::StandardWeights;
  // The rigid motions that are not vibrations. Periodic: a crystal's cell, where only the three
  // translations are free at the centre of the Brillouin zone; PeriodicBasis says what showed it
  // (the file's cell and boundary conditions, or the Hessian's free rotations).
  bool Periodic = false;
  std::string PeriodicBasis;
  // What the file's format holds (the spectra columns, the strengths as printed); the load
  // copies it from the format's row.
  FormatFacts Facts;

  // Per atom, 1..N.
  xvc Coords;  // [atom][axis 1..3], Angstrom
  Array1<int32_t> AtomType;
  // The element of each atom as an atomic number, 0 when unknown; the pipeline sets it from
  // AtomType (atomic numbers or short type codes) where a reader left it 0.
  Array1<int32_t> AtomicNumber;
  Array1<std::string> AtomSymbol;  // exactly two characters
  Array1<float> AtomCharge;
  Array1<float> AtomMass;
  Table2<int32_t> Neighbours;  // [atom][slot 1..8]
  Array1<int32_t> NeighbourCount;
  Array1<float> AtomScore;

  // Per mode, 1..M.
  Array1<float> Freq;  // cm-1
  Array1<vector> ElDipole;
  Array1<vector> MagDipole;
  Array1<float> DipStrength;
  Array1<float> RotStrength;
  Array1<float> IrIntensity;
  Array1<float> RamanActivity;
  Array1<float> DepolRatio;
  Array1<float> RotStrengthRead;
  xvc SpectraCols;  // [mode][1..9]

  xvc CartDisp;       // [coordinate 1..3N][mode 1..M]
  xvc ForceConst;     // [1..3N][1..3N], only when M = 3N
  xvc SpectrumTable;  // [row 1..3N][1..2]

  // Second derivatives as the file gives them, for new modes from other masses. Zero-based,
  // coordinate i = 3 (atom - 1) + axis; empty when the file has none.
  std::vector<double> Hessian;                    // 3N x 3N, row-major, hartree/bohr^2
  std::vector<double> DipoleDerivatives;          // d mu_c / d x_i at [3 i + c], e (atomic units)
  std::vector<double> PolarizabilityDerivatives;  // d alpha / d x_i at [6 i + c], bohr^2;
                                                  // c = xx, xy, yy, xz, yz, zz

  // Derived after the load.
  std::array<float, 4> GeomCentre{};  // [1..3], mean of the coordinates as read
  std::array<float, 4> Centroid{};    // [1..3], mean removed by the last centring
  std::array<float, 3> PlotShift{};   // [1..2], x and y shift added after centring

  // Allocated mode length minus one: the highest mode index the per-mode arrays hold.
  int32_t ModeCapacity() const { return Freq.empty() ? 0 : static_cast<int32_t>(Freq.size()) - 1; }
  int32_t AtomCapacity() const {
    return AtomType.empty() ? 0 : static_cast<int32_t>(AtomType.size()) - 1;
  }
  // Bytes held by the arrays (for memory checks and benchmarks).
  std::size_t Bytes() const;
};

// Sizes every array for N atoms and M modes (per-atom N+1, per-mode M+1, CartDisp and
// ForceConst 3N+1 by M+1 ...) and sets CoordCount = 3N. Existing elements keep their values,
// new ones are zero; AtomCount and ModeCount are left to the caller.
// Throws LoadError for negative counts, for sizes that overflow int32, and for a model that
// would take more than half of the machine's physical memory - before allocating anything.
void AllocateModel(MoleculeModel& model, int64_t atoms, int64_t modes);

// What the rest of an input file must still hold for the counts a reader took from it, so that
// a few bytes of bad header cannot make a load claim gigabytes. Readers make one with
// BudgetAt (readers/model_helpers.h).
struct InputBudget {
  std::string where;            // "FILE:LINE: " of the count, the prefix of every sizing error
  double bytesLeft = 0;         // bytes of the input after that line
  double bytesPerAtom = 0;      // shortest text of one atom still to come (0: atoms were read)
  double bytesPerAtomMode = 0;  // shortest text of one atom in one mode still to come
  std::string counts;           // the counts as the file names them ("12 ions and 36 branches");
                                // empty: "N atoms and M modes"
};

// Throws LoadError "WHERE..." when a block of `memoryBytes` above the large-block limit
// (32 MB) would be filled from input that needs at least `inputBytes` but has fewer left.
// Blocks below the limit pass, so that short files still get their readers' own messages.
void CheckInputHolds(const InputBudget& budget, double memoryBytes, double inputBytes,
                     const std::string& what);

// AllocateModel for a reader: the same sizing, after CheckInputHolds for the atoms and modes
// still to come; every sizing error starts with budget.where.
void AllocateModel(MoleculeModel& model, int64_t atoms, int64_t modes, const InputBudget& budget);

// Bytes AllocateModel would hold for N atoms and M modes (no overflow for any int64 input
// within +-2^40).
double ModelBytesFor(int64_t atoms, int64_t modes);

// Physical memory of this machine in bytes (0 when unknown).
double PhysicalMemoryBytes();

}  // namespace nmv
