/*
 * Drives the option helpers through two small command loops and compares the stored values and the
 * exact error texts. Each loop reads the first token, then lets NextOption decide whether another
 * option follows. A helper that recognises its option reads it together with its value, stores the
 * result and returns true; a token that no helper takes goes to ThrowOnUnknownOption. An
 * NxsException ends the loop and is returned as text, so a table can hold many failing inputs.
 */
#include "engine/command/option_reader.h"

#include <gtest/gtest.h>

#include <cmath>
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
        // The first option must already be the current token when the loop starts, so it is read
        // before NextOption is called.
        token.GetNextToken();
        while (NextOption(token)) {
            if (IsOption_andIfTrue_GetNextToken(token, "FIle", p.file, "a file name")) continue;
            if (IsOption_YesNo_andIfTrue_GetNextToken(token, "APpend", p.append)) continue;
            ThrowOnUnknownOption(token, "PrSequences");
        }
    } catch (const NxsException& x) {
        p.error = x.msg;
    }
    return p;
}

TEST(Options, ValuesAndYesNo) {
    EXPECT_EQ(parse("FILE=out.txt;").file, "out.txt");
    // The leading capitals of the keyword mark the shortest accepted form: "fi" is enough for FIle
    // in either case, while a lone "F" is refused in the Errors test.
    EXPECT_EQ(parse("fi = out.txt;").file, "out.txt");
    EXPECT_EQ(parse("file=dir/my_out-1.txt;").file, "dir/my_out-1.txt");
    EXPECT_TRUE(parse("append;").append);
    EXPECT_FALSE(parse("append=n;").append);
    // The later ap=YES overrides append=no, and both the keyword and its value are matched without
    // regard to case.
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
    for (const auto& c : cases) EXPECT_EQ(parse(c.text).error, c.error) << c.text;
}

/// Parses "OPTIONS ;" with the number options nBest and SEARCHDepth; the error text and the
/// column at which it was raised.
struct ParsedNumbers {
    // The 7 marks an option that was never stored; the tables expect it wherever the text does not
    // set that number.
    unsigned nbest = 7;
    unsigned depth = 7;
    std::string error;
    long errorColumn = 0;
};

ParsedNumbers parseNumbers(const std::string& text) {
    ParsedNumbers p;
    std::istringstream in(text);
    NxsToken token(in);
    try {
        token.GetNextToken();
        while (NextOption(token)) {
            if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "nBest", p.nbest,
                                                         "a non negative integer"))
                continue;
            if (IsOption_Unsigned_andIfTrue_GetNextToken(token, "SEARCHDepth", p.depth,
                                                         "a positive integer"))
                continue;
            ThrowOnUnknownOption(token, "PrVoruraMultiSplitsSupPos");
        }
    } catch (const NxsException& x) {
        p.error = x.msg;
        p.errorColumn = x.col;
    }
    return p;
}

// Covers abbreviated keywords, blanks around '=', an explicit plus sign, zero, and 4294967295, the
// largest value a 32-bit unsigned can hold.
TEST(Options, UnsignedValues) {
    const struct {
        const char* text;
        unsigned nbest;
        unsigned depth;
    } cases[] = {
        {"nbest=10;", 10, 7},
        {"n=0 searchd=3;", 0, 3},
        {"NB = +5;", 5, 7},
        {"searchdepth=4294967295;", 7, 4294967295u},
        // The last value given wins.
        {"n=1 n=2;", 2, 7},
    };
    for (const auto& c : cases) {
        const ParsedNumbers p = parseNumbers(c.text);
        EXPECT_EQ(p.error, "") << c.text;
        EXPECT_EQ(p.nbest, c.nbest) << c.text;
        EXPECT_EQ(p.depth, c.depth) << c.text;
    }
}

TEST(Options, UnsignedValueErrorsAreRaisedAtTheValue) {
    const struct {
        const char* text;
        const char* found;
        // The expected column is the length of the option text plus 2: "nbest=-3" has 8 characters
        // and gives 10, "nbest=4294967296" has 16 and gives 18.
        long column;
    } cases[] = {
        // A negative number is one token and refused, not wrapped round to a huge count.
        // The column is the tokenizer's, just after the value; the blanks after it show that
        // the error is not raised at the next option.
        {"nbest=-3      n=1;", "-3", 10},
        {"nbest=1.5     n=1;", "1.5", 11},
        {"nbest=abc     n=1;", "abc", 11},
        {"nbest=1e3     n=1;", "1e3", 11},
        {"nbest=4294967296 n=1;", "4294967296", 18},
        {"nbest=12x     n=1;", "12x", 11},
    };
    for (const auto& c : cases) {
        const ParsedNumbers p = parseNumbers(c.text);
        EXPECT_EQ(p.error,
                  std::string("Error: Expecting a non negative integer as the value of the "
                              "(nbest) option, but found \"") +
                      c.found + "\" instead.")
            << c.text;
        EXPECT_EQ(p.errorColumn, c.column) << c.text;
        // A refused value must leave the target as it was. The n=1 later in the text is not
        // reached either, because the exception has already left the loop.
        EXPECT_EQ(p.nbest, 7u) << c.text;
    }
    EXPECT_EQ(parseNumbers("searchdepth=-1;").error,
              "Error: Expecting a positive integer as the value of the (searchdepth) option, but "
              "found \"-1\" instead.");
    EXPECT_EQ(parseNumbers("nbest=;").error,
              "Error: Expecting a non negative integer as allowed values for the (nbest) option, "
              "but found ';' (end of command) instead.");
    EXPECT_EQ(parseNumbers("nbest 3;").error,
              "Error: Expecting '=' at this position, but found 3 instead");
}

// The whole text must form one number: a trailing letter or blank is refused, and so is an empty
// text.
TEST(Options, ReadRealNumber) {
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"0.25", true, 0.25}, {"-1e-1", true, -0.1}, {"+.5", true, 0.5}, {"1", true, 1},
        {"abc", false, 0},    {"0.5x", false, 0},    {"", false, 0},     {"1 ", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -7, so a call that returns true without storing its result fails the
        // comparison. After a refusal v is not examined.
        double v = -7;
        EXPECT_EQ(ReadRealNumber(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    // Values that are no finite number are read as such, for the range test to refuse.
    double v = 0;
    EXPECT_TRUE(ReadRealNumber("nan", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(ReadRealNumber("inf", v));
    EXPECT_EQ(v, HUGE_VAL);
    // -1e999 is beyond the range of a double; it is accepted and becomes minus infinity instead of
    // being refused as malformed.
    EXPECT_TRUE(ReadRealNumber("-1e999", v));
    EXPECT_EQ(v, -HUGE_VAL);
}

} // namespace
} // namespace loxa::engine
