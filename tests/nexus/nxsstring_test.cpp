/*
 * Pins down the string class that the NEXUS reader builds on: appending and joining numbers,
 * changing case, comparing and abbreviating keywords, converting text to numbers, and deciding
 * when a label must be quoted. Most tests walk a table of inputs and build a fresh string for each
 * row, so rows share no state, and a failing row prints its own text. The conversions share one
 * pattern: leading blanks are accepted, anything left over after the number is refused, and values
 * out of range are clamped to the limit of the type. The exception type is checked here too, with
 * a real tokenizer supplying the position.
 */
#include "nexus/nxsstring.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <sstream>
#include <string>
#include <type_traits>

#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {
namespace {

TEST(NxsString, AppendsNumbers) {
    NxsString s;
    s += 'a';
    // The NUL leaves no trace: the expected text has -5 directly after the a. A stored NUL would
    // count towards the length and make the comparison fail.
    s += '\0';
    s += -5;
    s += ' ';
    s += 4294967295u;
    s += ' ';
    s += -9000000000L;
    s += ' ';
    s += 18446744073709551615UL;
    // The stream operator changes s itself and can be chained, for text as well as for numbers.
    s << " x" << 7;
    EXPECT_EQ(s, "a-5 4294967295 -9000000000 18446744073709551615 x7");
}

// Doubles are written in fixed notation with at most six decimals, trailing zeros are dropped, and
// one digit stays after the point. So 1e-7 rounds to 0.000000 and becomes 0.0, 0.9999999 rounds up
// to 1.0, and 0.123456789 becomes 0.123457.
TEST(NxsString, AppendsDoubles) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100, "100.0"},
        {1e-7, "0.0"},
        {3.25, "3.25"},
        {0.5, "0.5"},
        {2, "2.0"},
        {0, "0.0"},
        {-1.5, "-1.5"},
        {0.123456789, "0.123457"},
        {0.9999999, "1.0"},
        {10.05, "10.05"},
        {1e20, "100000000000000000000.0"},
    };
    for (const auto& c : cases) {
        NxsString s("v=");
        s += c.value;
        EXPECT_EQ(s, std::string("v=") + c.text) << c.value;
    }
    NxsString huge;
    huge += DBL_MAX;
    // The largest double has 309 digits before the point, and the .0 makes 311 characters, so the
    // conversion must cope with far longer text than usual values need.
    EXPECT_EQ(huge.size(), 311u);
    EXPECT_EQ(huge.substr(huge.size() - 2), ".0");
}

TEST(NxsString, PrintF) {
    NxsString s("n=");
    // The result counts only the formatted text: 12/ab has 5 characters, although s then holds 7.
    EXPECT_EQ(s.PrintF("%d/%s", 12, "ab"), 5);
    EXPECT_EQ(s, "n=12/ab");
    NxsString cut;
    // One call appends at most 255 characters but still returns the full length of 300, so a
    // caller can detect the cut by comparing the result with the growth in size. The temporary
    // string lives until the end of the whole expression, which keeps its c_str() valid during the
    // call.
    EXPECT_EQ(cut.PrintF("%s", std::string(300, 'x').c_str()), 300);
    EXPECT_EQ(cut, std::string(255, 'x'));
}

TEST(NxsString, ConcatenationKeepsTheType) {
    const NxsString a("ab");
    const std::string s("cd");
    // Checked at compile time for both operand orders. If the sum fell back to std::string,
    // chained calls such as ConvertToLong on the result below would no longer compile.
    static_assert(std::is_same_v<decltype(a + std::to_string(1)), NxsString>);
    static_assert(std::is_same_v<decltype(std::to_string(1) + a), NxsString>);
    static_assert(std::is_same_v<decltype(NxsString("x") + std::string("y")), NxsString>);
    EXPECT_EQ(a + s + std::to_string(5) + 'e' + "f" + a, "abcd5efab");
    EXPECT_EQ(s + a, "cdab");
    EXPECT_EQ("x" + a, "xab");
    EXPECT_EQ((NxsString("1") + std::string("2")).ConvertToLong(), 12);
}

TEST(NxsString, CaseAndBlanks) {
    NxsString s("Ab C_d");
    // The calls work on copies, so s still has its mixed case for the next check.
    EXPECT_EQ(NxsString(s).ToLower(), "ab c_d");
    EXPECT_EQ(NxsString(s).ToUpper(), "AB C_D");
    // Called on s itself, and the change lasts: the stream output below shows the underscore.
    EXPECT_EQ(s.BlanksToUnderscores(), "Ab_C_d");
    std::ostringstream out;
    out << s;
    EXPECT_EQ(out.str(), "Ab_C_d");
}

