// Sizing of the model with overflow and memory checks.
#include "model/molecule_model.h"

#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>

#include "model/errors.h"

namespace nmv {

namespace {

// Sizes a one-based array to n elements, so index n is the highest usable one; every call here
// passes a count plus one.
template <class T>
void resize1(Array1<T>& a, int32_t n) {
  a.resize(static_cast<std::size_t>(n));
}

}  // namespace

// Sums the bytes() of each two-dimensional table with size times element width for the other
// arrays. AtomSymbol adds only sizeof(std::string) per element, not any text a string holds
// outside itself.
std::size_t MoleculeModel::Bytes() const {
  std::size_t b = Coords.bytes() + Neighbours.bytes() + SpectraCols.bytes() + CartDisp.bytes() +
                  ForceConst.bytes() + SpectrumTable.bytes();
  b += (AtomType.size() + AtomicNumber.size()) * sizeof(int32_t) +
       AtomSymbol.size() * sizeof(std::string) +
       (AtomCharge.size() + AtomMass.size() + AtomScore.size()) * sizeof(float) +
       NeighbourCount.size() * sizeof(int32_t);
  b += (Freq.size() + DipStrength.size() + RotStrength.size() + IrIntensity.size() +
        RamanActivity.size() + DepolRatio.size() + RotStrengthRead.size()) *
           sizeof(float) +
       (ElDipole.size() + MagDipole.size()) * sizeof(vector);
  b += (Hessian.size() + DipoleDerivatives.size() + PolarizabilityDerivatives.size()) *
       sizeof(double);
  return b;
}

// Works in double so that large counts do not overflow, and mirrors the shapes resizeAll gives.
// The term 2 * c1 * m1 * 4 covers CartDisp and ForceConst, each c1 by m1 four-byte values. For
// example, 10 atoms and 30 modes give c1 = 31, m1 = 31, and 2 * 31 * 31 * 4 = 7688 bytes for that
// term.
double ModelBytesFor(int64_t atoms, int64_t modes) {
  const double n1 = static_cast<double>(atoms) + 1;
  const double m1 = static_cast<double>(modes) + 1;
  const double c1 = 3.0 * static_cast<double>(atoms) + 1;
  const double perAtom = 5 * 4 + 9 * 4 + 4 * 5 + sizeof(std::string);
  const double perMode = 7 * 4 + 2 * sizeof(vector) + 10 * 4;
  return n1 * perAtom + m1 * perMode + 2 * c1 * m1 * 4 + c1 * 3 * 4;
}

// Multiplies the page count by the page size. It returns 0 when either query fails or reports a
// nonpositive value, and checkMemory reads 0 as no limit.
double PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<double>(pages) * static_cast<double>(pageSize);
}

namespace {

// Blocks up to this size are allocated without asking whether the input can fill them. A load may
// hold at most 20 times its file's size plus 50 MB: a few bytes of header may claim this much,
// and what the load makes beside the block (the side files' text, a Hessian) must fit in the rest.
constexpr double kLargeBlockBytes = 32.0 * 1024 * 1024;

// The prefix is budget.where ("FILE:LINE: ") for a reader's allocation, or empty.
std::string cannotSize(const std::string& prefix, int64_t atoms, int64_t modes) {
  return prefix + "cannot size the model for " + std::to_string(atoms) + " atoms and " +
         std::to_string(modes) + " modes: ";
}

void checkRange(const std::string& prefix, int64_t atoms, int64_t modes) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (atoms < 0 || modes < 0)
    throw LoadError(cannotSize(prefix, atoms, modes) + "counts must not be negative");
  // 3 * atoms + 1 is the largest length resizeAll casts to int32. For example, 715827882 atoms
  // give exactly 2147483647 and pass, while 715827883 atoms give 2147483650 and are refused.
  if (3 * atoms + 1 > kMax || modes + 1 > kMax)
    throw LoadError(cannotSize(prefix, atoms, modes) + "the counts overflow 32-bit integers");
}

