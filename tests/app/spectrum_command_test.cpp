// `nmv spectrum` as a user runs it: CSV layout, the scale-factor fit against a measurement,
// conformers, figures and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

int run(const test::TempDir& dir, const std::string& command, std::string* out,
        bool withStderr = true) {
  return test::RunNmv(dir.path(), "spectrum " + command, out,
                      withStderr ? test::Stderr::WithOutput : test::Stderr::Dropped);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

std::string vcdFile() {
  const std::string dir = test::CorpusDir();
  return dir.empty() ? "" : dir + "/g09_formaldehyde_vcd.out";
}

TEST(SpectrumCommand, CsvHoldsTheCurveThenTheSticks) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(
      run(dir, "'" + kExample + "' --kind vcd --range 600:700 --step 0.5 -o s.csv", &out, false), 0)
      << out;
  EXPECT_EQ(out, "scale factor: 1.00000\n");
  const auto csv = lines(test::ReadFile(dir.file("s.csv")));
  ASSERT_GT(csv.size(), 203u);
  EXPECT_EQ(csv[0], "frequency/cm-1,delta epsilon / L mol^-1 cm^-1");
  EXPECT_EQ(csv[1].substr(0, 4), "600,");
  EXPECT_EQ(csv[201].substr(0, 4), "700,");
  EXPECT_EQ(csv[202], "");
  EXPECT_EQ(csv[203], "conformer,mode,frequency/cm-1 (scaled),R / 1e-44 esu^2 cm^2,weight");
  // Mode 4 of the example: 634.78 cm-1, R = 0.52204e-8 D^2 = 0.52204e-44 esu^2 cm^2.
  bool found = false;
  for (std::size_t i = 204; i < csv.size(); ++i)
    if (csv[i].rfind("1,4,634.78,", 0) == 0) {
      found = true;
      EXPECT_EQ(csv[i], "1,4,634.78,0.5220372,1");
    }
  EXPECT_TRUE(found);
}

TEST(SpectrumCommand, FitsTheScaleFactorOfAMeasurementMadeAtAKnownScale) {
  if (vcdFile().empty()) GTEST_SKIP() << "corpus absent";
  test::TempDir dir;
  std::string out;
  // The "measurement": the IR curve at scale 0.9713 and FWHM 14, written as a tab-separated
  // two-column file with a header, falling frequencies and a factor of 1/100 on the values.
  ASSERT_EQ(
      run(dir,
          "'" + vcdFile() + "' --kind ir --scale 0.9713 --fwhm 14 --range 1000:3600 -o truth.csv",
          &out, false),
      0);
  std::string measured = "wavenumber\tabsorbance\n";
  const auto truth = lines(test::ReadFile(dir.file("truth.csv")));
  for (std::size_t i = truth.size(); i-- > 1;) {
    const auto comma = truth[i].find(',');
    if (truth[i].empty() || truth[i].find(',', comma + 1) != std::string::npos) continue;
    measured += truth[i].substr(0, comma) + "\t" +
                std::to_string(std::stod(truth[i].substr(comma + 1)) / 100) + "\n";
  }
  test::WriteFile(dir.file("measured.txt"), measured);
  ASSERT_EQ(run(dir,
                "'" + vcdFile() +
                    "' --kind ir --fwhm 14 --fit-scale --experiment measured.txt -o fit.csv",
                &out, false),
            0)
      << out;
  EXPECT_EQ(out, "scale factor: 0.97130\noverlap: 1.0000\n");
  const auto csv = lines(test::ReadFile(dir.file("fit.csv")));
  EXPECT_EQ(csv[0], "frequency/cm-1,epsilon / L mol^-1 cm^-1,experiment");
  EXPECT_EQ(csv[1].substr(0, 5), "1000,");  // the measurement's range
  // A narrower interval that excludes the truth stops at its end, with a poorer overlap.
  ASSERT_EQ(run(dir,
                "'" + vcdFile() +
                    "' --kind ir --fwhm 14 --fit-scale 0.98:1.02 --experiment measured.txt -o "
                    "fit.svg",
                &out, false),
            0);
  EXPECT_NE(out.find("scale factor: 0.98000\noverlap: 0."), std::string::npos) << out;
  EXPECT_EQ(test::ReadFile(dir.file("fit.svg")).substr(0, 5), "<?xml");
}

