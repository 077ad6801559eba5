#ifndef LOXA_TESTS_FUZZ_FUZZ_INPUT_H
#define LOXA_TESTS_FUZZ_FUZZ_INPUT_H

/**
 * @file
 * @brief What each fuzz target defines; fuzz_main.cpp holds libFuzzer's entry points.
 */

#include <filesystem>
#include <string_view>

namespace loxa::fuzz {

/// Writes what every input of the target needs into the scratch folder @p scratch, once.
void PrepareScratch(const std::filesystem::path& scratch);

/**
 * @brief Runs one fuzz input; the current folder is an empty folder inside @p scratch, the
 * only place where the process may write.
 */
void RunInput(std::string_view input, const std::filesystem::path& scratch);

} // namespace loxa::fuzz

#endif
