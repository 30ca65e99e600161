// Measured spectra: text/CSV dialects, JCAMP-DX in every compression form written here from a
// known curve and read back, and a table of malformed files.
#include "spectra/experiment_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

TEST(ExperimentText, EverySeparatorGivesTheSameCurve) {
  const char* texts[] = {
      "wavenumber,absorbance\n1000,0.5\n1001,0.75\n1002,1e-1\n",
      "# measured 2024\n\n1000;0,5\n1001;0,75\n1002;0,1\n",
      "1002\t0.1\r\n1001\t0.75\r\n1000\t0.5\r\n",  // falling, CR LF
      "  x   y\n 1000   0.5 \n 1001 +0.75\n 1002 0.1\n",
  };
  for (const char* t : texts) {
    const ExperimentalSpectrum e = ParseExperimentText(t, "m.csv");
    ASSERT_EQ(e.x.size(), 3u) << t;
    EXPECT_EQ(e.x, (std::vector<double>{1000, 1001, 1002})) << t;
    EXPECT_EQ(e.y, (std::vector<double>{0.5, 0.75, 0.1})) << t;
    EXPECT_EQ(e.kind, OrdinateKind::AsGiven);
  }
}

TEST(ExperimentText, ResamplesLinearlyAndLeavesGapsOutsideTheMeasurement) {
  const std::vector<double> x = {10, 20, 40}, y = {1, 3, -1};
  const auto r = ResampleLinear(x, y, {5, 10, 15, 20, 30, 40, 41});
  EXPECT_TRUE(std::isnan(r[0]));
  EXPECT_DOUBLE_EQ(r[1], 1);
  EXPECT_DOUBLE_EQ(r[2], 2);
  EXPECT_DOUBLE_EQ(r[3], 3);
  EXPECT_DOUBLE_EQ(r[4], 1);
  EXPECT_DOUBLE_EQ(r[5], -1);
  EXPECT_TRUE(std::isnan(r[6]));
}

// ---- JCAMP-DX written from a known curve ----------------------------------------------------

// The ordinates as integers (units of YFACTOR): oscillating, with a flat run and a straight run
// so that DUP has repeats of values and of differences to pack.
std::vector<long> knownOrdinates() {
  std::vector<long> y;
  for (int i = 0; i < 157; ++i) {
    long v = std::lround(20000 * std::sin(i / 7.0) * std::exp(-i / 60.0));
    if (i >= 40 && i < 55) v = 1234;             // flat: DUP of a value
    if (i >= 80 && i < 100) v = -3000 + 25 * i;  // straight: DUP of a difference
    if (i == 120) v = 0;
    y.push_back(v);
  }
  return y;
}

std::string sqz(long v) {
  const std::string d = std::to_string(std::labs(v));
  if (v == 0) return "@";
  const char lead = static_cast<char>((v > 0 ? 'A' : 'a') + (d[0] - '1'));
  return lead + d.substr(1);
}
std::string dif(long v) {
  const std::string d = std::to_string(std::labs(v));
  if (v == 0) return "%";
  const char lead = static_cast<char>((v > 0 ? 'J' : 'j') + (d[0] - '1'));
  return lead + d.substr(1);
}
std::string dup(long n) {
  const std::string d = std::to_string(n);
  const char lead = d[0] == '9' ? 's' : static_cast<char>('S' + (d[0] - '1'));
  return lead + d.substr(1);
}

enum class Form { Affn, Sqz, Dif, Dup };

