#include "engine/command/mynexustoken.h"

#include <iostream>

namespace loxa::engine {

void MyNexusToken::OutputComment(const nexus::NxsString& msg) {
    std::cout << msg << '\n';
}

} // namespace loxa::engine
