// The mode table's rows: every mode of the loaded file with its frequency and strengths, as
// numbers to sort by and texts to show. The window only lays them out.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// What a column holds; the columns present depend on what the file gave.
enum class ModeTableColumn {
  Mode,
  Frequency,       // cm-1
  IrIntensity,     // km/mol, when the file gives IR intensities
  DipoleStrength,  // D in 1e-40 esu^2 cm^2, when it does not
  RotatoryStrength,
  RamanActivity,  // A^4/amu
  Depolarisation,
  BandCharacter,  // the words the band analysis gives a mode, when it has run
};

struct ModeTableCell {
  double value = 0;  // what the column sorts by; NaN for a value the file left unknown
  std::string text;  // what the cell shows
};

struct ModeTableRow {
  int mode = 0;  // 1..ModeCount
  std::vector<ModeTableCell> cells;
};

struct ModeTable {
  std::vector<ModeTableColumn> columns;
  std::vector<std::string> headers;  // one per column
  std::vector<ModeTableRow> rows;    // in mode order
};

// The table of the modes 1..ModeCount. IR intensity takes the place of D when the file gives
// intensities; R, Raman activity and depolarisation appear when some mode has one. Only a mode
// with a Raman activity has a depolarisation ratio (DepolarisationOf); the others show "-". Band
// character, the band analysis's words per mode ([mode], empty when it has not run), becomes
// the last column when given.
ModeTable BuildModeTable(const MoleculeModel& model,
                         const std::vector<std::string>& bandCharacter = {});

// The header text of a column.
const char* ModeTableHeader(ModeTableColumn column);

}  // namespace nmv
