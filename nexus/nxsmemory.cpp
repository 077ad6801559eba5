/*
 * Puts byte counts and the machine's physical memory into words for messages that refuse oversized
 * data; MemoryNeedText() builds on the other two functions.
 */
#include "nexus/nxsmemory.h"

#include <unistd.h>

#include <cstdio>

namespace loxa::nexus {

std::uint64_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf() gives -1 when it cannot answer; 0 then stands for unknown, and MemoryNeedText()
    // drops the comparison.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Each factor is widened first, since the product can exceed a 32-bit long.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

NxsString MemoryAmount(std::uint64_t bytes) {
    static constexpr const char* units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024) return NxsString(std::to_string(bytes) + " bytes");
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1572864 bytes arrive here as 1536 KB and leave as 1.5 MB.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return NxsString(text);
}

NxsString MemoryNeedText(std::uint64_t need) {
    NxsString text("about ");
    text += MemoryAmount(need);
    text += " of memory";
    const std::uint64_t physical = PhysicalMemoryBytes();
    if (physical != 0 && need > physical)
        text += ", more than this machine has (" + MemoryAmount(physical) + ")";
    return text;
}

} // namespace loxa::nexus
