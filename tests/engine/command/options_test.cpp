/*
 * Checks a value option and a yes/no option through a loop that works like a command's own option
 * parsing. Whichever helper recognises the current token stores the value and moves on; if neither
 * does, the token is reported as unknown. Exceptions become the error text of the result, which is
 * compared word for word.
 */
#include "engine/command/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "nexus/nxsexception.h"

namespace loxa::engine {
namespace {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

/// Parses "OPTIONS ;" with one value option FIle and one yes/no option APpend.
struct Parsed {
    NxsString file;
    bool append = false;
    std::string error;
};

Parsed parse(const std::string& text) {
    Parsed p;
    std::istringstream in(text);
    NxsToken token(in);
    try {
        token.GetNextToken();
        while (NextOption(token)) {
            if (IsOption_andIfTrue_GetNextToken(token, "FIle", p.file, "a file name")) continue;
            if (IsOption_YesNo_andIfTrue_GetNextToken(token, "APpend", p.append)) continue;
            ThrowOnUnknownOption(token, "PrSequences");
        }
    } catch (const NxsException& x) {
        // p lives outside the try block, so options stored before the exception are still returned
        // along with the error text.
        p.error = x.msg;
    }
    return p;
}

TEST(Options, ValuesAndYesNo) {
    EXPECT_EQ(parse("FILE=out.txt;").file, "out.txt");
    EXPECT_EQ(parse("fi = out.txt;").file, "out.txt");
    EXPECT_EQ(parse("file=dir/my_out-1.txt;").file, "dir/my_out-1.txt");
    // A yes/no option given without a value counts as yes.
    EXPECT_TRUE(parse("append;").append);
    EXPECT_FALSE(parse("append=n;").append);
    EXPECT_TRUE(parse("append=no ap=YES;").append);
}

TEST(Options, Errors) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"F=out.txt;", "Error: Unknown or ambiguous option \"F=out.txt\" has been encountered "
                       "while processing the \"PrSequences\" command.\nIt could be that you have "
                       "forgotten a \";\" to separate two successive commands."},
        {"append=maybe;", "Error: Expecting 'yes' or 'no' as allowed values for the \"append\" "
                          "option, but found \"maybe\" instead."},
        {"file=;", "Error: Expecting a file name as allowed values for the (file) option, but "
                   "found ';' (end of command) instead."},
        {"file x;", "Error: Expecting '=' at this position, but found x instead"},
        {"append", "Unexpected end of file encountered"},
        // A file that ends inside an option has not ended the command with ";".
        {"file=", "Unexpected end of file encountered"},
    };
    // An empty error would mean the text was accepted, so every row also proves that its input is
    // refused.
    for (const auto& c : cases) EXPECT_EQ(parse(c.text).error, c.error) << c.text;
}

} // namespace
} // namespace loxa::engine
