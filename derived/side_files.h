// The text files every load leaves for other tools: file.tab, file.x, file.sc and dapo.txt.
#pragma once

#include <string>

#include "model/form_state.h"
#include "model/molecule_model.h"

namespace nmv {

// File contents, CR LF line ends. The table's columns follow what the file holds
// (m.Facts): Gaussian's nine spectra columns under the chooser's headings, or the rotational
// strengths as printed, or D and R.
std::string SpectrumTableText(const MoleculeModel& m, const TspectraformState& spectra);
std::string XFileText(const MoleculeModel& m);
// Also stores RotStrength and DipStrength of every mode with Freq > 0.05, unless the reader took
// them from the file (StrengthsFromFile). Unknown values are written as "NaN".
void ScFilesText(MoleculeModel& m, std::string& scText, std::string& dapoText);

// Where the table goes: "file.tab" in `dir`, or with "Use Specific Name" the input path with
// its extension replaced by ".tab".
std::string SpectrumTablePath(const std::string& dir, const std::string& inputPath,
                              const TspectraformState& spectra);

}  // namespace nmv
