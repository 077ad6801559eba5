#include "engine/command/mynexustoken.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace loxa::engine {
namespace {

/// Sends std::cout to a string while it lives.
class CaptureCout {
public:
    CaptureCout() : old(std::cout.rdbuf(out.rdbuf())) {}
    ~CaptureCout() { std::cout.rdbuf(old); }
    std::string Text() const { return out.str(); }

private:
    std::ostringstream out;
    std::streambuf* old;
};

TEST(MyNexusToken, PrintsOutputCommentsOnTheirOwnLines) {
    std::istringstream in("#NEXUS [!Data from run 1] begin[!] [ordinary] taxa;[!a [b] c]");
    std::vector<std::string> tokens;
    std::string printed;
    {
        CaptureCout capture;
        MyNexusToken token(in);
        for (;;) {
            token.GetNextToken();
            if (token.AtEOF() && token.GetTokenLength() == 0) break;
            tokens.push_back(token.GetToken());
        }
        printed = capture.Text();
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"#NEXUS", "begin", "taxa", ";"}));
    EXPECT_EQ(printed, "Data from run 1\n\na [b] c\n");
}

} // namespace
} // namespace loxa::engine
