// Table of the input formats.
#include "model/input_format.h"

#include <stdexcept>

namespace nmv {

// Row order is not the enum's order and does not matter, because every lookup scans all rows; the
// lower-case names are the ones FormatByBatchName matches and BatchFormatNames lists.
const std::array<FormatInfo, 16> kFormats = {{
    {InputFormatId::Kvat, "KVAT1", "KVAT", "kvat", 1},
    {InputFormatId::KvatOld, "KVATOLD1", "KVAT/OLD", "kvat-old", 2},
    {InputFormatId::Cadpac5, "Cadpac51", "Cadpac 5", "cadpac5", 4},
    {InputFormatId::Gaussian94, "Gaussian941", "Gaussian 94", "gaussian94", 6},
    {InputFormatId::Gaussian90, "Gaussian901", "Gaussian 90", "gaussian90", 5},
    {InputFormatId::Cadpac4, "Cadpac41", "Cadpac 4", "cadpac4", 3},
    {InputFormatId::Mopac, "Mopac1", "Mopac", "mopac", 9},
    {InputFormatId::Gaussian98, "Gaussian981", "Gaussian 98", "gaussian98", 7},
    {InputFormatId::ShortG94, "Shortg941", "Short g94", "short-g94", 8},
    {InputFormatId::Gaussian03, "Gaussian031", "Gaussian03", "gaussian03", 0},
    {InputFormatId::Gaussian09, "Gaussian091", "Gaussian09", "gaussian09", 0},
    {InputFormatId::CastepPhonon, "CASTEPphonon1", "CASTEP phonon", "castep", 0},
    {InputFormatId::Cp2kPhonon, "CP2Kphonon1", "CP2K phonon", "cp2k", 0},
    {InputFormatId::Mopac2016, "MOPAC20161", "MOPAC 2016", "mopac2016", 0},
    {InputFormatId::Orca, "ORCA1", "ORCA", "orca", 0},
    {InputFormatId::Molden, "Molden1", "Molden", "molden", 0},
}};

// A linear scan over sixteen rows; an id without a row, such as Fchk or Phonopy, throws
// std::invalid_argument rather than LoadError.
const FormatInfo& FormatOf(InputFormatId id) {
  for (const auto& f : kFormats)
    if (f.id == id) return f;
  throw std::invalid_argument("no input format " + std::to_string(static_cast<int>(id)));
}

// The match is exact and case-sensitive: "kvat" finds KVAT, "KVAT" finds nothing.
std::optional<InputFormatId> FormatByBatchName(std::string_view name) {
  for (const auto& f : kFormats)
    if (name == f.batchName) return f.id;
  return std::nullopt;
}

// Lists each of the table's sixteen lower-case names once, in this fixed order rather than the
// table's, comma-separated for messages.
std::string BatchFormatNames() {
  static const char* const kOrder[] = {"kvat",       "kvat-old",   "cadpac4",    "cadpac5",
                                       "gaussian90", "gaussian94", "gaussian98", "short-g94",
                                       "gaussian03", "gaussian09", "castep",     "cp2k",
                                       "mopac",      "mopac2016",  "orca",       "molden"};
  std::string s;
  for (const char* n : kOrder) {
    if (!s.empty()) s += ", ";
    s += n;
  }
  return s;
}

// Each filter is a "label|patterns" pair; every format without its own pattern here, KVAT/OLD and
// the Cadpac formats among them, gets all files.
std::string OpenDialogFilter(InputFormatId checked) {
  switch (checked) {
    case InputFormatId::Kvat:
      return "S-matrix (*f.inp)|*f.inp";
    case InputFormatId::Gaussian98:
    case InputFormatId::Gaussian03:
    case InputFormatId::Gaussian09:
      return "Gaussian (*.log,*.out,*.fre)|*.out;*.log;*.fre";
    case InputFormatId::CastepPhonon:
      return "CASTEP phonon (*.phonon)|*.phonon";
    case InputFormatId::Cp2kPhonon:
      return "CP2K output (*.out)|*.out";
    case InputFormatId::Orca:
      return "ORCA output (*.out)|*.out";
    case InputFormatId::Molden:
      return "Molden (*.molden *.mold *.molf *.input)|*.molden;*.mold;*.molf;*.input";
    default:
      return "*.*|*.*";
  }
}

// True for exactly these six ids; every other id, including those without a row in kFormats, gives
// false.
bool StoresAtomicNumbers(InputFormatId id) {
  return id == InputFormatId::Kvat || id == InputFormatId::CastepPhonon ||
         id == InputFormatId::Cp2kPhonon || id == InputFormatId::Mopac2016 ||
         id == InputFormatId::Orca || id == InputFormatId::Molden;
}

}  // namespace nmv
