#ifndef LOXA_NEXUS_NXSMEMORY_H
#define LOXA_NEXUS_NXSMEMORY_H

/**
 * @file
 * @brief What the machine has in memory, for messages that refuse what would not fit.
 */

#include <cstdint>

#include "nexus/nxsstring.h"

namespace loxa::nexus {

/// The physical memory of the machine in bytes; 0 when the system does not tell.
std::uint64_t PhysicalMemoryBytes();

/// @p bytes in the largest unit that keeps a number of at least 1: "512 bytes", "3.4 MB",
/// "8.0 GB".
NxsString MemoryAmount(std::uint64_t bytes);

/**
 * @brief "about <need> of memory, more than this machine has (<physical>)", or "about <need>
 * of memory" when the physical memory is unknown or larger (another limit refused it).
 */
NxsString MemoryNeedText(std::uint64_t need);

} // namespace loxa::nexus

#endif
