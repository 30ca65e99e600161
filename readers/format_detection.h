// Recognising the input format of a file from its content, for the batch commands.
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

}  // namespace nmv
