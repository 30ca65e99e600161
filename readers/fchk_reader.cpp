// Gaussian formatted checkpoint files (.fchk, written by formchk; Q-Chem writes the same layout):
// the geometry and the normal modes of a frequency job, as stored or made from the Hessian.
//
// Layout read. Line 1 is the title, line 2 the job type, method and basis. Then sections, each
// a header line: the name in columns 1-40, the type in column 44 (I integer, R real, C and H
// text, L logical), then either a scalar value or "N=" and the count of an array whose values
// follow on the next lines: six integers (12 columns each), five reals (16 columns each, E16.8),
// five C texts (12 columns), nine H texts (8 columns) or 72 logicals a line. An array takes the
// lines its count needs; sections not read are passed over by that count, their values unread.
// Blank lines between sections are passed over. Sections read:
// - "Atomic numbers" (I, N values) and "Current cartesian coordinates" (R, 3N, Bohr, stored in
//   Angstrom x 0.529177210903); "Number of atoms" (I), when present, must agree.
// - "Real atomic weights" (R, N, amu): AtomMass, and the masses of the Hessian's modes. A file
//   without them gets the masses of its program (and a warning): Gaussian's formchk writes an
//   "Info1-9" section, Q-Chem does not; Q-Chem weighs atoms by their most abundant isotopes
//   (the model's MassConvention says so), Gaussian by the element table's standard weights.
// - Stored modes (freq=SaveNormalModes, the default from Gaussian 16): "Vib-Modes" (R) holds M
//   modes one after the other, 3N Cartesian displacements each (x, y, z of atom 1, then atom 2
//   ...), unit vectors; M is its length divided by 3N ("Vib-NDim" is not M). "Vib-E2" (R) holds
//   M frequencies (cm-1, an imaginary one negative), M reduced masses (amu), M force constants
//   (mdyne/A), M IR intensities (km/mol), then blocks that are not read. The displacements are
//   stored as they are (scaled to unit length should one not be).
// - The Hessian, "Cartesian Force Constants" (R, the lower triangle row by row, 3N(3N+1)/2
//   values, hartree/bohr^2), is kept in the model whenever present, with the dipole and
//   polarisability derivatives (other masses give new modes from them). Without stored modes the
//   modes come from it: mass-weighted, with the translations and rotations
//   projected out and diagonalised (vibrations/hessian_modes.h), giving 3N-6 modes (3N-5 for a
//   linear molecule) in cm-1, imaginary ones negative; the displacements are the Cartesian
//   normal coordinates scaled to unit length, as Gaussian prints them.
// - "Dipole Derivatives" (R, 9N, atomic units, d mu_c / d x_i at 3i + c): the IR intensities
//   (km/mol) of the Hessian's modes (and of stored modes whose Vib-E2 has none) and, for every
//   mode, the direction of the electric transition dipole d mu / dQ.
// - "Polarizability Derivatives" (R, 18N, bohr^2; xx, xy, yy, xz, yz, zz for each coordinate):
//   the Raman activity 45 a'^2 + 7 g'^2 (A^4/amu) and the depolarisation ratio of each mode. A
//   stored mode is projected along its Cartesian normal coordinate l = d / sqrt(reduced mass), d
//   its unit displacement.
// The IR intensity I of a mode (km/mol) is kept in IrIntensity and becomes the dipole strength
// D = I / sqrt(2 pi) / |freq + 0.00001| as for Gaussian 98, kept in DipStrength (strengths from
// the file: the post-load steps keep them). A file with neither IR intensities in Vib-E2 nor
// dipole derivatives leaves the IR intensities unknown. Atoms are stored by atomic number
// (AtomType) with the element table's labels.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/decimal_number.h"
#include "readers/gaussian_old_common.h"
#include "readers/model_helpers.h"
#include "readers/orca_molden_common.h"
#include "readers/readers.h"
#include "readers/record.h"
#include "vibrations/atom_masses.h"
#include "vibrations/hessian_modes.h"

