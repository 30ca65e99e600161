#include "fuzz/memory_bound.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace nmv::fuzz {

namespace {

// Hooks run in every thread that allocates (OpenBLAS may have its own).
std::atomic<int64_t> live{0};
std::atomic<int64_t> peak{0};

void onMalloc(const volatile void*, std::size_t size) {
  const int64_t now = live.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
  int64_t was = peak.load();
  while (now > was && !peak.compare_exchange_weak(was, now)) {
  }
}

void onFree(const volatile void* p) {
  // A pointer the allocator does not own (a bad free) is left to ASan's own report.
  if (p && __sanitizer_get_ownership(p))
    live.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)));
}

int64_t liveAtBegin = 0;

}  // namespace

double LoadMemoryBound(std::size_t fileBytes) {
  return 20.0 * static_cast<double>(fileBytes) + 50.0 * 1024 * 1024;
}

void StartCountingHeap() {
  if (!__sanitizer_install_malloc_and_free_hooks(onMalloc, onFree)) {
    std::fprintf(stderr, "nmv fuzz: cannot install the heap hooks\n");
    std::abort();
  }
}

void BeginInput() {
  liveAtBegin = live.load();
  peak.store(liveAtBegin);
}

void EndInput(std::size_t fileBytes) {
  const double used = static_cast<double>(peak.load() - liveAtBegin);
  if (used <= LoadMemoryBound(fileBytes)) return;
  std::fprintf(stderr,
               "nmv fuzz: an input of %zu bytes made the load hold %.1f MB at its peak, more than "
               "20 times its size plus 50 MB (%.1f MB)\n",
               fileBytes, used / (1024.0 * 1024.0), LoadMemoryBound(fileBytes) / (1024.0 * 1024.0));
  std::abort();
}

}  // namespace nmv::fuzz