void checkMemory(const std::string& prefix, int64_t atoms, int64_t modes) {
  const double need = ModelBytesFor(atoms, modes);
  const double physical = PhysicalMemoryBytes();
  // A model that needs more than half of physical memory is refused. When physical memory is
  // unknown (0), no limit applies.
  if (physical > 0 && need > physical / 2)
    throw LoadError(cannotSize(prefix, atoms, modes) + "it would take " +
                    std::to_string(static_cast<long long>(need / (1024 * 1024))) +
                    " MB, more than half of this machine's memory");
}

// The int32 casts below rely on checkRange having passed. The extra element in each dimension
// keeps index 0 unused, so indexing stays one-based.
void resizeAll(MoleculeModel& model, int64_t atoms, int64_t modes) {
  const int32_t n1 = static_cast<int32_t>(atoms) + 1;
  const int32_t m1 = static_cast<int32_t>(modes) + 1;
  const int32_t c1 = static_cast<int32_t>(3 * atoms) + 1;

  model.Coords.resize(n1, 4);
  resize1(model.AtomType, n1);
  resize1(model.AtomicNumber, n1);
  // New symbol slots hold two blanks, keeping AtomSymbol's two-character form.
  model.AtomSymbol.resize(static_cast<std::size_t>(n1), std::string("  "));
  resize1(model.AtomCharge, n1);
  resize1(model.AtomMass, n1);
  model.Neighbours.resize(n1, 9);
  resize1(model.NeighbourCount, n1);
  resize1(model.AtomScore, n1);

  resize1(model.Freq, m1);
  resize1(model.ElDipole, m1);
  resize1(model.MagDipole, m1);
  resize1(model.DipStrength, m1);
  resize1(model.RotStrength, m1);
  resize1(model.IrIntensity, m1);
  resize1(model.RamanActivity, m1);
  resize1(model.DepolRatio, m1);
  resize1(model.RotStrengthRead, m1);
  model.SpectraCols.resize(m1, 10);

  model.CartDisp.resize(c1, m1);
  model.ForceConst.resize(c1, m1);
  model.SpectrumTable.resize(c1, 3);
  // Only CoordCount is set here; AtomCount and ModeCount stay with the caller.
  model.CoordCount = static_cast<int32_t>(3 * atoms);
}

}  // namespace

void CheckInputHolds(const InputBudget& budget, double memoryBytes, double inputBytes,
                     const std::string& what) {
  // Throws only when the block is above 32 MB and the input left is too short. For example, a 100
  // MB block needing 5000 bytes with 4000 bytes left throws, while a 10 MB block always passes.
  if (memoryBytes <= kLargeBlockBytes || inputBytes <= budget.bytesLeft) return;
  throw LoadError(budget.where + what + " cannot fit in the " +
                  std::to_string(static_cast<long long>(budget.bytesLeft)) +
                  " bytes left in the file (they need at least " +
                  std::to_string(static_cast<long long>(inputBytes)) + ")");
}

void AllocateModel(MoleculeModel& model, int64_t atoms, int64_t modes) {
  // Range comes first, then memory, then allocation, so a refused size allocates nothing.
  checkRange("", atoms, modes);
  checkMemory("", atoms, modes);
  resizeAll(model, atoms, modes);
}

void AllocateModel(MoleculeModel& model, int64_t atoms, int64_t modes, const InputBudget& budget) {
  const std::string& prefix = budget.where;
  checkRange(prefix, atoms, modes);
  const double a = static_cast<double>(atoms);
  // The input needed is the shortest text of the atoms still to come plus that of every atom in
  // every mode. For example, 100 atoms, 300 modes and 10 bytes per atom-mode need at least 300000
  // bytes.
  CheckInputHolds(
      budget, ModelBytesFor(atoms, modes),
      a * budget.bytesPerAtom + a * static_cast<double>(modes) * budget.bytesPerAtomMode,
      budget.counts.empty()
          ? std::to_string(atoms) + " atoms and " + std::to_string(modes) + " modes"
          : budget.counts);
  // Runs after the input check, so a truncated file reports the short input rather than the memory
  // limit.
  checkMemory(prefix, atoms, modes);
  resizeAll(model, atoms, modes);
}

}  // namespace nmv