TEST(NxsString, Comparisons) {
    const NxsString a("Missing");
    EXPECT_TRUE(a.EqualsCaseInsensitive("MISSING"));
    EXPECT_FALSE(a.EqualsCaseInsensitive("MISSIN"));
    EXPECT_TRUE(a.Equals("Missing"));
    EXPECT_FALSE(a.Equals("missing"));
    EXPECT_TRUE(a.Equals("missing", NxsString::no_respect_case));
    // The object is the short form and the argument is the full keyword; swapping them would ask
    // whether Missing abbreviates m.
    EXPECT_TRUE(NxsString("m").Equals("Missing", NxsString::abbrev));
    EXPECT_TRUE(NxsStringEqual()(a, "mIsSiNg"));

    const NxsStringVector v{"Gap", "Missing"};
    EXPECT_TRUE(NxsString("missing").IsInVector(v, NxsString::no_respect_case));
    // Without a mode the search respects case, so missing does not find Missing. Abbreviates,
    // further down, ignores case by default, so the two defaults must not be mixed up.
    EXPECT_FALSE(NxsString("missing").IsInVector(v));
    EXPECT_TRUE(NxsString("g").IsInVector(v, NxsString::abbrev));
    EXPECT_FALSE(NxsString("x").IsInVector(v, NxsString::abbrev));

    // A plain prefix test: the flag says whether case counts, and capitals in the keyword have no
    // special meaning. An empty string is refused although it is formally a prefix of everything.
    EXPECT_TRUE(NxsString("mis").IsStdAbbreviation("Missing", false));
    EXPECT_FALSE(NxsString("mis").IsStdAbbreviation("Missing", true));
    EXPECT_TRUE(NxsString("Mis").IsStdAbbreviation("Missing", true));
    EXPECT_FALSE(NxsString("").IsStdAbbreviation("Missing", false));
    EXPECT_FALSE(NxsString("missingx").IsStdAbbreviation("Missing", false));
    EXPECT_TRUE(NxsString("mi").Abbreviates("Missing"));
    EXPECT_FALSE(NxsString("mi").Abbreviates("Missing", NxsString::respect_case));
    // In this mode the leading capitals are obligatory: MIssing needs at least mi, so the single m
    // fails.
    EXPECT_TRUE(NxsString("mi").Abbreviates("MIssing", NxsString::abbrev));
    EXPECT_FALSE(NxsString("m").Abbreviates("MIssing", NxsString::abbrev));
}

// The part of the keyword before its first lower-case letter must be typed in full, and the rest
// may stop anywhere but must agree as far as it goes. For F-Stat the obligatory part is F-S, so
// f-s matches and f- does not. Dot.com needs only D, but d. fails because the second character has
// to be o. NEXUS has no lower-case letter, so nex is too short.
TEST(NxsString, ValueAbbreviation) {
    const struct {
        const char* keyword;
        const char* input;
        bool match;
    } cases[] = {
        {"Missing", "m", true},
        {"Missing", "M", true},
        {"Missing", "MISSING", true},
        {"Missing", "mIsS", true},
        {"Missing", "missingx", false},
        {"Missing", "mx", false},
        {"Missing", "", false},
        {"Newstate", "n", true},
        {"Newstate", "", false},
        {"NEXUS", "nexus", true},
        {"NEXUS", "nex", false},
        // Non-letters before the first lower-case letter are obligatory and exact.
        {"K2p", "k2", true},
        {"K2p", "K2P", true},
        {"K2p", "k", false},
        {"K2p", "k3", false},
        {"F-Stat", "f-s", true},
        {"F-Stat", "f-", false},
        {"F-Stat", "f_s", false},
        {"Dot.com", "d", true},
        {"Dot.com", "d.", false},
        {"", "", false},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NxsString(c.input).IsCapAbbreviation(c.keyword), c.match)
            << c.keyword << " / " << c.input;
}

TEST(NxsString, ConvertToLong) {
    const struct {
        // Holds a std::string because one row has a NUL inside its four characters. As a C string
        // it would end after 12 and convert without complaint, while the conversion has to account
        // for the full length.
        std::string text;
        bool ok;
        long value;
    } cases[] = {
        {"-3", true, -3},
        {"42", true, 42},
        {" 42", true, 42},
        {"+7", true, 7},
        {"", false, 0},
        {"12x", false, 0},
        {"1.5", false, 0},
        {"42 ", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"0x10", false, 0},
        {std::string("12\0x", 4), false, 0},
        {"99999999999999999999", true, LONG_MAX},
    };
    for (const auto& c : cases) {
        // The value column counts only when ok is true; in the other rows it is a filler.
        if (c.ok)
            EXPECT_EQ(NxsString(c.text).ConvertToLong(), c.value) << c.text;
        else
            EXPECT_THROW(NxsString(c.text).ConvertToLong(), NxsString::NxsX_NotAnInt) << c.text;
    }
}

