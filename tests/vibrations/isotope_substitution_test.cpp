// New masses on a loaded Hessian: known answers of diatomics, what is carried over and what not.
#include "vibrations/isotope_substitution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/test_support.h"
#include "vibrations/isotopes.h"

namespace nmv {
namespace {

// The substitution as a load applies it: its warnings become the load's.
void ApplyMassChanges(LoadContext& ctx, const std::vector<MassChange>& changes) {
  for (std::string& w : nmv::ApplyMassChanges(ctx.model, changes, ctx.path))
    ctx.warnings.push_back(std::move(w));
}

// A model as a reader leaves it: atoms, masses, modes from the file, and a Hessian of springs
// between every pair of atoms (hartree/bohr^2).
struct Loaded {
  MoleculeModel model;
  TForm2State form;
  TspectraformState spectra;
  CollectingDialog user;
  LoadContext ctx{model, spectra, "mol.out"};

  Loaded(const std::vector<int>& z, const std::vector<double>& masses,
         const std::vector<double>& xyz, double k) {
    const int n = static_cast<int>(z.size());
    AllocateModel(model, n, 3 * n);
    model.AtomCount = n;
    model.ModeCount = 3 * n;
    model.AtomTypeIsAtomicNumber = true;
    for (int a = 1; a <= n; ++a) {
      model.AtomType[a] = z[a - 1];
      model.AtomSymbol[a] = z[a - 1] == 1 ? " H" : "Cl";
      model.AtomMass[a] = static_cast<float>(masses[a - 1]);
      for (int c = 1; c <= 3; ++c)
        model.Coords[a][c] = static_cast<float>(xyz[3 * (a - 1) + c - 1]);
    }
    for (int m = 1; m <= 3 * n; ++m) {
      model.Freq[m] = 100.0f * m;  // the file's own modes, to be replaced
      model.IrIntensity[m] = 10.0f;
      model.RotStrength[m] = 1.0f;
    }
    const int dim = 3 * n;
    model.Hessian.assign(static_cast<std::size_t>(dim) * dim, 0.0);
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        double u[3], len2 = 0;
        for (int c = 0; c < 3; ++c) {
          u[c] = xyz[3 * b + c] - xyz[3 * a + c];
          len2 += u[c] * u[c];
        }
        for (int c = 0; c < 3; ++c)
          for (int d = 0; d < 3; ++d) {
            const double v = k * u[c] * u[d] / len2;
            model.Hessian[(3 * a + c) * dim + 3 * a + d] += v;
            model.Hessian[(3 * b + c) * dim + 3 * b + d] += v;
            model.Hessian[(3 * a + c) * dim + 3 * b + d] -= v;
            model.Hessian[(3 * b + c) * dim + 3 * a + d] -= v;
          }
      }
  }
};

Loaded hydrogenChloride() {
  return Loaded({1, 17}, {1.00782503223, 34.968852682}, {0, 0, 0, 0, 0, 1.27}, 0.32);
}

double reducedMass(double a, double b) {
  return a * b / (a + b);
}

TEST(IsotopeSubstitution, DeuteriumShiftsTheStretchByTheRootOfTheReducedMasses) {
  Loaded h = hydrogenChloride();
  ApplyMassChanges(h.ctx, {});
  ASSERT_EQ(h.model.ModeCount, 1);
  const double fH = h.model.Freq[1];

  Loaded d = hydrogenChloride();
  ApplyMassChanges(d.ctx, ParseMassChanges("1=2H,Cl=37Cl"));
  ASSERT_EQ(d.model.ModeCount, 1);
  EXPECT_NEAR(d.model.Freq[1] / fH,
              std::sqrt(reducedMass(1.00782503223, 34.968852682) /
                        reducedMass(2.01410177812, 36.965902602)),
              1e-6);  // frequencies and masses are stored as float
  EXPECT_FLOAT_EQ(d.model.AtomMass[1], 2.01410177812f);
  EXPECT_FLOAT_EQ(d.model.AtomMass[2], 36.965902602f);
  // The mode range and the spinner are the load pipeline's to set (tests/load).
  // A unit displacement that keeps the centre of mass where it is.
  const double zD = d.model.CartDisp[3][1], zCl = d.model.CartDisp[6][1];
  EXPECT_NEAR(zD * zD + zCl * zCl, 1.0, 1e-6);
  EXPECT_NEAR(2.01410177812 * zD + 36.965902602 * zCl, 0.0, 1e-5);
}

TEST(IsotopeSubstitution, IntensitiesComeFromDerivativesOrAreNotCarriedOver) {
  Loaded plain = hydrogenChloride();
  ApplyMassChanges(plain.ctx, ParseMassChanges("1=D"));
  EXPECT_TRUE(IsUnknownValue(plain.model.IrIntensity[1]));
  EXPECT_EQ(plain.model.RotStrength[1], 0.0f);
  ASSERT_EQ(plain.ctx.warnings.size(), 2u);
  EXPECT_NE(plain.ctx.warnings[0].find("no dipole derivatives"), std::string::npos);
  EXPECT_NE(plain.ctx.warnings[1].find("rotational strengths"), std::string::npos);

  // Charges +-q: d mu / dQ = q (l_H - l_Cl) along z.
  Loaded charged = hydrogenChloride();
  const double q = 0.25;
  charged.model.DipoleDerivatives.assign(6 * 3, 0.0);
  charged.model.DipoleDerivatives[2 * 3 + 2] = q;
  charged.model.DipoleDerivatives[5 * 3 + 2] = -q;
  ApplyMassChanges(charged.ctx, ParseMassChanges("1=D"));
  const double mu = reducedMass(2.01410177812, 34.968852682);
  EXPECT_NEAR(charged.model.IrIntensity[1], 974.8801 * q * q / mu, 1e-3);
  EXPECT_GT(charged.model.DipStrength[1], 0.0f);
  EXPECT_EQ(charged.ctx.warnings.size(), 1u);  // only the rotational strengths are lost
}

TEST(IsotopeSubstitution, RefusesWhatCannotBeApplied) {
  struct Case {
    const char* changes;
    const char* message;
  };
  for (const Case& c : {Case{"3=2H", "no atom 3"}, Case{"2=2H", "not an isotope of atom 2 (Cl)"}}) {
    SCOPED_TRACE(c.changes);
    Loaded h = hydrogenChloride();
    try {
      ApplyMassChanges(h.ctx, ParseMassChanges(c.changes));
      FAIL();
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  Loaded none = hydrogenChloride();
  none.model.Hessian.clear();
  try {
    ApplyMassChanges(none.ctx, ParseMassChanges("1=D"));
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("mol.out: the file holds no Hessian"), std::string::npos)
        << e.what();
  }
}

// A load through the pipeline with the mass changes of `changes`; side files go to `outputDir`.
MoleculeModel loadWithMasses(const std::string& path, InputFormatId format,
                             const std::string& changes, const std::string& outputDir) {
  MoleculeModel model;
  TForm2State form;
  form.CheckedFormat = format;
  TspectraformState spectra;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = outputDir;
  options.massChanges = ParseMassChanges(changes);
  EXPECT_TRUE(LoadAndReport(path, model, form, spectra, user, options).loaded);
  EXPECT_TRUE(user.messages.empty());
  // The new modes' range and the spinner follow.
  EXPECT_EQ(model.LastMode, model.ModeCount);
  EXPECT_EQ(form.SpinEdit1Max, model.ModeCount);
  return model;
}

// A Gaussian 16 checkpoint with its Hessian: the file's own masses named again give the file's
// frequencies; deuterium moves the C-H stretches down as C-D oscillators and the IR intensities
// come from the dipole derivatives.
TEST(IsotopeSubstitution, CheckpointHessianGivesTheFilesModesAndThoseOfItsIsotopologue) {
  const std::string corpus = test::CorpusDir();
  const std::string path = corpus + "/fchk16_dvb_ir.fchk";
  if (corpus.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "corpus file absent";
  test::TempDir out;
  auto load = [&](const std::string& changes) {
    return loadWithMasses(path, InputFormatId::Fchk, changes, out.path());
  };
  const MoleculeModel file = load("");
  EXPECT_FALSE(file.Hessian.empty());
  const MoleculeModel same = load("C=12C,1=12");  // Gaussian's own masses for C
  ASSERT_EQ(same.ModeCount, file.ModeCount);
  double worst = 0;
  for (int k = 1; k <= file.ModeCount; ++k)
    worst = std::max(worst, std::abs(double(same.Freq[k]) - file.Freq[k]));
  EXPECT_LT(worst, 0.1);
  for (int k = 1; k <= file.ModeCount; ++k)
    EXPECT_NEAR(same.IrIntensity[k], file.IrIntensity[k], 1e-3 + 1e-4 * file.IrIntensity[k]);

  const MoleculeModel deuterated = load("H=D");
  ASSERT_EQ(deuterated.ModeCount, file.ModeCount);
  const int top = file.ModeCount;
  // A C-H oscillator becomes a C-D one: sqrt(mu(C,H) / mu(C,D)) = 0.734, less the coupling.
  EXPECT_NEAR(deuterated.Freq[top] / file.Freq[top],
              std::sqrt(reducedMass(12, 1.00782503) / reducedMass(12, 2.01410178)), 0.02);
  EXPECT_FALSE(IsUnknownValue(deuterated.IrIntensity[top]));
  EXPECT_FLOAT_EQ(deuterated.AtomMass[20], 2.01410177812f);
}

// A Turbomole run keeps its Hessian and its dipole gradients ($dipgrad): the file's own masses
// named again give its wavenumbers and IR intensities again, both from our projection.
TEST(IsotopeSubstitution, TurbomoleRunKeepsItsIrIntensitiesThroughTheDipoleGradients) {
  const std::string corpus = test::CorpusDir();
  const std::string path = corpus + "/turbomole72_aoforce";
  if (corpus.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "corpus folder absent";
  test::TempDir out;
  auto load = [&](const std::string& changes) {
    return loadWithMasses(path, InputFormatId::Turbomole, changes, out.path());
  };
  const MoleculeModel file = load("");
  ASSERT_FALSE(file.DipoleDerivatives.empty());
  const MoleculeModel same = load("1=12.011");  // atom 1 is a carbon at the table's weight
  ASSERT_EQ(same.ModeCount, file.ModeCount);
  for (int k = 1; k <= file.ModeCount; ++k) {
    EXPECT_NEAR(same.Freq[k], file.Freq[k], 0.1) << k;
    EXPECT_NEAR(same.IrIntensity[k], file.IrIntensity[k], 0.01 * file.IrIntensity[k] + 0.01) << k;
  }
}

// The model of `file` recomputed from its Hessian with no mass changed.
MoleculeModel recomputed(const MoleculeModel& file) {
  MoleculeModel model = file;
  TForm2State form;
  TspectraformState spectra;
  CollectingDialog user;
  LoadContext ctx(model, spectra, "again");
  ApplyMassChanges(ctx, {});
  return model;
}

// The frequencies of the modes that are vibrations (a crystal's acoustic modes at 0 are not),
// in ascending order.
std::vector<double> vibrations(const MoleculeModel& m) {
  std::vector<double> f;
  for (int k = 1; k <= m.ModeCount; ++k)
    if (std::abs(m.Freq[k]) >= 1) f.push_back(m.Freq[k]);
  std::sort(f.begin(), f.end());
  return f;
}

// Every format that keeps a Hessian: with no mass changed, the modes made from it are the file's
// own (frequencies within 0.1 cm-1); where the file also has IR intensities and dipole
// derivatives, the intensities come back too, and a Gaussian log's modes are those it prints
// (the archive's force field, in the input orientation, turned into the modes' frame).
TEST(IsotopeSubstitution, EveryFormatWithAHessianGivesItsOwnModesBack) {
  struct Case {
    const char* file;
    bool corpus;  // in the corpus folder, else in tests/data
    InputFormatId format;
    bool intensities;  // the file's IR intensities come back from its dipole derivatives
    bool modes;        // the file's displacements come back (up to sign)
  };
  const Case cases[] = {
      {"g03_dvb_ir.out", true, InputFormatId::Gaussian03, true, true},
      {"g09_dvb_raman.out", true, InputFormatId::Gaussian09, true, true},
      {"g09_formaldehyde_vcd.out", true, InputFormatId::Gaussian09, true, true},
      {"g16_dvb_ir_hpmodes.out", true, InputFormatId::Gaussian09, true, true},
      {"cp2k23_vib_18atoms.out", true, InputFormatId::Cp2kPhonon, false, false},
      {"vasp544_Si_ibrion7.OUTCAR", true, InputFormatId::Vasp, false, false},
      {"orca/water_orca50.out", false, InputFormatId::Orca, false, false},
      {"kvat/water_full_modes.inp", false, InputFormatId::Kvat, false, true},
  };
  const std::string corpus = test::CorpusDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (c.corpus ? corpus : test::SourceDir() + "/tests/data") + "/" + c.file;
    if ((c.corpus && corpus.empty()) || !std::filesystem::exists(path)) {
      std::cout << "[ SKIPPED  ] " << c.file << ": corpus file absent\n";
      continue;
    }
    test::TempDir out;
    const MoleculeModel file = loadWithMasses(path, c.format, "", out.path());
    ASSERT_EQ(file.Hessian.size(), 9 * static_cast<std::size_t>(file.AtomCount) * file.AtomCount);
    const MoleculeModel again = recomputed(file);
    const std::vector<double> fileFreq = vibrations(file), newFreq = vibrations(again);
    ASSERT_EQ(newFreq.size(), fileFreq.size());
    for (std::size_t k = 0; k < fileFreq.size(); ++k)
      EXPECT_NEAR(newFreq[k], fileFreq[k], 0.1) << k;
    if (c.intensities) {
      ASSERT_FALSE(file.DipoleDerivatives.empty());
      for (int k = 1; k <= file.ModeCount; ++k)
        EXPECT_NEAR(again.IrIntensity[k], file.IrIntensity[k], 0.01 * file.IrIntensity[k] + 0.02)
            << k;
    }
    if (c.modes) {
      ASSERT_EQ(again.ModeCount, file.ModeCount);
      const int n3 = 3 * file.AtomCount;
      for (int k = 1; k <= file.ModeCount; ++k) {
        // A degenerate pair may come back as any two orthogonal combinations of itself.
        const bool apart = (k == 1 || file.Freq[k] - file.Freq[k - 1] > 1) &&
                           (k == file.ModeCount || file.Freq[k + 1] - file.Freq[k] > 1);
        if (!apart) continue;
        double dot = 0, a2 = 0, b2 = 0;
        for (int r = 1; r <= n3; ++r) {
          dot += double(file.CartDisp[r][k]) * again.CartDisp[r][k];
          a2 += double(file.CartDisp[r][k]) * file.CartDisp[r][k];
          b2 += double(again.CartDisp[r][k]) * again.CartDisp[r][k];
        }
        EXPECT_GT(std::abs(dot) / std::sqrt(a2 * b2), 0.99) << "mode " << k;
      }
    }
  }
}

// The Raman activities of a Gaussian log come back from the archive's polarisability derivatives.
TEST(IsotopeSubstitution, GaussianLogKeepsItsRamanActivitiesThroughThePolarDerivatives) {
  const std::string corpus = test::CorpusDir();
  const std::string path = corpus + "/g09_dvb_raman.out";
  if (corpus.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "corpus file absent";
  test::TempDir out;
  const MoleculeModel file = loadWithMasses(path, InputFormatId::Gaussian09, "", out.path());
  ASSERT_FALSE(file.PolarizabilityDerivatives.empty());
  const MoleculeModel again = recomputed(file);
  for (int k = 1; k <= file.ModeCount; ++k)
    EXPECT_NEAR(again.RamanActivity[k], file.RamanActivity[k], 0.01 * file.RamanActivity[k] + 0.05)
        << k;
}

// A Gaussian log stores short type codes (C is 1, H is 4): an element named still means its atoms,
// and an isotope of another element is refused.
TEST(IsotopeSubstitution, ElementsOfAGaussianLogAreItsAtomsWhateverTheTypeCodes) {
  const std::string corpus = test::CorpusDir();
  const std::string path = corpus + "/g09_formaldehyde_vcd.out";
  if (corpus.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "corpus file absent";
  test::TempDir out;
  const MoleculeModel d = loadWithMasses(path, InputFormatId::Gaussian09, "H=D", out.path());
  EXPECT_FLOAT_EQ(d.AtomMass[1], 12.0f);  // C, O, H, H
  EXPECT_FLOAT_EQ(d.AtomMass[2], 2.01410177812f);
  EXPECT_FLOAT_EQ(d.AtomMass[3], 2.01410177812f);
  EXPECT_FLOAT_EQ(d.AtomMass[4], 15.99491f);
  // The C-H stretches become C-D ones: the top frequency falls by about 1 / sqrt(2).
  const MoleculeModel h = loadWithMasses(path, InputFormatId::Gaussian09, "", out.path());
  EXPECT_NEAR(d.Freq[d.ModeCount] / h.Freq[h.ModeCount], 0.75, 0.03);

  MoleculeModel model = h;
  TForm2State form;
  TspectraformState spectra;
  CollectingDialog user;
  LoadContext ctx(model, spectra, "f.log");
  EXPECT_THROW(ApplyMassChanges(ctx, ParseMassChanges("2=13C")), LoadError);
}

// Water and heavy water from one Hessian obey the Teller-Redlich product rule, which follows from
// the masses and the geometry alone: the product of the frequency ratios w'/w over all
// vibrations is prod_atoms (m/m')^(3/2) (M'/M)^(3/2) sqrt(det I' / det I), with M the total mass
// and I the inertia tensor about the centre of mass.
TEST(IsotopeSubstitution, HeavyWaterObeysTheProductRule) {
  const std::string path = test::SourceDir() + "/tests/data/orca/water_orca50.out";
  test::TempDir out;
  const MoleculeModel h2o = loadWithMasses(path, InputFormatId::Orca, "", out.path());
  const MoleculeModel d2o = loadWithMasses(path, InputFormatId::Orca, "H=D", out.path());
  const std::vector<double> wH = vibrations(recomputed(h2o)), wD = vibrations(d2o);
  ASSERT_EQ(wH.size(), 3u);
  ASSERT_EQ(wD.size(), 3u);
  double ratio = 1;
  for (std::size_t k = 0; k < 3; ++k) {
    // Each band moves down by about 1/sqrt(2), the stretches a little less than the bend.
    EXPECT_GT(wD[k] / wH[k], 0.70) << k;
    EXPECT_LT(wD[k] / wH[k], 0.76) << k;
    ratio *= wD[k] / wH[k];
  }
  auto inertiaDeterminant = [](const MoleculeModel& m, double& total) {
    double c[3] = {0, 0, 0};
    total = 0;
    for (int a = 1; a <= m.AtomCount; ++a) {
      total += m.AtomMass[a];
      for (int i = 0; i < 3; ++i) c[i] += m.AtomMass[a] * m.Coords[a][i + 1];
    }
    for (double& v : c) v /= total;
    double t[3][3] = {};
    for (int a = 1; a <= m.AtomCount; ++a) {
      double r[3], r2 = 0;
      for (int i = 0; i < 3; ++i) {
        r[i] = m.Coords[a][i + 1] - c[i];
        r2 += r[i] * r[i];
      }
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] += m.AtomMass[a] * ((i == j ? r2 : 0) - r[i] * r[j]);
    }
    return t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
           t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
           t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]);
  };
  double mH = 0, mD = 0;
  const double iH = inertiaDeterminant(h2o, mH), iD = inertiaDeterminant(d2o, mD);
  double expected = std::pow(mD / mH, 1.5) * std::sqrt(iD / iH);
  for (int a = 1; a <= h2o.AtomCount; ++a)
    expected *= std::pow(double(h2o.AtomMass[a]) / d2o.AtomMass[a], 1.5);
  EXPECT_NEAR(ratio, expected, 1e-4 * expected);
}

}  // namespace
}  // namespace nmv
