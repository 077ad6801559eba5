/*
 * Checks that the tokenizer delivers only the command tokens, while the text of each [!...]
 * comment goes to the sink as output, one comment per line.
 */
#include "engine/command/mynexustoken.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

TEST(MyNexusToken, PrintsOutputCommentsOnTheirOwnLines) {
    std::istringstream in("#NEXUS [!Data from run 1] begin[!] [ordinary] taxa;[!a [b] c]");
    std::vector<std::string> tokens;
    StringSink out;
    MyNexusToken token(in, out.sink);
    for (;;) {
        token.GetNextToken();
        if (token.AtEOF() && token.GetTokenLength() == 0) break;
        tokens.push_back(token.GetToken());
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"#NEXUS", "begin", "taxa", ";"}));
    // The empty [!] gives the blank line, and the nested brackets stay in the text.
    EXPECT_EQ(out.Results(), "Data from run 1\n\na [b] c\n");
    EXPECT_EQ(out.Messages(), "");
}

} // namespace
} // namespace loxa::engine
