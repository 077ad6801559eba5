#ifndef LOXA_TESTS_NEXUS_NEXUS_TEST_READER_H
#define LOXA_TESTS_NEXUS_NEXUS_TEST_READER_H

// A reader with a taxa, a characters and a data block, as the engine registers them, that
// keeps the last error it was told about.

#include <sstream>
#include <string>
#include <vector>

#include "nexus/nxsdatablock.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus::testing {

/// A reader that keeps the last error it was told about, and every notice.
class ErrorKeepingReader : public NxsReader {
public:
    std::string error;
    long line = 0;
    long col = 0;
    std::vector<std::string> notices;

    /// Executes @p text (without the #NEXUS line); true when no error was reported.
    bool Run(const std::string& text) {
        error.clear();
        std::istringstream in("#NEXUS\n" + text);
        NxsToken token(in);
        Execute(token);
        return error.empty();
    }

    void NexusError(NxsString msg, file_pos, long l, long c) override {
        error = msg;
        line = l;
        col = c;
    }

    void NexusNotice(NxsString msg) override { notices.push_back(msg); }

    static std::string Report(NxsBlock& b) {
        std::ostringstream out;
        b.Report(out);
        return out.str();
    }
};

class TestReader : public ErrorKeepingReader {
public:
    NxsTaxaBlock taxa;
    NxsCharactersBlock characters{&taxa, nullptr};
    NxsDataBlock data{&taxa, nullptr};

    TestReader() {
        Add(&taxa);
        Add(&characters);
        Add(&data);
    }
};

/// A TAXA block with the labels given as NEXUS tokens (quoted where needed).
inline std::string TaxaBlock(const std::string& labels) {
    std::istringstream in(labels);
    NxsToken token(in);
    unsigned n = 0;
    for (token.GetNextToken(); !token.AtEOF() || token.GetTokenLength() > 0; token.GetNextToken())
        ++n;
    return "begin taxa; dimensions ntax=" + std::to_string(n) + "; taxlabels " + labels +
           "; end;\n";
}

} // namespace loxa::nexus::testing

#endif