// One data line per 10 points. X runs from 4000 down in steps of -2 cm-1, written in units of
// XFACTOR 0.5; Y in units of YFACTOR 0.0001.
std::string jcamp(const std::vector<long>& y, Form form) {
  const int n = static_cast<int>(y.size());
  std::string s = "##TITLE= known curve\n##JCAMP-DX= 4.24 $$ written by the test\n";
  s += "##DATA TYPE= INFRARED SPECTRUM\n##XUNITS= 1/CM\n##YUNITS= ABSORBANCE\n";
  s += "##XFACTOR= 0.5\n##YFACTOR= 1.0E-4\n##FIRSTX= 4000\n##LASTX= " +
       std::to_string(4000 - 2 * (n - 1)) + "\n##NPOINTS= " + std::to_string(n) + "\n";
  s += "##FIRSTY= " + std::to_string(y[0] * 1e-4) + "\n##XYDATA=(X++(Y..Y))\n";
  auto xOf = [](int i) { return std::to_string((4000 - 2 * i) * 2); };
  int i = 0;
  while (i < n) {
    const int end = std::min(n, i + 10);
    std::string line = xOf(i);
    if (form == Form::Affn) {
      for (int k = i; k < end; ++k) line += (k % 3 ? "," : " ") + std::to_string(y[k]);
      i = end;
    } else if (form == Form::Sqz) {
      for (int k = i; k < end; ++k) line += sqz(y[k]);
      i = end;
    } else {
      // DIF (and DUP): the line starts absolute; its last value starts the next line again as
      // the Y check, unless it is the very last point.
      line += sqz(y[i]);
      std::vector<std::string> toks;
      for (int k = i + 1; k < end; ++k) toks.push_back(dif(y[k] - y[k - 1]));
      if (form == Form::Dup) {
        std::string packed;
        for (std::size_t t = 0; t < toks.size();) {
          std::size_t r = t + 1;
          while (r < toks.size() && toks[r] == toks[t]) ++r;
          packed += toks[t] + (r - t > 1 ? dup(static_cast<long>(r - t)) : "");
          t = r;
        }
        line += packed;
      } else {
        for (const auto& t : toks) line += t;
      }
      i = end == n ? n : end - 1;
      if (end - i <= 0 && end != n) i = end;
    }
    s += line + "\n";
  }
  s += "##END=\n";
  return s;
}

TEST(ExperimentJcamp, EveryCompressionFormReadsBackTheCurveItWasWrittenFrom) {
  const std::vector<long> y = knownOrdinates();
  const int n = static_cast<int>(y.size());
  test::TempDir dir;
  const std::pair<Form, const char*> forms[] = {{Form::Affn, "affn.jdx"},
                                                {Form::Sqz, "sqz.jdx"},
                                                {Form::Dif, "dif.dx"},
                                                {Form::Dup, "dup.jdx"}};
  for (const auto& [form, name] : forms) {
    const std::string text = jcamp(y, form);
    test::WriteFile(dir.file(name), text);
    const ExperimentalSpectrum e = ReadExperimentFile(dir.file(name));
    ASSERT_EQ(e.x.size(), y.size()) << name << "\n" << text;
    EXPECT_EQ(e.kind, OrdinateKind::Absorbance);
    EXPECT_EQ(e.title, "known curve");
    // Stored rising: point k of the file is element n-1-k.
    for (int k = 0; k < n; ++k) {
      ASSERT_NEAR(e.x[n - 1 - k], 4000.0 - 2 * k, 1e-9) << name << " point " << k;
      ASSERT_NEAR(e.y[n - 1 - k], y[k] * 1e-4, 1e-12) << name << " point " << k;
    }
  }
  // The compressed forms really are compressed: DUP packs the flat and straight runs.
  EXPECT_LT(jcamp(y, Form::Dup).size(), jcamp(y, Form::Dif).size());
  EXPECT_NE(jcamp(y, Form::Dup).find("T"), std::string::npos);
}

TEST(ExperimentJcamp, TransmittanceAndWavelengthsAreTurnedIntoAbsorbanceOverWavenumbers) {
  const std::string text =
      "##TITLE=t\n##JCAMP-DX=5.01\n##XUNITS=MICROMETERS\n##YUNITS=% TRANSMITTANCE\n"
      "##XYPOINTS=(XY..XY)\n2.5, 10; 5.0, 100\n10.0, 1\n##END=\n";
  const ExperimentalSpectrum e = ParseExperimentText(text, "t.jdx");
  EXPECT_EQ(e.x, (std::vector<double>{1000, 2000, 4000}));
  EXPECT_EQ(e.y, (std::vector<double>{1, 100, 10}));  // as the file gives it
  EXPECT_EQ(e.kind, OrdinateKind::Transmittance);
  const auto a = ComparableOrdinate(e);
  EXPECT_NEAR(a[0], 2.0, 1e-12);
  EXPECT_NEAR(a[1], 0.0, 1e-12);
  EXPECT_NEAR(a[2], 1.0, 1e-12);
}

