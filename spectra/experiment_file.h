// Measured spectra: two-column text or CSV files and JCAMP-DX, resampled onto a grid.
#pragma once

#include <string>
#include <vector>

namespace nmv {

// What the file's ordinate holds. Transmittance is turned into absorbance for comparisons.
enum class OrdinateKind { AsGiven, Absorbance, Transmittance };

struct ExperimentalSpectrum {
  std::string path;
  std::string title;
  std::vector<double> x;  // cm-1, strictly rising
  std::vector<double> y;  // as the file gives it, after its X/Y factors
  OrdinateKind kind = OrdinateKind::AsGiven;
  bool percent = false;               // transmittance in percent
  std::string yUnits;                 // the file's YUNITS, "" for text files
  std::vector<std::string> warnings;  // "PATH:LINE: ..." for what was read in place of what
};

// Reads a measured spectrum; JCAMP-DX when the first non-blank line starts with "##", text
// otherwise.
// Text and CSV: two numbers per line separated by a comma, a semicolon (then a comma inside a
// number is its decimal comma), tabs or blanks; frequencies in cm-1, rising or falling steadily;
// one header line allowed before the data, lines starting with "#" and blank lines skipped.
// JCAMP-DX: the first ##XYDATA=(X++(Y..Y)) block in AFFN or the compressed ASDF forms (SQZ,
// DIF with its Y check, DUP), or ##XYPOINTS=(XY..XY) in AFFN; ##XFACTOR, ##YFACTOR, ##FIRSTX,
// ##LASTX, ##NPOINTS; ##XUNITS 1/CM, MICROMETERS or NANOMETERS; ##YUNITS ABSORBANCE and
// TRANSMITTANCE are recognised, others kept as given. Without XYDATA or XYPOINTS a
// ##PEAKTABLE=(XY..XY) is read as the curve, with a warning. A UTF-8 byte-order mark is skipped.
// Every value, after the factors, lies within the float range (about 3.4e38).
// Throws LoadError "PATH:LINE:COLUMN: what was expected, found "..."" for anything that would
// not give the curve the file holds, and "PATH: ..." for a path that is not a regular file.
ExperimentalSpectrum ReadExperimentFile(const std::string& path);
// The same on text already read; `name` stands for the path in messages.
ExperimentalSpectrum ParseExperimentText(const std::string& text, const std::string& name);

// The ordinate to compare with a computed spectrum: absorbance -log10(T) for transmittance
// (T below 1e-6 counts as 1e-6), the file's values otherwise.
std::vector<double> ComparableOrdinate(const ExperimentalSpectrum& e);

// Linear interpolation of (x, y) (x rising) at each grid point; NaN outside x's range.
std::vector<double> ResampleLinear(const std::vector<double>& x, const std::vector<double>& y,
                                   const std::vector<double>& grid);

}  // namespace nmv
