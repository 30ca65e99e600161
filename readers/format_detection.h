// Recognising the input format of a file or folder from its content.
#pragma once

#include <optional>
#include <string>

#include "model/input_format.h"

namespace nmv {

// The format whose banner or layout the start of the file shows, or nothing; for a folder, the
// format of the run it holds (Turbomole), or nothing. Throws LoadError when the file cannot be
// opened.
std::optional<InputFormatId> DetectFormat(const std::string& path);
// The same on text already in memory (the start of a file).
std::optional<InputFormatId> DetectFormatOfText(const std::string& head);

// The format of the file or folder `path` from its content, for every place that recognises a
// file (the load with Automatic checked, a folder, the command line, the batch commands): the
// content is sniffed once, and a format that cannot be told throws LoadError with
// UnknownFormatText. Throws LoadError when the file cannot be opened.
InputFormatId RequireFormat(const std::string& path);
// The one message for a file or folder whose format cannot be told from its content.
std::string UnknownFormatText(const std::string& path);

}  // namespace nmv
