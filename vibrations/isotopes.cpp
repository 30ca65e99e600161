// Isotope masses: NIST, "Atomic Weights and Isotopic Compositions for All Elements" (relative
// atomic masses from the Atomic Mass Evaluation 2016), for the stable isotopes of the elements
// that labelling studies use, and tritium and 14C. Other masses are given in u.
#include "vibrations/isotopes.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "model/elements.h"

namespace nmv {

namespace {

struct Isotope {
  int z, a;
  double mass;
};

constexpr Isotope kIsotopes[] = {
    {1, 1, 1.00782503223},    {1, 2, 2.01410177812},   {1, 3, 3.0160492779},
    {2, 3, 3.0160293201},     {2, 4, 4.00260325413},   {3, 6, 6.0151228874},
    {3, 7, 7.0160034366},     {4, 9, 9.012183065},     {5, 10, 10.01293695},
    {5, 11, 11.00930536},     {6, 12, 12.0},           {6, 13, 13.00335483507},
    {6, 14, 14.0032419884},   {7, 14, 14.00307400443}, {7, 15, 15.00010889888},
    {8, 16, 15.99491461957},  {8, 17, 16.99913175650}, {8, 18, 17.99915961286},
    {9, 19, 18.99840316273},  {10, 20, 19.9924401762}, {10, 22, 21.991385114},
    {11, 23, 22.9897692820},  {12, 24, 23.985041697},  {12, 25, 24.985836976},
    {12, 26, 25.982592968},   {13, 27, 26.98153853},   {14, 28, 27.97692653465},
    {14, 29, 28.97649466490}, {14, 30, 29.973770136},  {15, 31, 30.97376199842},
    {16, 32, 31.9720711744},  {16, 33, 32.9714589098}, {16, 34, 33.967867004},
    {16, 36, 35.96708071},    {17, 35, 34.968852682},  {17, 37, 36.965902602},
    {18, 40, 39.9623831237},  {19, 39, 38.9637064864}, {19, 41, 40.9618252579},
    {20, 40, 39.962590863},   {20, 44, 43.95548156},   {26, 54, 53.93960899},
    {26, 56, 55.93493633},    {26, 57, 56.93539284},   {29, 63, 62.92959772},
    {29, 65, 64.92778970},    {30, 64, 63.92914201},   {30, 66, 65.92603381},
    {35, 79, 78.9183376},     {35, 81, 80.9162897},    {53, 127, 126.9044719},
};

int elementOfSymbol(std::string_view s) {
  if (s.empty() || s.size() > 2) return 0;
  for (int z = 1; z <= kMaxAtomicNumber; ++z) {
    std::string_view e = ElementSymbols[z];
    while (!e.empty() && e.front() == ' ') e.remove_prefix(1);
    if (e.size() != s.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < e.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(e[i])) ==
                         std::tolower(static_cast<unsigned char>(s[i]));
    if (same) return z;
  }
  return 0;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "7=2H": the change, or an error message.
MassChange parseItem(std::string_view left, std::string_view right) {
  const std::string item = std::string(left) + "=" + std::string(right);
  MassChange c;
  c.label = std::string(right);
  int atom = 0;
  const auto [endAtom, errAtom] = std::from_chars(left.data(), left.data() + left.size(), atom);
  if (errAtom == std::errc() && endAtom == left.data() + left.size()) {
    if (atom < 1) throw std::invalid_argument("\"" + item + "\": atoms are numbered from 1");
    c.atom = atom;
  } else if (int z = elementOfSymbol(left)) {
    c.element = z;
  } else {
    throw std::invalid_argument("\"" + item +
                                "\": expected an atom number or an element symbol "
                                "before \"=\"");
  }
  if (auto iso = ParseIsotopeName(right)) {
    auto mass = IsotopeMass(iso->z, iso->a);
    if (!mass)
      throw std::invalid_argument("\"" + item + "\": no mass is known for " + c.label +
                                  "; give the mass in u");
    if (c.element && c.element != iso->z)
      throw std::invalid_argument("\"" + item + "\": " + c.label + " is not an isotope of " +
                                  std::string(left));
    c.mass = *mass;
    if (!c.element) c.element = -iso->z;  // checked against the atom when applied
    return c;
  }
  double mass = 0;
  const auto [endMass, errMass] = std::from_chars(right.data(), right.data() + right.size(), mass);
  if (errMass != std::errc() || endMass != right.data() + right.size() || !std::isfinite(mass) ||
      mass <= 0 || mass > 500)
    throw std::invalid_argument("\"" + item +
                                "\": expected an isotope such as 13C or a mass in u "
                                "(0 to 500) after \"=\"");
  c.mass = mass;
  return c;
}

}  // namespace

std::optional<double> IsotopeMass(int z, int a) {
  for (const Isotope& i : kIsotopes)
    if (i.z == z && i.a == a) return i.mass;
  return std::nullopt;
}

std::optional<IsotopeName> ParseIsotopeName(std::string_view text) {
  if (text == "D") return IsotopeName{1, 2};
  if (text == "T") return IsotopeName{1, 3};
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits == 0 || digits > 3 || digits == text.size()) return std::nullopt;
  const int z = elementOfSymbol(text.substr(digits));
  if (!z) return std::nullopt;
  int a = 0;
  std::from_chars(text.data(), text.data() + digits, a);
  return IsotopeName{z, a};
}

std::vector<MassChange> ParseMassChanges(std::string_view text) {
  std::vector<MassChange> out;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos)
      throw std::invalid_argument("\"" + std::string(item) +
                                  "\": expected ATOM=ISOTOPE or ATOM=MASS, e.g. 7=2H");
    out.push_back(parseItem(trim(item.substr(0, eq)), trim(item.substr(eq + 1))));
  }
  return out;
}

std::vector<MassChange> ParseMassesFile(std::string_view text, const std::string& name) {
  std::vector<MassChange> out;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t eol = text.find('\n');
    std::string_view s = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    s = trim(s.substr(0, s.find('#')));
    if (s.empty()) continue;
    std::size_t split = s.find('=');
    if (split == std::string_view::npos) split = s.find_first_of(" \t");
    try {
      if (split == std::string_view::npos)
        throw std::invalid_argument("\"" + std::string(s) + "\": expected ATOM MASS");
      out.push_back(parseItem(trim(s.substr(0, split)), trim(s.substr(split + 1))));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(name + ":" + std::to_string(line) + ": " + e.what());
    }
  }
  return out;
}

}  // namespace nmv
