// The memory a load may take: no input file may make it hold more than 20 times the file's size
// plus 50 MB. The fuzz targets measure each input's peak of live heap bytes against that bound,
// exactly and for that input alone (the process's resident size also holds libFuzzer, the
// sanitizers and what earlier inputs left in the allocator's caches).
#pragma once

#include <cstddef>

namespace nmv::fuzz {

// 20 x fileBytes + 50 MB.
double LoadMemoryBound(std::size_t fileBytes);

// Counts the heap bytes allocated and freed through the sanitizer's allocator from here on.
// Call once, at the target's start.
void StartCountingHeap();

// Brackets one input: the peak of live heap bytes between Begin and End, above the live bytes
// at Begin, is checked against LoadMemoryBound(fileBytes); over it, End reports the peak and
// aborts, so that libFuzzer keeps the input.
void BeginInput();
void EndInput(std::size_t fileBytes);

}  // namespace nmv::fuzz
