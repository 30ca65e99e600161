// Writer of the S-matrix file "filef.inp".
#include "derived/smatrix_file.h"

#include "derived/number_format.h"
#include "derived/side_file_io.h"

namespace nmv {

namespace {

constexpr const char* kEol = "\r\n";

}  // namespace

std::string SMatrixFileText(const MoleculeModel& m) {
  const int modes = m.ModeCount;
  const int atoms = m.AtomCount;
  std::string out;
  // The reserve follows the rows: 40 characters per atom line, 48 per displacement row
  // (5+5+3×12+2), about 13 per frequency.
  out.reserve(static_cast<std::size_t>(atoms) * (40 + static_cast<std::size_t>(modes) * 48) +
              static_cast<std::size_t>(modes) * 13 + 128);
  out += IntW(modes, 5) + IntW(modes, 5) + IntW(atoms, 5) + kEol;
  for (int i = 1; i <= atoms; ++i) {
    out += IntW(m.AtomType[i], 4);
    for (int a = 1; a <= 3; ++a) out += FixedW(m.Coords[i][a], 10, 5);
    out += kEol;
  }
  out += " Atom Mode X-disp y-disp z-disp";
  out += kEol;
  for (int i = 1; i <= atoms; ++i) {
    for (int j = 1; j <= modes; ++j) {
      out += IntW(i, 5) + IntW(j, 5);
      // Atom i's x, y and z are CartDisp rows 3(i-1)+1 to 3i, and mode j is its column: atom 2
      // reads rows 4, 5 and 6.
      for (int a = 1; a <= 3; ++a) out += FixedW(m.CartDisp[3 * (i - 1) + a][j], 12, 6);
      out += kEol;
    }
  }
  out += std::to_string(modes) + kEol;
  for (int k = 1; k <= modes; ++k) {
    out += FixedW(m.Freq[k], 12, 3);
    // With 8 modes this writes one line of six, then two frequencies with no line end.
    if (k % 6 == 0) out += kEol;
  }
  return out;
}

std::optional<std::string> WriteSMatrixFile(const MoleculeModel& m, const std::string& path) {
  return WriteFileReplacing(path, SMatrixFileText(m));
}

}  // namespace nmv
