/*
 * Checks how a set expression such as "1-5 8 10-.\5;" becomes a set of indices, and which message
 * each malformed one gives. The helper run feeds a text to an NxsSetReader, with LabelBlock
 * answering the label lookups, and gathers the outcome in a Result, whether the reader finished or
 * threw. Numbers in the text count from 1, while the resulting sets count from 0.
 */
#include "nexus/nxssetreader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "nexus/nxsblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {
namespace {

/// Resolves the character labels "alpha" (3) and "beta gamma" (5) and the taxon label "Homo".
class LabelBlock : public NxsBlock {
public:
    // Labels resolve to numbers counted from 1, and 0 means that the label is unknown. The reader
    // then stores one less: alpha resolves to 3 and lands in the set as 2.
    unsigned CharLabelToNumber(NxsString label) override {
        if (label == "alpha") return 3;
        if (label == "beta gamma") return 5;
        return 0;
    }
    unsigned TaxonLabelToNumber(NxsString label) override { return label == "Homo" ? 2 : 0; }
};

// After an exception ended, only and next keep their defaults, so they tell something only while
// error is empty.
struct Result {
    NxsUnsignedSet set;
    bool ended = false; ///< Run() saw ";"
    bool only = false;
    std::string error;
    std::string next; ///< the current token after Run()
};

// With max at its default of 20, a valid number lies in 1-20 and "." stands for 20 at the end of a
// range.
Result run(const std::string& text, unsigned type = NxsSetReader::charset, unsigned max = 20,
           bool lookingForOnly = false) {
    Result r;
    LabelBlock block;
    std::istringstream in(text);
    NxsToken token(in);
    try {
        NxsSetReader reader(token, max, r.set, block, type);
        r.ended = lookingForOnly ? reader.Run_lookingForOnlyOption(r.only) : reader.Run();
        r.next = token.GetToken();
    } catch (const NxsException& x) {
        r.error = x.msg;
        // The message must also be left in the block, not just travel with the exception.
        EXPECT_EQ(block.errormsg, x.msg);
    }
    return r;
}

TEST(NxsSetReader, Expressions) {
    // In "10-.\\5" C++ reads the doubled backslash as one, and the range gives 10, 15 and 20,
    // stored as 9, 14 and 19. In "2-12\\3 alpha 'beta gamma'" the range gives 2, 5, 8 and 11,
    // alpha adds 3, and beta gamma is 5, which is already there. The underscore in beta_gamma is
    // read as a blank, so it finds the same label.
    const struct {
        const char* text;
        unsigned type;
        NxsUnsignedSet expected;
    } cases[] = {
        {"1-5 8 10-.\\5;", NxsSetReader::charset, {0, 1, 2, 3, 4, 7, 9, 14, 19}},
        {"all;", NxsSetReader::generic, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                         10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"2-12\\3 alpha 'beta gamma';", NxsSetReader::charset, {1, 2, 4, 7, 10}},
        {"beta_gamma 20;", NxsSetReader::charset, {4, 19}},
        {"Homo 1;", NxsSetReader::taxset, {0, 1}},
        {"7 7 7;", NxsSetReader::generic, {6}},
        {";", NxsSetReader::generic, {}},
    };
    for (const auto& c : cases) {
        const Result r = run(c.text, c.type);
        EXPECT_EQ(r.error, "") << c.text;
        EXPECT_TRUE(r.ended) << c.text;
        EXPECT_EQ(r.set, c.expected) << c.text;
    }
}

TEST(NxsSetReader, Errors) {
    const std::string range = "Character number out of range (or range incorrectly specified) in "
                              "set specification";
    // The type decides the wording and the lookup: an unknown word is called a bad character
    // label, a bad taxon label or, for generic, just not a number. 0 is not reported as out of
    // range but is tried as a label, which fails.
    const struct {
        const char* text;
        unsigned type;
        std::string error;
    } cases[] = {
        {"3-1;", NxsSetReader::charset, range + ": the range 3-1 ends before it begins"},
        {"21;", NxsSetReader::charset, range + ": character 21 is out of range 1-20"},
        {"2-21;", NxsSetReader::taxset, range + ": taxon 21 is out of range 1-20"},
        {"- 5;", NxsSetReader::charset, range},
        {"0;", NxsSetReader::charset,
         "Set element (0) not a number and not a valid character label"},
        {"Pan;", NxsSetReader::taxset,
         "Set element (Pan) not a number and not a valid taxon label"},
        {"x;", NxsSetReader::generic, "Set element (x) not a number "},
        {". 5;", NxsSetReader::charset,
         "The symbol '.' can only be used to specify the end of a range"},
        {"1 \\2;", NxsSetReader::charset,
         "The symbol '\\' can only be used after the end of a range has been specified"},
        {"1-4\\0;", NxsSetReader::charset,
         "The modulus value specified (0) is invalid; must be greater than 0"},
        {"1--4;", NxsSetReader::charset, "The symbol '-' is out of place here"},
        {"1-4", NxsSetReader::charset, "Unexpected end of file encountered"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text, c.type).error, c.error) << c.text;
}

TEST(NxsSetReader, CommaAndSlashEndTheExpression) {
    // A comma ends the expression with a false result and stays the current token, so the caller
    // can see that more follows. The 5 behind it is not read.
    Result r = run("1-3, 5;");
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.next, ",");
    EXPECT_EQ(r.set, (NxsUnsignedSet{0, 1, 2}));

    r = run("1-3 / only;", NxsSetReader::charset, 20, true);
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.only);

    // Looking for the option does not make it required: without a slash the set ends at the
    // semicolon and only stays false.
    r = run("1-3;", NxsSetReader::charset, 20, true);
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.only);

    r = run("1-3 / all;", NxsSetReader::charset, 20, true);
    EXPECT_EQ(r.error,
              "After the \"/\" symbol the keyword \"only\"is expected, but (all) was foung");
}

} // namespace
} // namespace loxa::nexus
