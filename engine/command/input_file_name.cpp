#include "engine/command/input_file_name.h"

#include <algorithm>

#include "engine/util/file_exists.h"

namespace loxa::engine {

std::optional<std::string> ExistingInputFile(const std::string& typed) {
    if (FileExists(typed.c_str())) return typed;
    // The blanks of the file's own name first, so that folders whose names hold underscores
    // are found as they are.
    const std::size_t name = typed.find_last_of('/') + 1;
    std::string blanks = typed;
    std::replace(blanks.begin() + static_cast<std::ptrdiff_t>(name), blanks.end(), '_', ' ');
    for (int pass = 0; pass < 2; ++pass) {
        if (blanks != typed && FileExists(blanks.c_str())) return blanks;
        std::replace(blanks.begin(), blanks.end(), '_', ' ');
    }
    return std::nullopt;
}

std::string MissingInputFileMessage(const std::string& typed) {
    return "\nError: Could not find specified file: \"" + typed +
           "\"\n  A name with blanks or punctuation is written in single quotes, as in 'my "
           "data.nex'.\n";
}

} // namespace loxa::engine
