/*
 * Queries the path's status without throwing; errors other than a missing path, such as denied
 * access, count as existing.
 */
#include "engine/util/file_exists.h"

#include <filesystem>

namespace loxa::engine {

bool FileExists(const char* name) {
    std::error_code ec;
    const auto status = std::filesystem::status(name, ec);
    if (ec) return ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
    return std::filesystem::exists(status);
}

} // namespace loxa::engine
