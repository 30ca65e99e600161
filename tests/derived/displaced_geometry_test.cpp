// Geometry files of a mode: the frames read back from XYZ, the layouts of the program inputs.
#include "derived/displaced_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace nmv {
namespace {

// H2 along z with one stretch (-1, +1 on z, not normalised) at `freq` cm-1.
MoleculeModel hydrogen(float freq) {
  MoleculeModel m;
  AllocateModel(m, 2, 1);
  m.AtomCount = 2;
  m.ModeCount = 1;
  m.AtomTypeIsAtomicNumber = true;
  for (int a = 1; a <= 2; ++a) {
    m.AtomType[a] = 1;
    m.AtomSymbol[a] = " H";
    m.AtomMass[a] = 1.00782503f;
    m.Coords[a][3] = a == 1 ? -0.37f : 0.37f;
  }
  // CartDisp rows run atom by atom, x, y, z, so row 3 is the z of atom 1 and row 6 the z of atom
  // 2. The stretch has length 2 per atom. The test below expects each atom to move by exactly the
  // amplitude, so the largest atom displacement is scaled to the amplitude, not the vector's norm.
  m.CartDisp[3][1] = -2;
  m.CartDisp[6][1] = 2;
  m.Freq[1] = freq;
  return m;
}

// The coordinates of every frame of an XYZ text.
std::vector<std::vector<double>> readXyz(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::vector<double>> frames;
  int n;
  // Each frame starts with its atom count. The first getline ends that count's line and the second
  // reads the comment. The loop stops once no further integer can be read.
  while (in >> n) {
    std::string comment;
    std::getline(in, comment);
    std::getline(in, comment);
    std::vector<double> xyz;
    for (int a = 0; a < n; ++a) {
      std::string symbol;
      double x, y, z;
      in >> symbol >> x >> y >> z;
      // Frames are flattened per atom, so index 2 is the z of atom 1 and index 5 the z of atom 2.
      xyz.insert(xyz.end(), {x, y, z});
    }
    frames.push_back(xyz);
  }
  return frames;
}

TEST(DisplacedGeometry, XyzReadBackIsTheGeometryPlusTheAmplitudeAlongTheMode) {
  const MoleculeModel m = hydrogen(4400);
  // Three frames at amplitude 0.1 step evenly from -0.1 through 0 to +0.1, as the loop below
  // rebuilds them with -0.1 + 0.1 * f.
  const auto frames = DisplacedGeometries(m, 1, 0.1, DisplacementUnit::Angstrom, 3);
  ASSERT_EQ(frames.size(), 3u);
  const std::string text = DisplacedGeometryText(m, frames, GeometryFile::Xyz, "h2 mode 1");
  const auto read = readXyz(text);
  ASSERT_EQ(read.size(), 3u);
  for (int f = 0; f < 3; ++f) {
    const double a = -0.1 + 0.1 * f;
    // The atom that moves most moves by the amplitude.
    EXPECT_NEAR(read[f][2], -0.37 - a, 1e-7) << f;
    EXPECT_NEAR(read[f][5], 0.37 + a, 1e-7) << f;
    EXPECT_EQ(read[f][0], 0.0);
  }
  EXPECT_NE(text.find("h2 mode 1, amplitude -0.1000"), std::string::npos) << text;
  // Asking for zero frames still yields two.
  EXPECT_EQ(DisplacedGeometries(m, 1, 0.1, DisplacementUnit::Angstrom, 0).size(), 2u);
}

TEST(DisplacedGeometry, InputFilesHoldOneGeometryInTheirProgramsLayout) {
  const MoleculeModel m = hydrogen(4400);
  const auto frames = DisplacedGeometries(m, 1, 0.1, DisplacementUnit::Angstrom, 2);
  // With two frames, frames[1] is the +0.1 one. The Gaussian input is the route line, a blank
  // line, the title with its amplitude, a blank line, charge and multiplicity, then the atoms.
  const std::string gjf = DisplacedGeometryText(m, {frames[1]}, GeometryFile::GaussianInput, "t");
  EXPECT_EQ(gjf.rfind("# opt freq\n\nt, amplitude 0.1000\n\n0 1\n H", 0), 0u) << gjf;
  const std::string inp = DisplacedGeometryText(m, {frames[1]}, GeometryFile::OrcaInput, "t");
  EXPECT_NE(inp.find("! Opt Freq\n\n* xyz 0 1\n"), std::string::npos) << inp;
  EXPECT_EQ(inp.substr(inp.size() - 2), "*\n");
  const std::string coord =
      DisplacedGeometryText(m, {frames[1]}, GeometryFile::TurbomoleCoord, "t");
  std::istringstream lines(coord);
  std::string head, x, y, z, symbol;
  lines >> head >> x >> y >> z >> symbol;
  EXPECT_EQ(head, "$coord");
  // Coordinates here are written in Bohr: -0.47 Angstrom becomes about -0.888. The lower-case
  // symbol follows the three numbers.
  EXPECT_NEAR(std::stod(z), (-0.37 - 0.1) / 0.529177210903, 1e-7);  // Bohr
  EXPECT_EQ(symbol, "h");

  struct Name {
    const char* path;
    bool known;
    GeometryFile kind;
  };
  // The kind comes from the extension, matched without regard to case, or from the bare name
  // coord. An unknown name returns false, and its kind is then not checked.
  for (const Name& n : {Name{"a/ts.XYZ", true, GeometryFile::Xyz},
                        Name{"ts.com", true, GeometryFile::GaussianInput},
                        Name{"ts.inp", true, GeometryFile::OrcaInput},
                        Name{"run/coord", true, GeometryFile::TurbomoleCoord},
                        Name{"ts.pdb", false, GeometryFile::Xyz}}) {
    GeometryFile kind = GeometryFile::Xyz;
    EXPECT_EQ(GeometryFileOf(n.path, kind), n.known) << n.path;
    if (n.known) {
      EXPECT_EQ(kind, n.kind) << n.path;
    }
  }
}

}  // namespace
}  // namespace nmv
