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
//   one number per mode of the block, from its own line. When a row matches several strings,
//   those equal to its whole label (from column 2 through "--") take it and the others do not
//   (so " Depolar (P) --" and " Depolar (U) --" go to different strings in Gaussian 03 too).
//   The displacement header follows: "Atom  AN" or "Atom AN" after one or two blanks (Gaussian
//   09 E.01 prints the one-blank form in columns 3..9), then one line per atom
//   "atom  atomic-number  dx dy dz ..." with three displacements per mode of the block.
// - Whatever the selection strings say, the rows Gaussian always labels alike fill the model's
//   own fields: " IR Inten" IrIntensity (km/mol), " Raman Activ" RamanActivity, " Depolar (P)"
//   DepolRatio, " Dip. str." (1E-40 esu^2 cm^2) DipStrength in D^2 (x 1E-4) and " Rot. str."
//   (1E-44 esu^2 cm^2) RotStrength in D^2 (x 1E-8; RotStrengthRead keeps it as printed). Without
//   a " Dip. str." row the dipole strength is I / sqrt(2 pi) / |f + 0.00001| of the IR
//   intensity I, as the Gaussian 98 reader computes it.
// - A field of asterisks (Fortran's mark of a number too wide for its format, as in the IR
//   intensity of a large ONIOM mode) in a labelled row is an unknown value: NaN in the model and
//   one warning of the load naming the mode, the row and the line.
// - There are 3N-6 modes, 3N-5 when every atom lies on one coordinate axis.
// - The high-precision table of freq=hpmodes comes first: blocks of up to five modes, an
//   indented "Frequencies ---" row, then after " Coord Atom Element:" one line per Cartesian
//   coordinate "coordinate(1..3) atom atomic-number" and one displacement per mode, with five
//   decimals. Its displacements replace the two-decimal ones of the three-column table, from
//   which everything else is read, when it holds every mode; its rows match none of the labels
//   above.
// - After the modes, the force field of the job for other masses: the thermochemistry's lines
//   "Atom N has atomic number Z and mass M" (amu) give AtomMass, and the archive entry that
//   closes the job (see gaussian_archive.cpp) its Hessian, dipole and polarisability
//   derivatives, turned from the archive's frame (its own geometry; for a Z-matrix job the last
//   "Input orientation:" or "Z-Matrix orientation" block) into that of the modes. Without
//   printed masses those of the element table are taken. An archive whose force constants do
//   not fit the molecule, or whose geometry is not the modes' one turned, is a warning and no
//   Hessian; a log without an archive simply has none.
// Numbers of the labelled rows and of the displacement lines are read in free format (they may
// continue on the next line); an orientation block is read one atom per line. The atoms go
// through the scratch file tem.scr.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/elements.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/decimal_number.h"
#include "readers/gaussian_archive.h"
#include "readers/model_helpers.h"
#include "readers/readers.h"
#include "readers/record.h"
#include "readers/scratch_file.h"
#include "readers/text_input.h"

