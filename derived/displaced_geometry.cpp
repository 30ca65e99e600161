// The files of geometries moved along a mode: multi-frame XYZ and inputs of other programs.
#include "derived/displaced_geometry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "derived/side_file_io.h"
#include "model/number_text.h"

namespace nmv {

namespace {

// Bohr radius in Angstrom. The Turbomole branch divides coordinates by it, so 1 Å becomes about
// 1.8897 bohr.
constexpr double kBohrA = 0.529177210903;

// Drops every space, so " C" becomes "C". A blank symbol becomes "X".
std::string symbolOf(const MoleculeModel& m, int atom) {
  std::string s = m.AtomSymbol[atom];
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s.empty() ? "X" : s;
}

// The symbol is right-aligned in 2 characters, then x, y and z with 8 decimals, each right-aligned
// in 16.
std::string coordLine(const std::string& symbol, double x, double y, double z) {
  return PadLeft(symbol, 2) + PadLeft(FixedText(x, 8), 16) + PadLeft(FixedText(y, 8), 16) +
         PadLeft(FixedText(z, 8), 16) + "\n";
}

}  // namespace

// The extension is lowercased first, so ".XYZ" and ".GJF" match. A file named exactly "coord"
// without an extension is also Turbomole. On false, `kind` is left unchanged.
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
  // Frame coordinates are flat and 0-based: atom a takes elements 3(a-1) to 3(a-1)+2.
  auto atoms = [&](const DisplacedFrame& f, double scale) {
    std::string s;
    for (int a = 1; a <= n; ++a) {
      const std::size_t i = 3 * static_cast<std::size_t>(a - 1);
      std::string sym = symbolOf(m, a);
      // Turbomole puts the three coordinates first, scaled, with 10 decimals in 20 characters
      // each. The lowercased symbol follows after six spaces.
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
      // Every frame becomes its own XYZ block: an atom-count line, a comment line with the
      // amplitude, then the atoms.
      for (const DisplacedFrame& f : frames)
        s += std::to_string(n) + "\n" + title + ", amplitude " + FixedText(f.amplitude, 4) + "\n" +
             atoms(f, 1);
      return s;
    // Gaussian, ORCA and Turbomole texts use frames[0] only. Gaussian and ORCA write charge 0 and
    // multiplicity 1.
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
  // XYZ puts all frames in one file; the other kinds write one file per frame.
  const int files = kind == GeometryFile::Xyz ? 1 : static_cast<int>(frames.size());
  std::vector<std::string> written;
  for (int f = 0; f < files; ++f) {
    std::string path = out;
    // With three frames and `out` "dir/water.gjf", the files are dir/water_1.gjf, dir/water_2.gjf
    // and dir/water_3.gjf.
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
    // A failure throws the error text. Files written before it stay on disk and are not returned.
    if (auto err = WriteFileReplacing(path, DisplacedGeometryText(m, these, kind, title)))
      throw std::runtime_error(*err);
    written.push_back(path);
  }
  return written;
}

}  // namespace nmv
