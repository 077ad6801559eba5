// The loxa engine: banner, command-line argument and the interpreter's prompt loop.

#include <iostream>

#include "engine/command/banner.h"
#include "engine/command/cspect.h"

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    loxa::engine::CSpect spect;
    spect.Sink().Console(loxa::engine::Banner());
    if (argc > 2) {
        spect.Sink().Console("Sorry, this program can accept at most one command\n"
                             "line argument, which must be the name of a NEXUS\n"
                             "data file.\n\n");
        return 0;
    }
    spect.Run(argc == 2 ? argv[1] : nullptr);
    return 0;
}
