// The input formats: InputFormat values, menu entries, vimo.par codes and batch names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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
};

struct FormatInfo {
  InputFormatId id;
  const char* menuName;   // the menu entry's component name, e.g. "KVAT1"
  const char* caption;    // the menu caption, e.g. "KVAT"
  const char* batchName;  // the name `nmv info --format` takes, e.g. "kvat"
  int parCode;            // the code vimo.par stores (0 for the newer entries)
};

// The entries in the order of the "Input Format" menu.
extern const std::array<FormatInfo, 16> kFormats;

const FormatInfo& FormatOf(InputFormatId id);
std::optional<InputFormatId> FormatByBatchName(std::string_view name);
// "kvat, kvat-old, ..." for usage and error texts.
std::string BatchFormatNames();

// The open dialog's filter for the checked entry ("S-matrix (*f.inp)|*f.inp" ...).
std::string OpenDialogFilter(InputFormatId checked);

// True for the formats whose readers store atomic numbers in AtomType.
bool StoresAtomicNumbers(InputFormatId id);

}  // namespace nmv
