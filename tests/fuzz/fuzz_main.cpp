// libFuzzer's entry points for every target: the scratch folder and its confinement are set
// up once, and each input runs in a fresh working folder inside it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

loxa::fuzz::ScratchFolder& Scratch() {
    static loxa::fuzz::ScratchFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Scratch().Confine(argc, argv);
    loxa::fuzz::PrepareScratch(Scratch().Path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scratch().EnterFreshWorkFolder();
    loxa::fuzz::RunInput(std::string_view(reinterpret_cast<const char*>(data), size),
                         Scratch().Path());
    Scratch().Leave();
    return 0;
}
