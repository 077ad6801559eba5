#include "engine/util/large_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace loxa::engine {

namespace {

/// Blocks of two huge pages or more are aligned to huge pages.
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
constexpr std::size_t CACHE_LINE = 64;

} // namespace

void* AllocateLargeBlock(std::size_t bytes) {
    const std::size_t alignment = bytes >= 2 * HUGE_PAGE ? HUGE_PAGE : CACHE_LINE;
    const std::size_t size =
        (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
    void* block = std::aligned_alloc(alignment, size);
    if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: without huge pages the block works all the same.
    if (alignment == HUGE_PAGE) madvise(block, size, MADV_HUGEPAGE);
#endif
    std::memset(block, 0, size);
    return block;
}

void FreeLargeBlock(void* block) noexcept {
    std::free(block);
}

} // namespace loxa::engine