// Negative input gives the largest value too: -3 yields UINT_MAX, not the 4294967293 that wrapping
// in 32 bits would produce. In the same way 4294967297 must not come back as 1.
TEST(NxsString, ConvertToUnsigned) {
    const struct {
        const char* text;
        bool ok;
        unsigned value;
    } cases[] = {
        {"7", true, 7},
        {"0", true, 0},
        {"-3", true, UINT_MAX},
        {"4294967295", true, UINT_MAX},
        // Beyond the range: the largest value, never a wrapped small one.
        {"4294967296", true, UINT_MAX},
        {"4294967297", true, UINT_MAX},
        {"99999999999999999999", true, UINT_MAX},
        {"12x", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        if (c.ok)
            EXPECT_EQ(NxsString(c.text).ConvertToUnsigned(), c.value) << c.text;
        else
            EXPECT_THROW(NxsString(c.text).ConvertToUnsigned(), NxsString::NxsX_NotAnUnsigned)
                << c.text;
    }
}

// Infinity, whether spelled out or reached by overflow as in 1e999, is clamped to the largest
// finite double with its sign, while a NaN is refused, so a successful conversion yields a finite
// number in these rows.
TEST(NxsString, ConvertToDouble) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.25", true, 0.25},   {"-2", true, -2},         {"1e-3", true, 0.001},
        {" .5", true, 0.5},     {"1e999", true, DBL_MAX}, {"-1e999", true, -DBL_MAX},
        {"inf", true, DBL_MAX}, {"0.5x", false, 0},       {"", false, 0},
        {"x", false, 0},        {"0.5 ", false, 0},       {"nan", false, 0},
        {"-NAN", false, 0},
    };
    for (const auto& c : cases) {
        if (c.ok)
            EXPECT_EQ(NxsString(c.text).ConvertToDouble(), c.value) << c.text;
        else
            EXPECT_THROW(NxsString(c.text).ConvertToDouble(), NxsString::NxsX_NotADouble) << c.text;
    }
}

// A label needs quotes when it would not be read back as one identical token. Underscores and dots
// inside a word are fine. Blanks, bytes above ASCII and the two characters that open something,
// the single quote and the bracket, need quotes even when they stand alone.
TEST(NxsString, QuotesNeeded) {
    const struct {
        std::string text;
        bool needed;
    } cases[] = {
        {"", false},   {"abc", false}, {"a_b", false}, {"a.b", false},
        {"-", false},  {"(", false},   {";", false},   {"a-", true},
        {"a b", true}, {"a\tb", true}, {"it's", true}, {"'", true},
        {"[", true},   {"a[", true},   {"\x80", true}, {std::string(1, '\0'), true},
    };
    for (const auto& c : cases) EXPECT_EQ(NxsString(c.text).QuotesNeeded(), c.needed) << c.text;
    // Each punctuation character alone reads back as itself, beside a letter it does not.
    for (const char c : std::string("(){}\"-]/\\,;:=*`+<>")) {
        EXPECT_FALSE(NxsString(std::string(1, c)).QuotesNeeded()) << c;
        EXPECT_TRUE(NxsString(std::string("a") + c).QuotesNeeded()) << c;
    }
}

// Reads the number at the front and ignores what follows, unlike the strict conversions above.
// Without digits at the front the result is 0, so the caller cannot tell x1 from a real zero.
TEST(NxsString, LeadingInteger) {
    const struct {
        const char* text;
        long long value;
    } cases[] = {
        {"12abc", 12},
        {" -5", -5},
        {"+3", 3},
        {"", 0},
        {"x1", 0},
        {"99999999999999999999", LLONG_MAX},
        {"-99999999999999999999", LLONG_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST(NxsException, TakesTheTokenPlace) {
    std::istringstream in("ab\ncd ef");
    NxsToken token(in);
    token.GetNextToken();
    token.GetNextToken();
    const NxsException x("bad", token);
    EXPECT_EQ(x.msg, "bad");
    EXPECT_EQ(x.line, 2);
    EXPECT_EQ(x.col, 4);
    EXPECT_EQ(x.pos, 6);
    const NxsException plain("plain");
    EXPECT_EQ(plain.pos, 0);
    EXPECT_EQ(plain.line, 0);
    EXPECT_EQ(plain.col, 0);
}

} // namespace
} // namespace loxa::nexus

namespace loxa::nexus {
namespace {

TEST(NxsString, NumbersConcatenateInDecimal) {
    const NxsString s("n=");
    // The operand must be taken as a number and not as a character code: 42 as a character would
    // append an asterisk.
    EXPECT_EQ(s + 42u, "n=42");
    EXPECT_EQ(s + -3, "n=-3");
    EXPECT_EQ(s + std::size_t{7}, "n=7");
    EXPECT_EQ(s + 0.5, "n=0.5");
    EXPECT_EQ(s + 'x', "n=x");
}

} // namespace
} // namespace loxa::nexus
