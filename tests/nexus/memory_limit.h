#ifndef LOXA_TESTS_NEXUS_MEMORY_LIMIT_H
#define LOXA_TESTS_NEXUS_MEMORY_LIMIT_H

// Runs a piece of a test under a limit on the address space, so that reading what a file
// declares, rather than what it holds, shows as a failure instead of a large allocation that
// the system grants lazily.

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <unistd.h>

namespace loxa::nexus::testing {

/// Whether the build can run under an address-space limit: the sanitizers reserve terabytes.
constexpr bool kCanLimitAddressSpace =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
    false;
#else
    true;
#endif
#else
    true;
#endif

/// Limits the address space of this process to what it uses now plus @p extraBytes.
inline void LimitAddressSpace(std::size_t extraBytes) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
}

} // namespace loxa::nexus::testing

#endif
