// Element tables: symbols, masses and bond radii by atomic number; radii by short type code.
// Standard atomic weights: IUPAC (thorium, protactinium and uranium: IUPAC 2013).
#include "model/elements.h"

namespace nmv {

// Indexed by atomic number; one-letter symbols carry a leading space so that every label is two
// characters wide, and index 0 is the dummy atom.
const std::array<const char*, kMaxAtomicNumber + 1> ElementSymbols = {
    "Du", " H", "He", "Li", "Be", " B", " C", " N", " O", " F", "Ne", "Na", "Mg", "Al", "Si", " P",
    " S", "Cl", "Ar", " K", "Ca", "Sc", "Ti", " V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga",
    "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", " Y", "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag",
    "Cd", "In", "Sn", "Sb", "Te", " I", "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu",
    "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", " W", "Re", "Os", "Ir", "Pt", "Au",
    "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", " U"};

// Same indexing as ElementSymbols; the dummy atom at index 0 is given a mass of 1.0.
const std::array<double, kMaxAtomicNumber + 1> AtomicMasses = {
    1.0,     1.008,   4.003,   6.941,   9.012,   10.81,  12.011, 14.007,  15.999,  18.998,  20.179,
    22.99,   24.305,  26.981,  28.086,  30.974,  32.06,  35.453, 39.948,  39.098,  40.08,   44.956,
    47.9,    50.941,  51.996,  54.938,  55.847,  58.933, 58.7,   63.546,  65.38,   69.72,   72.59,
    74.922,  78.96,   79.904,  83.8,    85.468,  87.62,  88.906, 91.22,   92.906,  95.94,   98.906,
    101.07,  102.906, 106.4,   107.868, 112.41,  114.82, 118.69, 121.75,  127.6,   126.905, 131.3,
    132.905, 137.33,  138.906, 140.12,  140.908, 144.24, 145.0,  150.4,   151.96,  157.25,  158.925,
    162.5,   164.93,  167.26,  168.934, 173.04,  174.97, 178.49, 180.948, 183.85,  186.207, 190.2,
    192.22,  195.09,  196.967, 200.59,  204.37,  207.2,  208.98, 210.0,   210.001, 222.02,  223.0,
    226.025, 227.028, 232.038, 231.036, 238.029};

// Indexed by atomic number; the dummy atom at index 0 gets the smallest radius, 0.05.
const std::array<float, kMaxAtomicNumber + 1> BondRadiiByZ = {
    0.05f, 0.4f, 0.8f, 0.83f, 0.8f, 0.8f, 0.8f, 0.8f, 0.83f, 0.83f,  // 0..9
    0.83f, 1.5f, 1.4f, 1.5f,  1.5f, 1.5f, 1.2f, 1.4f, 1.4f,  1.4f,   // 10..19
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 20..29
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 30..39
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 40..49
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 50..59
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 60..69
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 70..79
    1.4f,  1.4f, 1.4f, 1.5f,  1.5f, 1.5f, 1.4f, 1.4f, 1.4f,  1.4f,   // 80..89
    1.4f,  1.4f, 1.4f};                                              // 90..92

// Indexed by the short type codes 0..14 that ShortCodeOfAtomicNumber returns; code 4 (hydrogen)
// gives 0.4, the same as BondRadiiByZ[1], and codes 0 and 14 give 0.05.
const std::array<float, kMaxShortTypeCode + 1> BondRadiiByType = {
    0.05f, 0.83f, 0.8f,  0.8f, 0.4f, 1.2f, 0.83f, 0.83f,
    0.83f, 1.5f,  0.75f, 1.5f, 1.5f, 1.5f, 0.05f};

// Codes that stand for no element give "X "; code 11 gives "Cl", code 12 gives "X ".
const std::array<const char*, kMaxShortTypeCode + 1> ShortTypeLabels = {
    "X ", "C ", "O ", "N ", "H ", "S ", "X ", "X ", "X ", "P ", "F ", "Cl", "X ", "X ", "X "};

// Negative codes also give " X"; only 0..5 have a symbol of their own.
std::string OldTypeSymbol(int code) {
  static const char* const kOld[] = {"Du", " C", " O", " N", " H", " S"};
  if (code >= 0 && code <= 5) return kOld[code];
  return " X";
}

// Codes 1..5 follow the order C, O, N, H, S used by OldTypeSymbol, and 9, 10, 11 are P, F, Cl;
// chlorine (17) gives 11, which selects "Cl" and radius 1.5 in the short-code tables.
int ShortCodeOfAtomicNumber(int z) {
  switch (z) {
    case 6:
      return 1;
    case 8:
      return 2;
    case 7:
      return 3;
    case 1:
      return 4;
    case 16:
      return 5;
    case 15:
      return 9;
    case 9:
      return 10;
    case 17:
      return 11;
    default:
      return -1;
  }
}

}  // namespace nmv
