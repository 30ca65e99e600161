// The input formats, one row each. Adding a format: its reader file (reader and sniffer), its
// id, one row here, its fixtures.
#include "readers/format_table.h"

#include <stdexcept>

namespace nmv {

namespace {

// Filter strings give the dialog text before '|' and the ';'-separated patterns after it; these
// two are shared by several rows.
constexpr const char* kAllFiles = "*.*|*.*";
constexpr const char* kGaussianFiles = "Gaussian (*.log,*.out,*.fre)|*.out;*.log;*.fre";

using F = InputFormatId;

// In menu order. vimo.par keeps codes 1..9 of the nine oldest entries; the later ones follow
// from 10 up, so a settings file stays readable both ways (an unknown code reads as KVAT).
constexpr FormatInfo kRows[] = {
    // id, menu name, caption, command-line name, vimo.par code, open-dialog filter,
    // atomic numbers, reader, sniffer, sniff rank, what such a file is, the masses its program
    // uses where the file prints none, periodic cell
    {F::Kvat, "KVAT1", "KVAT", "kvat", 1, "S-matrix (*f.inp)|*f.inp", true, &ReadKvat, &SniffKvat,
     10, "a KVAT S-matrix"},
    {F::KvatOld, "KVATOLD1", "KVAT/OLD", "kvat-old", 2, kAllFiles, false, &ReadKvatOld, nullptr, 0},
    {F::Cadpac5, "Cadpac51", "Cadpac 5", "cadpac5", 4, kAllFiles, false, &ReadCadpac5,
     &SniffCadpac5, 9, "a Cadpac 5 output"},
    {F::Gaussian94, "Gaussian941", "Gaussian 94", "gaussian94", 6, kAllFiles, false,
     &ReadGaussian94, &SniffGaussian94, 1, "a Gaussian 94 output"},
    {F::Gaussian90, "Gaussian901", "Gaussian 90", "gaussian90", 5, kAllFiles, false,
     &ReadGaussian90, &SniffGaussian90, 1, "a Gaussian 90 output"},
    {F::Cadpac4, "Cadpac41", "Cadpac 4", "cadpac4", 3, kAllFiles, false, &ReadCadpac4,
     &SniffCadpac4, 8, "a Cadpac 4 output"},
    {F::Mopac, "Mopac1", "Mopac", "mopac", 9, kAllFiles, false, &ReadMopac, &SniffMopac, 7,
     "a MOPAC output"},
    {F::Gaussian98,
     "Gaussian981",
     "Gaussian 98",
     "gaussian98",
     7,
     kGaussianFiles,
     false,
     &ReadGaussian98,
     &SniffGaussian98,
     1,
     "a Gaussian 98 output",
     MassConvention::StandardWeights,
     {.RotStrengthAsPrinted = true}},
    {F::ShortG94, "Shortg941", "Short g94", "short-g94", 8, kAllFiles, false, &ReadShortG94,
     nullptr, 0},
    {F::Gaussian03,
     "Gaussian031",
     "Gaussian03",
     "gaussian03",
     10,
     kGaussianFiles,
     false,
     &ReadGaussian03,
     &SniffGaussian03,
     1,
     "a Gaussian 03 output",
     MassConvention::StandardWeights,
     {.SpectraColumns = true}},
    {F::Gaussian09,
     "Gaussian091",
     "Gaussian09",
     "gaussian09",
     11,
     kGaussianFiles,
     false,
     &ReadGaussian09,
     &SniffGaussian09,
     1,
     "a Gaussian 09 output",
     MassConvention::StandardWeights,
     {.SpectraColumns = true}},
    {F::CastepPhonon, "CASTEPphonon1", "CASTEP phonon", "castep", 12,
     "CASTEP phonon (*.phonon)|*.phonon", true, &ReadCastepPhonon, &SniffCastepPhonon, 4,
     "a CASTEP .phonon file"},
    {F::Cp2kPhonon, "CP2Kphonon1", "CP2K phonon", "cp2k", 13, "CP2K output (*.out)|*.out", true,
     &ReadCp2k, &SniffCp2k, 5, "a CP2K output"},
    {F::Mopac2016, "MOPAC20161", "MOPAC 2016", "mopac2016", 14, kAllFiles, true, &ReadMopac2016,
     &SniffMopac2016, 6, "a MOPAC 2016 output"},
    {F::Orca, "ORCA1", "ORCA", "orca", 15, "ORCA output (*.out)|*.out", true, &ReadOrca, &SniffOrca,
     3, "an ORCA output"},
    {F::Molden, "Molden1", "Molden", "molden", 16,
     "Molden (*.molden *.mold *.molf *.input)|*.molden;*.mold;*.molf;*.input", true, &ReadMolden,
     &SniffMolden, 2, "a Molden file"},
    {F::Fchk, "GaussianFchk1", "Gaussian fchk", "fchk", 17,
     "Gaussian checkpoint (*.fchk *.fch)|*.fchk;*.fch", true, &ReadFchk, &SniffFchk, 2,
     "a Gaussian checkpoint (fchk) file"},
    {F::Turbomole, "Turbomole1", "Turbomole", "turbomole", 18,
     "Turbomole (control vibspectrum *.out)|control;vibspectrum;*.out", true, &ReadTurbomole,
     &SniffTurbomole, 2, "a Turbomole run", MassConvention::Turbomole},
    {F::QChem, "QChem1", "Q-Chem", "qchem", 19, "Q-Chem output (*.out *.qcout)|*.out;*.qcout", true,
     &ReadQChem, &SniffQChem, 2, "a Q-Chem output", MassConvention::MostAbundantIsotope},
    {F::NWChem, "NWChem1", "NWChem", "nwchem", 20, "NWChem output (*.out *.nwout)|*.out;*.nwout",
     true, &ReadNWChem, &SniffNWChem, 2, "an NWChem output"},
    {F::Vasp, "VASP1", "VASP", "vasp", 21, "VASP OUTCAR (OUTCAR*)|OUTCAR*;*.OUTCAR", true,
     &ReadVasp, &SniffVasp, 2, "a VASP OUTCAR"},
    {F::Phonopy, "Phonopy1", "phonopy", "phonopy", 22, "phonopy (*.yaml)|*.yaml", true,
     &ReadPhonopy, &SniffPhonopy, 2, "a phonopy file"},
};

}  // namespace

// Rows are in menu order. Being constinit, the span is set before any dynamic initialisation, so
// the sniff order built from it at first use never sees it empty.
constinit const std::span<const FormatInfo> kFormats(kRows);

// A linear scan over the table, with ids compared one row at a time.
const FormatInfo& FormatOf(InputFormatId id) {
  for (const FormatInfo& f : kFormats)
    if (f.id == id) return f;
  // Reached only for an id that has no row; the message gives its integer value.
  throw std::invalid_argument("no input format " + std::to_string(static_cast<int>(id)));
}

// An exact, case-sensitive comparison with each row's command-line name; an unknown or empty name
// gives nothing.
std::optional<InputFormatId> FormatByBatchName(std::string_view name) {
  for (const FormatInfo& f : kFormats)
    if (name == f.batchName) return f.id;
  return std::nullopt;
}

// Every row's code differs, so the first match is the only one. The Automatic entry's 99 and any
// code without a row give nothing, and the caller decides what that means.
std::optional<InputFormatId> FormatByParCode(int code) {
  for (const FormatInfo& f : kFormats)
    if (f.parCode == code) return f.id;
  return std::nullopt;
}

// Joined in table order with ", ", for example "kvat, kvat-old, cadpac5, ..."; an empty table
// would give an empty string.
std::string BatchFormatNames() {
  std::string s;
  for (const FormatInfo& f : kFormats) {
    if (!s.empty()) s += ", ";
    s += f.batchName;
  }
  return s;
}

std::string OpenDialogFilter(InputFormatId checked) {
  // Goes through FormatOf, so an id without a row throws instead of giving an empty filter.
  return FormatOf(checked).openFilter;
}

std::string FileKindOf(InputFormatId id) {
  const FormatInfo& f = FormatOf(id);
  // Rows without a file kind fall back to the caption. For example, the KVAT/OLD row gives "a
  // KVAT/OLD file" and the Short g94 row "a Short g94 file".
  return f.fileKind ? f.fileKind : std::string("a ") + f.caption + " file";
}

}  // namespace nmv
