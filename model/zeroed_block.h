// Zero-filled memory for the model's large tables.
#pragma once

#include <cstddef>

namespace nmv {

// `bytes` of zeroed memory, or nullptr when none is left. Pages cost nothing until written.
// Blocks of a few megabytes and more come from the kernel directly, aligned so that it can back
// them with huge pages: filling a 900 x 900 displacement table then takes two page faults
// instead of eight hundred.
void* AllocateZeroed(std::size_t bytes);
// Frees what AllocateZeroed returned for the same `bytes`.
void FreeZeroed(void* p, std::size_t bytes);

}  // namespace nmv
