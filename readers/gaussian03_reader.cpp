// Gaussian 03 and Gaussian 09 (also 16) frequency output: geometry, normal modes, chosen rows.
//
// Layout read (columns are 1-based):
// - Orientation blocks start at a line with "Standard orientation" or "Z-Matrix orientation" in
//   columns 26..45, or "Input orientation:" in columns 27..44. Four lines follow (rule, two
//   caption lines, rule), then one line per atom "centre  atomic-number  type  x  y  z"
//   (Angstrom), then a closing rule of hyphens. Every block replaces the one before; the last
//   block before the frequency section is the geometry of the modes.
// - The frequency section starts at "Harmonic frequencies (cm" in columns 2..25. The modes come
//   in blocks of three. Each block has labelled rows: the label is columns 1..16 (Gaussian 03)
//   or 1..15 (Gaussian 09), " Frequencies --" gives the frequencies in cm-1, and each of the
//   nine selection strings of the spectra chooser picks the row whose label, from column 2,
//   equals its first 8 (Gaussian 03) or 13 (Gaussian 09) characters; every matching row gives
//   one number per mode of the block. The displacement header follows ("Atom  AN" in columns
//   3..10; Gaussian 03 also "Atom AN" in columns 2..8), then one line per atom
//   "atom  atomic-number  dx dy dz ..." with three displacements per mode of the block.
// - There are 3N-6 modes, 3N-5 when every atom lies on one coordinate axis.
// - The high-precision table of freq=hpmodes (an indented " Frequencies ---" row and
//   "Coord Atom Element:") matches none of these labels and is passed over; the usual
//   three-column table that Gaussian prints after it is the one read.
// Numbers of the labelled rows and of the displacement lines are read in free format (they may
// continue on the next line); an orientation block is read one atom per line. The atoms go
// through the scratch file tem.scr.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/scratch_file.h"
#include "readers/text_input.h"

