/*
 * Checks the hint given when a file to be executed is an alignment in another format. The first
 * test calls `ImportFormatOf` on streams and expects a format name, or an empty string for no
 * hint; the second runs `exe` in whole interpreter sessions and looks for the hint in their
 * messages.
 */
#include "engine/command/import_hint.h"

#include <gtest/gtest.h>

#include <sstream>

#include "interpreter_session.h"

namespace loxa::engine {
namespace {

TEST(ImportHint, FormatFromTheFirstLineThatHoldsText) {
    const struct {
        const char* text;
        // `phylip` needs two numbers: `10   720` and `4 8 I` count, while `10` and `10 seven` give
        // no format. A byte order mark before `>` is passed over.
        const char* format;
    } cases[] = {
        {">Homo_sapiens\nACGT\n", "fasta"},
        {"\n  \r\n\t>seq1 description\nACGT\n", "fasta"},
        {"\xEF\xBB\xBF>seq1\nACGT\n", "fasta"},
        {"   10   720\nHomo_sapiens ACGT\n", "phylip"},
        {"4 8 I\n", "phylip"},
        {"CLUSTAL W (1.83) multiple sequence alignment\n", "clustal"},
        {"clustalo\n", "clustal"},
        {"#NEXUS\nbegin data;\n", ""},
        {"#nexus\n", ""},
        {"10\n", ""},
        {"10 seven\n", ""},
        {"begin data;\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(ImportFormatOf(in), c.format) << c.text;
    }
    // Only the head of a file is read: blanks without end, then a FASTA header.
    std::istringstream far(std::string(1 << 20, ' ') + "\n>seq\n");
    // The header lies behind 2^20 blanks, about a megabyte in, so reporting `fasta` would mean
    // that the search went past the head.
    EXPECT_EQ(ImportFormatOf(far), "");
}

TEST(ImportHint, ExecuteOfAnotherFormatSaysHowToImportIt) {
    const InterpreterSession fasta({{"my data.fasta", ">a\nACGT\n>b\nACGA\n"}},
                                   "exe 'my data.fasta';");
    EXPECT_NE(fasta.messages.find("\"my data.fasta\" looks like a FASTA alignment: EXEcute reads "
                                  "NEXUS files; read it with \"import fromfile='my data.fasta' "
                                  "format=fasta\"."),
              std::string::npos)
        << fasta.messages;
    // A NEXUS file with an error gets the error alone.
    const InterpreterSession nexus({{"bad.nex", "#NEXUS\nbegin taxa; dimensions ntax=x; end;\n"}},
                                   "exe bad.nex;");
    EXPECT_EQ(nexus.messages.find("looks like"), std::string::npos) << nexus.messages;
}

} // namespace
} // namespace loxa::engine
