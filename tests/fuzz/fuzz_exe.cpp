// Fuzz target: EXEcute of a NEXUS file, with every block the interpreter reads (TAXA,
// CHARACTERS, DATA, ASSUMPTIONS, SETS, TREES, DISTANCES) and its own LOXA block, whose
// commands run in batch mode.

#include <fstream>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/interpreter_run.h"

namespace loxa::fuzz {

void PrepareScratch(const std::filesystem::path&) {}

void RunInput(std::string_view input, const std::filesystem::path&) {
    std::ofstream("input.nex", std::ios::binary).write(input.data(), input.size());
    RunInterpreter("exe input.nex", Questions::notAsked);
}

} // namespace loxa::fuzz
