// Isotopes by element and mass number, and the parser of the mass changes a user asks for.
// Masses and abundances: NIST, "Atomic Weights and Isotopic Compositions for All Elements"
// (J. S. Coursey, D. J. Schwab, J. J. Tsai, R. A. Dragoset): relative atomic masses from the
// Atomic Mass Evaluation (AME 2016 for the isotopes labelling studies use most: 2H, 3H, 13C,
// 14C, 15N, 18O, 34S, 37Cl, 81Br ...; the AME 1995 edition of the table for the others, within
// 1e-5 u of AME 2016, far below what a frequency shows), isotopic compositions from Rosman and
// Taylor (IUPAC 1997).
#include "vibrations/isotopes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "model/elements.h"

namespace nmv {

namespace {

// Every stable isotope of hydrogen to uranium, the long-lived primordial ones (40K, 232Th,
// 235U, 238U ...) and 3H and 14C, ordered by element and mass number: mass in u, natural
// abundance in percent (0 for 3H and 14C).
constexpr IsotopeData kIsotopes[] = {
    {1, 1, 1.00782503223, 99.9885},
    {1, 2, 2.01410177812, 0.0115},
    {1, 3, 3.0160492779, 0.0},
    {2, 3, 3.0160293201, 0.000137},
    {2, 4, 4.00260325413, 99.999863},
    {3, 6, 6.0151228874, 7.59},
    {3, 7, 7.0160034366, 92.41},
    {4, 9, 9.012183065, 100.0},
    {5, 10, 10.01293695, 19.9},
    {5, 11, 11.00930536, 80.1},
    {6, 12, 12.0, 98.93},
    {6, 13, 13.00335483507, 1.07},
    {6, 14, 14.0032419884, 0.0},
    {7, 14, 14.00307400443, 99.632},
    {7, 15, 15.00010889888, 0.368},
    {8, 16, 15.99491461957, 99.757},
    {8, 17, 16.9991317565, 0.038},
    {8, 18, 17.99915961286, 0.205},
    {9, 19, 18.99840316273, 100.0},
    {10, 20, 19.9924401762, 90.48},
    {10, 21, 20.99384674, 0.27},
    {10, 22, 21.991385114, 9.25},
    {11, 23, 22.989769282, 100.0},
    {12, 24, 23.985041697, 78.99},
    {12, 25, 24.985836976, 10.0},
    {12, 26, 25.982592968, 11.01},
    {13, 27, 26.98153853, 100.0},
    {14, 28, 27.97692653465, 92.2297},
    {14, 29, 28.9764946649, 4.6832},
    {14, 30, 29.973770136, 3.0872},
    {15, 31, 30.97376199842, 100.0},
    {16, 32, 31.9720711744, 94.93},
    {16, 33, 32.9714589098, 0.76},
    {16, 34, 33.967867004, 4.29},
    {16, 36, 35.96708071, 0.02},
    {17, 35, 34.968852682, 75.78},
    {17, 37, 36.965902602, 24.22},
    {18, 36, 35.96754628, 0.3365},
    {18, 38, 37.9627322, 0.0632},
    {18, 40, 39.9623831237, 99.6003},
    {19, 39, 38.9637064864, 93.2581},
    {19, 40, 39.96399867, 0.0117},
    {19, 41, 40.9618252579, 6.7302},
    {20, 40, 39.962590863, 96.941},
    {20, 42, 41.9586183, 0.647},
    {20, 43, 42.9587668, 0.135},
    {20, 44, 43.95548156, 2.086},
    {20, 46, 45.9536928, 0.004},
    {20, 48, 47.952534, 0.187},
    {21, 45, 44.9559102, 100.0},
    {22, 46, 45.9526295, 8.25},
    {22, 47, 46.9517638, 7.44},
    {22, 48, 47.9479471, 73.72},
    {22, 49, 48.9478708, 5.41},
    {22, 50, 49.9447921, 5.18},
    {23, 50, 49.9471628, 0.25},
    {23, 51, 50.9439637, 99.75},
    {24, 50, 49.9460496, 4.345},
    {24, 52, 51.9405119, 83.789},
    {24, 53, 52.9406538, 9.501},
    {24, 54, 53.9388849, 2.365},
    {25, 55, 54.9380496, 100.0},
    {26, 54, 53.93960899, 5.845},
    {26, 56, 55.93493633, 91.754},
    {26, 57, 56.93539284, 2.119},
    {26, 58, 57.9332805, 0.282},
    {27, 59, 58.9332002, 100.0},
    {28, 58, 57.9353479, 68.0769},
    {28, 60, 59.9307906, 26.2231},
    {28, 61, 60.9310604, 1.1399},
    {28, 62, 61.9283488, 3.6345},
    {28, 64, 63.9279696, 0.9256},
    {29, 63, 62.92959772, 69.17},
    {29, 65, 64.9277897, 30.83},
    {30, 64, 63.92914201, 48.63},
    {30, 66, 65.92603381, 27.9},
    {30, 67, 66.9271309, 4.1},
    {30, 68, 67.9248476, 18.75},
    {30, 70, 69.925325, 0.62},
    {31, 69, 68.925581, 60.108},
    {31, 71, 70.924705, 39.892},
    {32, 70, 69.9242504, 20.84},
    {32, 72, 71.9220762, 27.54},
    {32, 73, 72.9234594, 7.73},
    {32, 74, 73.9211782, 36.28},
    {32, 76, 75.9214027, 7.61},
    {33, 75, 74.9215964, 100.0},
    {34, 74, 73.9224766, 0.89},
    {34, 76, 75.9192141, 9.37},
    {34, 77, 76.9199146, 7.63},
    {34, 78, 77.9173095, 23.77},
    {34, 80, 79.9165218, 49.61},
    {34, 82, 81.9167, 8.73},
    {35, 79, 78.9183376, 50.69},
    {35, 81, 80.9162897, 49.31},
    {36, 78, 77.920386, 0.35},
    {36, 80, 79.916378, 2.28},
    {36, 82, 81.9134846, 11.58},
    {36, 83, 82.914136, 11.49},
    {36, 84, 83.911507, 57.0},
    {36, 86, 85.9106103, 17.3},
    {37, 85, 84.9117893, 72.17},
    {37, 87, 86.9091835, 27.83},
    {38, 84, 83.913425, 0.56},
    {38, 86, 85.9092624, 9.86},
    {38, 87, 86.9088793, 7.0},
    {38, 88, 87.9056143, 82.58},
    {39, 89, 88.9058479, 100.0},
    {40, 90, 89.9047037, 51.45},
    {40, 91, 90.905645, 11.22},
    {40, 92, 91.9050401, 17.15},
    {40, 94, 93.9063158, 17.38},
    {40, 96, 95.908276, 2.8},
    {41, 93, 92.9063775, 100.0},
    {42, 92, 91.90681, 14.84},
    {42, 94, 93.9050876, 9.25},
    {42, 95, 94.9058415, 15.92},
    {42, 96, 95.9046789, 16.68},
    {42, 97, 96.906021, 9.55},
    {42, 98, 97.9054078, 24.13},
    {42, 100, 99.907477, 9.63},
    {44, 96, 95.907598, 5.54},
    {44, 98, 97.905287, 1.87},
    {44, 99, 98.9059393, 12.76},
    {44, 100, 99.9042197, 12.6},
    {44, 101, 100.9055822, 17.06},
    {44, 102, 101.9043495, 31.55},
    {44, 104, 103.90543, 18.62},
    {45, 103, 102.905504, 100.0},
    {46, 102, 101.905608, 1.02},
    {46, 104, 103.904035, 11.14},
    {46, 105, 104.905084, 22.33},
    {46, 106, 105.903483, 27.33},
    {46, 108, 107.903894, 26.46},
    {46, 110, 109.905152, 11.72},
    {47, 107, 106.905093, 51.839},
    {47, 109, 108.904756, 48.161},
    {48, 106, 105.906458, 1.25},
    {48, 108, 107.904183, 0.89},
    {48, 110, 109.903006, 12.49},
    {48, 111, 110.904182, 12.8},
    {48, 112, 111.9027572, 24.13},
    {48, 113, 112.9044009, 12.22},
    {48, 114, 113.9033581, 28.73},
    {48, 116, 115.904755, 7.49},
    {49, 113, 112.904061, 4.29},
    {49, 115, 114.903878, 95.71},
    {50, 112, 111.904821, 0.97},
    {50, 114, 113.902782, 0.66},
    {50, 115, 114.903346, 0.34},
    {50, 116, 115.901744, 14.54},
    {50, 117, 116.902954, 7.68},
    {50, 118, 117.901606, 24.22},
    {50, 119, 118.903309, 8.59},
    {50, 120, 119.9021966, 32.58},
    {50, 122, 121.9034401, 4.63},
    {50, 124, 123.9052746, 5.79},
    {51, 121, 120.903818, 57.21},
    {51, 123, 122.9042157, 42.79},
    {52, 120, 119.90402, 0.09},
    {52, 122, 121.9030471, 2.55},
    {52, 123, 122.904273, 0.89},
    {52, 124, 123.9028195, 4.74},
    {52, 125, 124.9044247, 7.07},
    {52, 126, 125.9033055, 18.84},
    {52, 128, 127.9044614, 31.74},
    {52, 130, 129.9062228, 34.08},
    {53, 127, 126.9044719, 100.0},
    {54, 124, 123.9058958, 0.09},
    {54, 126, 125.904269, 0.09},
    {54, 128, 127.9035304, 1.92},
    {54, 129, 128.9047795, 26.44},
    {54, 130, 129.9035079, 4.08},
    {54, 131, 130.9050819, 21.18},
    {54, 132, 131.9041545, 26.89},
    {54, 134, 133.9053945, 10.44},
    {54, 136, 135.90722, 8.87},
    {55, 133, 132.905447, 100.0},
    {56, 130, 129.90631, 0.106},
    {56, 132, 131.905056, 0.101},
    {56, 134, 133.904503, 2.417},
    {56, 135, 134.905683, 6.592},
    {56, 136, 135.90457, 7.854},
    {56, 137, 136.905821, 11.232},
    {56, 138, 137.905241, 71.698},
    {57, 138, 137.907107, 0.09},
    {57, 139, 138.906348, 99.91},
    {58, 136, 135.90714, 0.185},
    {58, 138, 137.905986, 0.251},
    {58, 140, 139.905434, 88.45},
    {58, 142, 141.90924, 11.114},
    {59, 141, 140.907648, 100.0},
    {60, 142, 141.907719, 27.2},
    {60, 143, 142.90981, 12.2},
    {60, 144, 143.910083, 23.8},
    {60, 145, 144.912569, 8.3},
    {60, 146, 145.913112, 17.2},
    {60, 148, 147.916889, 5.7},
    {60, 150, 149.920887, 5.6},
    {62, 144, 143.911995, 3.07},
    {62, 147, 146.914893, 14.99},
    {62, 148, 147.914818, 11.24},
    {62, 149, 148.91718, 13.82},
    {62, 150, 149.917271, 7.38},
    {62, 152, 151.919728, 26.75},
    {62, 154, 153.922205, 22.75},
    {63, 151, 150.919846, 47.81},
    {63, 153, 152.921226, 52.19},
    {64, 152, 151.919788, 0.2},
    {64, 154, 153.920862, 2.18},
    {64, 155, 154.922619, 14.8},
    {64, 156, 155.92212, 20.47},
    {64, 157, 156.923957, 15.65},
    {64, 158, 157.924101, 24.84},
    {64, 160, 159.927051, 21.86},
    {65, 159, 158.925343, 100.0},
    {66, 156, 155.924278, 0.06},
    {66, 158, 157.924405, 0.1},
    {66, 160, 159.925194, 2.34},
    {66, 161, 160.92693, 18.91},
    {66, 162, 161.926795, 25.51},
    {66, 163, 162.928728, 24.9},
    {66, 164, 163.929171, 28.18},
    {67, 165, 164.930319, 100.0},
    {68, 162, 161.928775, 0.14},
    {68, 164, 163.929197, 1.61},
    {68, 166, 165.93029, 33.61},
    {68, 167, 166.932045, 22.93},
    {68, 168, 167.932368, 26.78},
    {68, 170, 169.93546, 14.93},
    {69, 169, 168.934211, 100.0},
    {70, 168, 167.933894, 0.13},
    {70, 170, 169.934759, 3.04},
    {70, 171, 170.936322, 14.28},
    {70, 172, 171.9363777, 21.83},
    {70, 173, 172.9382068, 16.13},
    {70, 174, 173.9388581, 31.83},
    {70, 176, 175.942568, 12.76},
    {71, 175, 174.9407679, 97.41},
    {71, 176, 175.9426824, 2.59},
    {72, 174, 173.94004, 0.16},
    {72, 176, 175.9414018, 5.26},
    {72, 177, 176.94322, 18.6},
    {72, 178, 177.9436977, 27.28},
    {72, 179, 178.9458151, 13.62},
    {72, 180, 179.9465488, 35.08},
    {73, 180, 179.947466, 0.012},
    {73, 181, 180.947996, 99.988},
    {74, 180, 179.946706, 0.12},
    {74, 182, 181.948206, 26.5},
    {74, 183, 182.9502245, 14.31},
    {74, 184, 183.9509326, 30.64},
    {74, 186, 185.954362, 28.43},
    {75, 185, 184.9529557, 37.4},
    {75, 187, 186.9557508, 62.6},
    {76, 184, 183.952491, 0.02},
    {76, 186, 185.953838, 1.59},
    {76, 187, 186.9557479, 1.96},
    {76, 188, 187.955836, 13.24},
    {76, 189, 188.9581449, 16.15},
    {76, 190, 189.958445, 26.26},
    {76, 192, 191.961479, 40.78},
    {77, 191, 190.960591, 37.3},
    {77, 193, 192.962924, 62.7},
    {78, 190, 189.95993, 0.014},
    {78, 192, 191.961035, 0.782},
    {78, 194, 193.962664, 32.967},
    {78, 195, 194.964774, 33.832},
    {78, 196, 195.964935, 25.242},
    {78, 198, 197.967876, 7.163},
    {79, 197, 196.966552, 100.0},
    {80, 196, 195.965815, 0.15},
    {80, 198, 197.966752, 9.97},
    {80, 199, 198.968262, 16.87},
    {80, 200, 199.968309, 23.1},
    {80, 201, 200.970285, 13.18},
    {80, 202, 201.970626, 29.86},
    {80, 204, 203.973476, 6.87},
    {81, 203, 202.972329, 29.524},
    {81, 205, 204.974412, 70.476},
    {82, 204, 203.973029, 1.4},
    {82, 206, 205.974449, 24.1},
    {82, 207, 206.975881, 22.1},
    {82, 208, 207.976636, 52.4},
    {83, 209, 208.980383, 100.0},
    {90, 232, 232.0380504, 100.0},
    {91, 231, 231.0358789, 100.0},
    {92, 234, 234.0409456, 0.0055},
    {92, 235, 235.0439231, 0.72},
    {92, 238, 238.0507826, 99.2745},
};

// Returns the atomic number of a one- or two-letter symbol, or 0. It scans ElementSymbols from 1
// to kMaxAtomicNumber, comparing case-insensitively, so "cl", "CL" and "Cl" all match the same
// entry. The first match wins.
int elementOfSymbol(std::string_view s) {
  // Strings that are empty or longer than two characters are rejected at once, so an empty string
  // can never match a blank table entry.
  if (s.empty() || s.size() > 2) return 0;
  for (int z = 1; z <= kMaxAtomicNumber; ++z) {
    // Table symbols may carry leading blanks, which are stripped before comparing.
    std::string_view e = ElementSymbols[z];
    while (!e.empty() && e.front() == ' ') e.remove_prefix(1);
    // Lengths must agree, so "C" does not match the first letter of a two-letter symbol.
    if (e.size() != s.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < e.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(e[i])) ==
                         std::tolower(static_cast<unsigned char>(s[i]));
    if (same) return z;
  }
  return 0;
}

// Trims whitespace from both ends by narrowing the view without copying. An all-blank string
// becomes empty, and a trailing carriage return is removed as well.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "7=2H": the change, or an error message.
MassChange parseItem(std::string_view left, std::string_view right) {
  // The item is rebuilt from the trimmed halves for messages, so "7 = 2H" is reported as "7=2H".
  const std::string item = std::string(left) + "=" + std::string(right);
  MassChange c;
  // The right side is kept as the user wrote it; messages about the change show this label.
  c.label = std::string(right);
  int atom = 0;
  // The whole left side must be an integer. "7a" fails here and is tried as a symbol. An
  // out-of-range number also fails, ends up in the final else and is reported as neither form.
  const auto [endAtom, errAtom] = std::from_chars(left.data(), left.data() + left.size(), atom);
  if (errAtom == std::errc() && endAtom == left.data() + left.size()) {
    // Zero and negative numbers parse but are rejected, since 0 is reserved to mean "every atom of
    // an element".
    if (atom < 1) throw std::invalid_argument("\"" + item + "\": atoms are numbered from 1");
    c.atom = atom;
  } else if (int z = elementOfSymbol(left)) {
    // An element symbol sets a positive element and leaves atom 0, meaning every atom of that
    // element.
    c.element = z;
  } else {
    throw std::invalid_argument("\"" + item +
                                "\": expected an atom number or an element symbol "
                                "before \"=\"");
  }
  // The isotope form is tried first. ParseIsotopeName refuses all-digit text, so a plain mass such
  // as "13" falls through to the numeric branch below.
  if (auto iso = ParseIsotopeName(right)) {
    auto mass = IsotopeMass(iso->z, iso->a);
    // A well-formed name that the table lacks, such as "99C", is refused with a hint to give the
    // mass directly.
    if (!mass)
      throw std::invalid_argument("\"" + item + "\": no mass is known for " + c.label +
                                  "; give the mass in u");
    // With an element on the left, a mismatch is caught now: "H=13C" is rejected.
    if (c.element && c.element != iso->z)
      throw std::invalid_argument("\"" + item + "\": " + c.label + " is not an isotope of " +
                                  std::string(left));
    c.mass = *mass;
    // With an atom number on the left, "7=2H" yields atom 7, element -1 and mass 2.01410177812
    // from the table's row for hydrogen-2.
    if (!c.element) c.element = -iso->z;  // checked against the atom when applied
    return c;
  }
  double mass = 0;
  const auto [endMass, errMass] = std::from_chars(right.data(), right.data() + right.size(), mass);
  // The whole right side must be a number, finite, above 0 and at most 500. "3=13.00335" gives
  // atom 3, element 0 (so no isotope check) and mass 13.00335. A symbol on the left with a mass
  // keeps its positive element.
  if (errMass != std::errc() || endMass != right.data() + right.size() || !std::isfinite(mass) ||
      mass <= 0 || mass > 500)
    throw std::invalid_argument("\"" + item +
                                "\": expected an isotope such as 13C or a mass in u "
                                "(0 to 500) after \"=\"");
  c.mass = mass;
  return c;
}

}  // namespace

// The table is ordered by z, so equal_range with a comparator on z alone finds each element's
// contiguous block. Within a block, rows are ordered by mass number. A z with no rows, such as 0
// or 43, gives an empty span.
std::span<const IsotopeData> IsotopesOf(int z) {
  const auto [first, last] =
      std::equal_range(std::begin(kIsotopes), std::end(kIsotopes), IsotopeData{z, 0, 0, 0},
                       [](const IsotopeData& x, const IsotopeData& y) { return x.z < y.z; });
  return {first, last};
}

std::optional<double> IsotopeMass(int z, int a) {
  // Linear search within the element's few rows; an unknown z or a mass number not in the table
  // gives nullopt.
  for (const IsotopeData& i : IsotopesOf(z))
    if (i.a == a) return i.mass;
  return std::nullopt;
}

const IsotopeData* MostAbundantIsotope(int z) {
  const IsotopeData* best = nullptr;
  for (const IsotopeData& i : IsotopesOf(z))
    if (i.abundance > 0 && (!best || i.abundance > best->abundance)) best = &i;
  return best;
}

std::optional<IsotopeName> ParseIsotopeName(std::string_view text) {
  // "D" and "T" match exactly and are case-sensitive; "d" falls through and fails the digit check.
  if (text == "D") return IsotopeName{1, 2};
  if (text == "T") return IsotopeName{1, 3};
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // The text needs 1 to 3 leading digits followed by a symbol. "13C" passes; "1234C", "C13" and
  // "13" do not. "13.0" gets past this test, but ".0" is no symbol, so it returns nothing.
  if (digits == 0 || digits > 3 || digits == text.size()) return std::nullopt;
  const int z = elementOfSymbol(text.substr(digits));
  if (!z) return std::nullopt;
  int a = 0;
  // At most three digits cannot overflow int, so the result code is not checked. The mass number
  // is not checked against the table here; IsotopeMass does that later.
  std::from_chars(text.data(), text.data() + digits, a);
  return IsotopeName{z, a};
}

// Splits on commas and parses each trimmed item in order, so a later change can override an
// earlier one when applied. A trailing comma leaves empty text and ends the loop. An empty item
// between commas, or all-blank input, has no "=" and throws.
std::vector<MassChange> ParseMassChanges(std::string_view text) {
  std::vector<MassChange> out;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = trim(text.substr(0, comma));
    // Without a comma, this is the last item, and the remaining text becomes empty.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos)
      throw std::invalid_argument("\"" + std::string(item) +
                                  "\": expected ATOM=ISOTOPE or ATOM=MASS, e.g. 7=2H");
    out.push_back(parseItem(trim(item.substr(0, eq)), trim(item.substr(eq + 1))));
  }
  return out;
}

// Reads one change per line. Line numbers count every line, blank and comment lines included, so
// messages point at the right line of the file.
std::vector<MassChange> ParseMassesFile(std::string_view text, const std::string& name) {
  std::vector<MassChange> out;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t eol = text.find('\n');
    std::string_view s = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // The comment is cut before trimming, so "7 2H  # label" leaves "7 2H".
    s = trim(s.substr(0, s.find('#')));
    if (s.empty()) continue;
    std::size_t split = s.find('=');
    // "=" is preferred as the separator; otherwise the first blank or tab splits the line, so "7
    // 2H" and "7 = 2H" give the same change.
    if (split == std::string_view::npos) split = s.find_first_of(" \t");
    try {
      if (split == std::string_view::npos)
        throw std::invalid_argument("\"" + std::string(s) + "\": expected ATOM MASS");
      out.push_back(parseItem(trim(s.substr(0, split)), trim(s.substr(split + 1))));
    } catch (const std::invalid_argument& e) {
      // parseItem's message is wrapped with the file's name and line, for example "masses.txt:4:
      // ...".
      throw std::invalid_argument(name + ":" + std::to_string(line) + ": " + e.what());
    }
  }
  return out;
}

}  // namespace nmv
