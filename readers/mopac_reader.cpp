// Mopac reader: orientation, mass-weighted normal coordinates and vibrational dipoles.
//
// Line-printer output whose column 1 holds the carriage control; a "1" there starts a page, and
// such a line is passed over wherever a data line may begin (the column is consumed in any case;
// an empty line counts as that one character, whether it ends in LF or CR LF). Sections are
// recognised by the text that starts the line after its blanks, whatever their number: MOPAC 6
// indents its headings by nine and ten blanks, MOPAC 4.00 by one blank less.
// - "ORIENTATION OF MOLECULE IN": one line on (the column heading), atom lines "serial Z x y z"
//   (Angstrom) up to the first line that does not start with an integer.
// - "MASS-WEIGHTED": three lines on, blocks of up to six modes: the block's frequencies (cm-1),
//   the rest of that line and one more, then 3N lines "row v1 .. v6". The blocks stand three
//   lines apart.
// - "FREQUENCIES, ": the vibrational dipoles, six modes a block, in lines " DIPX(I) x1 .. x6"
//   (the first 10 columns are labels) followed by the DIPY and DIPZ lines. MOPAC 4.00 prints no
//   such table: its modes load with zero dipoles.
// Atomic numbers 1, 6, 7, 8 and 9 give H, C, N, O and F; any other atom is "X " (code 0).
// Reading stops after the normal coordinates once the orientation and the dipoles are in.
#include <algorithm>
#include <string>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "readers/cadpac_mopac_scan.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/scratch_file.h"

