// Cadpac 5 reader: geometry, charges, normal modes, Raman data, electric and magnetic dipoles.
//
// Line-printer output scanned line by line on its first 40 columns (1-based below); numbers are
// free-format. A line with "INTENSIT" in columns 13-20 (" RUN TYPE = INTENSITY") is counted and
// the second one ends the scan; " RUN TYPE = FORCE" in columns 2-17 marks a force run. Headings:
// - "New Mo" in columns 26-31, or "Molecular" in columns 32-40 outside a force run: two lines
//   on, atom lines of two 10-column fields and x, y, z in bohr; "Geometry, " in columns 2-11:
//   five lines on, atom lines of a 15-column field, a number and x, y, z. The block ends at the
//   first line that does not read so; coordinates are converted to Angstrom. The last geometry
//   of the file is kept; a heading followed by no atom line is not a geometry.
// - "Atomic Charges" in columns 2-15: the next N lines, two 10-column fields and the charge.
// - "Transformation" in columns 2-15: three lines on, the 3N modes in blocks of up to six: the
//   block's frequencies (cm-1), two lines, then three lines per atom (x, y, z): 4 columns, the
//   10-column element field ("CARBON   x", mapped on the x line), one displacement per mode.
//   The blocks stand three lines apart. A frequency line with more numbers than modes remain
//   means the geometry was cut short by a line that did not read: an error.
// - "RAMAN DATA" in columns 2-11: two lines on, lines "f . . activity"; the first whose f lies
//   within 0.1 cm-1 of mode 1 belongs to mode 1, the next lines to modes 2, 3 ...
// - "Normal mode" in columns 2-12: two lines on, lines "f x y z D" (electric transition dipole
//   and dipole strength), matched the same way from the first mode above 0.1 cm-1 on.
// - "Magnetic dipole tr" in columns 2-19 (" Magnetic dipole transition moments"): four lines on,
//   per mode a 12-column label with f and the electronic part, a 12-column label with the
//   nuclear part, one line passed over; matched as the electric dipoles. A fixed text is
//   required so that neither blank lines nor other text can open this section.
// When the file ends before the second run-type line the title becomes "no output found".
#include <cmath>
#include <string>

#include "model/errors.h"
#include "model/number_text.h"
#include "readers/cadpac_elements.h"
#include "readers/cadpac_mopac_scan.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/scratch_file.h"

