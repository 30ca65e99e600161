#include "derived/displaced_geometry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include "derived/side_file_io.h"
#include "model/elements.h"
#include "model/number_text.h"

namespace nmv {

namespace {

constexpr double kBohrA = 0.529177210903;

// sqrt(hbar / (mu omega)) in Angstrom for mu in amu and the wavenumber in cm-1.
double zeroPointLength(double reducedMass, double wavenumber) {
  constexpr double hbar = 1.054571817e-34, amu = 1.66053906660e-27, c = 2.99792458e10;
  const double omega = 2 * std::numbers::pi * c * wavenumber;
  return std::sqrt(hbar / (reducedMass * amu * omega)) * 1e10;
}

std::string symbolOf(const MoleculeModel& m, int atom) {
  std::string s = m.AtomSymbol[atom];
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s.empty() ? "X" : s;
}

double massOf(const MoleculeModel& m, int atom) {
  if (m.AtomMass[atom] > 0) return m.AtomMass[atom];
  const int z = m.AtomTypeIsAtomicNumber ? m.AtomType[atom] : 0;
  return z > 0 && z <= kMaxAtomicNumber ? AtomicMasses[z] : 12.0;
}

std::string coordLine(const std::string& symbol, double x, double y, double z) {
  return PadLeft(symbol, 2) + PadLeft(FixedText(x, 8), 16) + PadLeft(FixedText(y, 8), 16) +
         PadLeft(FixedText(z, 8), 16) + "\n";
}

}  // namespace

int MostImaginaryMode(const MoleculeModel& m) {
  int best = 0;
  for (int k = 1; k <= m.ModeCount; ++k)
    if (m.Freq[k] < 0 && (best == 0 || m.Freq[k] < m.Freq[best])) best = k;
  return best;
}

std::vector<DisplacedFrame> DisplacedGeometries(const MoleculeModel& m, int mode, double amplitude,
                                                DisplacementUnit unit, int steps) {
  if (mode < 1 || mode > m.ModeCount)
    throw std::invalid_argument("mode " + std::to_string(mode) + " is not one of the " +
                                std::to_string(m.ModeCount) + " modes");
  if (!std::isfinite(amplitude) || amplitude == 0 || std::abs(amplitude) > 100)
    throw std::invalid_argument("the amplitude must be a number other than 0, at most 100");
  const int n = m.AtomCount;
  // The unit displacement of the mode.
  std::vector<double> d(3 * static_cast<std::size_t>(n));
  double norm = 0, largest = 0, mu = 0;
  for (int a = 1; a <= n; ++a) {
    double atom = 0;
    for (int c = 0; c < 3; ++c) {
      const double v = m.CartDisp[3 * (a - 1) + c + 1][mode];
      d[3 * (a - 1) + c] = v;
      norm += v * v;
      atom += v * v;
    }
    largest = std::max(largest, atom);
  }
  if (!(norm > 0)) throw std::invalid_argument("mode " + std::to_string(mode) + " moves no atom");
  norm = std::sqrt(norm);
  for (double& v : d) v /= norm;
  largest = std::sqrt(largest) / norm;
  for (int a = 1; a <= n; ++a)
    for (int c = 0; c < 3; ++c) mu += massOf(m, a) * d[3 * (a - 1) + c] * d[3 * (a - 1) + c];

  // Angstrom per unit of amplitude along d.
  double perUnit = 1 / largest;
  if (unit == DisplacementUnit::NormalCoordinate) {
    const double f = std::abs(static_cast<double>(m.Freq[mode]));
    if (!(f > 0.1))
      throw std::invalid_argument("mode " + std::to_string(mode) +
                                  " has no frequency, so its normal coordinate has no length");
    perUnit = zeroPointLength(mu, f);
  }
  const int count = steps < 3 ? 2 : steps;
  std::vector<DisplacedFrame> frames(static_cast<std::size_t>(count));
  for (int f = 0; f < count; ++f) {
    DisplacedFrame& frame = frames[static_cast<std::size_t>(f)];
    frame.amplitude = -amplitude + 2 * amplitude * f / (count - 1);
    frame.coords.resize(d.size());
    for (int a = 1; a <= n; ++a)
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = 3 * static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(c);
        frame.coords[i] = m.Coords[a][c + 1] + frame.amplitude * perUnit * d[i];
      }
  }
  return frames;
}

