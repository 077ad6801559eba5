/*
 * Probes numbered names upward from 1 until one is free; the file itself is not created here.
 */
#include "engine/util/generated_file_name.h"

#include "engine/util/file_exists.h"

namespace loxa::engine {

nexus::NxsString GeneratedFileName(const nexus::NxsString& base) {
    for (unsigned long n = 1;; ++n) {
        nexus::NxsString candidate = base + "-";
        candidate += n;
        if (!FileExists(candidate.c_str())) return candidate;
    }
}

} // namespace loxa::engine
