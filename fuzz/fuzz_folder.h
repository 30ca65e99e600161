// The private folder a fuzz target loads from: the input written as a file (the readers read
// files by path, as in the viewer) and an output folder for the side files a load writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nmv::fuzz {

// Made once per process under $TMPDIR (else /tmp) and removed at a normal exit. The input file
// lies alone in its folder, so that readers that look beside it (ORCA's .hess, phonopy.yaml,
// Turbomole's data groups) find only what the fuzzer wrote; the side files go to another folder,
// emptied after every input, so that no run sees another's and none land in the current folder.
struct FuzzFolder {
  std::string inputPath;  // .../in/input
  std::string outputDir;  // .../out
};

const FuzzFolder& TheFuzzFolder();

// Replaces the input file's content with `data`; aborts when it cannot (no finding of ours).
void WriteInput(const FuzzFolder& folder, const uint8_t* data, std::size_t size);

// Removes whatever the last load wrote into the output folder.
void EmptyOutput(const FuzzFolder& folder);

// The end of an input that escaped with an exception other than LoadError: names it, then
// aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void AbortOnStrayException(const char* what);

}  // namespace nmv::fuzz
