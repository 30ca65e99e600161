// Pieces shared by the Gaussian 90, 94, 98 and short g94 readers: overflow fields, orientation
// blocks copied through tem.scr, the mode count and the IR-intensity conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_text.h"
#include "readers/load_context.h"
#include "readers/record.h"
#include "readers/text_input.h"

namespace nmv::gaussian_old {

// Takes the next line; when the file has already ended, fails with "the file ends inside "
// followed by `section`, so the message names what was cut short.
std::string_view NextLine(TextInput& in, std::string_view section);
[[noreturn]] void FailFileEnds(const TextInput& in, std::string_view section);
// As NextLine with the section named only when it is needed (rows read in bulk).
template <class Describe>
std::string_view NextLineOf(TextInput& in, const Describe& section) {
  if (in.AtEnd()) FailFileEnds(in, section());
  return in.ReadLineView();
}

// Skips `count` lines that belong to `section`; fails as NextLine when the file ends first.
void SkipLines(TextInput& in, int count, std::string_view section);

// An intensity of mode `mode` in the row `rowName`, the next token of `row`: a field of asterisks
// (Fortran's overflow mark) is an unknown value (NaN) and one warning of the load naming the mode,
// the row and the line; anything else that is not a number ends the load as Record::Real does.
double Intensity(Record& row, LoadContext& ctx, int mode, std::string_view rowName);

// What differs between the orientation blocks of the readers.
struct OrientationLayout {
  int leadingInts = 3;     // integers before x, y, z: 2 (centre, Z) or 3 (centre, Z, type)
  bool testLinear = true;  // run CheckLinear on every block
};

// The geometry the readers hold while they scan: the last orientation block read.
struct Geometry {
  int blocks = 0;  // orientation blocks read so far
  int atoms = 0;   // atoms of the last one
  bool linear = false;
  int headerLine = 0;                  // line of its header
  std::vector<int32_t> atomicNumbers;  // of the last block, [1..atoms]
  // An atomic number outside 0..92 in the last block, kept until that block is known to be
  // the one used: a superseded block (a Z-matrix orientation with dummy atoms of number -1
  // followed by the standard orientation) must not end the load.
  std::string badAtomicNumber;
};

// Reads the orientation block whose header line was just taken: four lines (rule, two
// captions, rule), then one atom line per atom up to the closing rule. The atoms go through
// tem.scr (atomic number, x, y, z), the model is sized (N, 3N), charges are set to 0, atomic
// numbers are kept in `geo` (AtomType holds them until RequireGeometry maps them) and, when the
// layout says so, CheckLinear runs. Throws LoadError when the file ends inside the block or
// when a line that is neither an atom line nor a rule stands where the block should go on.
void ReadOrientationBlock(TextInput& in, LoadContext& ctx, const OrientationLayout& layout,
                          Geometry& geo);

// At the frequency header: refuses a section without an orientation block before it (naming
// `orientationMarker`, the header looked for), an orientation block without atoms and one that
// holds an atomic number outside 0..92; then maps the atomic numbers of the geometry that is
// kept onto the short type codes, with one "unknown atom " message per atom of that geometry
// (an optimisation's many orientation blocks do not repeat it).
void RequireGeometry(const TextInput& in, LoadContext& ctx, const Geometry& geo,
                     std::string_view orientationMarker);

// At the end of the file without a frequency section: throws LoadError saying which header was
// looked for and whether any orientation block was seen.
[[noreturn]] void FailNoFrequencySection(const TextInput& in, const Geometry& geo,
                                         std::string_view orientationMarker,
                                         std::string_view frequencyMarker);

// 3N - 5 (linear) or 3N - 6 vibrations; throws LoadError for a molecule that has none.
int VibrationCount(const TextInput& in, int atoms, bool linear);

// At the frequency header: checks the geometry (RequireGeometry), sets the mode range to its
// VibrationCount modes (SetModeRange) and returns that count.
int SetVibrationRange(const TextInput& in, LoadContext& ctx, const Geometry& geo,
                      std::string_view orientationMarker);

// Reads the "Total atomic charges" block whose header line was just taken: a column-number line,
// then one line per atom of the model with the charge after column 7. Throws LoadError when the
// file ends inside the block or a charge does not read.
void ReadCharges(TextInput& in, MoleculeModel& m);

// Reads the rest of the file for the thermochemistry's lines "Atom N has atomic number Z and
// mass M" (amu), one per atom in order, and keeps the first complete set as AtomMass. A set that
// is incomplete or names another element than the geometry is not kept: the masses then follow
// from the elements.
void ReadPrintedMasses(TextInput& in, MoleculeModel& m);

// The slot of mode j in the per-mode arrays: j - FirstMode + 1 when FirstMode <= j <= LastMode,
// else 0 (the mode is not stored). A slot beyond the allocated modes ends the load.
int ModeSlot(const Record& row, const MoleculeModel& m, int j);

// An IR intensity as printed turned into a dipole strength: I / sqrt(2 pi) / |freq + offset|,
// sqrt(2 pi) from 2 pi in extended precision. A zero divisor ends the load (the row's current
// token is named) instead of storing an infinity.
float DipoleStrengthOfIr(const Record& row, double ir, float freq, long double offset, int mode);

// The five-column frequency section of Gaussian 90 and 94: blocks of up to five modes with
// 22-character row labels (frequencies, two rows skipped, IR, Raman, depolarisation, a caption,
// then one row per Cartesian coordinate). The input stands at the first frequency row. Reads K
// modes (at least one block); with `useModeRange` mode j goes to slot j - FirstMode + 1 within
// the mode range, else to slot j. Returns the number of modes met.
struct FiveColumnRules {
  bool useModeRange = true;
};
int ReadFiveColumnModes(TextInput& in, LoadContext& ctx, int modes, const FiveColumnRules& rules);

}  // namespace nmv::gaussian_old
