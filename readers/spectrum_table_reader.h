// Reading one value column of a spectrum table (the file.tab layout) for the spectrum window.
#pragma once

#include <cstdint>
#include <string>

#include "model/molecule_model.h"
#include "readers/text_input.h"

namespace nmv {

// Reads the table from `in` into model.SpectrumTable: [row][1] the frequency (cm-1), [row][2]
// the value of column `column` (1 = the first value after the frequency). SpectrumRowCount is
// set to 0 first and counts every row stored, so after an exception it still matches the rows
// read before the error (they stay in the table). A row whose frequency or chosen value is
// "NaN" (an unknown value) is passed over: it has no stick.
//
// Returns an empty text when the table ended with its closing line of hyphens. When reading
// stopped early - the table has more rows than SpectrumTable holds (3 per atom of the loaded
// molecule), or the file ends without the closing line - it returns the reason for the user;
// the rows read up to there are kept.
//
// Throws LoadError "FILE:LINE:COLUMN: ..." for a row whose row number, frequency or values up
// to `column` are missing or not numbers, for an empty line inside the table, and for a
// `column` below 1.
std::string ReadSpectrumTable(TextInput& in, int column, MoleculeModel& model,
                              int32_t& SpectrumRowCount);

// Opens `path` and reads it as above; an open failure throws LoadError "Cannot open PATH: ...".
std::string ReadSpectrumTable(const std::string& path, int column, MoleculeModel& model,
                              int32_t& SpectrumRowCount);

}  // namespace nmv
