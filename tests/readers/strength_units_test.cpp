// One meaning per strength field whatever the reader: IrIntensity is the IR intensity in km/mol
// as the file prints it (unknown, NaN, where the file gives none) and DipStrength is the dipole
// strength D in D^2. Checked on one mode of each corpus file.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "reader_test_support.h"

namespace nmv {
namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

struct StrengthCase {
  const char* file;
  InputFormatId format;
  int mode;
  double irKmPerMol;   // NaN: the file gives no IR intensity
  double dipStrength;  // D^2
};

void PrintTo(const StrengthCase& c, std::ostream* os) {
  *os << c.file << " mode " << c.mode;
}

class StrengthUnits : public testing::TestWithParam<StrengthCase> {};

TEST_P(StrengthUnits, IrIntensityInKmPerMolAndDInDipStrength) {
  const StrengthCase& c = GetParam();
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/" + c.file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
  const test::Loaded l = test::Load(path, c.format);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  ASSERT_LE(c.mode, m.ModeCount);
  if (std::isnan(c.irKmPerMol))
    EXPECT_TRUE(std::isnan(m.IrIntensity[c.mode])) << m.IrIntensity[c.mode];
  else
    EXPECT_NEAR(m.IrIntensity[c.mode], c.irKmPerMol, 5e-5 * c.irKmPerMol + 1e-6);
  EXPECT_NEAR(m.DipStrength[c.mode], c.dipStrength, 1e-4 * std::fabs(c.dipStrength) + 1e-9);
}

std::string caseName(const testing::TestParamInfo<StrengthCase>& info) {
  std::string name = info.param.file;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + "_mode" + std::to_string(info.param.mode);
}

INSTANTIATE_TEST_SUITE_P(
    CorpusFiles, StrengthUnits,
    testing::Values(
        // The strongest band of divinylbenzene in each program's own layout.
        StrengthCase{"g03_dvb_ir.out", InputFormatId::Gaussian03, 21, 36.1944, 0.0147291},
        StrengthCase{"g09_dvb_raman.out", InputFormatId::Gaussian09, 21, 36.1943, 0.014729},
        StrengthCase{"g16_dvb_ir_hpmodes.out", InputFormatId::Gaussian09, 21, 36.2383, 0.0147444},
        StrengthCase{"g09_formaldehyde_vcd.out", InputFormatId::Gaussian09, 3, 50.4624, 0.0130013},
        StrengthCase{"xtb661_g98format_dvb.out", InputFormatId::Gaussian98, 21, 32.3072, 0.0145354},
        StrengthCase{"orca50_dvb_raman.out", InputFormatId::Orca, 21, 36.91, 0.0149644},
        StrengthCase{"orca60_dvb_ir.out", InputFormatId::Orca, 21, 36.79, 0.0149688},
        StrengthCase{"qchem54_dvb_ir.out", InputFormatId::QChem, 45, 98.856, 0.0116005},
        StrengthCase{"nwchem70_dvb_ir.out", InputFormatId::NWChem, 21, 36.571, 0.0148727},
        StrengthCase{"turbomole72_aoforce", InputFormatId::Turbomole, 74, 319.31301, 0.0740655},
        StrengthCase{"turbomole72_aoforce/vib.out", InputFormatId::Turbomole, 74, 319.31,
                     0.0740648},
        StrengthCase{"molden_cp2k_c6h6_vibrations.mol", InputFormatId::Molden, 5, 0.007824,
                     4.72077e-06},
        StrengthCase{"fchk16_dvb_ir.fchk", InputFormatId::Fchk, 21, 36.2382536, 0.0147444},
        // Formats that print no IR intensity: D from the file's dipoles, or none.
        StrengthCase{"mopac2016_h2o_force.out", InputFormatId::Mopac2016, 2, kUnknown, 1.58361},
        StrengthCase{"cp2k23_vib_18atoms.out", InputFormatId::Cp2kPhonon, 1, kUnknown, 0},
        StrengthCase{"castep61_MgO_gamma.phonon", InputFormatId::CastepPhonon, 1, kUnknown, 0},
        StrengthCase{"vasp544_Si_ibrion7.OUTCAR", InputFormatId::Vasp, 1, kUnknown, 0},
        StrengthCase{"phonopy_benzonitrile_mesh.yaml", InputFormatId::Phonopy, 7, kUnknown, 0}),
    caseName);

}  // namespace
}  // namespace nmv