bool GeometryFileOf(const std::string& path, GeometryFile& kind) {
  const std::filesystem::path p(path);
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (ext == ".xyz")
    kind = GeometryFile::Xyz;
  else if (ext == ".gjf" || ext == ".com")
    kind = GeometryFile::GaussianInput;
  else if (ext == ".inp")
    kind = GeometryFile::OrcaInput;
  else if (ext == ".coord" || p.filename() == "coord")
    kind = GeometryFile::TurbomoleCoord;
  else
    return false;
  return true;
}

std::string DisplacedGeometryText(const MoleculeModel& m, const std::vector<DisplacedFrame>& frames,
                                  GeometryFile kind, const std::string& title) {
  const int n = m.AtomCount;
  auto atoms = [&](const DisplacedFrame& f, double scale) {
    std::string s;
    for (int a = 1; a <= n; ++a) {
      const std::size_t i = 3 * static_cast<std::size_t>(a - 1);
      std::string sym = symbolOf(m, a);
      if (kind == GeometryFile::TurbomoleCoord) {
        std::transform(sym.begin(), sym.end(), sym.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        s += PadLeft(FixedText(f.coords[i] * scale, 10), 20) +
             PadLeft(FixedText(f.coords[i + 1] * scale, 10), 20) +
             PadLeft(FixedText(f.coords[i + 2] * scale, 10), 20) + "      " + sym + "\n";
      } else {
        s += coordLine(sym, f.coords[i], f.coords[i + 1], f.coords[i + 2]);
      }
    }
    return s;
  };
  std::string s;
  switch (kind) {
    case GeometryFile::Xyz:
      for (const DisplacedFrame& f : frames)
        s += std::to_string(n) + "\n" + title + ", amplitude " + FixedText(f.amplitude, 4) + "\n" +
             atoms(f, 1);
      return s;
    case GeometryFile::GaussianInput:
      return "# opt freq\n\n" + title + ", amplitude " + FixedText(frames[0].amplitude, 4) +
             "\n\n0 1\n" + atoms(frames[0], 1) + "\n";
    case GeometryFile::OrcaInput:
      return "# " + title + ", amplitude " + FixedText(frames[0].amplitude, 4) +
             "\n! Opt Freq\n\n* xyz 0 1\n" + atoms(frames[0], 1) + "*\n";
    case GeometryFile::TurbomoleCoord:
      return "$coord\n" + atoms(frames[0], 1 / kBohrA) + "$end\n";
  }
  return s;
}

std::string DisplacementTitle(const std::string& source, const MoleculeModel& m, int mode,
                              DisplacementUnit unit) {
  return std::filesystem::path(source).filename().string() + " mode " + std::to_string(mode) +
         ", " + FixedText(m.Freq[mode], 2) + " cm-1" +
         (unit == DisplacementUnit::NormalCoordinate ? ", q" : ", A");
}

std::vector<std::string> WriteDisplacedGeometries(const MoleculeModel& m,
                                                  const std::vector<DisplacedFrame>& frames,
                                                  GeometryFile kind, const std::string& title,
                                                  const std::string& out) {
  const int files = kind == GeometryFile::Xyz ? 1 : static_cast<int>(frames.size());
  std::vector<std::string> written;
  for (int f = 0; f < files; ++f) {
    std::string path = out;
    if (files > 1) {
      const std::filesystem::path p(out);
      path = (p.parent_path() /
              (p.stem().string() + "_" + std::to_string(f + 1) + p.extension().string()))
                 .string();
    }
    const std::vector<DisplacedFrame> these =
        kind == GeometryFile::Xyz
            ? frames
            : std::vector<DisplacedFrame>{frames[static_cast<std::size_t>(f)]};
    if (auto err = WriteFileReplacing(path, DisplacedGeometryText(m, these, kind, title)))
      throw std::runtime_error(*err);
    written.push_back(path);
  }
  return written;
}

}  // namespace nmv
