#ifndef LOXA_ENGINE_COMMAND_BANNER_H
#define LOXA_ENGINE_COMMAND_BANNER_H

#include <ostream>

namespace loxa::engine {

/// Writes the start-up banner: program, version, credits, notice and the start time.
void PrintBanner(std::ostream& out);

/// Writes the notice about the method, its references and the terms of use.
void PrintNotice(std::ostream& out);

} // namespace loxa::engine

#endif
