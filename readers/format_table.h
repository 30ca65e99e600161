// The one table of the input formats: everything the menu, the command line, the open dialog,
// the settings files, the load pipeline and format detection know about a format.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/input_format.h"
#include "model/molecule_model.h"
#include "readers/readers.h"

namespace nmv {

// True when the start of a file (its first 256 kB) shows the format's banner or layout.
using Sniffer = bool (*)(std::string_view head);

struct FormatInfo {
  InputFormatId id;
  const char* menuName;    // the menu entry's component name, e.g. "KVAT1"
  const char* caption;     // the menu caption, e.g. "KVAT"
  const char* batchName;   // the name the command line takes, e.g. "kvat"
  int parCode;             // the code vimo.par stores; 1..9 for the nine oldest formats
  const char* openFilter;  // the open dialog's filter, e.g. "S-matrix (*f.inp)|*f.inp"
  bool atomicNumbers;      // its reader stores atomic numbers in AtomType, not short type codes
  ReaderFunction read;
  Sniffer sniff;  // nullptr: never recognised from content (its layout is another's)
  // Detection tries the sniffers from rank 1 up, because some banners contain others' words
  // (a MOPAC 2016 banner says "MOPAC"; the S-matrix header, three integers, matches much).
  // Rows that share a rank recognise files no other row of that rank does.
  int sniffRank;
  // What a file of the format is, with its article, for "this looks like a Gaussian 09 output";
  // nullptr: "a" and the caption.
  const char* fileKind = nullptr;
  // The masses its program uses where the file prints none.
  MassConvention massConvention = MassConvention::StandardWeights;
  // What its files hold that the picture, the side files and the windows act on.
  FormatFacts facts{};
};

// The "Automatic (from the content)" entry that heads the Input Format menu: no format of its
// own, the choice to recognise every file from its content. Its vimo.par code lies well apart
// from the formats' codes, which go on from 23 as formats are added.
struct AutomaticFormatEntry {
  const char* menuName = "Automatic1";
  const char* caption = "Automatic (from the content)";
  int parCode = 99;
  const char* openFilter = "*.*|*.*";
};
inline constexpr AutomaticFormatEntry kAutomaticFormat;

// The rows in the order of the "Input Format" menu.
extern const std::span<const FormatInfo> kFormats;

// The row of `id`; throws std::invalid_argument for an id without one (4).
const FormatInfo& FormatOf(InputFormatId id);
std::optional<InputFormatId> FormatByBatchName(std::string_view name);
// The row whose vimo.par code is `code`, or nothing.
std::optional<InputFormatId> FormatByParCode(int code);
// "kvat, kvat-old, ..." in menu order, for usage and error texts.
std::string BatchFormatNames();
// The open dialog's filter for the checked entry.
std::string OpenDialogFilter(InputFormatId checked);
// "a Gaussian 09 output": what a file of the format is.
std::string FileKindOf(InputFormatId id);

}  // namespace nmv
