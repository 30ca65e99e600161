// Cadpac 4 reader: geometry, normal modes and transition dipoles of an intensity run.
//
// Line-printer output; lines are recognised by fixed fields at their start (1-based columns),
// numbers are free-format:
// - "0RUNTYP = INTENSIT" (columns 1-18): the run-type line, looked for first.
// - "   MOLECULAR GEOME" (columns 1-18), twice: the second heading stands N+5 lines after the
//   first, which gives the atom count N. Two lines after the second, N lines "Z x y z" (an
//   integer, then Angstrom).
// - "          Trans" (columns 1-15): all 3N modes in blocks of up to eight. Five lines on, the
//   block's frequencies (cm-1); two more lines; then three lines per atom (x, y, z): columns 1-6
//   ignored, columns 7-17 the element name and the axis ("CARBON    x", mapped on the x line),
//   then one displacement per mode. The blocks stand five lines apart.
// - "         Normal" (columns 1-15): two lines on, one line per mode with |frequency| > 0.05:
//   the frequency, which must match the mode's within 0.1 cm-1, and the electric transition
//   dipole x, y, z. The line holding a single blank closes the table; four lines after it, per
//   such mode: a 15-column label, the frequency and the electronic part of the magnetic dipole;
//   a 15-column label and the nuclear part; one line passed over. The two parts are added.
// The form's mode range is left as it is; every mode read is kept.
#include <cmath>
#include <string>

#include "model/errors.h"
#include "model/number_text.h"
#include "readers/cadpac_elements.h"
#include "readers/cadpac_mopac_scan.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"