namespace nmv {

namespace {

using lineprinter::FailAtLine;
using lineprinter::RealIn;
using lineprinter::SkipLines;

constexpr double kBohrToAngstrom = 0.52917705993;
constexpr double kVibrational = 0.1;  // Freq above this: a vibration
constexpr double kSameMode = 0.1;     // cm-1
constexpr int kModesPerBlock = 6;
constexpr std::string_view kMagneticHeading = "Magnetic dipole tr";

enum class GeometryLayout { NewMolecular, Molecular, GeometryComma };

struct ScanState {
  int intensityLines = 0;
  bool forceRun = false;
  bool geometryFound = false;
  bool modesRead = false;
};

std::string freqText(double f) {
  return FormatFixed(f, 4);
}

bool startsWithNumber(std::string_view rest) {
  rest = TrimBlanks(rest);
  std::size_t end = 0;
  while (end < rest.size() && static_cast<unsigned char>(rest[end]) > 32) ++end;
  return end > 0 && ParseReal(rest.substr(0, end)).has_value();
}

// Copies the atom lines to the scratch file until one does not read; an empty block is no
// geometry (the heading text was met elsewhere) and leaves the model as it was.
void readGeometry(TextInput& in, LoadContext& ctx, ScanState& st, GeometryLayout layout,
                  int headingLine) {
  MoleculeModel& m = ctx.model;
  SkipLines(in, layout == GeometryLayout::GeometryComma ? 5 : 2);
  ScratchFile scratch(ctx);
  in.SetMode(CheckMode::Deferred);
  for (;;) {
    if (in.AtEnd()) {
      in.TakeError();
      in.SetMode(CheckMode::Checked);
      in.Fail("the file ends inside the geometry of line " + std::to_string(headingLine) +
              ", after " + std::to_string(scratch.Count()) + " atom lines");
    }
    if (layout == GeometryLayout::GeometryComma) {
      in.ReadField(15);
      in.ReadReal();
    } else {
      in.ReadField(10);
      in.ReadField(10);
    }
    const double x = in.ReadReal();
    const double y = in.ReadReal();
    const double z = in.ReadReal();
    in.SkipLine();
    if (in.TakeError() != kErrNone) break;
    scratch.AddCoords(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  }
  in.SetMode(CheckMode::Checked);
  const int atoms = scratch.Finish();
  if (atoms == 0) return;

  AllocateModel(m, atoms, 3 * static_cast<int64_t>(atoms), CountedBudget(in));
  m.AtomCount = atoms;
  TextInput back = scratch.Reopen();
  for (int i = 1; i <= atoms; ++i) {
    for (int a = 1; a <= 3; ++a) m.Coords[i][a] = static_cast<float>(back.ReadReal());
    back.SkipLine();
  }
  back.Close();
  for (int i = 1; i <= atoms; ++i)
    for (int a = 1; a <= 3; ++a)
      m.Coords[i][a] = static_cast<float>(m.Coords[i][a] * kBohrToAngstrom);
  st.geometryFound = true;
  if (layout == GeometryLayout::NewMolecular)
    m.LastMode = CheckLinear(ctx) ? 3 * atoms - 5 : 3 * atoms - 6;
}

void readCharges(TextInput& in, MoleculeModel& m) {
  for (int i = 1; i <= m.AtomCount; ++i) {
    in.ReadField(10);
    in.ReadField(10);
    m.AtomCharge[i] = static_cast<float>(RealIn(in, [&] {
      return "the atomic charges, at atom " + std::to_string(i) + " of " +
             std::to_string(m.AtomCount);
    }));
    in.SkipLine();
  }
}

void readModeBlocks(TextInput& in, LoadContext& ctx, ScanState& st, int headingLine) {
  MoleculeModel& m = ctx.model;
  CheckLinear(ctx);
  if (!st.geometryFound) {
    ctx.form.caption = "Geometry not found !";
    FailAtLine(in, headingLine, "Geometry not found !");
  }
  const int total = 3 * m.AtomCount;
  SetModeRange(ctx, total, m.FirstMode, m.LastMode);
  SkipLines(in, 3);
  auto inRange = [&](int mode) { return mode >= m.FirstMode && mode <= m.LastMode; };
  int modes = 0;
  for (;;) {
    const int first = modes + 1;
    while (modes - first + 1 < kModesPerBlock && modes < total) {
      const double f = RealIn(in, [&] {
        return "the frequencies of the normal-mode block from mode " + std::to_string(first);
      });
      ++modes;
      if (inRange(modes)) m.Freq[modes - m.FirstMode + 1] = static_cast<float>(f);
    }
    // More numbers on the line than modes left: the atom count is not the one the modes have,
    // as when a line that did not read cut the geometry short.
    const int freqLine = in.Line();
    if (startsWithNumber(in.ReadLine()))
      FailAtLine(in, freqLine,
                 "the frequency line of the mode block holds more frequencies than the " +
                     std::to_string(total) + " modes of the " + std::to_string(m.AtomCount) +
                     (m.AtomCount == 1 ? " atom" : " atoms") + " read from the geometry");
    SkipLines(in, 2);
    for (int i = 1; i <= m.AtomCount; ++i) {
      for (int k = 1; k <= 3; ++k) {
        in.ReadField(4);
        const std::string element = in.ReadField(10);
        float* row = m.CartDisp[3 * (i - 1) + k];
        for (int mode = first; mode <= modes; ++mode) {
          const double v = RealIn(in, [&] {
            return "the normal-mode block of modes " + std::to_string(first) + ".." +
                   std::to_string(modes) + ", at atom " + std::to_string(i);
          });
          if (inRange(mode)) row[mode - m.FirstMode + 1] = static_cast<float>(v);
        }
        in.SkipLine();
        if (k == 1) MapCadpacElement(ctx, i, element, 10, true);
      }
    }
    if (modes >= total) break;
    SkipLines(in, 3);
  }
  m.ModeCount = m.LastMode - m.FirstMode + 1;
  st.modesRead = true;
}

// The sections after the mode blocks refer to the modes' frequencies.
void requireModes(const TextInput& in, const ScanState& st, int headingLine, const char* section) {
  if (!st.modesRead)
    FailAtLine(in, headingLine,
               std::string(section) + " come before any normal-mode block (\"Transformation\")");
}

// The first mode above 0.1 cm-1: the dipole tables start there.
int firstVibration(const TextInput& in, const MoleculeModel& m, int headingLine,
                   const char* section) {
  for (int k = 1; k <= m.ModeCount; ++k)
    if (m.Freq[k] > kVibrational) return k;
  FailAtLine(in, headingLine,
             std::string(section) + ": no mode has a frequency above 0.1 cm-1 to match them with");
}

void readRaman(TextInput& in, MoleculeModel& m, const ScanState& st, int headingLine) {
  requireModes(in, st, headingLine, "the Raman data");
  SkipLines(in, 2);
  auto where = [&] {
    return "the Raman data of line " + std::to_string(headingLine) +
           " before a line with the frequency of mode 1 (" + freqText(m.Freq[1]) + " cm-1)";
  };
  double r = 0;
  for (;;) {
    const double f = RealIn(in, where);
    RealIn(in, where);
    RealIn(in, where);
    r = RealIn(in, where);
    in.SkipLine();
    if (std::fabs(f - static_cast<double>(m.Freq[1])) < kSameMode) break;
  }
  m.RamanActivity[1] = static_cast<float>(r);
  for (int k = 2; k <= m.ModeCount; ++k) {
    auto at = [&] { return "the Raman data, at mode " + std::to_string(k); };
    for (int c = 1; c <= 3; ++c) RealIn(in, at);
    m.RamanActivity[k] = static_cast<float>(RealIn(in, at));
    in.SkipLine();
  }
}

void readElectricDipoles(TextInput& in, MoleculeModel& m, const ScanState& st, int headingLine) {
  requireModes(in, st, headingLine, "the electric dipoles");
  const int k = firstVibration(in, m, headingLine, "the electric dipoles");
  SkipLines(in, 2);
  auto where = [&] {
    return "the electric dipoles of line " + std::to_string(headingLine) +
           " before a line with the frequency of mode " + std::to_string(k) + " (" +
           freqText(m.Freq[k]) + " cm-1)";
  };
  // Candidate lines are held apart from the modes until one matches.
  vector e;
  float d = 0;
  for (;;) {
    const double f = RealIn(in, where);
    for (int a = 1; a <= 3; ++a) e[a] = static_cast<float>(RealIn(in, where));
    d = static_cast<float>(RealIn(in, where));
    in.SkipLine();
    if (std::fabs(f - static_cast<double>(m.Freq[k])) < kSameMode) break;
  }
  m.ElDipole[k] = e;
  m.DipStrength[k] = d;
  // The remaining lines are taken as they come: a value that does not read is left out.
  in.SetMode(CheckMode::Deferred);
  for (int j = k + 1; j <= m.ModeCount; ++j) {
    auto at = [&] { return "the electric dipoles, at mode " + std::to_string(j); };
    RealIn(in, at);
    for (int a = 1; a <= 3; ++a) m.ElDipole[j][a] = static_cast<float>(RealIn(in, at));
    m.DipStrength[j] = static_cast<float>(RealIn(in, at));
    in.SkipLine();
  }
  in.TakeError();
  in.SetMode(CheckMode::Checked);
}

void readMagneticDipoles(TextInput& in, MoleculeModel& m, const ScanState& st, int headingLine) {
  requireModes(in, st, headingLine, "the magnetic dipoles");
  const int k = firstVibration(in, m, headingLine, "the magnetic dipoles");
  SkipLines(in, 4);
  // One pair of lines and the line after it; returns the frequency, leaves the sum in `g`.
  auto readPair = [&](vector& g, auto&& where) {
    in.ReadField(12);
    const double f = RealIn(in, where);
    vector electronic, nuclear;
    for (int a = 1; a <= 3; ++a) electronic[a] = static_cast<float>(RealIn(in, where));
    in.SkipLine();
    in.ReadField(12);
    for (int a = 1; a <= 3; ++a) nuclear[a] = static_cast<float>(RealIn(in, where));
    in.SkipLine();
    in.SkipLine();
    for (int a = 1; a <= 3; ++a) g[a] = electronic[a] + nuclear[a];
    return f;
  };
  auto store = [&](int mode, const vector& g) {
    m.MagDipole[mode] = g;
    double r = 0;
    for (int a = 1; a <= 3; ++a) r += static_cast<double>(g[a]) * m.ElDipole[mode][a];
    m.RotStrength[mode] = static_cast<float>(r);
  };
  vector g;
  for (;;) {
    const double f = readPair(g, [&] {
      return "the magnetic dipoles of line " + std::to_string(headingLine) +
             " before a line with the frequency of mode " + std::to_string(k) + " (" +
             freqText(m.Freq[k]) + " cm-1)";
    });
    if (std::fabs(f - static_cast<double>(m.Freq[k])) < kSameMode) break;
  }
  store(k, g);
  for (int j = k + 1; j <= m.ModeCount; ++j) {
    readPair(g, [&] { return "the magnetic dipoles, at mode " + std::to_string(j); });
    store(j, g);
  }
}

}  // namespace

void ReadCadpac5(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  ScanState st;
  bool runEnded = false;
  while (!in.AtEnd()) {
    const std::string s = lineprinter::NextField(in, 40);
    const int line = in.LastLine();
    if (Copy(s, 13, 8) == "INTENSIT") ++st.intensityLines;
    if (Copy(s, 2, 16) == "RUN TYPE = FORCE") st.forceRun = true;
    if (st.intensityLines > 1) {
      runEnded = true;
      break;
    }
    if (Copy(s, 26, 6) == "New Mo") {
      readGeometry(in, ctx, st, GeometryLayout::NewMolecular, line);
    } else if (Copy(s, 32, 9) == "Molecular" && !st.forceRun) {
      readGeometry(in, ctx, st, GeometryLayout::Molecular, line);
    } else if (Copy(s, 2, 10) == "Geometry, ") {
      readGeometry(in, ctx, st, GeometryLayout::GeometryComma, line);
    } else if (Copy(s, 2, 14) == "Atomic Charges") {
      readCharges(in, m);
    } else if (Copy(s, 2, 22) == "OPTIMIZATION CONVERGED") {
      SkipLines(in, 2);
      in.ReadField(15);
      in.ReadReal();
      in.SkipLine();
    } else if (Copy(s, 2, 14) == "Transformation") {
      readModeBlocks(in, ctx, st, line);
    } else if (Copy(s, 2, 10) == "RAMAN DATA") {
      readRaman(in, m, st, line);
    } else if (Copy(s, 2, 11) == "Normal mode" && st.geometryFound) {
      readElectricDipoles(in, m, st, line);
    } else if (Copy(s, 2, kMagneticHeading.size()) == kMagneticHeading) {
      readMagneticDipoles(in, m, st, line);
    }
  }
  if (!runEnded) ctx.form.caption = "no output found";
  if (!st.geometryFound)
    throw LoadError(in.Path() + ": " + (runEnded ? "" : "no output found: ") +
                    "no geometry (\"New Mo\" in columns 26-31, \"Molecular\" in columns 32-40 or "
                    "\"Geometry, \" in columns 2-11, followed by atom lines)");
  if (!st.modesRead)
    throw LoadError(in.Path() + ": " + (runEnded ? "" : "no output found: ") +
                    "no normal-mode block (\"Transformation\" in columns 2-15) after the geometry");
  SetIrIntensityUnknown(ctx.model);
}

}  // namespace nmv