// ---- Malformed files --------------------------------------------------------------------------

const std::string kHead =
    "##TITLE=x\n##JCAMP-DX=4.24\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n##XFACTOR=1\n##YFACTOR=1\n"
    "##FIRSTX=100\n##LASTX=104\n##NPOINTS=5\n";

TEST(ExperimentFile, MalformedFilesAreRefusedWithLineAndColumn) {
  struct Case {
    std::string text;
    const char* where;  // "NAME:LINE:COLUMN" or "NAME:LINE" or "NAME:"
    const char* phrase;
  } cases[] = {
      {"1000,0.5\n1001,abc\n", "m:2:6:", "expected a number, found \"abc\""},
      {"x y\n1 2\n3 4 5\n", "m:3:5:", "expected two numbers"},
      {"1 1\n2 1\n1.5 1\n", "m:3:1:", "rise or fall steadily"},
      {"1 1\n1 2\n", "m:2:1:", "rise or fall steadily"},
      {"1000 nan\n1001 1\n", "m:1:6:", "expected a number, found \"nan\""},
      {"header\n1000 1\n", "m:", "at least two data lines"},
      {"a b\nc d\n1 2\n", "m:2:1:", "expected a number, found \"c\""},
      {"##TITLE=x\n##XYDATA=(X++(Y..Y))\n100 1 2\n##END=\n",
       "m:2:1:", "expected ##FIRSTX, ##LASTX and ##NPOINTS before ##XYDATA"},
      {kHead + "##XYDATA=(X++(Y..Y))\n100AJJ\n102DJ\n##END=\n",
       "m:12:4:", "expected the Y check value 3 (the last value of the line before), found \"DJ\""},
      {kHead + "##XYDATA=(X++(Y..Y))\n100 1 2 3\n##END=\n", "m:12:", "as ##NPOINTS says, found 3"},
      {kHead + "##XYDATA=(X++(Y..Y))\n100 1 2 3 4 5 6\n##END=\n",
       "m:11:1:", "expected 5 points as ##NPOINTS says"},
      {kHead + "##XYDATA=(X++(Y..Y))\n100 1 2!3\n##END=\n",
       "m:11:8:", "expected a number or an ASDF character, found \"!\""},
      {kHead + "##XYDATA=(X++(Y..Y))\n100 1 ? 3 4 5\n##END=\n", "m:11:7:", "missing values"},
      {kHead + "##XYDATA=(X++(Y..Y))\n100J1 2 3 4 5\n##END=\n",
       "m:11:4:", "expected an absolute value before a difference"},
      {kHead + "##XYDATA=(X++(Y..Y))\n100 1T\n100S\n##END=\n",
       "m:12:4:", "expected a value before a repeat count"},
      {kHead + "##XYDATA=(R..R)\n1 2\n##END=\n", "m:10:10:", "expected (X++(Y..Y)) or (XY..XY)"},
      {"##TITLE=x\n##XFACTOR= abc\n", "m:2:11:", "expected a number for ##XFACTOR"},
      {"##TITLE=x\n##XUNITS=HZ\n##XYPOINTS=(XY..XY)\n1 2 3 4\n##END=\n",
       "m:", "expected ##XUNITS 1/CM, MICROMETERS or NANOMETERS, found \"HZ\""},
      {"##TITLE=x\n##XYPOINTS=(XY..XY)\n1 2 3\n##END=\n", "m:3:6:", "expected pairs of X and Y"},
      {"##TITLE=x\n##END=\n", "m:", "found none"},
  };
  for (const Case& c : cases) {
    try {
      ParseExperimentText(c.text, "m");
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const LoadError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg << "\n" << c.text;
      EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg << "\n" << c.text;
    }
  }
  EXPECT_THROW(ReadExperimentFile("/no/such/file.jdx"), LoadError);
}