namespace nmv {

namespace {

struct Variant {
  int labelWidth;           // characters of a row label
  int compared;             // characters of a selection string compared with the label
  bool acceptsShortHeader;  // "Atom AN" in columns 2..8 also starts the displacements
  const char* header;       // the displacement header, for messages
};

constexpr Variant kGaussian03{16, 8, true,
                              "\"Atom AN\" in columns 2 to 8 or \"Atom  AN\" in columns 3 to 10"};
constexpr Variant kGaussian09{15, 13, false, "\"Atom  AN\" in columns 3 to 10"};

// Characters start..start+count-1 (1-based) of s; shorter or empty when s is shorter.
std::string_view cut(std::string_view s, int start, int count) {
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= s.size()) return {};
  return s.substr(from, static_cast<std::size_t>(count));
}

bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::vector<std::string_view> splitBlanks(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool isOrientationMarker(std::string_view s) {
  return cut(s, 26, 20) == "Standard orientation" || cut(s, 26, 20) == "Z-Matrix orientation" ||
         cut(s, 27, 18) == "Input orientation:";
}

bool isFrequencyMarker(std::string_view s) {
  return cut(s, 2, 24) == "Harmonic frequencies (cm";
}

bool isDisplacementHeader(std::string_view label, const Variant& v) {
  return cut(label, 3, 8) == "Atom  AN" || (v.acceptsShortHeader && cut(label, 2, 7) == "Atom AN");
}

std::string modesText(int p, int q) {
  return p == q ? "mode " + std::to_string(p)
                : "modes " + std::to_string(p) + " to " + std::to_string(q);
}

// What the scan keeps of the orientation block read last.
struct Orientation {
  int line = 0;                 // line of its marker; 0 when none was read
  std::vector<int32_t> number;  // atomic numbers, [1..N]
  bool linear = false;
};

// Reads one orientation block after its marker line. The atoms are copied to tem.scr while
// counting, the model is sized for them and the atoms are read back. The block must end at its
// closing rule: a line that is neither an atom nor the rule would otherwise cut the molecule
// short without a word.
void readOrientation(TextInput& in, LoadContext& ctx, int markerLine, Orientation& o) {
  MoleculeModel& m = ctx.model;
  const std::string block = "the orientation block of line " + std::to_string(markerLine);
  for (int k = 0; k < 4; ++k) in.SkipLine();

  ScratchFile scratch(ctx);
  for (;;) {
    if (in.AtEnd()) in.Fail("the file ends inside " + block + ", before its closing rule");
    const std::string s = in.ReadLine();
    const std::vector<std::string_view> t = splitBlanks(s);
    if (t.size() == 1 && t[0].find_first_not_of('-') == std::string_view::npos) break;
    if (t.size() < 6 || !ParseInt(t[0])) {
      if (in.AtEnd()) in.Fail("the file ends inside " + block + ", in the middle of an atom line");
      in.FailOnLastLine(
          "expected an atom line (centre, atomic number, type, x, y, z) or the "
          "closing rule of " +
          block + ", found " + QuoteForMessage(s));
    }
    const int32_t z = in.FieldToInt(t[1], "the atomic number");
    in.FieldToInt(t[2], "the atomic type");
    const double x = in.FieldToReal(t[3], "x");
    const double y = in.FieldToReal(t[4], "y");
    const double zc = in.FieldToReal(t[5], "z");
    scratch.Add(z, x, y, zc);
  }
  const int n = scratch.Finish();

  AllocateModel(m, n, 3 * static_cast<int64_t>(n));
  m.AtomCount = n;
  o.line = markerLine;
  o.number.assign(static_cast<std::size_t>(n) + 1, 0);
  {
    TextInput back = scratch.Reopen();
    for (int i = 1; i <= n; ++i) {
      m.AtomType[i] = back.ReadInt();
      for (int a = 1; a <= 3; ++a) m.Coords[i][a] = static_cast<float>(back.ReadReal());
      back.SkipLine();
      o.number[i] = m.AtomType[i];
    }
    back.Close();
  }
  ShowAtomCount(ctx.form, n);
  for (int i = 1; i <= n; ++i) m.AtomCharge[i] = 0.0f;
  o.linear = CheckLinear(ctx);
}

// Short type codes and labels for the geometry that is kept. Done once, for that geometry only,
// so that an optimisation with many orientation blocks reports each unknown atom once.
void mapElements(LoadContext& ctx, const Orientation& o) {
  MoleculeModel& m = ctx.model;
  for (int i = 1; i <= m.AtomCount; ++i) {
    const int z = o.number[i];
    m.AtomType[i] = 0;
    m.AtomSymbol[i] = "X ";
    const int code = ShortCodeOfAtomicNumber(z);
    if (code > 0) {
      m.AtomType[i] = code;
      m.AtomSymbol[i] = ShortTypeLabels[code];
    } else {
      ReportUnknownAtom(ctx, i, std::to_string(z));
    }
  }
}

// The next number of a labelled row or displacement line. ReadReal yields 0 at the end of the
// file, so the end is tested first.
template <class Where>
double nextReal(TextInput& in, Where where) {
  if (in.AtEnd()) in.Fail("the file ends inside " + where());
  return in.ReadReal();
}

// The last number of the load. A file may end right after it, so ReadReal's 0 at the end of the
// file could not be told from a number; the token is taken character by character instead.
// `line` receives the line the number stands on.
template <class Where>
double finalReal(TextInput& in, Where where, int& line) {
  std::string tok;
  for (;;) {
    const char c = in.ReadChar();
    if (c == 26 && in.AtEnd()) break;
    if (isBlank(c)) {
      if (tok.empty()) continue;
      break;
    }
    if (tok.empty()) line = in.Line();
    tok += c;
    if (tok.size() == 64) break;
  }
  if (tok.empty()) in.Fail("the file ends inside " + where());
  if (const auto v = ParseReal(tok)) return *v;
  in.Fail("expected a number, found " + QuoteForMessage(tok));
}

void readModeBlock(TextInput& in, LoadContext& ctx, const Variant& v, const Orientation& o, int p,
                   int q) {
  MoleculeModel& m = ctx.model;
  bool sawFrequencies = false;
  for (;;) {
    if (in.AtEnd())
      in.Fail("the file ends before the displacement header (" + std::string(v.header) + ") of " +
              modesText(p, q));
    const std::string label = in.ReadField(v.labelWidth);
    if (!label.empty()) {
      auto where = [&] {
        return "the row " + QuoteForMessage(TrimBlanks(label)) + " of " + modesText(p, q);
      };
      if (cut(label, 2, 14) == "Frequencies --") {
        for (int k = p; k <= q; ++k) m.Freq[k] = static_cast<float>(nextReal(in, where));
        sawFrequencies = true;
      }
      const std::string_view key = cut(label, 2, v.compared);
      for (int s = 1; s <= 9; ++s) {
        if (key != cut(ctx.spectra.Edit[s], 1, v.compared)) continue;
        for (int k = p; k <= q; ++k) m.SpectraCols[k][s] = static_cast<float>(nextReal(in, where));
      }
    }
    in.SkipLine();
    if (isDisplacementHeader(label, v)) break;
  }
  if (!sawFrequencies)
    in.FailOnLastLine("no \"Frequencies --\" row before the displacement header of " +
                      modesText(p, q));

  const int n = m.AtomCount;
  const bool lastBlock = q >= m.LastMode;
  for (int i = 1; i <= n; ++i) {
    auto where = [&] {
      return "the displacement line of atom " + std::to_string(i) + " for " + modesText(p, q);
    };
    if (in.AtEnd()) in.Fail("the file ends before " + where());
    const int32_t atom = in.ReadInt();
    if (atom != i) in.Fail("expected " + where() + ", found atom number " + std::to_string(atom));
    if (in.AtEnd()) in.Fail("the file ends inside " + where());
    const int32_t number = in.ReadInt();
    if (number != o.number[i])
      in.Fail("atom " + std::to_string(i) + " has atomic number " + std::to_string(o.number[i]) +
              " in the orientation block of line " + std::to_string(o.line) + " but " +
              std::to_string(number) + " in " + where());
    const int line = in.Line();
    int endLine = line;
    for (int k = p; k <= q; ++k) {
      for (int c = 1; c <= 3; ++c) {
        const bool last = lastBlock && i == n && k == q && c == 3;
        const double d = last ? finalReal(in, where, endLine) : nextReal(in, where);
        m.CartDisp[3 * (i - 1) + c][k] = static_cast<float>(d);
      }
    }
    if (!(lastBlock && i == n)) endLine = in.Line();
    // Gaussian prints each atom on one line; numbers taken from the next line mean a short one,
    // and reading on would shift every later atom.
    if (endLine != line)
      throw LoadError(in.Path() + ":" + std::to_string(line) + ": " + where() +
                      " holds fewer than " + std::to_string(2 + 3 * (q - p + 1)) + " numbers");
    if (!(lastBlock && i == n)) in.SkipLine();
  }
}

void readGaussian(TextInput& in, LoadContext& ctx, const Variant& v) {
  MoleculeModel& m = ctx.model;
  Orientation o;

  bool frequencies = false;
  while (!in.AtEnd()) {
    const std::string s = in.ReadField(80);
    const int line = in.LastLine();
    in.SkipLine();
    if (isOrientationMarker(s)) readOrientation(in, ctx, line, o);
    if (isFrequencyMarker(s)) {
      if (o.line == 0)
        in.FailOnLastLine(
            "the frequency section starts before any orientation block "
            "(\"Standard orientation\", \"Input orientation:\" or \"Z-Matrix "
            "orientation\"), so there is no geometry for its modes");
      frequencies = true;
      break;
    }
  }
  if (!frequencies)
    throw LoadError(in.Path() +
                    ": no frequency section (a line \" Harmonic frequencies (cm**-1)"
                    " ...\") was found, so the file has no normal modes to show");

  const int n = m.AtomCount;
  const int count = o.linear ? 3 * n - 5 : 3 * n - 6;
  if (count < 1)
    in.FailOnLastLine("the orientation block of line " + std::to_string(o.line) + " holds " +
                      std::to_string(n) + (n == 1 ? " atom" : " atoms") + ", which " +
                      (n == 1 ? "has" : "have") + " no vibrational modes (3N-" +
                      (o.linear ? "5" : "6") + " = " + std::to_string(count) + ")");
  mapElements(ctx, o);
  SetModeRange(ctx, count, m.FirstMode, m.LastMode);
  for (int k = 1; k <= m.LastMode; ++k)
    for (int s = 1; s <= 9; ++s) m.SpectraCols[k][s] = 0.0f;

  for (int p = 1; p <= m.LastMode; p += 3) {
    const int q = std::min(p + 2, m.LastMode);
    readModeBlock(in, ctx, v, o, p, q);
  }
  m.ModeCount = m.LastMode - m.FirstMode + 1;
}

}  // namespace

void ReadGaussian03(TextInput& in, LoadContext& ctx) {
  readGaussian(in, ctx, kGaussian03);
}
void ReadGaussian09(TextInput& in, LoadContext& ctx) {
  readGaussian(in, ctx, kGaussian09);
}

}  // namespace nmv
