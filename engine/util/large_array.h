#ifndef LOXA_ENGINE_UTIL_LARGE_ARRAY_H
#define LOXA_ENGINE_UTIL_LARGE_ARRAY_H

/**
 * @file
 * @brief A fixed-size array for large tables that are read at scattered places.
 */

#include <cstddef>
#include <memory>
#include <type_traits>

namespace loxa::engine {

/// Allocates @p bytes aligned to a cache line, zeroed; large blocks are aligned to and
/// advised for huge pages where the system has them. Throws std::bad_alloc.
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block) noexcept;

/**
 * @brief An array of @p T of a size fixed at construction, zero-initialised, whose storage
 * is cache-line aligned and, when large, backed by huge pages where the system offers them:
 * tables of hundreds of megabytes read at scattered places then cost one TLB entry per
 * 2 MB instead of per 4 KB.
 */
template <class T> class CLargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    CLargeArray() = default;
    explicit CLargeArray(std::size_t n)
        : count(n), data_(static_cast<T*>(AllocateLargeBlock(n * sizeof(T)))) {}

    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }
    std::size_t size() const { return count; }
    std::size_t MemoryUsage() const { return count * sizeof(T); }

private:
    struct Free {
        void operator()(T* p) const { FreeLargeBlock(p); }
    };
    std::size_t count = 0;
    std::unique_ptr<T[], Free> data_;
};

} // namespace loxa::engine

#endif
