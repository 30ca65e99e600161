// vimo.par (last input file and format) and vimo.scr (plot options) in the settings folder.
#pragma once

#include <optional>
#include <string>

#include "model/form_state.h"
#include "model/plot_settings.h"

namespace nmv {

// $XDG_CONFIG_HOME/nmv, else $HOME/.config/nmv (not created here).
std::string DefaultConfigDir();

// Restores the checked format (or Automatic) and the open dialog's initial folder. A missing
// file (a new user) checks Automatic and changes nothing else; a second line that is not an integer
// throws LoadError (the form keeps its defaults).
void ReadParFile(const std::string& configDir, TForm2State& form);
// Writes the open dialog's file name and the format code. Returns the reason on failure; the
// old file is then left as it was.
std::optional<std::string> WriteParFile(const std::string& configDir, const TForm2State& form);

// Reads the 29 stored options (28 picture options and the band-character switch); a missing file
// changes nothing, a line that does not read leaves its field as it was, missing lines read as 0
// (a 28-line file: band character off).
void ReadScrFile(const std::string& configDir, PlotSettings& settings);
// The same for a vimo.scr file anywhere.
void ReadScrFileAt(const std::string& path, PlotSettings& settings);
std::optional<std::string> WriteScrFile(const std::string& configDir, const PlotSettings& settings);
// The vimo.scr text for the settings (29 lines, CR LF).
std::string ScrFileText(const PlotSettings& settings);

}  // namespace nmv
