// The input formats' ids, the InputFormat values of the model. Everything else a format is
// (menu entry, names, codes, reader, sniffer) is one row of readers/format_table.h.
#pragma once

namespace nmv {

// InputFormat values; 4 has no reader and no menu entry.
enum class InputFormatId : int {
  Cadpac4 = 1,
  Cadpac5 = 2,
  Gaussian90 = 3,
  KvatOld = 5,
  Mopac = 6,
  Gaussian94 = 7,
  Kvat = 8,
  Gaussian98 = 9,
  ShortG94 = 10,
  Gaussian03 = 11,
  Gaussian09 = 12,
  CastepPhonon = 13,
  Cp2kPhonon = 14,
  Mopac2016 = 15,
  Orca = 16,
  Molden = 17,
  Fchk = 18,
  Turbomole = 19,
  QChem = 20,
  NWChem = 21,
  Vasp = 22,
  Phonopy = 23,
};

// What a format's files hold that the code outside readers/ acts on: a field of the format's
// row (readers/format_table.h), copied into the loaded model by the load.
struct FormatFacts {
  // Gaussian's nine spectra columns per mode (SpectraCols), chosen in the spectra chooser.
  bool SpectraColumns = false;
  // Rotational strengths shown as printed (RotStrengthRead, 1E-44 esu^2 cm^2) in the picture
  // and file.tab, rather than RotStrength.
  bool RotStrengthAsPrinted = false;
};

}  // namespace nmv