namespace nmv {

namespace {

using lineprinter::FailAtLine;
using lineprinter::IntIn;
using lineprinter::RealIn;

constexpr std::string_view kOrientation = "ORIENTATION OF MOLECULE IN";
constexpr std::string_view kMassWeighted = "MASS-WEIGHTED";
constexpr std::string_view kFrequencies = "FREQUENCIES, ";
constexpr int kModesPerBlock = 6;

struct MopacState {
  std::vector<int> atomicNumbers;  // of the last orientation block, 1..N
  int first = 1;                   // the reader's own mode range
  int last = 0;
  bool geometryFound = false;
  bool dipolesRead = false;
  bool modesRead = false;
  int sectionBeforeGeometry = 0;  // a mode section met before any orientation block
  std::string sectionName;
};

// The carriage-control column. ReadChar would give CR alone at a CR LF line end but cross an LF
// line end, so an empty line is taken as one character here: both line ends read alike.
void skipPageMark(TextInput& in) {
  const std::string c = in.ReadField(1);
  if (c.empty() || c == "1") in.SkipLine();
}

void skipMarkedLines(TextInput& in, int count) {
  for (int i = 0; i < count; ++i) {
    skipPageMark(in);
    in.SkipLine();
  }
}

void readGeometry(TextInput& in, LoadContext& ctx, MopacState& st, int headingLine) {
  MoleculeModel& m = ctx.model;
  skipPageMark(in);
  in.SkipLine();
  ScratchFile scratch(ctx);
  in.SetMode(CheckMode::Deferred);
  auto cutShort = [&] {
    in.TakeError();
    in.SetMode(CheckMode::Checked);
    in.Fail("the file ends inside the orientation block of line " + std::to_string(headingLine) +
            ", after " + std::to_string(scratch.Count()) + " atoms");
  };
  // A value of an atom line that does not convert is an error, not the end of the block.
  auto raiseIfBad = [&] {
    if (in.Slot().code == kErrNone) return;
    in.SetMode(CheckMode::Checked);
    in.Slot().RaiseIfPending();
  };
  for (;;) {
    if (in.AtEnd()) cutShort();
    skipPageMark(in);
    in.ReadInt();  // the serial number; the first line without one ends the block
    if (in.TakeError() != kErrNone) {
      in.SkipLine();
      break;
    }
    if (in.AtEnd()) cutShort();
    const int z = in.ReadInt();
    raiseIfBad();
    double xyz[3];
    for (double& v : xyz) {
      if (in.AtEnd()) cutShort();
      v = in.ReadReal();
      raiseIfBad();
    }
    in.SkipLine();
    scratch.Add(z, static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
                static_cast<float>(xyz[2]));
  }
  in.SetMode(CheckMode::Checked);
  const int atoms = scratch.Finish();
  if (atoms == 0) FailAtLine(in, headingLine, "the orientation block has no atom lines");

  AllocateModel(m, atoms, 3 * static_cast<int64_t>(atoms), CountedBudget(in));
  m.AtomCount = atoms;
  st.atomicNumbers.assign(static_cast<std::size_t>(atoms) + 1, 0);
  TextInput back = scratch.Reopen();
  for (int i = 1; i <= atoms; ++i) {
    st.atomicNumbers[i] = back.ReadInt();
    for (int a = 1; a <= 3; ++a) m.Coords[i][a] = static_cast<float>(back.ReadReal());
    back.SkipLine();
  }
  back.Close();
  for (int i = 1; i <= atoms; ++i) m.AtomCharge[i] = 0.0f;
  st.first = 1;
  st.last = 3 * atoms;
  SetModeRange(ctx, 3 * atoms, st.first, st.last);
  st.geometryFound = true;
  st.modesRead = false;
}

void readNormalCoordinates(TextInput& in, MoleculeModel& m, MopacState& st) {
  skipMarkedLines(in, 3);
  auto inRange = [&](int mode) { return mode >= st.first && mode <= st.last; };
  int c = 0;  // the mode last read
  int p = 0;  // the modes of the block
  skipPageMark(in);
  for (;;) {
    while (p < kModesPerBlock && c < st.last) {
      const double f = RealIn(in, [&] {
        return "the frequencies of the mass-weighted normal coordinates after mode " +
               std::to_string(c);
      });
      ++c;
      ++p;
      if (inRange(c)) m.Freq[c - st.first + 1] = static_cast<float>(f);
    }
    c = c - p + 1;
    skipPageMark(in);
    in.SkipLine();
    for (int i = 1; i <= m.AtomCount; ++i) {
      for (int k = 1; k <= 3; ++k) {
        auto where = [&] {
          return "the mass-weighted normal coordinates of modes " + std::to_string(c) + ".." +
                 std::to_string(c + p - 1) + ", at atom " + std::to_string(i);
        };
        skipPageMark(in);
        IntIn(in, where);
        float* row = m.CartDisp[3 * (i - 1) + k];
        for (int mode = c; mode < c + p; ++mode) {
          const double v = RealIn(in, where);
          if (inRange(mode)) row[mode - st.first + 1] = static_cast<float>(v);
        }
        in.SkipLine();
      }
    }
    if (c + p - 1 >= st.last) break;
    c = c + p - 1;
    skipMarkedLines(in, 3);
    p = 0;
  }
  st.modesRead = true;
}

void readDipoles(TextInput& in, MoleculeModel& m, MopacState& st) {
  int b = 0;  // the modes done
  while (!in.AtEnd()) {
    if (in.ReadField(5) != " DIPX") {
      in.SkipLine();
      continue;
    }
    const int e = std::min(b + kModesPerBlock, st.last);
    for (int a = 1; a <= 3; ++a) {
      if (a > 1) in.ReadField(5);
      in.ReadField(5);
      for (int mode = b + 1; mode <= e; ++mode) {
        const double v = RealIn(in, [&] {
          return "the vibrational dipoles of modes " + std::to_string(b + 1) + ".." +
                 std::to_string(e);
        });
        if (mode >= st.first && mode <= st.last)
          m.ElDipole[mode - st.first + 1][a] = static_cast<float>(v);
      }
      in.SkipLine();
    }
    b = e;
    if (e == st.last) {
      st.dipolesRead = true;
      return;
    }
  }
}

// Atomic number and short type code of the elements Mopac atoms are mapped onto.
constexpr int kMappedElements[][2] = {{1, 4}, {6, 1}, {7, 3}, {8, 2}, {9, 10}};

void mapAtoms(MoleculeModel& m, const MopacState& st) {
  for (int i = 1; i <= m.AtomCount; ++i) {
    int code = 0;
    for (const auto& e : kMappedElements)
      if (e[0] == st.atomicNumbers[i]) code = e[1];
    m.AtomType[i] = code;
    m.AtomSymbol[i] = ShortTypeLabels[code];
    KeepElement(m, i, st.atomicNumbers[i]);
  }
}

// True when the field's text, after its leading blanks, starts with `heading`.
bool headedBy(std::string_view field, std::string_view heading) {
  const std::size_t at = field.find_first_not_of(' ');
  return at != std::string_view::npos && field.substr(at).starts_with(heading);
}

[[noreturn]] void failNoGeometry(const TextInput& in, const MopacState& st) {
  std::string msg = in.Path() + ": no orientation block found: expected a line starting with \"" +
                    std::string(kOrientation) + "\"";
  if (st.sectionBeforeGeometry > 0)
    msg += "; the " + st.sectionName + " of line " + std::to_string(st.sectionBeforeGeometry) +
           " have no geometry to belong to";
  throw LoadError(msg);
}

void notePassedOver(MopacState& st, int line, const char* name) {
  if (st.sectionBeforeGeometry == 0) {
    st.sectionBeforeGeometry = line;
    st.sectionName = name;
  }
}

}  // namespace

void ReadMopac(TextInput& in, LoadContext& ctx) {
  MoleculeModel& m = ctx.model;
  MopacState st;
  while (!in.AtEnd()) {
    const std::string s = in.ReadLine();
    const int line = in.LastLine();
    if (headedBy(s, kOrientation)) {
      readGeometry(in, ctx, st, line);
    } else if (headedBy(s, kMassWeighted)) {
      // Without a geometry there is nothing to hold the modes.
      if (!st.geometryFound) {
        notePassedOver(st, line, "mass-weighted normal coordinates");
        continue;
      }
      readNormalCoordinates(in, m, st);
      if (st.dipolesRead) break;
    } else if (headedBy(s, kFrequencies)) {
      if (!st.geometryFound) {
        notePassedOver(st, line, "vibrational dipoles");
        continue;
      }
      readDipoles(in, m, st);
    }
  }
  if (!st.geometryFound) failNoGeometry(in, st);
  if (!st.modesRead)
    throw LoadError(
        in.Path() +
        ": no mass-weighted normal coordinates (a line starting with \"MASS-WEIGHTED\") "
        "after the orientation block");
  m.ModeCount = st.last - st.first + 1;
  SetIrIntensityUnknown(m);
  mapAtoms(m, st);
}

}  // namespace nmv
