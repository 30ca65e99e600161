// Recognising formats from content, on small texts and on the real outputs of the corpus.
#include "readers/format_detection.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace nmv {
namespace {

// Each case feeds the start of a file to DetectFormatOfText and checks the format it picks.
// Banners are set beside near misses that share their words, such as " vasp.exe was not found",
// "[Molden Format] of the manual" or "Number of atoms: 20", and each near miss must give no
// format. A Gaussian 16 banner, and a Gaussian 09 banner that also names the 03 system, must both
// resolve to Gaussian09.
TEST(FormatDetection, RecognisesBannersAndTheSMatrixHeader) {
  // One case is a text and the format expected for it.
  struct Case {
    const char* head;
    // std::nullopt here means the text must be recognised as no format at all, so an empty text or
    // a bare "1 2" must not fall through to the three-integer S-matrix header.
    std::optional<InputFormatId> format;
  } cases[] = {
      {"    9    9    5\r\n   6 0 0 0\r\n", InputFormatId::Kvat},
      {" This is the Gaussian(R) 03 program.\n", InputFormatId::Gaussian03},
      {" This is part of the Gaussian(R) 09 program.  It is based on\n the Gaussian(R) 03 system",
       InputFormatId::Gaussian09},
      {" This is part of the Gaussian(R) 16 program.\n", InputFormatId::Gaussian09},
      {" This is part of the Gaussian(R) 98 program.\n", InputFormatId::Gaussian98},
      {" This is part of the Gaussian(R) 94 program.\n", InputFormatId::Gaussian94},
      {" BEGIN header\n Number of ions         2\n", InputFormatId::CastepPhonon},
      {" DBCSR| Multiplication driver\n", InputFormatId::Cp2kPhonon},
      {" ** Cite this program as: MOPAC2016\n", InputFormatId::Mopac2016},
      {" **                                MOPAC v22.0.6                              **\n",
       InputFormatId::Mopac2016},
      {" ** MOPAC:  VERSION  6.00 **\n", InputFormatId::Mopac},
      {"0RUNTYP = INTENSIT\n", InputFormatId::Cadpac4},
      {"\n                                 * O   R   C   A *\n", InputFormatId::Orca},
      {"[Molden Format]\n[GTO]\n", InputFormatId::Molden},
      {"   Northwest Computational Chemistry Package (NWChem) 6.1.1\n", InputFormatId::NWChem},
      {" some listing\n [freq]\n  1200.0\n", InputFormatId::Molden},
      {"                  Welcome to Q-Chem\n", InputFormatId::QChem},
      {" Q-Chem 4.3.0, Q-Chem, Inc., Pleasanton, CA (2015)\n", InputFormatId::QChem},
      {" vasp.5.4.4.18Apr17-6-g9f103f2a35 (build Aug 15 2017 16:28:19) complex\n",
       InputFormatId::Vasp},
      {"  vasp.6.3.2 18Jan22 (build Mar 10 2022 09:00:00) complex\n", InputFormatId::Vasp},
      {" INCAR:\n POTCAR:    PAW_PBE Si 05Jan2001\n   VRHFIN =Si: s2p2\n", InputFormatId::Vasp},
      {" POTCAR:    PAW_PBE Si 05Jan2001\n   IBRION =      7\n", InputFormatId::Vasp},
      {" vasp.exe was not found\n", std::nullopt},
      {" POTCAR: missing\n", std::nullopt},
      {"mesh: [ 1, 1, 1 ]\nnqpoint: 1\nnatom:   13\n", InputFormatId::Phonopy},
      {"nqpoint: 2\nnatom:    3\nreciprocal_lattice:\n", InputFormatId::Phonopy},
      {"nqpoint: 2\n", std::nullopt},
      {"$title\n$coord    file=coord\n", InputFormatId::Turbomole},
      {"$vibrational spectrum\n#  mode     symmetry\n", InputFormatId::Turbomole},
      {"\n  a o f o r c e - program\n", InputFormatId::Turbomole},
      {"$ a dollar and a blank\n", std::nullopt},
      {"[Molden Format] of the manual\n", std::nullopt},
      {"Title Card Required\nFreq      RB3LYP      STO-3G\n"
       "Number of atoms                            I               20\n",
       InputFormatId::Fchk},
      {"Number of atoms: 20\n", std::nullopt},
      {"hello world\n", std::nullopt},
      {"1 2\n", std::nullopt},
      {"", std::nullopt},
  };
  // Streaming c.head into the assertion names the text of any failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(DetectFormatOfText(c.head), c.format) << c.head;
}

// The three mode files must be Phonopy, from a top-level file and from one inside the qpoints
// folder.
TEST(FormatDetection, NamesThePhonopyFixtures) {
  for (const char* name : {"band.yaml", "old_style.yaml", "qpoints/qpoints.yaml"})
    EXPECT_EQ(DetectFormat(test::SourceDir() + "/tests/data/phonopy/" + name),
              InputFormatId::Phonopy)
        << name;
  // phonopy.yaml sits in the same folder as qpoints.yaml, yet it must detect as nothing, so
  // detection here goes by the file's content and not by its neighbours.
  EXPECT_EQ(DetectFormat(test::SourceDir() + "/tests/data/phonopy/qpoints/phonopy.yaml"),
            std::nullopt)
      << "the structure file alone holds no modes";
}

// Checks detection on real program outputs of the shared corpus, including output of one program
// written in another program's layout.
TEST(FormatDetection, NamesTheFormatOfEveryCorpusFile) {
  const std::string dir = test::CorpusDir();
  // An empty CorpusDir means the corpus is not present, and the test is skipped rather than
  // failed.
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  // "turbomole72_aoforce" is a folder and the entries after it are files inside it; the folder and
  // each file must all detect as Turbomole. The xtb output printed in Gaussian 98 layout must
  // detect as Gaussian98, and the Gaussian 16 log must detect as Gaussian09, so the content
  // decides the format.
  const std::pair<const char*, InputFormatId> files[] = {
      {"castep61_MgO_gamma.phonon", InputFormatId::CastepPhonon},
      {"castep_Si2-sc-skew_9q.phonon", InputFormatId::CastepPhonon},
      {"cp2k23_vib_18atoms.out", InputFormatId::Cp2kPhonon},
      {"g03_dvb_ir.out", InputFormatId::Gaussian03},
      {"g09_dvb_raman.out", InputFormatId::Gaussian09},
      {"g09_formaldehyde_roa.out", InputFormatId::Gaussian09},
      {"g09_formaldehyde_vcd.out", InputFormatId::Gaussian09},
      {"g16_dvb_ir_hpmodes.out", InputFormatId::Gaussian09},
      {"mopac2016_h2o_force.out", InputFormatId::Mopac2016},
      {"mopac4_testdata.out", InputFormatId::Mopac},
      {"xtb661_g98format_dvb.out", InputFormatId::Gaussian98},
      {"orca50_dvb_raman.out", InputFormatId::Orca},
      {"orca60_dvb_ir.out", InputFormatId::Orca},
      {"molden_cp2k_c6h6_vibrations.mol", InputFormatId::Molden},
      {"qchem54_dvb_ir.out", InputFormatId::QChem},
      {"fchk16_dvb_ir.fchk", InputFormatId::Fchk},
      {"nwchem70_dvb_ir.out", InputFormatId::NWChem},
      {"vasp544_Si_ibrion7.OUTCAR", InputFormatId::Vasp},
      {"phonopy_benzonitrile_mesh.yaml", InputFormatId::Phonopy},
      {"turbomole72_aoforce", InputFormatId::Turbomole},
      {"turbomole72_aoforce/control", InputFormatId::Turbomole},
      {"turbomole72_aoforce/vib.out", InputFormatId::Turbomole},
      {"turbomole72_aoforce/vibspectrum", InputFormatId::Turbomole},
      {"turbomole72_aoforce/hessian", InputFormatId::Turbomole},
  };
  // The file name is streamed into each assertion so a failure says which corpus file was misread.
  for (const auto& [name, format] : files)
    EXPECT_EQ(DetectFormat(dir + "/" + name), format) << name;
}

// NWChem outputs of versions 6 and 7, including Raman, two-analysis and linear-molecule runs, must
// all be recognised.
TEST(FormatDetection, RecognisesTheNWChemFixtures) {
  for (const char* f : {"water_nwchem6.out", "water_nwchem7.out", "water_raman_nwchem7.out",
                        "water_two_analyses_nwchem7.out", "co2_linear_nwchem7.out"})
    EXPECT_EQ(DetectFormat(test::SourceDir() + "/tests/data/nwchem/" + f), InputFormatId::NWChem)
        << f;
}

// Both VASP OUTCAR fixtures must detect as Vasp.
TEST(FormatDetection, NamesTheFormatOfTheVaspFixtures) {
  for (const char* name : {"h2o_ibrion5_nwrite3.OUTCAR", "co_on_pt_selective.OUTCAR"})
    EXPECT_EQ(DetectFormat(test::SourceDir() + "/tests/data/vasp/" + name), InputFormatId::Vasp)
        << name;
}

// The project's Turbomole fixtures: files and folders; a folder without a run is nothing.
TEST(FormatDetection, RecognisesTurbomoleFilesAndFolders) {
  // The path ends in a slash so that file and folder names can be appended directly.
  const std::string data = test::SourceDir() + "/tests/data/turbomole/";
  // A run folder (xtb_water) is recognised, as are the single files inside it; the control file
  // and aoforce output also pass as standalone files.
  for (const char* name : {"water_tm5.control", "water_aoforce.out", "xtb_water",
                           "xtb_water/vibspectrum", "xtb_water/hessian"})
    EXPECT_EQ(DetectFormat(data + name), InputFormatId::Turbomole) << name;
  // The folder "bad" must give std::nullopt rather than a format or an exception.
  EXPECT_EQ(DetectFormat(data + "bad"), std::nullopt);
  // A geometry file inside a Turbomole run folder is not itself Turbomole: its own content
  // decides, not the folder it sits in.
  EXPECT_EQ(DetectFormat(data + "xtb_water/water.xyz"), std::nullopt);
}

}  // namespace
}  // namespace nmv
