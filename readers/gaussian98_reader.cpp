// Gaussian 98 frequency output ("Gaussian 98"), read by row labels in blocks of three modes.
//
// Geometry: the last orientation block before the frequency section, its header "Standard
// orientation" or "Z-Matrix orientation" in columns 26..45 or "Input orientation:" in columns
// 27..44 (lines cut at 80 characters); four lines later one line per atom "centre Z type x y z"
// (Angstrom) up to the closing rule. Atomic numbers map onto the short type codes.
// Frequency section: "Harmonic frequencies (cm" in columns 2..25, then 3N-6 modes (3N-5 when
// the molecule lies on an axis) in blocks of three. Within a block a 16-character label starts
// each row; by columns 2..8: "Frequen" (cm-1), "IR Inte" (km/mol into IrIntensity, and turned
// into a dipole strength I / sqrt(2 pi) / |f + 0.00001| in DipStrength), "Raman A", "Depolar"
// (the later of two such rows wins); by the whole label: " Dip. str.   -- " (replaces the
// converted IR value in DipStrength) and
// " Rot. str.   -- ", whose value n (n = 1..3) is cut from columns 17+23(n-1)..26+23(n-1) and
// reads as 0 when it is empty or not a number. "Atom AN" in columns 2..8 heads the displacement
// rows "atom Z dx dy dz dx dy dz ...", one per atom.
// A field of asterisks (Fortran's overflow mark) in an intensity or strength row is an unknown
// value (NaN) with one warning of the load; so is the IR intensity of a file without "IR Inte"
// rows. The mode picture shows DipStrength and RotStrengthRead; RotStrength gets RotStrengthRead
// x 1E-8, so that every other view of the model shows the same D and R.
#include <string>

#include "model/number_text.h"
#include "readers/gaussian_old_common.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/record.h"

namespace nmv {

namespace {

constexpr const char* kOrientationMarker = "\"Standard orientation\" in columns 26..45";
constexpr const char* kFrequencyMarker = "\"Harmonic frequencies (cm\" in columns 2..25";

// A strength field: blanks before the number are allowed, nothing after it; an empty field or
// other text is 0; a field of asterisks is unknown, with a warning.
float strengthField(const Record& row, LoadContext& ctx, int from, int mode, const char* name) {
  std::string_view field = Copy(row.Text(), static_cast<std::size_t>(from), 10);
  while (!field.empty() && static_cast<unsigned char>(field.front()) <= 32) {
    field.remove_prefix(1);
    ++from;
  }
  if (auto v = ParseReal(field)) return static_cast<float>(*v);
  const std::string_view tok = TrimBlanks(field);
  if (!tok.empty() && tok.find('*') != std::string_view::npos &&
      tok.find_first_not_of("*+-.0123456789") == std::string_view::npos) {
    ctx.warnings.push_back(PositionPrefix(row.Path(), row.Line(), from) + "mode " +
                           std::to_string(mode) + ", row " + QuoteForMessage(name) +
                           ": the field " + QuoteForMessage(tok) +
                           " overflowed Gaussian's format; the value is unknown");
    return kUnknownValue;
  }
  if (IsBeyondFloatRange(tok))
    FailAt(row.Path(), row.Line(), from,
           "expected a number within +-3.4e38 for the row " + QuoteForMessage(name) + " of mode " +
               std::to_string(mode) + ", found " + QuoteForMessage(tok));
  return 0.0f;
}

}  // namespace

void ReadGaussian98(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  gaussian_old::Geometry geo;
  const gaussian_old::OrientationLayout layout{3, true};

  bool found = false;
  while (!in.AtEnd()) {
    const std::string_view line = in.ReadLineView();
    const std::string_view s = Copy(line, 1, 80);
    if (Copy(s, 26, 20) == "Standard orientation" || Copy(s, 26, 20) == "Z-Matrix orientation" ||
        Copy(s, 27, 18) == "Input orientation:")
      gaussian_old::ReadOrientationBlock(in, ctx, layout, geo);
    if (Copy(s, 2, 24) == "Harmonic frequencies (cm") {
      found = true;
      break;
    }
  }
  if (!found) gaussian_old::FailNoFrequencySection(in, geo, kOrientationMarker, kFrequencyMarker);

  gaussian_old::SetVibrationRange(in, ctx, geo, kOrientationMarker);
  SetIrIntensityUnknown(m);

  const int atoms = m.AtomCount;
  for (int p = 1;; p += 3) {
    const int q = std::min(p + 2, m.LastMode);
    const std::string block =
        "the frequency block of modes " + std::to_string(p) + ".." + std::to_string(q);
    for (;;) {
      if (in.AtEnd())
        in.Fail("the file ends inside " + block +
                ", before its displacement header (\"Atom AN\" in columns 2..8)");
      Record row(in, in.ReadLineView(), 17);
      const std::string_view label = Copy(row.Text(), 1, 16);
      const std::string_view key = Copy(label, 2, 7);
      if (key == "Frequen") {
        for (int k = p; k <= q; ++k)
          m.Freq[k] = static_cast<float>(row.Real("the frequency of mode " + std::to_string(k)));
      }
      if (key == "IR Inte") {
        for (int k = p; k <= q; ++k)
          m.IrIntensity[k] =
              static_cast<float>(gaussian_old::Intensity(row, ctx, k, "IR intensity"));
        for (int k = p; k <= q; ++k)
          m.DipStrength[k] =
              gaussian_old::DipoleStrengthOfIr(row, m.IrIntensity[k], m.Freq[k], 0.00001L, k);
      }
      if (key == "Raman A") {
        for (int k = p; k <= q; ++k)
          m.RamanActivity[k] =
              static_cast<float>(gaussian_old::Intensity(row, ctx, k, "Raman activity"));
      }
      if (key == "Depolar") {
        for (int k = p; k <= q; ++k)
          m.DepolRatio[k] =
              static_cast<float>(gaussian_old::Intensity(row, ctx, k, "depolarisation ratio"));
      }
      if (label == " Dip. str.   -- ") {
        for (int k = p; k <= q; ++k)
          m.DipStrength[k] = strengthField(row, ctx, 17 + 23 * (k - p), k, "Dip. str.");
      }
      if (label == " Rot. str.   -- ") {
        for (int k = p; k <= q; ++k)
          m.RotStrengthRead[k] = strengthField(row, ctx, 17 + 23 * (k - p), k, "Rot. str.");
      }
      if (key == "Atom AN") break;
    }
    for (int i = 1; i <= atoms; ++i) {
      Record row(in, gaussian_old::NextLineOf(in, [&] {
                   return block + ", at the displacement row of atom " + std::to_string(i) +
                          " of " + std::to_string(atoms);
                 }));
      row.Int("the atom number");
      row.Int("the atomic number");
      for (int k = p; k <= q; ++k)
        for (int a = 1; a <= 3; ++a)
          m.CartDisp[3 * (i - 1) + a][k] = static_cast<float>(row.Real([&] {
            return "displacement " + std::string(1, "xyz"[a - 1]) + " of atom " +
                   std::to_string(i) + " in mode " + std::to_string(k);
          }));
    }
    if (q >= m.LastMode) break;
  }
  m.ModeCount = m.LastMode - m.FirstMode + 1;
  for (int k = 1; k <= m.ModeCount; ++k) {
    m.RotStrength[k] = static_cast<float>(static_cast<double>(m.RotStrengthRead[k]) * 1e-8);
  }
  m.StrengthsFromFile = true;
}

}  // namespace nmv