std::string roaFile() {
  const std::string dir = test::CorpusDir();
  return dir.empty() ? "" : dir + "/g09_formaldehyde_roa.out";
}

// The value column of the stick row of `mode` in a spectrum CSV, NaN when there is none.
double stickValue(const std::string& csvText, int mode) {
  const auto csv = lines(csvText);
  std::size_t i = 0;
  while (i < csv.size() && !csv[i].empty()) ++i;
  for (++i; i < csv.size(); ++i)
    if (csv[i].rfind("1," + std::to_string(mode) + ",", 0) == 0) {
      const auto end = csv[i].rfind(',');
      const auto start = csv[i].rfind(',', end - 1);
      return std::stod(csv[i].substr(start + 1, end - start - 1));
    }
  return NAN;
}

// Gaussian's ROA jobs print Raman intensities per scattering form ("Raman1 Fr= 1--") and no
// Raman activity row: the raman curve is that of the first chosen Raman row, named on the output,
// and a measurement of it at a known scale fits that scale again.
TEST(SpectrumCommand, RamanOfAnRoaJobIsItsFirstChosenRamanRow) {
  if (roaFile().empty()) GTEST_SKIP() << "corpus absent";
  test::TempDir dir;
  std::string out;
  const std::string calc = "'" + roaFile() + "' --kind raman --fwhm 20 --range 1000:3600 ";
  ASSERT_EQ(run(dir, calc + "--scale 0.96 -o truth.csv", &out, false), 0) << out;
  EXPECT_EQ(out, roaFile() +
                     ": values of the row \"Raman1 Fr= 1--\" (the file gives no Raman "
                     "activities)\nscale factor: 0.96000\n");
  const std::string truth = test::ReadFile(dir.file("truth.csv"));
  // Modes 3 and 5 as the file prints them (1548.4195 and 3288.8988 cm-1).
  EXPECT_DOUBLE_EQ(stickValue(truth, 3), 101.257);
  EXPECT_DOUBLE_EQ(stickValue(truth, 5), 479.88);
  std::string measured;
  for (const std::string& l : lines(truth)) {
    if (l.empty()) break;
    if (l[0] != 'f') measured += l + "\n";
  }
  test::WriteFile(dir.file("measured.csv"), measured);
  ASSERT_EQ(
      run(dir, calc + "--fit-scale 0.9:1.02 --experiment measured.csv -o fit.csv", &out, false), 0)
      << out;
  EXPECT_NE(out.find("scale factor: 0.96000\noverlap: 1.0000\n"), std::string::npos) << out;
}

// With a laser line the curve broadens intensities: each activity times
// (nu0 - nu)^4 / nu / (1 - exp(-hc nu / kT)); the CSV's headers and the output say for which line
// and temperature.
TEST(SpectrumCommand, RamanIntensitiesForALaserLineAndTemperature) {
  const std::string raman =
      test::CorpusDir().empty() ? "" : test::CorpusDir() + "/g09_dvb_raman.out";
  if (raman.empty()) GTEST_SKIP() << "corpus absent";
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(run(dir, "'" + raman + "' --kind raman -o act.csv", &out, false), 0) << out;
  ASSERT_EQ(run(dir, "'" + raman + "' --kind raman --laser 500 --temperature 300 -o int.csv", &out,
                false),
            0)
      << out;
  EXPECT_EQ(out, "Raman intensities: laser 500 nm, 300 K\nscale factor: 1.00000\n");
  const std::string act = test::ReadFile(dir.file("act.csv"));
  const std::string in = test::ReadFile(dir.file("int.csv"));
  const auto csv = lines(in);
  EXPECT_EQ(csv[0], "frequency/cm-1,Raman intensity per cm^-1 (laser 500 nm; 300 K)");
  EXPECT_NE(in.find("\nconformer,mode,frequency/cm-1 (scaled),Raman intensity (laser 500 nm; "
                    "300 K),weight\n"),
            std::string::npos);
  // The sticks' frequencies, read back from the activity CSV: nu0 = 20000 cm-1.
  for (int mode : {11, 30, 54}) {
    SCOPED_TRACE(mode);
    const auto at = act.find("\n1," + std::to_string(mode) + ",");
    ASSERT_NE(at, std::string::npos);
    const double nu = std::stod(act.substr(act.find(',', at + 3) + 1));
    const double factor = std::pow(20000 - nu, 4) / nu / (1 - std::exp(-1.438777 * nu / 300));
    EXPECT_NEAR(stickValue(in, mode) / (stickValue(act, mode) * factor), 1.0, 1e-5);
  }
}