// NIST's gas-phase IR spectra print line abscissae, rounded, that drift from FIRSTX + k DELTAX
// until a line names the point before its first one. The points are counted, NPOINTS checks the
// count, and the header gives the abscissae; the first line that disagrees is named once.
TEST(ExperimentJcamp, LineAbscissaeThatDisagreeWithTheCountAreReportedOnceAndTheHeaderDecides) {
  const std::string path = test::SourceDir() + "/tests/data/spectra/nist_style_ir.jdx";
  const ExperimentalSpectrum e = ReadExperimentFile(path);
  ASSERT_EQ(e.x.size(), 25u);
  EXPECT_DOUBLE_EQ(e.x[0], 574.927859);
  EXPECT_NEAR(e.x[6], 576.374359, 1e-5);  // the line says 576.13
  EXPECT_DOUBLE_EQ(e.x[24], 580.713858);
  EXPECT_NEAR(e.y[0], 812e-6, 1e-15);
  EXPECT_NEAR(e.y[6], 1688e-6, 1e-15);
  EXPECT_NEAR(e.y[24], 536e-6, 1e-15);
  EXPECT_EQ(e.kind, OrdinateKind::Absorbance);
  ASSERT_EQ(e.warnings.size(), 1u);
  const std::string& w = e.warnings[0];
  EXPECT_EQ(w.rfind(path + ":28:1: the line's abscissa 576.13 is not that of its first point, "
                           "point 7 (576.37435",
                    0),
            0u)
      << w;
  EXPECT_NE(w.find("the abscissae are taken from ##FIRSTX and ##DELTAX"), std::string::npos) << w;
  EXPECT_NE(w.find("(4 lines disagree so)"), std::string::npos) << w;

  // A line a whole point off, plain or squeezed, loads the same way.
  const std::string head =
      "##TITLE=x\n##XUNITS=1/CM\n##FIRSTX=100\n##LASTX=104\n##NPOINTS=5\n##XYDATA=(X++(Y..Y))\n";
  for (const char* data : {"100 1 2\n103 3 4 5\n", "100AB\n103CDE\n"}) {
    SCOPED_TRACE(data);
    const ExperimentalSpectrum m = ParseExperimentText(head + data + "##END=\n", "m");
    EXPECT_EQ(m.x, (std::vector<double>{100, 101, 102, 103, 104}));
    EXPECT_EQ(m.y, (std::vector<double>{1, 2, 3, 4, 5}));
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_EQ(m.warnings[0].rfind("m:8:1: the line's abscissa 103 is not that of its first point, "
                                  "point 3 (102)",
                                  0),
              0u)
        << m.warnings[0];
  }
}

// Repeat counts are checked against the points ##NPOINTS leaves before anything is expanded: a
// short line cannot ask for gigabytes, and a count beyond 32 bits is refused, not wrapped.
TEST(ExperimentFile, RepeatCountsBeyondThePointsLeftAreRefusedWithTheirLine) {
  struct Case {
    std::string data;   // the XYDATA lines (5 points from 100 to 104)
    const char* where;  // "" for a file that loads
    const char* phrase;
  } cases[] = {
      {"100 5s99999999\n", "m:11:6:", "expected a repeat count of at most 5"},
      {"100 5s99999999999999\n", "m:11:6:", "found \"s99999999999999\""},
      {"100 5T\n102 6V\n", "m:12:6:", "expected a repeat count of at most 3"},
      {"100 5JZ\n", "m:11:7:", "expected a repeat count of at most 4"},  // DUP after DIF
      {"100 5JT\n102 7JU\n", "m:12:7:", "expected a repeat count of at most 2"},
      {"100 5JV\n", "", ""},           // 5 6 7 8 9
      {"100 5JT\n102 7JT\n", "", ""},  // the Y check of 7 does not count as a new point
      {"100 5W\n", "", ""},            // five times 5
  };
  for (const Case& c : cases) {
    const std::string text = kHead + "##XYDATA=(X++(Y..Y))\n" + c.data + "##END=\n";
    if (std::string(c.where).empty()) {
      const ExperimentalSpectrum e = ParseExperimentText(text, "m");
      EXPECT_EQ(e.y.size(), 5u) << c.data;
      continue;
    }
    try {
      ParseExperimentText(text, "m");
      ADD_FAILURE() << "accepted:\n" << c.data;
    } catch (const LoadError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg << "\n" << c.data;
      EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg << "\n" << c.data;
    }
  }
}

