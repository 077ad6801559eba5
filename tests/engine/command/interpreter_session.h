#ifndef LOXA_TESTS_ENGINE_COMMAND_INTERPRETER_SESSION_H
#define LOXA_TESTS_ENGINE_COMMAND_INTERPRETER_SESSION_H

// A program run of the interpreter on typed lines, in a folder of its own, with what it
// showed and the state it ended in.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "engine/command/cspect.h"

namespace loxa::engine {

/**
 * @brief Runs @p typed (lines, "quit" added) in a fresh folder that holds @p files (name to
 * contents); keeps the message and result channels, the number of errors and the parameters
 * the run ended with.
 */
class InterpreterSession {
public:
    InterpreterSession(const std::map<std::string, std::string>& files, const std::string& typed) {
        namespace fs = std::filesystem;
        const fs::path dir =
            fs::temp_directory_path() / ("loxa_session_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        for (const auto& [name, contents] : files) std::ofstream(dir / name) << contents;
        const fs::path oldDir = fs::current_path();
        fs::current_path(dir);

        std::istringstream in(typed + "\nquit\n");
        std::ostringstream err;
        std::ostringstream out;
        std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
        std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
        std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
        {
            CSpect spect;
            spect.Run(nullptr);
            errors = spect.Sink().ErrorCount();
            globalParameters = spect.GetGlobalParameters();
            voruraParameters = spect.GetVoruraParameters();
        }
        std::cin.rdbuf(oldIn);
        std::cerr.rdbuf(oldErr);
        std::cout.rdbuf(oldOut);
        messages = err.str();
        results = out.str();
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }

    std::string messages;
    std::string results;
    unsigned errors = 0;
    CAnalysis_Parameters globalParameters;
    CVorura_Parameters voruraParameters;
};

} // namespace loxa::engine

#endif