TEST(SpectrumCommand, ConformersAreWeightedAndTabulated) {
  if (vcdFile().empty()) GTEST_SKIP() << "corpus absent";
  const std::string roa = test::CorpusDir() + "/g09_formaldehyde_roa.out";
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(
      run(dir, "'" + vcdFile() + "' '" + roa + "' --kind ir --weights 1,3 -o c.csv", &out, false),
      0)
      << out;
  EXPECT_NE(out.find("25.00  " + vcdFile()), std::string::npos) << out;
  EXPECT_NE(out.find("75.00  " + roa), std::string::npos) << out;
  const std::string csv = test::ReadFile(dir.file("c.csv"));
  EXPECT_NE(csv.find("\n1,3,1548.42,130.0129,0.25\n"), std::string::npos) << csv;
  // (The ROA run prints IR intensities but no dipole strengths.)
  EXPECT_NE(csv.find("\n2,3,1548.42,"), std::string::npos);
  // The same molecule twice: equal energies, equal populations.
  ASSERT_EQ(
      run(dir, "'" + vcdFile() + "' '" + roa + "' --kind ir --boltzmann scf -o c.png", &out, false),
      0);
  EXPECT_NE(out.find("temperature: 298.15 K"), std::string::npos) << out;
  EXPECT_NE(out.find("-113.217409          0.000        0.000     50.00"), std::string::npos)
      << out;
  EXPECT_EQ(test::ReadFile(dir.file("c.png")).substr(1, 3), "PNG");
  // A file without the energy is named.
  EXPECT_EQ(run(dir, "'" + vcdFile() + "' '" + kExample + "' --kind ir -o d.csv", &out), 1);
  EXPECT_NE(out.find("no energy \"Sum of electronic and thermal Free Energies=\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("chfclbrf.inp; give the populations with --weights"), std::string::npos);
  EXPECT_FALSE(std::ifstream(dir.file("d.csv")).good());
}

TEST(SpectrumCommand, ErrorsExitWithAMessageAndWriteNothing) {
  test::TempDir dir;
  test::WriteFile(dir.file("keep.csv"), "old");
  test::WriteFile(dir.file("bad.jdx"), "##TITLE=x\n##XYDATA=(X++(Y..Y))\n1 2\n##END=\n");
  test::WriteFile(dir.file("m.csv"), "1000 1\n1001 2\n1002 1\n");
  const std::string f = "'" + kExample + "' ";
  const std::string orca = "'" + test::SourceDir() + "/tests/data/orca/water_orca50.out' ";
  struct Case {
    std::string args;
    int status;
    const char* phrase;
  } cases[] = {
      {f + "-o keep.csv", 2, "--kind is required"},
      {f + "--kind uv -o keep.csv", 2, "--kind must be ir, raman, vcd, roa, dipole or rotatory"},
      {f + "--kind ir --shape voigt -o keep.csv", 2, "--shape must be lorentzian or gaussian"},
      {f + "--kind ir --fwhm 0 -o keep.csv", 2, "--fwhm needs a width above 0"},
      {f + "--kind ir --fit-scale -o keep.csv", 2, "--fit-scale needs a measured spectrum"},
      {f + "--kind ir --scale 0.97 --fit-scale --experiment bad.jdx -o keep.csv", 2,
       "--scale and --fit-scale exclude each other"},
      {f + "--kind ir --fit-scale 1.1:0.9 --experiment bad.jdx -o keep.csv", 2,
       "--fit-scale needs LO:HI"},
      {f + "--kind ir --range 900:800 -o keep.csv", 2, "--range needs A:B"},
      {f + "--kind ir --weights 1,2 -o keep.csv", 2, "--weights gives 2 weight(s) for 1 file(s)"},
      {f + "--kind ir -o keep.txt", 2, "use .csv, .svg, .pdf or .png"},
      {f + "--kind ir", 2, "no output file"},
      {f + "--kind roa -o keep.csv", 1, "an ROA spectrum needs Gaussian 03 or 09 output"},
      {f + "--kind ir --experiment bad.jdx -o keep.csv", 1,
       "bad.jdx:2:1: expected ##FIRSTX, ##LASTX and ##NPOINTS before ##XYDATA"},
      {f + "--kind ir --experiment none.csv -o keep.csv", 1, "Cannot read the file none.csv"},
      {"no-such-file --kind ir -o keep.csv", 1, "No such file"},
      // Factors without physical sense: no scan of minutes, no step count that overflows.
      {f + "--kind ir --fit-scale 0.5:500 --experiment m.csv -o keep.csv", 2,
       "--fit-scale needs LO:HI with 0.5 <= LO <= HI <= 1.5, not \"0.5:500\""},
      {f + "--kind ir --fit-scale 1e-300:1e300 --experiment m.csv -o keep.csv", 2,
       "--fit-scale needs LO:HI with 0.5 <= LO <= HI <= 1.5"},
      {f + "--kind ir --scale 1e300 -o keep.csv", 2,
       "--scale needs a factor from 0.5 to 1.5, not \"1e300\""},
      // A fit over a range the measurement does not reach fits nothing.
      {f + "--kind ir --range 100:200 --fit-scale --experiment m.csv -o keep.csv", 1,
       "m.csv: the measured spectrum covers no point of the range"},
      // Curves the file has no values for.
      {f + "--kind raman -o keep.csv", 1,
       "chfclbrf.inp: the file gives no Raman activity for any mode: no raman spectrum"},
      {orca + "--kind vcd -o keep.csv", 1,
       "water_orca50.out: the file gives no rotatory strength for any mode: no vcd spectrum"},
      {f + "--kind ir --experiment /dev/zero -o keep.csv", 1, "/dev/zero: not a regular file"},
      // Raman intensities: a laser line and a temperature of this world, for Raman bands.
      {f + "--kind ir --laser 532 -o keep.csv", 2, "--laser needs --kind raman"},
      {f + "--kind raman --laser 50 -o keep.csv", 2,
       "--laser needs the exciting line's wavelength in nm (100..2000), not \"50\""},
      {f + "--kind raman --laser green -o keep.csv", 2, "in nm (100..2000), not \"green\""},
      {f + "--kind raman --laser 532 --temperature 9000 -o keep.csv", 2,
       "--temperature needs kelvin from 1 to 5000 for Raman intensities, not \"9000\""},
      {f + "--kind raman --laser 532 --temperature 0.5 -o keep.csv", 2,
       "--temperature needs kelvin from 1 to 5000"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(run(dir, c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
  EXPECT_EQ(test::ReadFile(dir.file("keep.csv")), "old");
}

// The big-endian number at `at` of a file's bytes.
uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

// The x of the SVG text element that reads `text`, -1 when there is none.
double svgTextX(const std::string& svg, const std::string& text) {
  const auto at = svg.find(">" + text + "</text>");
  if (at == std::string::npos) return -1;
  const auto x = svg.rfind(" x=\"", at);
  return x == std::string::npos ? -1 : std::stod(svg.substr(x + 4));
}

TEST(SpectrumCommand, FiguresForPrint) {
  test::TempDir dir;
  const std::string f = "'" + kExample + "' --kind ir --range 1000:2000 ";
  // PNG: the figure's size at 96 per inch drawn at --dpi (300 unless given), with its resolution
  // stored so that a word processor shows it 10.4 x 6.25 inches large.
  const struct {
    std::string options;
    uint32_t width, height, perMetre;
  } pngs[] = {
      {"", 3125, 1875, 11811},
      {"--dpi 150 ", 1563, 938, 5906},
      {"--dpi 96 --size 800x500 ", 800, 500, 3780},
  };
  for (const auto& c : pngs) {
    std::string out;
    ASSERT_EQ(run(dir, f + c.options + "-o s.png", &out), 0) << c.options << out;
    const std::string png = test::ReadFile(dir.file("s.png"));
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(png, 16), c.width) << c.options;
    EXPECT_EQ(bigEndian(png, 20), c.height) << c.options;
    const auto phys = png.find("pHYs");
    ASSERT_NE(phys, std::string::npos) << c.options;
    EXPECT_EQ(bigEndian(png, phys + 4), c.perMetre) << c.options;
    EXPECT_EQ(bigEndian(png, phys + 8), c.perMetre) << c.options;
    EXPECT_EQ(png.at(phys + 12), 1) << c.options;  // per metre
  }
  // SVG: the units set for print, and --reversed puts the higher wavenumbers on the left.
  std::string out;
  ASSERT_EQ(run(dir, f + "-o plain.svg", &out), 0) << out;
  ASSERT_EQ(run(dir, f + "--reversed -o reversed.svg", &out), 0) << out;
  const std::string plain = test::ReadFile(dir.file("plain.svg"));
  const std::string reversed = test::ReadFile(dir.file("reversed.svg"));
  for (const char* t : {"wavenumber / cm⁻¹", "ε", "L mol⁻¹ cm⁻¹"})  // Qt splits runs by script
    EXPECT_NE(plain.find(t), std::string::npos) << t;
  EXPECT_EQ(plain.find("cm^-1"), std::string::npos);
  EXPECT_EQ(plain.find("cm-1"), std::string::npos);
  ASSERT_GT(svgTextX(plain, "1000"), 0);
  EXPECT_LT(svgTextX(plain, "1000"), svgTextX(plain, "2000"));
  EXPECT_GT(svgTextX(reversed, "1000"), svgTextX(reversed, "2000"));
  // PDF: the font goes into the file.
  ASSERT_EQ(run(dir, f + "-o s.pdf", &out), 0) << out;
  EXPECT_NE(test::ReadFile(dir.file("s.pdf")).find("/FontFile2"), std::string::npos);
  // A resolution that makes no sense is bad usage, and the old file stays.
  test::WriteFile(dir.file("keep.png"), "old");
  for (const char* dpi : {"0", "abc", "5000"}) {
    EXPECT_EQ(run(dir, f + "--dpi " + dpi + " -o keep.png", &out), 2) << dpi;
    EXPECT_NE(out.find("--dpi needs the PNG's resolution"), std::string::npos) << out;
  }
  EXPECT_EQ(test::ReadFile(dir.file("keep.png")), "old");
}

// An overlap needs both curves somewhere: none is printed for a measurement outside the range.
TEST(SpectrumCommand, PrintsNoOverlapThatWasNotComputed) {
  test::TempDir dir;
  test::WriteFile(dir.file("m.csv"), "1000 1\n1001 2\n1002 1\n");
  std::string out;
  ASSERT_EQ(
      run(dir, "'" + kExample + "' --kind ir --range 100:200 --experiment m.csv -o s.csv", &out), 0)
      << out;
  for (const std::string& l : lines(out)) EXPECT_NE(l.rfind("overlap:", 0), 0u) << l;
  EXPECT_NE(out.find("m.csv: no overlap"), std::string::npos) << out;
  EXPECT_NE(out.find("scale factor: 1.00000"), std::string::npos) << out;
}

// The project's own fixtures in tests/data/spectra: two Gaussian 09 conformers of one molecule
// with their SCF and free energies, and a measured IR spectrum of the first as a German
// spreadsheet exports it (semicolons, decimal commas, a header, falling frequencies). The
// measurement is the first conformer's IR curve at scale 0.965 and FWHM 16 cm-1 on a 5 cm-1
// grid, divided by 100 and rounded to six decimals, so the fit must find 0.965 again.
std::string spectraFixture(const std::string& name) {
  return "'" + test::SourceDir() + "/tests/data/spectra/" + name + "'";
}

TEST(SpectrumCommand, FitsTheScaleFactorOfTheOwnMeasurement) {
  test::TempDir dir;
  std::string out;
  const std::string calc = spectraFixture("conformer_a.log") + " --kind ir --fwhm 16 --step 5 ";
  const std::string measured = "--experiment " + spectraFixture("conformer_a_ir_measured.csv");
  ASSERT_EQ(run(dir, calc + "--fit-scale " + measured + " -o fit.csv", &out, false), 0) << out;
  EXPECT_EQ(out, "scale factor: 0.96500\noverlap: 1.0000\n");
  const auto csv = lines(test::ReadFile(dir.file("fit.csv")));
  ASSERT_EQ(csv.size(), 370u);  // header, 361 grid points, blank, header, 6 sticks
  EXPECT_EQ(csv[0], "frequency/cm-1,epsilon / L mol^-1 cm^-1,experiment");
  // The grid covers the measurement, whose values stand as the file gives them.
  EXPECT_EQ(csv[1].substr(0, 5), "1100,");
  EXPECT_EQ(csv[1].substr(csv[1].rfind(',')), ",0.004089");
  EXPECT_EQ(csv[361].substr(0, 5), "2900,");
  EXPECT_EQ(csv[361].substr(csv[361].rfind(',')), ",0.010623");
  EXPECT_EQ(csv[362], "");
  // Mode 3 at 1531.125 cm-1 with D = 130.0129e-40 esu^2 cm^2, at the fitted scale.
  EXPECT_NE(test::ReadFile(dir.file("fit.csv")).find("\n1,3,1477.536,130.0129,1\n"),
            std::string::npos);

  // An interval that excludes the truth stops at its end, with a poorer overlap.
  ASSERT_EQ(run(dir, calc + "--fit-scale 0.98:1.02 " + measured + " -o fit.svg", &out, false), 0);
  EXPECT_EQ(out.substr(0, 35), "scale factor: 0.98000\noverlap: 0.24") << out;
  EXPECT_EQ(test::ReadFile(dir.file("fit.svg")).substr(0, 5), "<?xml");
  // A scale given, not fitted, is the scale of the sticks.
  ASSERT_EQ(run(dir, calc + "--scale 0.98 " + measured + " -o given.csv", &out, false), 0);
  EXPECT_EQ(out.substr(0, 35), "scale factor: 0.98000\noverlap: 0.24") << out;
}

TEST(SpectrumCommand, WeighsTheOwnConformersByEnergyOrAsGiven) {
  test::TempDir dir;
  std::string out;
  const std::string a = test::SourceDir() + "/tests/data/spectra/conformer_a.log";
  const std::string b = test::SourceDir() + "/tests/data/spectra/conformer_b.log";
  const std::string files = "'" + a + "' '" + b + "' --kind ir ";
  // Free energies 0.0008 hartree apart: 70 % and 30 % at 298.15 K.
  ASSERT_EQ(run(dir, files + "-o free.csv", &out, false), 0) << out;
  EXPECT_EQ(out,
            "temperature: 298.15 K\n"
            "conformer  energy/hartree  dE/kcal mol-1  dE/kJ mol-1  weight/%  file\n"
            "        1     -113.851000          0.000        0.000     70.00  " +
                a +
                "\n"
                "        2     -113.850200          0.502        2.100     30.00  " +
                b +
                "\n"
                "scale factor: 1.00000\n");
  std::string csv = test::ReadFile(dir.file("free.csv"));
  EXPECT_NE(csv.find("\n1,3,1531.125,130.0129,0.699998706\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n2,3,1544.5,110.5,0.300001294\n"), std::string::npos) << csv;
  // SCF energies 0.001 hartree apart, and a higher temperature evens the populations out.
  ASSERT_EQ(run(dir, files + "--boltzmann scf -o scf.png", &out, false), 0) << out;
  EXPECT_NE(out.find("        2     -113.859000          0.628        2.625     25.75  " + b),
            std::string::npos)
      << out;
  EXPECT_EQ(test::ReadFile(dir.file("scf.png")).substr(1, 3), "PNG");
  ASSERT_EQ(run(dir, files + "--boltzmann scf --temperature 1000 -o hot.csv", &out, false), 0);
  EXPECT_NE(out.find("temperature: 1000 K"), std::string::npos) << out;
  EXPECT_NE(out.find("     2.625     42.17  " + b), std::string::npos) << out;
  // Populations given leave the energies aside.
  ASSERT_EQ(run(dir, files + "--weights 1,3 -o given.csv", &out, false), 0) << out;
  EXPECT_NE(out.find("     25.00  " + a), std::string::npos) << out;
  EXPECT_NE(out.find("     75.00  " + b), std::string::npos) << out;
  csv = test::ReadFile(dir.file("given.csv"));
  EXPECT_NE(csv.find("\n1,3,1531.125,130.0129,0.25\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n2,3,1544.5,110.5,0.75\n"), std::string::npos) << csv;
  // A file without the energy is named.
  EXPECT_EQ(run(dir, "'" + a + "' '" + kExample + "' --kind ir -o none.csv", &out), 1);
  EXPECT_NE(out.find("chfclbrf.inp; give the populations with --weights"), std::string::npos)
      << out;
  EXPECT_FALSE(std::ifstream(dir.file("none.csv")).good());
}

}  // namespace
}  // namespace nmv
