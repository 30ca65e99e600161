// Contents of file.tab, file.x, file.sc and dapo.txt.
#include "derived/side_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "derived/number_format.h"

namespace nmv {

namespace {

constexpr const char* kEol = "\r\n";
const std::string kHyphens(50, '-');

// Sums the three products of components 1 to 3 in long double and rounds once to float. The
// vectors are indexed from 1, so (1,2,2) with itself gives 9.
float dot(const vector& a, const vector& b) {
  long double s = 0;
  for (int i = 1; i <= 3; ++i) s += static_cast<long double>(a[i]) * b[i];
  return static_cast<float>(s);
}

}  // namespace

// With CheckBox1 the table goes beside the input, whatever `dir` is: "/data/run.log" gives
// "/data/run.tab". Otherwise an empty or "." folder gives the bare relative name "file.tab".
std::string SpectrumTablePath(const std::string& dir, const std::string& inputPath,
                              const TspectraformState& spectra) {
  if (spectra.CheckBox1) {
    std::filesystem::path p(inputPath);
    p.replace_extension(".tab");
    return p.string();
  }
  return (dir.empty() || dir == ".") ? "file.tab" : dir + "/file.tab";
}

std::string SpectrumTableText(const MoleculeModel& m, const TspectraformState& spectra) {
  const bool nineColumns = m.Facts.SpectraColumns;
  std::string out;
  if (nineColumns) {
    out += "  NM   Energy ";
    for (int c = 1; c <= 9; ++c) {
      out += spectra.Edit[c].substr(0, 12);
      if (c < 9) out += ' ';
    }
  } else {
    out += "Normal mode * dipole strength * rotatory strength";
  }
  out += kEol;
  out += "      cm^-1         D^2               cgs*1e44";
  out += kEol;
  out += kHyphens + kEol;
  int j = 0;
  for (int k = 1; k <= m.ModeCount; ++k) {
    // A mode with |Freq| ≤ 0.05 is skipped, and so is a NaN frequency, since the negated test is
    // true for it. Rows are numbered by j over kept modes only: with modes 1 to 6 at zero, mode 7
    // is row 1.
    if (!(std::fabs(m.Freq[k]) > 0.05f)) continue;
    ++j;
    // The strengths shown in the mode picture: read from the file, or from the dipoles.
    const float d = m.StrengthsFromFile ? m.DipStrength[k] : dot(m.ElDipole[k], m.ElDipole[k]);
    const float r = m.StrengthsFromFile ? m.RotStrength[k] : dot(m.MagDipole[k], m.ElDipole[k]);
    out += IntW(j, 4) + FixedW(m.Freq[k], 10, 3);
    // The as-printed case wins over the nine columns and writes the file's DipStrength and
    // RotStrengthRead, not d and r.
    if (m.Facts.RotStrengthAsPrinted) {
      out += "    " + ExpW(m.DipStrength[k], 13) + "    " + ExpW(m.RotStrengthRead[k], 12) + " " +
             ExpW(m.RamanActivity[k], 12);
    } else if (nineColumns) {
      for (int c = 1; c <= 9; ++c) out += ExpW(m.SpectraCols[k][c], 12) + " ";
    } else {
      out += "    " + ExpW(d, 13) + "    " + ExpW(r, 12) + " " + ExpW(m.RamanActivity[k], 12);
    }
    out += kEol;
  }
  out += kHyphens + kEol;
  return out;
}

// The file holds the name line, the atom count, then per atom the type, x y z (10.5), the first
// four neighbour slots whatever NeighbourCount is, three zero fields and the charge.
std::string XFileText(const MoleculeModel& m) {
  std::string out = std::string("file.x") + kEol + std::to_string(m.AtomCount) + kEol;
  for (int i = 1; i <= m.AtomCount; ++i) {
    out += IntW(m.AtomType[i], 4);
    for (int a = 1; a <= 3; ++a) out += FixedW(m.Coords[i][a], 10, 5);
    for (int s = 1; s <= 4; ++s) out += IntW(m.Neighbours[i][s], 5);
    out += IntW(0, 3) + IntW(0, 3) + IntW(0, 3);
    out += FixedW(m.AtomCharge[i], 10, 5);
    out += kEol;
  }
  return out;
}

void ScFilesText(MoleculeModel& m, std::string& sc, std::string& dapo) {
  constexpr long double h = 6.6260755e-34L, c = 299792458.0L, e = 1.60217733e-19L;
  constexpr long double pi = 3.141592653589793238462643383279502884L;
  sc.clear();
  dapo.clear();
  sc += std::string("1 0") + kEol + "1 0" + kEol;
  for (int a = 1; a <= 3; ++a) sc += FixedW(m.GeomCentre[a] / 10.0L, 11, 6);
  sc += kEol;
  sc += " " + std::to_string(m.ModeCount + 1) + "  quantum states" + kEol;
  sc += kEol;
  // State 1 is the ground state at energy zero.
  sc += IntW(1, 4) + FixedW(0.0, 15, 7) + " 0.0 0.0 0.0" + kEol;

  for (int k = 1; k <= m.ModeCount; ++k) {
    // Only positive frequencies get a dapo.txt row and fresh strengths here, while the file.sc
    // loops below keep every |Freq| > 0.05. A negative-frequency mode therefore prints in file.sc
    // the RotStrength the model already held. This loop must run before the dipole block, which
    // writes the RotStrength stored here.
    if (!(m.Freq[k] > 0.05f)) continue;
    // Strengths a reader took from the file are the better numbers; the transition dipoles of
    // such formats are not read at all.
    if (!m.StrengthsFromFile) {
      m.RotStrength[k] = dot(m.ElDipole[k], m.MagDipole[k]);
      m.DipStrength[k] = dot(m.ElDipole[k], m.ElDipole[k]);
    }
    const long double f = m.Freq[k];
    const long double R = m.RotStrength[k];
    const long double D = m.DipStrength[k];
    // With A = |m|²/1.31e-6², B = R/1.31e-6·f/√388 and C = D·f²/388, the cosine below is B/√(A·C).
    const float A = static_cast<float>(
        static_cast<long double>(dot(m.MagDipole[k], m.MagDipole[k])) / 1.31e-6L / 1.31e-6L);
    const float B = static_cast<float>(R / 1.31e-6L * f / std::sqrt(388.0L));
    const float C = static_cast<float>(D * f * f / 388.0L);
    float xi = 0, cosXi = 0, ratio1 = 0, ratio2 = 0;
    // An unknown B or C makes all four values unknown, written as "NaN". A·C of zero (no magnetic
    // dipole or no dipole strength) leaves all four at 0.
    if (IsUnknownValue(B) || IsUnknownValue(C)) {
      xi = cosXi = ratio1 = ratio2 = kUnknownValue;
    } else if (static_cast<long double>(A) * C != 0) {
      long double cv = B / std::sqrt(static_cast<long double>(A) * C);
      // Rounding can push the quotient just past ±1, where acos would give NaN.
      cv = std::clamp(cv, -1.0L, 1.0L);
      cosXi = static_cast<float>(cv);
      // ξ comes from the float cosine, in degrees, so it matches the printed cosine: 1 gives 0 and
      // -1 gives 180.
      xi = static_cast<float>(std::acos(static_cast<long double>(cosXi)) * 180.0L / pi);
      ratio1 = static_cast<float>(B / std::sqrt(static_cast<long double>(C)));
      ratio2 = static_cast<float>(static_cast<long double>(B) / C);
    }
    dapo += IntW(k, 4) + FixedW(m.Freq[k], 15, 2) + FixedW(xi, 10, 1) + FixedW(cosXi, 10, 6) +
            FixedW(ratio1, 10, 5) + FixedW(ratio2, 10, 5) + kEol;
  }

  // Excited states are numbered from 2 over the kept modes. The second loop repeats the same test
  // so that each state's dipoles line up with its energy.
  int s = 1;
  for (int k = 1; k <= m.ModeCount; ++k) {
    if (!(std::fabs(m.Freq[k]) > 0.05f)) continue;
    ++s;
    // Energy in eV: cm-1 × 100 gives m-1, times h·c/e, so 1000 cm-1 gives about 0.1240 eV.
    const long double energy = static_cast<long double>(m.Freq[k]) * 100.0L * h * c / e;
    sc += IntW(s, 4) + FixedW(static_cast<double>(energy), 15, 7) + " 0.0 0.0 0.0" + kEol;
  }
  sc += kEol;
  s = 1;
  for (int k = 1; k <= m.ModeCount; ++k) {
    if (!(std::fabs(m.Freq[k]) > 0.05f)) continue;
    ++s;
    sc += std::to_string(s) + " ";
    for (int a = 1; a <= 3; ++a) sc += FixedW(m.ElDipole[k][a], 10, 6);
    for (int a = 1; a <= 3; ++a) sc += FixedW(m.MagDipole[k][a], 13, 9);
    sc += " " + ExpW(m.RotStrength[k], 13) + kEol;
  }
  sc += kEol;
  sc += std::string(" 0") + kEol;
}

}  // namespace nmv
