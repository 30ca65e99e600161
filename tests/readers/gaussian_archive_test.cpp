// The archive entry of a Gaussian job: its force field read, and turned into the modes' frame.
#include "readers/gaussian_archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "readers/model_helpers.h"

namespace nmv {
namespace {

// A diatomic entry with both separators: geometry along z, Hessian of a spring along z (the
// lower triangle of 6 x 6), dipole and polarisability derivatives.
std::string diatomicEntry(char sep) {
  std::string s =
      "1\\1\\GINC-HOST\\Freq\\RHF\\3-21G\\H1Cl1\\USER\\01-Jan-2020\\0\\\\#p freq\\\\HCl\\\\0,1\\"
      "H,0.,0.,0.\\Cl,0,0.,0.,1.27\\\\Version=ES64L-G16RevA.03\\DipoleDeriv=0.,0.,0.,0.,0.,0.,0."
      ",0.,0.25,0.,0.,0.,0.,0.,0.,0.,0.,-0.25\\PolarDeriv=";
  for (int i = 0; i < 36; ++i) s += (i ? "," : "") + std::to_string(i % 7 == 0 ? 1.5 : 0.0);
  s += "\\NImag=0\\\\";
  // Lower triangle of the spring along z: only (z1,z1), (z2,z1), (z2,z2) are non-zero.
  std::vector<double> lower;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j <= i; ++j)
      lower.push_back(i == 2 && j == 2   ? 0.32
                      : i == 5 && j == 2 ? -0.32
                      : i == 5 && j == 5 ? 0.32
                                         : 0);
  for (std::size_t k = 0; k < lower.size(); ++k) s += (k ? "," : "") + std::to_string(lower[k]);
  s += "\\\\0.,0.,0.001,0.,0.,-0.001\\\\\\@";
  if (sep != '\\')
    for (char& c : s)
      if (c == '\\') c = sep;
  return s;
}

TEST(GaussianArchive, ReadsTheForceFieldWhateverTheSeparator) {
  for (const char sep : {'\\', '|'}) {
    SCOPED_TRACE(sep);
    std::string problem;
    const auto a = ParseGaussianArchive(diatomicEntry(sep), 2, problem);
    ASSERT_TRUE(a) << problem;
    ASSERT_EQ(a->hessian.size(), 36u);
    EXPECT_DOUBLE_EQ(a->hessian[2 * 6 + 2], 0.32);
    EXPECT_DOUBLE_EQ(a->hessian[2 * 6 + 5], -0.32);  // the upper triangle mirrors the lower
    EXPECT_DOUBLE_EQ(a->hessian[5 * 6 + 2], -0.32);
    EXPECT_EQ(a->xyz, (std::vector<double>{0, 0, 0, 0, 0, 1.27}));
    ASSERT_EQ(a->dipoleDerivatives.size(), 18u);
    EXPECT_DOUBLE_EQ(a->dipoleDerivatives[2 * 3 + 2], 0.25);
    EXPECT_EQ(a->polarizabilityDerivatives.size(), 36u);
  }
}

TEST(GaussianArchive, JoinsThePrintedLinesAndRefusesAForceFieldOfAnotherSize) {
  const std::string entry = diatomicEntry('\\');
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < entry.size(); at += 70)
    lines.push_back(" " + entry.substr(at, 70) + "\r");
  EXPECT_TRUE(IsGaussianArchiveStart(lines[0]));
  EXPECT_FALSE(IsGaussianArchiveStart(" 1\\2\\"));
  EXPECT_EQ(JoinGaussianArchiveLines(lines), entry);

  std::string problem;
  EXPECT_FALSE(ParseGaussianArchive(entry, 3, problem));
  EXPECT_NE(problem.find("21 numbers, expected 45 for 3 atoms"), std::string::npos) << problem;
  // An entry without force constants (an optimisation) has none, and no problem.
  EXPECT_FALSE(
      ParseGaussianArchive("1\\1\\X\\SP\\\\#p\\\\t\\\\0,1\\H,0,0,0\\\\NImag=0\\\\@", 1, problem));
  EXPECT_TRUE(problem.empty());
}

// The archive's frame turned by 90 degrees about x (y -> z, z -> -y) from the model's: the
// spring along the archive's z lies along the model's -y, and so do the derivatives.
TEST(GaussianArchive, TurnsTheForceFieldIntoTheModelsFrame) {
  std::string problem;
  const auto a = ParseGaussianArchive(diatomicEntry('\\'), 2, problem);
  ASSERT_TRUE(a);
  MoleculeModel m;
  AllocateModel(m, 2, 1);
  m.AtomCount = 2;
  const double model[6] = {1, 2, 3, 1, 2 - 1.27, 3};  // moved, and turned: z -> -y
  for (int i = 0; i < 6; ++i) m.Coords[i / 3 + 1][i % 3 + 1] = static_cast<float>(model[i]);
  ASSERT_TRUE(KeepArchiveForceField(m, *a, a->xyz));
  EXPECT_NEAR(m.Hessian[1 * 6 + 1], 0.32, 1e-6);   // y1 y1
  EXPECT_NEAR(m.Hessian[1 * 6 + 4], -0.32, 1e-6);  // y1 y2
  EXPECT_NEAR(m.Hessian[2 * 6 + 2], 0.0, 1e-6);    // z1 z1
  // d mu_y / d y_H = d mu_z' / d z'_H: both indices turn.
  EXPECT_NEAR(m.DipoleDerivatives[1 * 3 + 1], 0.25, 1e-6);
  EXPECT_NEAR(m.DipoleDerivatives[2 * 3 + 2], 0.0, 1e-6);
  EXPECT_EQ(m.PolarizabilityDerivatives.size(), 36u);

  // Another molecule: nothing is kept.
  MoleculeModel other = m;
  other.Hessian.clear();
  other.Coords[2][3] = 5.0f;
  EXPECT_FALSE(KeepArchiveForceField(other, *a, a->xyz));
  EXPECT_TRUE(other.Hessian.empty());
}

}  // namespace
}  // namespace nmv
