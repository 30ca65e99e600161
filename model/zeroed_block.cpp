// Zeroed blocks: calloc for small ones, an aligned anonymous mapping with huge pages allowed for
// large ones.
#include "model/zeroed_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace nmv {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a table stays on the ordinary heap: a mapping of its own would waste more than the
// faults it saves.
constexpr std::size_t kMappedFrom = kHugePage;

std::size_t roundUp(std::size_t n, std::size_t to) {
  return (n + to - 1) / to * to;
}

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
  if (bytes < kMappedFrom) return std::calloc(bytes, 1);
  // Map one huge page more than needed, then cut the ends off so the block starts on a huge-page
  // boundary.
  const std::size_t size = roundUp(bytes, kHugePage);
  void* raw =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = roundUp(start, kHugePage);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::size_t tail = (start + size + kHugePage) - (aligned + size);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(p, size, MADV_HUGEPAGE);  // a hint: without it the block is still zeroed memory
#endif
  return p;
}

void FreeZeroed(void* p, std::size_t bytes) {
  if (!p) return;
  if (bytes < kMappedFrom) {
    std::free(p);
    return;
  }
  ::munmap(p, roundUp(bytes, kHugePage));
}

}  // namespace nmv