namespace nmv {

namespace {

using orca_molden::Atom;

constexpr double kBohrToAngstrom = 0.529177210903;

// A section header: "name" in columns 1-40, blanks in 41-43, the type in 44.
struct Header {
  std::string_view name;
  char type = 0;
  bool array = false;
  std::string_view value;  // the scalar, or the count after "N="
  int valueColumn = 0;     // 1-based
};

std::optional<Header> parseHeader(std::string_view s) {
  if (s.size() < 44 || IsBlank(s[0]) || s[40] != ' ' || s[41] != ' ' || s[42] != ' ')
    return std::nullopt;
  Header h;
  h.type = s[43];
  if (std::string_view("IRCLH").find(h.type) == std::string_view::npos) return std::nullopt;
  h.name = TrimBlanks(s.substr(0, 40));
  std::size_t at = 44;
  while (at < s.size() && IsBlank(s[at])) ++at;
  if (s.substr(at, 2) == "N=") {
    h.array = true;
    at += 2;
    while (at < s.size() && IsBlank(s[at])) ++at;
  }
  h.value = TrimBlanks(s.substr(at));
  h.valueColumn = static_cast<int>(at) + 1;
  return h;
}

// Values a line of an array holds, by type.
int perLine(char type) {
  switch (type) {
    case 'I':
      return 6;
    case 'L':
      return 72;
    case 'H':
      return 9;
    default:
      return 5;  // R, C
  }
}

// An array section the reader needs: where its header is, its count, and its lines, kept as a
// view of the input (which holds the whole file) and read only once the file is known to need it.
struct Section {
  int line = 0;  // of its header; 0 when the file has none
  int64_t count = 0;
  char type = 'R';
  std::string_view body;  // its value lines, with their line ends
};

struct Scan {
  // Gaussian's formchk writes "Info1-9" in every checkpoint, Q-Chem never does: a file without
  // it is Q-Chem's.
  bool info = false;
  int atomsLine = 0;  // of "Number of atoms"; 0 when absent
  int32_t atoms = 0;
  Section atomicNumbers, coordinates, weights, vibE2, vibModes, hessian, dipole, polarizability;
};

// The sections read, their names and the types they must have.
struct Wanted {
  const char* name;
  Section Scan::*section;
  char type;
};
constexpr Wanted kWanted[] = {
    {"Atomic numbers", &Scan::atomicNumbers, 'I'},
    {"Current cartesian coordinates", &Scan::coordinates, 'R'},
    {"Real atomic weights", &Scan::weights, 'R'},
    {"Vib-E2", &Scan::vibE2, 'R'},
    {"Vib-Modes", &Scan::vibModes, 'R'},
    {"Cartesian Force Constants", &Scan::hessian, 'R'},
    {"Dipole Derivatives", &Scan::dipole, 'R'},
    {"Polarizability Derivatives", &Scan::polarizability, 'R'},
};

std::string quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// The name of the section of a header line, for messages.
std::string sectionOfLine(std::string_view name, int line) {
  return quoted(name) + " (line " + std::to_string(line) + ")";
}

// Passes over the value lines of the array of header `h`, read on the line last returned.
// Returns them as one view of the input.
std::string_view skipArray(TextInput& in, const Header& h, int64_t count) {
  const int headerLine = in.LastLine();
  const int per = perLine(h.type);
  const int64_t lines = (count + per - 1) / per;
  const bool numbers = h.type == 'I' || h.type == 'R';
  const char* begin = nullptr;
  const char* end = nullptr;
  for (int64_t k = 0; k < lines; ++k) {
    if (in.AtEnd())
      FailAt(in.Path(), in.Line(), 0,
             "the file ends inside the array " + sectionOfLine(h.name, headerLine) + ", after " +
                 std::to_string(k) + " of the " + std::to_string(lines) +
                 " lines its N= " + std::to_string(count) + " values take");
    const std::string_view s = in.ReadLineView();
    // The values of numbers are right-aligned in their columns: a line that starts with a letter
    // is the next header, so the array holds fewer values than its count.
    if (numbers && !s.empty() && std::isalpha(static_cast<unsigned char>(s[0])))
      in.FailOnLastLine("the array " + sectionOfLine(h.name, headerLine) + " ends after " +
                        std::to_string(k) + " lines, but its N= " + std::to_string(count) +
                        " values take " + std::to_string(lines) + " (" + std::to_string(per) +
                        " a line); found the header " + QuoteForMessage(TrimBlanks(s)));
    if (k == 0) begin = s.data();
    end = s.data() + s.size();
  }
  return begin ? std::string_view(begin, static_cast<std::size_t>(end - begin))
               : std::string_view();
}

// A real in Fortran's E format, which drops the "E" of a three-digit exponent ("1.0-100").
std::optional<double> fortranReal(std::string_view t) {
  t = TrimBlanks(t);
  if (const auto v = ParseDecimal<Decimals::Many>(t)) return v;
  for (std::size_t p = 1; p < t.size(); ++p)
    if ((t[p] == '+' || t[p] == '-') && t[p - 1] >= '0' && t[p - 1] <= '9') {
      std::string e(t.substr(0, p));
      e += 'E';
      e += t.substr(p);
      return ParseDecimal(e);
    }
  return std::nullopt;
}

// The values of an array section, `count` of them (the section's own count unless less are
// asked for). Lines of exactly the fixed width are cut into fields; others (a writer that
// pads differently) are split at blanks.
template <class T>
std::vector<T> readValues(const TextInput& in, const Section& s, std::string_view name) {
  constexpr bool kInts = std::is_integral_v<T>;
  const int per = kInts ? 6 : 5;
  const std::size_t width = kInts ? 12 : 16;
  const int64_t count = s.count;
  if (static_cast<double>(count) > static_cast<double>(s.body.size()))
    FailAt(in.Path(), s.line, 0,
           "the N= count " + std::to_string(count) + " of " + sectionOfLine(name, s.line) +
               " is more than its lines can hold");
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(count));
  std::size_t pos = 0;
  int line = s.line;
  int64_t done = 0;
  auto what = [&](int64_t i) {
    return "value " + std::to_string(i + 1) + " of the " + std::to_string(count) + " of " +
           sectionOfLine(name, s.line);
  };
  while (done < count) {
    ++line;
    std::size_t eol = s.body.find('\n', pos);
    if (eol == std::string_view::npos) eol = s.body.size();
    std::string_view text = s.body.substr(pos, eol - pos);
    pos = eol + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const int k = static_cast<int>(std::min<int64_t>(per, count - done));
    if (text.size() == static_cast<std::size_t>(k) * width) {
      for (int c = 0; c < k; ++c, ++done) {
        const std::string_view field = text.substr(static_cast<std::size_t>(c) * width, width);
        std::optional<T> v;
        if constexpr (kInts)
          v = ParseIntTrimmed(field);
        else
          v = fortranReal(field);
        if (!v)
          FailAt(in.Path(), line, static_cast<int>(c * width) + 1,
                 "expected " + std::string(kInts ? "an integer" : "a number") + " for " +
                     what(done) + ", found " + QuoteForMessage(TrimBlanks(field)));
        out.push_back(*v);
      }
      continue;
    }
    Record row(in, line, text);
    for (int c = 0; c < k; ++c, ++done) {
      if constexpr (kInts)
        out.push_back(row.Int([&] { return what(done); }));
      else
        out.push_back(row.Real([&] { return what(done); }));
    }
    if (!row.Done()) {
      row.Next();
      row.Fail("line " + std::to_string(line - s.line) + " of " + sectionOfLine(name, s.line) +
               " holds more than the " + std::to_string(k) +
               " values left of its N= " + std::to_string(count));
    }
  }
  return out;
}

[[noreturn]] void failAt(const TextInput& in, int line, const std::string& message) {
  FailAt(in.Path(), line, 0, message);
}

void requireCount(const TextInput& in, const Section& s, const char* name, int64_t expected,
                  const std::string& because) {
  if (s.count != expected)
    failAt(in, s.line,
           "expected " + std::to_string(expected) + " values in " + quoted(name) + " (" + because +
               "), found N= " + std::to_string(s.count));
}

// The modes of the file: their Cartesian normal coordinates (for the projections of the dipole
// and polarisability derivatives; the unit displacement d of mode k is l sqrt(reduced mass)) and
// their IR intensities.
struct Modes {
  HessianModes normal;
  std::vector<double> ir;   // km/mol; empty when the file gives none
  bool normalised = false;  // some stored mode was not of unit length
};

Modes storedModes(const TextInput& in, const Scan& scan, const std::vector<double>& mass) {
  const int n = static_cast<int>(mass.size());
  const int n3 = 3 * n;
  const Section& vm = scan.vibModes;
  const Section& e2 = scan.vibE2;
  if (vm.count % n3 != 0 || vm.count == 0)
    failAt(in, vm.line,
           "\"Vib-Modes\" holds " + std::to_string(vm.count) +
               " values, which is not a whole number of modes of 3N = " + std::to_string(n3) +
               " displacements (" + std::to_string(n) + " atoms)");
  const int count = static_cast<int>(vm.count / n3);
  if (count > n3)
    failAt(in, vm.line,
           "\"Vib-Modes\" holds " + std::to_string(count) + " modes, more than the 3N = " +
               std::to_string(n3) + " of " + std::to_string(n) + " atoms");
  if (e2.count < count)
    failAt(in, e2.line,
           "\"Vib-E2\" holds " + std::to_string(e2.count) + " values, fewer than the " +
               std::to_string(count) + " frequencies of the modes of \"Vib-Modes\" (line " +
               std::to_string(vm.line) + ")");
  Modes m;
  const std::vector<double> values = readValues<double>(in, e2, "Vib-E2");
  const auto block = [&](int b) { return values.begin() + static_cast<std::ptrdiff_t>(b) * count; };
  m.normal.coords = n3;
  m.normal.frequency.assign(block(0), block(1));
  if (e2.count >= 2 * static_cast<int64_t>(count)) m.normal.reducedMass.assign(block(1), block(2));
  if (e2.count >= 4 * static_cast<int64_t>(count)) m.ir.assign(block(3), block(4));
  // The displacements d, turned into l = d / sqrt(mu) in place.
  m.normal.normalCoordinate = readValues<double>(in, vm, "Vib-Modes");
  for (int k = 0; k < count; ++k) {
    double* d = m.normal.normalCoordinate.data() + static_cast<std::size_t>(k) * n3;
    double sum = 0;
    for (int i = 0; i < n3; ++i) sum += d[i] * d[i];
    if (!(sum > 0))
      failAt(in, vm.line, "mode " + std::to_string(k + 1) + " of \"Vib-Modes\" is all zero");
    if (std::fabs(sum - 1) > 1e-6) {
      m.normalised = true;
      const double f = 1 / std::sqrt(sum);
      for (int i = 0; i < n3; ++i) d[i] *= f;
    }
    // l = d / sqrt(mu): the reduced mass of Vib-E2, or sum m d^2 when the file has none.
    if (m.normal.reducedMass.size() < static_cast<std::size_t>(count)) {
      double mu = 0;
      for (int i = 0; i < n3; ++i) mu += mass[static_cast<std::size_t>(i / 3)] * d[i] * d[i];
      m.normal.reducedMass.push_back(mu);
    }
    const double mu = m.normal.reducedMass[static_cast<std::size_t>(k)];
    if (!(mu > 0))
      failAt(in, e2.line,
             "the reduced mass of mode " + std::to_string(k + 1) + " in \"Vib-E2\" is " +
                 std::to_string(mu) + ", not a positive mass");
    const double scale = 1 / std::sqrt(mu);
    for (int i = 0; i < n3; ++i) d[i] *= scale;
  }
  return m;
}

// The full 3N x 3N Hessian of "Cartesian Force Constants" (hartree/bohr^2).
std::vector<double> fullHessian(const TextInput& in, const Scan& scan, int64_t n3) {
  requireCount(
      in, scan.hessian, "Cartesian Force Constants", n3 * (n3 + 1) / 2,
      "the lower triangle of the " + std::to_string(n3) + " x " + std::to_string(n3) + " Hessian");
  const std::vector<double> lower =
      readValues<double>(in, scan.hessian, "Cartesian Force Constants");
  std::vector<double> full(static_cast<std::size_t>(n3 * n3));
  std::size_t t = 0;
  for (int64_t i = 0; i < n3; ++i)
    for (int64_t j = 0; j <= i; ++j, ++t)
      full[static_cast<std::size_t>(i * n3 + j)] = full[static_cast<std::size_t>(j * n3 + i)] =
          lower[t];
  return full;
}

Modes hessianModes(const TextInput& in, const Scan& scan, const std::vector<double>& full,
                   const std::vector<double>& mass, const std::vector<double>& xyz) {
  Modes m;
  try {
    m.normal = ModesFromHessian(full, mass, xyz);
  } catch (const std::invalid_argument& e) {
    failAt(in, scan.hessian.line,
           std::string("the modes of \"Cartesian Force Constants\" cannot be made: ") + e.what());
  }
  const int count = m.normal.ModeCount();
  if (count < 1)
    failAt(in, scan.hessian.line,
           "the Hessian of \"Cartesian Force Constants\" belongs to a single atom, which has no "
           "vibrations");
  return m;
}

void fillModel(TextInput& in, LoadContext& ctx, const Scan& scan) {
  MoleculeModel& m = ctx.model;
  for (const auto& [s, name] : {std::pair{&scan.atomicNumbers, "Atomic numbers"},
                                std::pair{&scan.coordinates, "Current cartesian coordinates"}})
    if (s->line == 0)
      throw LoadError(in.Path() + ": no " + quoted(name) +
                      " section: the checkpoint holds no geometry");
  const bool stored = scan.vibModes.line != 0 && scan.vibE2.line != 0;
  if (!stored && scan.hessian.line == 0)
    throw LoadError(in.Path() +
                    ": no \"Vib-Modes\" with \"Vib-E2\" and no \"Cartesian Force Constants\": the "
                    "checkpoint holds neither normal modes nor the Hessian to make them from");
  const int64_t atoms = scan.atomicNumbers.count;
  if (atoms < 1) failAt(in, scan.atomicNumbers.line, "\"Atomic numbers\" lists no atoms");
  if (scan.atomsLine != 0 && scan.atoms != atoms)
    failAt(in, scan.atomicNumbers.line,
           "\"Atomic numbers\" lists " + std::to_string(atoms) +
               " atoms, but \"Number of atoms\" " + "(line " + std::to_string(scan.atomsLine) +
               ") is " + std::to_string(scan.atoms));
  const int n = static_cast<int>(atoms);
  const int n3 = 3 * n;
  const std::string because = std::to_string(n) + " atoms";
  requireCount(in, scan.coordinates, "Current cartesian coordinates", 3 * atoms,
               "3 for each of " + because);
  if (scan.weights.line != 0) requireCount(in, scan.weights, "Real atomic weights", atoms, because);
  if (scan.dipole.line != 0)
    requireCount(in, scan.dipole, "Dipole Derivatives", 9 * atoms, "9 for each of " + because);
  if (scan.polarizability.line != 0)
    requireCount(in, scan.polarizability, "Polarizability Derivatives", 18 * atoms,
                 "18 for each of " + because);

  const std::vector<int32_t> z = readValues<int32_t>(in, scan.atomicNumbers, "Atomic numbers");
  const std::vector<double> xyz =
      readValues<double>(in, scan.coordinates, "Current cartesian coordinates");
  // Q-Chem weighs atoms by their most abundant isotopes, Gaussian by the standard weights: a
  // checkpoint without masses gets those of the program that wrote it.
  if (!scan.info) m.Masses = MassConvention::MostAbundantIsotope;
  std::vector<double> mass(static_cast<std::size_t>(n));
  if (scan.weights.line != 0) mass = readValues<double>(in, scan.weights, "Real atomic weights");
  std::vector<Atom> list(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto a = static_cast<std::size_t>(i);
    if (z[a] < 0 || z[a] > kMaxAtomicNumber)
      failAt(in, scan.atomicNumbers.line,
             "atomic number " + std::to_string(z[a]) + " of atom " + std::to_string(i + 1) +
                 " is outside the element table (0 to " + std::to_string(kMaxAtomicNumber) + ")");
    list[a].z = z[a];
    for (int c = 0; c < 3; ++c)
      list[a].xyz[c] = xyz[3 * a + static_cast<std::size_t>(c)] * kBohrToAngstrom;
    if (scan.weights.line == 0) mass[a] = ConventionMass(m.Masses, z[a]);
    if (!(mass[a] > 0))
      failAt(in, scan.weights.line != 0 ? scan.weights.line : scan.atomicNumbers.line,
             "atom " + std::to_string(i + 1) + " has the mass " + std::to_string(mass[a]) +
                 ", not a positive mass");
  }
  if (scan.weights.line == 0)
    ctx.warnings.push_back(in.Path() + ": no \"Real atomic weights\" section: the atoms have " +
                           (scan.info ? "the element table's masses"
                                      : "the masses of their most abundant isotopes, as Q-Chem, "
                                        "which wrote the file (no \"Info1-9\"), weighs them"));

  // The Hessian is kept whenever the file has it: other masses give new modes from it.
  std::vector<double> hessian;
  if (scan.hessian.line != 0) hessian = fullHessian(in, scan, n3);
  Modes modes = stored ? storedModes(in, scan, mass) : hessianModes(in, scan, hessian, mass, xyz);
  if (modes.normalised)
    ctx.warnings.push_back(in.Path() + ": the modes of \"Vib-Modes\" (line " +
                           std::to_string(scan.vibModes.line) +
                           ") were not of unit length; they are scaled to it");
  const int count = modes.normal.ModeCount();
  std::vector<double> dipole, polarizability;
  if (scan.dipole.line != 0) dipole = readValues<double>(in, scan.dipole, "Dipole Derivatives");
  if (scan.polarizability.line != 0)
    polarizability = readValues<double>(in, scan.polarizability, "Polarizability Derivatives");
  if (modes.ir.empty() && !dipole.empty()) {
    modes.ir.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
      modes.ir[static_cast<std::size_t>(k)] =
          IrIntensityFromDipoleDerivatives(modes.normal, dipole, k);
  }

  AllocateModel(m, n, count, CountedBudget(in));
  m.AtomCount = n;
  orca_molden::StoreAtoms(m, list);
  for (int i = 1; i <= n; ++i)
    m.AtomMass[i] = static_cast<float>(mass[static_cast<std::size_t>(i - 1)]);
  CheckLinear(ctx);
  SetIrIntensityUnknown(m);
  const Record at(in, std::string_view());
  for (int k = 1; k <= count; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    m.Freq[k] = static_cast<float>(modes.normal.frequency[j]);
    if (!modes.ir.empty()) {
      m.IrIntensity[k] = static_cast<float>(modes.ir[j]);
      // The transition dipole points along d mu / dQ.
      double t[3] = {0, 0, 0};
      if (!dipole.empty())
        for (int c = 0; c < 3; ++c) t[c] = modes.normal.AlongMode(dipole, 3, k - 1, c);
      const float dip = gaussian_old::DipoleStrengthOfIr(at, modes.ir[j], m.Freq[k], 0.00001L, k);
      orca_molden::StoreDipoleStrength(m, k, dip, t[0], t[1], t[2]);
    }
    if (!polarizability.empty()) {
      const RamanOfMode r = RamanFromPolarizabilityDerivatives(modes.normal, polarizability, k - 1);
      m.RamanActivity[k] = static_cast<float>(r.activity);
      m.DepolRatio[k] = static_cast<float>(r.depolarisation);
    }
  }
  // d = l / |l| = l sqrt(mu), as Displacement gives it, without summing |l| for each value. The
  // modes come one after the other and CartDisp holds them side by side: a few modes at a time
  // keep both sides of the copy within the cache.
  std::vector<double> unit(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k)
    unit[static_cast<std::size_t>(k)] =
        std::sqrt(modes.normal.reducedMass[static_cast<std::size_t>(k)]);
  constexpr int kTile = 16;
  for (int k0 = 1; k0 <= count; k0 += kTile) {
    const int k1 = std::min(count, k0 + kTile - 1);
    for (int r = 1; r <= n3; ++r) {
      float* to = m.CartDisp[r];
      const double* from = modes.normal.normalCoordinate.data() + (r - 1);
      for (int k = k0; k <= k1; ++k)
        to[k] = static_cast<float>(from[static_cast<std::size_t>(k - 1) * n3] *
                                   unit[static_cast<std::size_t>(k - 1)]);
    }
  }
  m.StrengthsFromFile = !modes.ir.empty();
  m.Hessian = std::move(hessian);
  m.DipoleDerivatives = std::move(dipole);
  m.PolarizabilityDerivatives = std::move(polarizability);
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace

void ReadFchk(TextInput& in, LoadContext& ctx) {
  Scan scan;
  // The title and the job line.
  for (int k = 0; k < 2 && !in.AtEnd(); ++k) in.ReadLineView();
  std::string_view previous;  // the array read last, for a header that is not found
  int previousLine = 0;
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    if (TrimBlanks(s).empty()) continue;
    const auto h = parseHeader(s);
    if (!h)
      in.FailOnLastLine(
          "expected a section header (a name in columns 1-40, its type I, R, C, L or H in "
          "column 44), found " +
          QuoteForMessage(TrimBlanks(s)) +
          (previous.empty() ? std::string()
                            : "; the array " + sectionOfLine(previous, previousLine) +
                                  " may hold more values than its N= count"));
    const Wanted* wanted = nullptr;
    for (const Wanted& w : kWanted)
      if (h->name == w.name) wanted = &w;
    if (!h->array) {
      previous = {};
      if (h->name == "Number of atoms") {
        Record row(in, s, h->valueColumn);
        scan.atoms = row.Int("the number of atoms");
        scan.atomsLine = in.LastLine();
      } else if (wanted) {
        in.FailOnLastLine("expected " + quoted(h->name) + " to be an array (\"N=\" and a count)");
      }
      continue;
    }
    Record row(in, s, h->valueColumn);
    const int32_t count = row.Int([&] { return "the N= count of " + quoted(h->name); });
    if (count < 0) row.Fail("the N= count of " + quoted(h->name) + " is negative");
    if (wanted && h->type != wanted->type)
      in.FailOnLastLine("expected " + quoted(h->name) + " to be of type " + wanted->type +
                        " (column 44), found " + std::string(1, h->type));
    if (h->name == "Info1-9") scan.info = true;
    const int line = in.LastLine();
    const std::string_view body = skipArray(in, *h, count);
    if (wanted) {
      Section& sec = scan.*(wanted->section);
      sec.line = line;
      sec.count = count;
      sec.type = h->type;
      sec.body = body;
    }
    previous = h->name;
    previousLine = line;
  }
  fillModel(in, ctx, scan);
}

// A formatted checkpoint: a header line "Number of atoms" of type I (column 44) among the first
// lines, after the title and the job line, with the sections' layout.
bool SniffFchk(std::string_view head) {
  std::size_t at = 0;
  for (int line = 1; line <= 6 && at < head.size(); ++line) {
    std::size_t eol = head.find('\n', at);
    if (eol == std::string_view::npos) eol = head.size();
    std::string_view s = head.substr(at, eol - at);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    at = eol + 1;
    const auto h = parseHeader(s);
    if (h && !h->array && h->type == 'I' && h->name == "Number of atoms" &&
        ParseInt(h->value).has_value())
      return true;
  }
  return false;
}

}  // namespace nmv