namespace nmv {

namespace {

using lineprinter::FailAtLine;
using lineprinter::IntIn;
using lineprinter::NextField;
using lineprinter::RealIn;
using lineprinter::SkipLines;

constexpr char kRunType[] = "0RUNTYP = INTENSIT";
constexpr char kGeometry[] = "   MOLECULAR GEOME";
constexpr char kTrans[] = "          Trans";
constexpr char kNormal[] = "         Normal";
constexpr int kModesPerBlock = 8;
constexpr double kVibrational = 0.05;  // |Freq| above this: the mode has dipole lines
constexpr double kSameMode = 0.1;      // cm-1

std::string freqText(double f) {
  return FormatFixed(f, 4);
}

bool vibrational(float freq) {
  return std::fabs(freq) > kVibrational;
}

// The run-type search reads in deferred mode: an input/output error met there ends the load.
void findRunType(TextInput& in) {
  in.SetMode(CheckMode::Deferred);
  for (;;) {
    if (in.AtEnd()) {
      in.SetMode(CheckMode::Checked);
      throw LoadError(in.Path() +
                      ": no run-type line \"0RUNTYP = INTENSIT\" found: not the output of a "
                      "Cadpac 4 intensity run");
    }
    const std::string field = NextField(in, 18);
    if (in.Slot().code != kErrNone) {
      in.SetMode(CheckMode::Checked);
      in.Slot().RaiseIfPending();
    }
    if (field == kRunType) break;
  }
  in.SetMode(CheckMode::Checked);
}

// Finds both geometry headings and returns the atom count their distance gives.
int countAtoms(TextInput& in) {
  for (;;) {
    if (in.AtEnd())
      throw LoadError(in.Path() +
                      ": no geometry heading \"   MOLECULAR GEOME\" after the run-type line");
    if (NextField(in, 18) == kGeometry) break;
  }
  const int firstHeading = in.LastLine();
  long long lines = 0;
  for (;;) {
    if (in.AtEnd())
      in.Fail(
          "the file ends before the second geometry heading \"   MOLECULAR GEOME\" (the first is "
          "at line " +
          std::to_string(firstHeading) + ")");
    ++lines;
    if (NextField(in, 18) == kGeometry) break;
  }
  const long long atoms = lines - 5;
  if (atoms < 1)
    in.FailOnLastLine("the second geometry heading comes " + std::to_string(lines) +
                      " lines after the first (line " + std::to_string(firstHeading) +
                      "); a geometry of N atoms puts it N+5 lines after");
  if (atoms > 0x7fffffffLL / 3)
    in.FailOnLastLine("the geometry headings are " + std::to_string(lines) +
                      " lines apart, too many atoms");
  return static_cast<int>(atoms);
}

void readGeometry(TextInput& in, MoleculeModel& m) {
  SkipLines(in, 2);
  for (int i = 1; i <= m.AtomCount; ++i) {
    auto where = [&] {
      return "the Angstrom geometry, at atom " + std::to_string(i) + " of " +
             std::to_string(m.AtomCount);
    };
    m.AtomType[i] = IntIn(in, where);
    for (int a = 1; a <= 3; ++a) m.Coords[i][a] = static_cast<float>(RealIn(in, where));
    in.SkipLine();
  }
}

// All 3N modes, block after block; returns the number read.
int readModeBlocks(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  const int total = 3 * m.AtomCount;
  SkipLines(in, 5);
  int modes = 0;
  for (;;) {
    const int first = modes + 1;
    while (modes - first + 1 < kModesPerBlock && modes < total) {
      m.Freq[modes + 1] = static_cast<float>(RealIn(in, [&] {
        return "the frequencies of the normal-mode block from mode " + std::to_string(first);
      }));
      ++modes;
    }
    SkipLines(in, 3);
    for (int i = 1; i <= m.AtomCount; ++i) {
      for (int k = 1; k <= 3; ++k) {
        in.ReadField(6);
        const std::string element = in.ReadField(11);
        float* row = m.CartDisp[3 * (i - 1) + k];
        for (int mode = first; mode <= modes; ++mode)
          row[mode] = static_cast<float>(RealIn(in, [&] {
            return "the normal-mode block of modes " + std::to_string(first) + ".." +
                   std::to_string(modes) + ", at atom " + std::to_string(i);
          }));
        in.SkipLine();
        if (k == 1) MapCadpacElement(ctx, i, element, 11, false);
      }
    }
    if (modes >= total) return modes;
    SkipLines(in, 5);
  }
}

void readElectricDipoles(TextInput& in, MoleculeModel& m, int modes) {
  SkipLines(in, 2);
  for (int k = 1; k <= modes; ++k) {
    if (!vibrational(m.Freq[k])) continue;
    auto where = [&] { return "the electric dipole table, at mode " + std::to_string(k); };
    const double f = RealIn(in, where);
    const int line = in.Line();
    for (int a = 1; a <= 3; ++a) m.ElDipole[k][a] = static_cast<float>(RealIn(in, where));
    in.SkipLine();
    if (std::fabs(f - static_cast<double>(m.Freq[k])) > kSameMode)
      FailAtLine(in, line,
                 "the dipole line of mode " + std::to_string(k) + " gives the frequency " +
                     freqText(f) + " cm-1 where the mode has " + freqText(m.Freq[k]) +
                     " cm-1: the dipoles do not belong to these normal modes");
  }
  for (;;) {
    if (in.AtEnd())
      in.Fail(
          "the file ends before the line holding a single blank that closes the electric dipole "
          "table");
    if (NextField(in, 5) == " ") break;
  }
}

void readMagneticDipoles(TextInput& in, MoleculeModel& m, int modes) {
  SkipLines(in, 4);
  for (int k = 1; k <= modes; ++k) {
    if (!vibrational(m.Freq[k])) continue;
    auto where = [&] { return "the magnetic dipole table, at mode " + std::to_string(k); };
    in.ReadField(15);
    RealIn(in, where);
    vector electronic;
    for (int a = 1; a <= 3; ++a) electronic[a] = static_cast<float>(RealIn(in, where));
    in.SkipLine();
    in.ReadField(15);
    vector& g = m.MagDipole[k];
    for (int a = 1; a <= 3; ++a) g[a] = static_cast<float>(RealIn(in, where));
    in.SkipLine();
    for (int a = 1; a <= 3; ++a) g[a] += electronic[a];
    in.SkipLine();
  }
}

}  // namespace

void ReadCadpac4(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  findRunType(in);
  const int atoms = countAtoms(in);
  AllocateModel(m, atoms, 3 * static_cast<int64_t>(atoms), CountedBudget(in));
  m.AtomCount = atoms;
  readGeometry(in, m);

  int modes = 0;
  for (;;) {
    if (in.AtEnd()) {
      if (modes == 0)
        throw LoadError(in.Path() + ": no normal-mode block (\"" + kTrans +
                        "\" in columns 1-15) after the geometry");
      in.Fail(std::string("the file ends before the electric dipole table (\"") + kNormal +
              "\" in columns 1-15)");
    }
    const std::string field = NextField(in, 15);
    if (field == kTrans) {
      modes = readModeBlocks(in, ctx);
    } else if (field == kNormal) {
      if (modes == 0)
        in.FailOnLastLine(
            std::string("the electric dipole table comes before any normal-mode block (\"") +
            kTrans + "\")");
      break;
    }
  }
  readElectricDipoles(in, m, modes);
  readMagneticDipoles(in, m, modes);
  SetIrIntensityUnknown(m);
  m.ModeCount = modes;
}

}  // namespace nmv