namespace nmv {

namespace {

struct Variant {
  int labelWidth;  // characters of a row label
  int compared;    // characters of a selection string compared with the label
};

constexpr Variant kGaussian03{16, 8};
constexpr Variant kGaussian09{15, 13};
constexpr const char* kHeaderText = "\"Atom  AN\" or \"Atom AN\" in column 2 or 3";

bool isOrientationMarker(std::string_view s) {
  return Copy(s, 26, 20) == "Standard orientation" || Copy(s, 26, 20) == "Z-Matrix orientation" ||
         Copy(s, 27, 18) == "Input orientation:";
}

bool isFrequencyMarker(std::string_view s) {
  return Copy(s, 2, 24) == "Harmonic frequencies (cm";
}

// Both spellings of the header, after one or two blanks: Gaussian 03 prints " Atom AN",
// Gaussian 09 and 16 "  Atom  AN", Gaussian 09 E.01 also "  Atom AN".
bool isDisplacementHeader(std::string_view label) {
  std::size_t b = 0;
  while (b < 2 && b < label.size() && label[b] == ' ') ++b;
  if (b == 0) return false;
  const std::string_view t = label.substr(b);
  return t.starts_with("Atom AN") || t.starts_with("Atom  AN");
}

// The label of a row as printed: from column 2 through its closing "--", or the trimmed label
// when it has none.
std::string_view wholeLabel(std::string_view label) {
  const std::string_view t = Copy(label, 2, label.size());
  const std::size_t dashes = t.find("--");
  if (dashes != std::string_view::npos) return t.substr(0, dashes + 2);
  return TrimBlanks(t);
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A Fortran overflow field: asterisks, possibly after a sign or beside digits that fitted.
bool isOverflowField(std::string_view tok) {
  if (tok.find('*') == std::string_view::npos) return false;
  return tok.find_first_not_of("*+-.0123456789") == std::string_view::npos;
}

// The rows whose numbers also go to the model's own fields.
enum class OwnRow { None, IrIntensity, RamanActivity, DepolP, DipStrength, RotStrength };

OwnRow ownRowOf(std::string_view whole) {
  const std::string_view t =
      trimRight(whole.ends_with("--") ? whole.substr(0, whole.size() - 2) : whole);
  if (t == "IR Inten") return OwnRow::IrIntensity;
  if (t == "Raman Activ") return OwnRow::RamanActivity;
  if (t == "Depolar (P)") return OwnRow::DepolP;
  if (t == "Dip. str.") return OwnRow::DipStrength;
  if (t == "Rot. str.") return OwnRow::RotStrength;
  return OwnRow::None;
}

// A labelled row of a block that some selection string agrees with.
struct BlockRow {
  std::string whole;  // the label from column 2 through "--"
  std::string key;    // the compared characters of the label
  float values[3] = {0, 0, 0};
};

// What the labelled rows of the whole section held, for the strengths set after the last block.
struct RowsSeen {
  bool ir = false;
  bool dip = false;
  bool rot = false;
};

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
    const std::vector<std::string_view> t = SplitBlanks(s);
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

  AllocateModel(m, n, 3 * static_cast<int64_t>(n), CountedBudget(in));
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
  for (int i = 1; i <= n; ++i) m.AtomCharge[i] = 0.0f;
  o.linear = CheckLinear(ctx);
}

// Short type codes and labels for the geometry that is kept. Done once, for that geometry only,
// so that an optimisation with many orientation blocks reports each unknown atom once.
void mapElements(LoadContext& ctx, const Orientation& o) {
  MoleculeModel& m = ctx.model;
  for (int i = 1; i <= m.AtomCount; ++i) {
    if (!SetElement(m, i, o.number[i])) ReportUnknownAtom(ctx, i, std::to_string(o.number[i]));
  }
}

// The q - p + 1 numbers of a labelled row, from the text after its label. An overflow field is
// an unknown value (NaN) and a warning; anything else that is not a number, or a row cut short,
// ends the load.
void rowValues(const TextInput& in, LoadContext& ctx, std::string_view label, const Record& rest,
               int restColumn, int p, int q, float* out) {
  auto fail = [&](std::size_t at, const std::string& what) {
    rest.FailAtColumn(restColumn + static_cast<int>(at), what);
  };
  std::size_t i = 0;
  for (int k = p; k <= q; ++k) {
    const std::string_view text = rest.Text();
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    const std::string_view tok = text.substr(start, i - start);
    const std::string row = QuoteForMessage(TrimBlanks(label));
    if (tok.empty()) {
      if (in.AtEnd()) fail(start, "the file ends inside the row " + row + " of " + modesText(p, q));
      fail(start, "the row " + row + " of " + modesText(p, q) + " holds " + std::to_string(k - p) +
                      " numbers, expected " + std::to_string(q - p + 1));
    }
    if (const auto v = ParseReal(tok)) {
      out[k - p] = static_cast<float>(*v);
    } else if (isOverflowField(tok)) {
      out[k - p] = kUnknownValue;
      ctx.warnings.push_back(
          PositionPrefix(rest.Path(), rest.Line(), restColumn + static_cast<int>(start)) + "mode " +
          std::to_string(k) + ", row " + row + ": the field " + QuoteForMessage(tok) +
          " overflowed Gaussian's format; the value is unknown");
    } else {
      fail(start, "expected a number, found " + QuoteForMessage(tok) + " (mode " +
                      std::to_string(k) + " of the row " + row + ")");
    }
  }
}

// The atom lines after a displacement header: "atom AN x y z [x y z [x y z]]", one line per atom
// (a short line would shift every later atom), straight into CartDisp. Its rows are a few
// kilobytes each and a block of three modes walks them once in order, which costs less than a
// scratch table and a transpose.
void readDisplacementLines(TextInput& in, MoleculeModel& m, const Orientation& o, int p, int q) {
  const int n = m.AtomCount;
  const int want = 2 + 3 * (q - p + 1);
  for (int i = 1; i <= n; ++i) {
    auto where = [&] {
      return "the displacement line of atom " + std::to_string(i) + " for " + modesText(p, q);
    };
    if (in.AtEnd()) in.Fail("the file ends before " + where());
    const Record record(in, in.ReadLineView());
    const std::string_view text = record.Text();
    const char* const d = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    auto failAt = [&](std::size_t column, const std::string& what) {
      record.FailAtColumn(static_cast<int>(column) + 1, what);
    };
    // The token at `at` (blanks before it skipped); a missing one ends the load.
    auto next = [&](std::size_t& start) -> std::string_view {
      start = at;
      while (at < size && !IsBlank(d[at])) ++at;
      if (at == start) {
        if (in.AtEnd()) in.Fail("the file ends inside " + where());
        record.FailOnLine(where() + " holds fewer than " + std::to_string(want) + " numbers");
      }
      return text.substr(start, at - start);
    };
    for (int t = 0; t < 2; ++t) {
      while (at < size && IsBlank(d[at])) ++at;
      std::size_t start;
      const std::string_view tok = next(start);
      std::optional<int32_t> v;
      // The usual short unsigned integer without the general parser.
      if (tok.size() <= 4 &&
          std::all_of(tok.begin(), tok.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int32_t x = 0;
        for (const char c : tok) x = x * 10 + (c - '0');
        v = x;
      } else {
        v = ParseInt(tok);
      }
      if (!v) failAt(start, "expected an integer, found " + QuoteForMessage(tok));
      if (t == 0 && *v != i)
        failAt(start, "expected " + where() + ", found atom number " + std::to_string(*v));
      if (t == 1 && *v != o.number[i])
        failAt(start, "atom " + std::to_string(i) + " has atomic number " +
                          std::to_string(o.number[i]) + " in the orientation block of line " +
                          std::to_string(o.line) + " but " + std::to_string(*v) + " in " + where());
    }
    float* const rows[3] = {m.CartDisp[3 * i - 2], m.CartDisp[3 * i - 1], m.CartDisp[3 * i]};
    for (int k = p; k <= q; ++k)
      for (int c = 0; c < 3; ++c) {
        while (at < size && IsBlank(d[at])) ++at;
        if (ReadDecimal(text, at, rows[c][k])) continue;
        std::size_t start;
        const std::string_view tok = next(start);
        failAt(start, "expected a number, found " + QuoteForMessage(tok));
      }
  }
}

// The displacements of the freq=hpmodes table, mode after mode, as they are met in the scan.
struct HighPrecisionModes {
  int modes = 0;            // read so far, modes 1..modes
  int blockModes = 0;       // of the block whose "Frequencies ---" row was read last
  bool unusable = false;    // more modes than the molecule has: the table is not used
  std::vector<float> disp;  // [mode - 1][coordinate - 1]
};

// The whole line of a labelled row, trimmed.
std::string wholeLine(std::string_view label, const Record& rest) {
  return std::string(TrimBlanks(std::string(label) + std::string(rest.Text())));
}

// The coordinate lines after " Coord Atom Element:" of a block of the freq=hpmodes table.
void readHighPrecisionBlock(TextInput& in, const MoleculeModel& m, const Orientation& o, int count,
                            HighPrecisionModes& hp) {
  const int n3 = m.CoordCount;
  const int first = hp.modes + 1;
  const int k = hp.blockModes;
  if (hp.unusable || k < 1 || hp.modes + k > count) {
    hp.unusable = true;
    return;
  }
  if (hp.disp.empty()) hp.disp.assign(static_cast<std::size_t>(count) * n3, 0.0f);
  for (int r = 1; r <= n3; ++r) {
    const int atom = (r + 2) / 3;
    const int axis = r - 3 * (atom - 1);
    const std::string where = "the high-precision displacement line of coordinate " +
                              std::string(1, "xyz"[axis - 1]) + " of atom " + std::to_string(atom) +
                              " for " + modesText(first, first + k - 1);
    if (in.AtEnd()) in.Fail("the file ends before " + where);
    const Record row(in, in.ReadLineView());
    const std::vector<std::string_view> t = SplitBlanks(row.Text());
    if (t.size() != static_cast<std::size_t>(3 + k))
      row.FailOnLine("expected " + where + ": 3 integers and " + std::to_string(k) +
                     " numbers, found " + QuoteForMessage(row.Text()));
    const auto c = ParseInt(t[0]);
    const auto a = ParseInt(t[1]);
    const auto z = ParseInt(t[2]);
    if (!c || !a || !z || *c != axis || *a != atom || *z != o.number[atom])
      row.FailOnLine("expected " + where + " (\"" + std::to_string(axis) + " " +
                     std::to_string(atom) + " " + std::to_string(o.number[atom]) +
                     "\" first), found " + QuoteForMessage(row.Text()));
    for (int j = 0; j < k; ++j) {
      const auto d = ParseReal(t[static_cast<std::size_t>(3 + j)]);
      if (!d)
        row.FailOnLine("expected a number for mode " + std::to_string(first + j) + " in " + where +
                       ", found " + QuoteForMessage(t[static_cast<std::size_t>(3 + j)]));
      hp.disp[static_cast<std::size_t>(first + j - 1) * n3 + static_cast<std::size_t>(r - 1)] =
          static_cast<float>(*d);
    }
  }
  hp.modes += k;
}

void readModeBlock(TextInput& in, LoadContext& ctx, const Variant& v, const Orientation& o, int p,
                   int q, RowsSeen& seen, HighPrecisionModes& hp) {
  MoleculeModel& m = ctx.model;
  bool sawFrequencies = false;
  std::vector<BlockRow> rows;  // the rows of the block that some selection string agrees with
  for (;;) {
    if (in.AtEnd())
      in.Fail("the file ends before the displacement header (" + std::string(kHeaderText) +
              ") of " + modesText(p, q));
    const int line = in.Line();
    const std::string label = in.ReadField(v.labelWidth);
    const int restColumn = in.Column();
    const Record rest(in, line, in.ReadLineView());
    if (label.empty()) continue;
    if (isDisplacementHeader(label)) break;
    if (label.starts_with("   ") || label.starts_with(" Coord Atom")) {
      const std::string whole = wholeLine(label, rest);
      if (whole.starts_with("Frequencies ---")) {
        hp.blockModes = static_cast<int>(SplitBlanks(whole).size()) - 2;
        continue;
      }
      if (whole == "Coord Atom Element:") {
        readHighPrecisionBlock(in, m, o, m.LastMode, hp);
        continue;
      }
    }

    const bool frequencies = Copy(label, 2, 14) == "Frequencies --";
    const std::string_view whole = wholeLabel(label);
    const OwnRow own = ownRowOf(whole);
    const std::string_view key = Copy(label, 2, v.compared);
    // An empty string names no row: a row's numbers are its own, and a line of one blank has none.
    bool selected = false;
    for (int s = 1; s <= 9 && !selected; ++s)
      selected = !ctx.spectra.Edit[s].empty() && key == Copy(ctx.spectra.Edit[s], 1, v.compared);
    if (!frequencies && own == OwnRow::None && !selected) continue;

    float values[3];
    rowValues(in, ctx, label, rest, restColumn, p, q, values);
    if (selected) {
      BlockRow& row = rows.emplace_back();
      row.whole = std::string(whole);
      row.key = std::string(key);
      std::copy(values, values + 3, row.values);
    }
    if (frequencies) {
      for (int k = p; k <= q; ++k) {
        if (IsUnknownValue(values[k - p]))
          rest.FailOnLine("the frequency of mode " + std::to_string(k) +
                          " is an overflow field; the mode cannot be shown");
        m.Freq[k] = values[k - p];
      }
      sawFrequencies = true;
    }
    if (own == OwnRow::None) continue;
    for (int k = p; k <= q; ++k) {
      const float x = values[k - p];
      switch (own) {
        case OwnRow::IrIntensity:
          m.IrIntensity[k] = x;
          seen.ir = true;
          break;
        case OwnRow::RamanActivity:
          m.RamanActivity[k] = x;
          break;
        case OwnRow::DepolP:
          m.DepolRatio[k] = x;
          break;
        case OwnRow::DipStrength:
          m.DipStrength[k] = static_cast<float>(static_cast<double>(x) * 1e-4);
          seen.dip = true;
          break;
        case OwnRow::RotStrength:
          m.RotStrengthRead[k] = x;
          m.RotStrength[k] = static_cast<float>(static_cast<double>(x) * 1e-8);
          seen.rot = true;
          break;
        case OwnRow::None:
          break;
      }
    }
  }
  // Each selection string takes the row of the block that carries its whole label; a string
  // that names no row in full takes the rows that agree on the compared characters. Of several,
  // the last printed wins.
  for (int s = 1; s <= 9; ++s) {
    if (ctx.spectra.Edit[s].empty()) continue;
    const std::string_view text = Copy(ctx.spectra.Edit[s], 1, v.compared);
    const std::string_view full = trimRight(ctx.spectra.Edit[s]);
    const BlockRow* pick = nullptr;
    for (const BlockRow& r : rows)
      if (r.whole == full) pick = &r;
    if (!pick)
      for (const BlockRow& r : rows)
        if (r.key == text) pick = &r;
    if (pick)
      for (int k = p; k <= q; ++k) m.SpectraCols[k][s] = pick->values[k - p];
  }
  if (!sawFrequencies)
    in.FailOnLastLine("no \"Frequencies --\" row before the displacement header of " +
                      modesText(p, q));

  readDisplacementLines(in, m, o, p, q);
}

// The job's force field after its modes (see the opening comment). `inputFrame` holds the
// positions of the last input or Z-matrix orientation block before the modes (Angstrom, 3N).
void readForceField(TextInput& in, LoadContext& ctx, const Orientation& o,
                    const std::vector<double>& inputFrame) {
  MoleculeModel& m = ctx.model;
  const int n = m.AtomCount;
  std::vector<double> masses(static_cast<std::size_t>(n) + 1, 0.0);
  int massesRead = 0;
  std::vector<std::string> archive;
  int archiveLine = 0;
  while (!in.AtEnd()) {
    const std::string_view s = in.ReadLineView();
    if (IsGaussianArchiveStart(s)) {
      archiveLine = in.LastLine();
      archive.emplace_back(s);
      while (archive.back().find('@') == std::string::npos && !in.AtEnd())
        archive.emplace_back(in.ReadLineView());
      break;
    }
    if (massesRead < n && s.find(" has atomic number ") != std::string_view::npos) {
      const std::vector<std::string_view> t = SplitBlanks(s);
      if (t.size() == 9 && t[0] == "Atom" && t[7] == "mass") {
        const auto atom = ParseInt(t[1]);
        const auto mass = ParseReal(t[8]);
        if (atom && mass && *atom == massesRead + 1 && *mass > 0) masses[++massesRead] = *mass;
      }
    }
  }
  for (int i = 1; i <= n; ++i)
    m.AtomMass[i] =
        static_cast<float>(massesRead == n ? masses[i]
                                           : (o.number[i] > 0 && o.number[i] <= kMaxAtomicNumber
                                                  ? AtomicMasses[o.number[i]]
                                                  : 0.0));
  if (archive.empty()) return;
  std::string problem;
  const std::optional<GaussianArchive> a =
      ParseGaussianArchive(JoinGaussianArchiveLines(archive), n, problem);
  const std::string where = PositionPrefix(in.Path(), archiveLine);
  if (!a) {
    if (!problem.empty())
      ctx.warnings.push_back(where + "the archive entry: " + problem +
                             "; other masses cannot give new modes");
    return;
  }
  if (!KeepArchiveForceField(m, *a, a->xyz.empty() ? inputFrame : a->xyz))
    ctx.warnings.push_back(where +
                           "the archive entry's geometry is not that of the modes turned and "
                           "moved, so its force constants are not kept; other masses cannot "
                           "give new modes");
}

void readGaussian(TextInput& in, LoadContext& ctx, const Variant& v) {
  MoleculeModel& m = ctx.model;
  Orientation o;
  std::vector<double> inputFrame;  // the last input or Z-matrix orientation, Angstrom

  bool frequencies = false;
  while (!in.AtEnd()) {
    const std::string s = in.ReadField(80);
    const int line = in.LastLine();
    in.SkipLine();
    if (isOrientationMarker(s)) {
      readOrientation(in, ctx, line, o);
      if (Copy(s, 26, 20) != "Standard orientation") {
        inputFrame.clear();
        for (int i = 1; i <= m.AtomCount; ++i)
          for (int c = 1; c <= 3; ++c) inputFrame.push_back(m.Coords[i][c]);
      }
    }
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
  SetIrIntensityUnknown(m);  // until an " IR Inten" row gives them
  for (int k = 1; k <= m.LastMode; ++k)
    for (int s = 1; s <= 9; ++s) m.SpectraCols[k][s] = 0.0f;

  RowsSeen seen;
  HighPrecisionModes hp;
  for (int p = 1; p <= m.LastMode; p += 3) {
    const int q = std::min(p + 2, m.LastMode);
    readModeBlock(in, ctx, v, o, p, q, seen, hp);
  }
  if (!hp.unusable && hp.modes == m.LastMode)
    for (int k = 1; k <= m.LastMode; ++k)
      for (int r = 1; r <= m.CoordCount; ++r)
        m.CartDisp[r][k] = hp.disp[static_cast<std::size_t>(k - 1) * m.CoordCount +
                                   static_cast<std::size_t>(r - 1)];
  m.ModeCount = m.LastMode - m.FirstMode + 1;
  if (seen.ir && !seen.dip) {
    static const long double sqrt2Pi = std::sqrt(2.0L * std::numbers::pi_v<long double>);
    for (int k = 1; k <= m.ModeCount; ++k)
      m.DipStrength[k] =
          static_cast<float>(static_cast<long double>(m.IrIntensity[k]) / sqrt2Pi /
                             std::fabs(static_cast<long double>(m.Freq[k]) + 0.00001L));
  }
  m.StrengthsFromFile = seen.ir || seen.dip || seen.rot;
  readForceField(in, ctx, o, inputFrame);
}

}  // namespace

void ReadGaussian03(TextInput& in, LoadContext& ctx) {
  readGaussian(in, ctx, kGaussian03);
}
void ReadGaussian09(TextInput& in, LoadContext& ctx) {
  readGaussian(in, ctx, kGaussian09);
}

}  // namespace nmv