// A spreadsheet's byte-order mark is not part of the first line: a CSV without header keeps its
// first point, and a JCAMP-DX file is still read as one.
TEST(ExperimentFile, AByteOrderMarkIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  const ExperimentalSpectrum csv = ParseExperimentText(bom + "1000,0.5\n1001,0.75\n1002,1\n", "m");
  EXPECT_EQ(csv.x, (std::vector<double>{1000, 1001, 1002}));
  const ExperimentalSpectrum header = ParseExperimentText(bom + "x,y\n1000,0.5\n1001,0.75\n", "m");
  EXPECT_EQ(header.x.size(), 2u);
  const ExperimentalSpectrum jdx =
      ParseExperimentText(bom + kHead + "##XYDATA=(X++(Y..Y))\n100 1 2 3 4 5\n##END=\n", "m");
  EXPECT_EQ(jdx.y, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(jdx.kind, OrdinateKind::Absorbance);
}

// A peak table before the curve is passed over; alone, it is read as the curve with a warning.
TEST(ExperimentFile, APeakTableGivesWayToTheCurveOrStandsInForIt) {
  const std::string peaks = "##PEAKTABLE=(XY..XY)\n101 0.5 103 0.9\n";
  const ExperimentalSpectrum curve =
      ParseExperimentText(kHead + peaks + "##XYDATA=(X++(Y..Y))\n100 1 2 3 4 5\n##END=\n", "m");
  EXPECT_EQ(curve.y, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(curve.warnings.empty());
  const ExperimentalSpectrum table = ParseExperimentText(kHead + peaks + "##END=\n", "m");
  EXPECT_EQ(table.x, (std::vector<double>{101, 103}));
  EXPECT_EQ(table.y, (std::vector<double>{0.5, 0.9}));
  ASSERT_EQ(table.warnings.size(), 1u);
  EXPECT_EQ(table.warnings[0].rfind("m:10: ", 0), 0u) << table.warnings[0];
  EXPECT_NE(table.warnings[0].find("the ##PEAKTABLE is read as the spectrum"), std::string::npos);
}

// Values beyond the float range, after the factors, would make the overlap's sums infinite.
TEST(ExperimentFile, ValuesBeyondTheFloatRangeAreRefusedWithTheirLine) {
  const std::string head = "##TITLE=x\n##XUNITS=1/CM\n##FIRSTX=100\n##LASTX=104\n##NPOINTS=5\n";
  struct Case {
    std::string text;
    const char* where;
    const char* phrase;
  } cases[] = {
      {"1000,1e308\n1001,1\n", "m:1:6:", "expected a value within +-3.4e38, found \"1e308\""},
      {"1000 1\n-1e39 1\n", "m:2:1:", "expected a value within +-3.4e38"},
      {"1000 1\n1001 1e999\n", "m:2:6:", "expected a number, found \"1e999\""},
      {head + "##YFACTOR=1e308\n##XYDATA=(X++(Y..Y))\n100 1 2\n102 3 4 5\n##END=\n",
       "m:8:", "after ##YFACTOR=1e+308, found 1 x 1e+308 at point 1"},
      {head + "##YFACTOR=1e30\n##XYDATA=(X++(Y..Y))\n100 1 2\n102 3 4e+09 5\n##END=\n",
       "m:9:", "at point 4"},
      {"##TITLE=x\n##XFACTOR=1e300\n##XYPOINTS=(XY..XY)\n1 2 3 4\n##END=\n",
       "m:4:1:", "expected a value within +-3.4e38 after the factors"},
      {"##TITLE=x\n##FIRSTX=1e39\n", "m:2:10:", "expected a value within +-3.4e38 for ##FIRSTX"},
  };
  for (const Case& c : cases) {
    try {
      ParseExperimentText(c.text, "m");
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const LoadError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg << "\n" << c.text;
      EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg << "\n" << c.text;
    }
  }
}

// A device has no end: it is refused by name. A file is read up to its size.
TEST(ExperimentFile, OnlyRegularFilesAreRead) {
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    try {
      ReadExperimentFile(device);
      ADD_FAILURE() << device << " was read";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(device) +
                                           ": not a regular file; a measured spectrum is read "
                                           "from a file");
    }
  }
  test::TempDir dir;
  test::WriteFile(dir.file("m.csv"), "1000 1\n1001 2\n");
  EXPECT_EQ(ReadExperimentFile(dir.file("m.csv")).y, (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace nmv
