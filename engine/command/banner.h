#ifndef LOXA_ENGINE_COMMAND_BANNER_H
#define LOXA_ENGINE_COMMAND_BANNER_H

#include <string>

namespace loxa::engine {

/// The start-up banner: program, version, credits, notice and the start time.
std::string Banner();

/// The notice about the method, its references and the terms of use.
std::string Notice();

} // namespace loxa::engine

#endif
