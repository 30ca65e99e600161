// Relative atomic kinetic energies of one mode, drawn as a table over the whole plot window.
#include "render/kinetic_energy.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "model/elements.h"
#include "model/number_text.h"
#include "render/colours.h"

namespace nmv {

namespace {

struct SymbolMass {
  const char* symbol;
  double mass;
};
// Whole-number masses of the labels the short-code readers write.
constexpr std::array<SymbolMass, 6> kSymbolMasses = {
    {{"C ", 12}, {"H ", 1}, {"D ", 2}, {"O ", 16}, {"N ", 14}, {"P ", 30}}};

// The atomic number a short type code stands for, or the code itself where it names no
// element (only KVAT/OLD files use those codes).
int elementOfShortCode(int code) {
  for (int z = 0; z <= kMaxAtomicNumber; ++z)
    if (ShortCodeOfAtomicNumber(z) == code) return z;
  return code;
}

// Right-aligned in three characters, widened when longer; no decimals.
std::string width3(double v) {
  return PadLeft(FixedText(v, 0), 3);
}

}  // namespace

double KineticMass(const MoleculeModel& model, int atom) {
  const bool atomicNumbers = model.AtomTypeIsAtomicNumber;
  if (!atomicNumbers) {
    for (const SymbolMass& s : kSymbolMasses)
      if (model.AtomSymbol[atom] == s.symbol) return s.mass;
  }
  const int type = model.AtomType[atom];
  const int z = atomicNumbers ? type : elementOfShortCode(type);
  if (z < 0 || z > kMaxAtomicNumber)
    throw RenderError("Atom " + std::to_string(atom) + " has type " + std::to_string(type) +
                      ", which has no atomic mass; the kinetic energies cannot be weighed");
  return AtomicMasses[z];
}

std::vector<KineticEnergyEntry> RelativeKineticEnergies(const MoleculeModel& model, int mode) {
  const int n = model.AtomCount;
  const int modes = std::min(model.ModeCount, model.CartDisp.cols() - 1);
  if (mode < 1 || mode > modes)
    throw RenderError("No kinetic energies to show: mode " + std::to_string(mode) +
                      " is not one of the modes 1.." + std::to_string(model.ModeCount));
  if (model.CartDisp.rows() < 3 * n + 1)
    throw RenderError("No kinetic energies to show: the displacements of " + std::to_string(n) +
                      " atoms are not loaded");

  // Work space of its own, so the scores the last mode picture left stay valid for the
  // plot file and the vibration.
  std::vector<KineticEnergyEntry> list(static_cast<std::size_t>(n));
  float largest = 0;
  for (int i = 1; i <= n; ++i) {
    const double w = KineticMass(model, i);
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      const double l = model.CartDisp[3 * i - 2 + k][mode];
      sum += l * l;
    }
    const float t = static_cast<float>(w * sum);  // the energy itself until scaled below
    list[i - 1] = {i, t};
    if (t > largest) largest = t;
  }
  if (largest != 0)
    for (KineticEnergyEntry& e : list)
      e.percent = static_cast<float>(e.percent / static_cast<double>(largest) * 100.0);

  for (std::size_t a = 0; a < list.size(); ++a)
    for (std::size_t b = a + 1; b < list.size(); ++b)
      if (list[b].percent > list[a].percent) std::swap(list[a], list[b]);
  return list;
}

void DrawKineticEnergies(DrawingSurface& window, const MoleculeModel& model,
                         const ViewTransform& vt) {
  const std::vector<KineticEnergyEntry> list = RelativeKineticEnergies(model, model.SelectedMode);
  const int w = vt.PictureWidth;
  const int h = vt.PictureHeight;

  window.SetFontSize(8);
  window.SetBrushColour(kBlack);
  window.SetBrushStyle(BrushStyle::Solid);
  window.SetPenColour(kBlack);
  window.Rectangle(0, 0, w, h);
  window.SetFontColour(kRed);
  window.TextOut(w / 4, 2, "Relative atomic kinetic energies [%] ");

  window.SetFontSize(5);
  window.SetFontColour(kWhite);
  const int cw = w / 8;
  const int rh = h / 20;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const int x = static_cast<int>(k % 8) * cw;
    const int y = static_cast<int>(k / 8 + 2) * rh;
    const KineticEnergyEntry& e = list[k];
    window.SetFontColour(kGreen);
    window.TextOut(x, y, width3(e.atom));
    window.SetFontColour(kAqua);
    window.TextOut(x + 15, y, model.AtomSymbol[e.atom]);
    window.SetFontColour(kWhite);
    window.TextOut(x + 25, y, width3(e.percent));
  }
}

}  // namespace nmv
