#include "engine/util/output_file.h"

#include <utility>

namespace loxa::engine {

OutputFile::OutputFile(std::string param_name, Mode mode) : name(std::move(param_name)) {
    stream.open(name, mode == Mode::append ? std::ios::out | std::ios::app
                                           : std::ios::out | std::ios::trunc);
}

bool OutputFile::Flush() {
    stream.flush();
    return stream.good();
}

bool OutputFile::Close() {
    if (!stream.is_open()) return false;
    bool ok = Flush();
    stream.close();
    return ok && !stream.fail();
}

} // namespace loxa::engine
