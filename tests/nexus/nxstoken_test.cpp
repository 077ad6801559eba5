/*
 * Exercises the tokenizer that cuts NEXUS text into words, punctuation, quoted labels and
 * comments. The helpers run a whole text through a tokenizer and collect either its tokens or its
 * error message, while the later tests step through single calls to check position, flags and raw
 * character access. Two rules run through the tests: flags hold for one GetNextToken call and must
 * be set again before the next, and a word ends only once the character after it has been read, so
 * that character is held over and already counted in the position. Further tests cover byte order
 * marks, broken streams, arbitrary bytes and command abbreviations.
 */
#include "nexus/nxstoken.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nexus/nxsexception.h"

namespace loxa::nexus {
namespace {

using Tokens = std::vector<std::string>;

/// Records the output comments instead of dropping them.
class RecordingToken : public NxsToken {
public:
    using NxsToken::NxsToken;
    std::vector<std::string> comments;

protected:
    // The text arrives without its brackets and the leading exclamation mark.
    void OutputComment(const NxsString& msg) override { comments.push_back(msg); }
};

/// Every token up to the end of input, with @p flags set before each call. A tokenizer
/// that stops making progress fails the test instead of hanging it.
Tokens ReadAll(NxsToken& token, std::size_t inputSize, int flags = 0) {
    Tokens out;
    for (std::size_t calls = 0;; ++calls) {
        // A token uses up at least one character, apart from the final empty one, so a text of n
        // characters cannot need more than n + 1 calls. The margin only has to be generous:
        // inputSize may be larger than the real length, but not smaller.
        if (calls > inputSize + 2) {
            ADD_FAILURE() << "no end of input after " << calls << " tokens";
            break;
        }
        // Set inside the loop because a call clears the flags; set once before it, they would
        // affect the first token only.
        if (flags) token.SetLabileFlagBit(flags);
        token.GetNextToken();
        // Both conditions are needed: an empty pair of quotes gives a token of length 0 in the
        // middle of the input, and stopping there would lose the rest.
        if (token.AtEOF() && token.GetTokenLength() == 0) break;
        out.push_back(token.GetToken());
    }
    return out;
}

Tokens Tokenize(const std::string& text, int flags = 0) {
    std::istringstream in(text);
    NxsToken token(in);
    return ReadAll(token, text.size(), flags);
}

/// The message of the NxsException that reading all of @p text raises, or "" if none.
std::string ErrorOf(const std::string& text, int flags = 0) {
    try {
        Tokenize(text, flags);
    } catch (const NxsException& x) {
        return x.msg;
    }
    return "";
}

// Quotes need care when these rows are changed. Inside quotes a doubled quote stands for one quote
// and the token goes on. Outside, it adds one quote and ends the word, so ab''cd gives ab' and cd.
// A closing quote also ends its token, so 'ab'cd gives two.
TEST(NxsToken, CutsTokens) {
    using T = NxsToken;
    const struct {
        // A std::string, so that the row with a NUL can state its length of 5 and keep the c
        // behind the NUL.
        std::string text;
        // Flags may be combined. Those for brackets, parentheses and double quotes keep
        // underscores, comments and line ends as they stand, and accept input that ends before the
        // closing character. With singleCharacterToken, quoted text and enabled bracket groups
        // still come as one token, so a matrix cell such as (CG) is not split.
        int flags;
        // With saveCommandComments a command comment is a token of its own when no word is in
        // progress, but it is joined to a word directly before it: ab[&c] gives ab&c, while
        // [&U][&R] gives two tokens.
        Tokens tokens;
    } cases[] = {
        {"", 0, {}},
        {" \t\n\r\n  ", 0, {}},
        {"BEGIN TAXA;", 0, {"BEGIN", "TAXA", ";"}},
        {"dimensions ntax=3;", 0, {"dimensions", "ntax", "=", "3", ";"}},
        {"a(b)c{d}e\"f\"g", 0, {"a", "(", "b", ")", "c", "{", "d", "}", "e", "\"", "f", "\"", "g"}},
        {"1-2 +3 a/b\\c,d:e*f`g<h>i", 0, {"1", "-", "2", "+", "3", "a", "/", "b", "\\", "c", ",",
                                          "d", ":", "e", "*", "f", "`", "g", "<", "h",  ">", "i"}},
        // Tab and NUL are white space like the blank.
        {std::string("a\tb\0c", 5), 0, {"a", "b", "c"}},
        // Underscores are blanks outside quotes and stay inside them.
        {"a_b 'c_d' _x_", 0, {"a b", "c_d", " x "}},
        {"a_b", T::preserveUnderscores, {"a_b"}},
        // A path reads as one token.
        {"C:\\My_Data\\run-1+2~<3>*.nex;",
         T::fileNameToken,
         {"C:\\My_Data\\run-1+2~<3>*.nex", ";"}},
        {"dir/sub/f.nex", T::fileNameToken, {"dir/sub/f.nex"}},
        // Quoting: doubled quotes, blanks and punctuation inside quotes.
        {"'it''s' 'a b;c' '' x", 0, {"it's", "a b;c", "", "x"}},
        {"'''x'''", 0, {"'x'"}},
        {"'ab'cd", 0, {"ab", "cd"}},
        {"ab''cd", 0, {"ab'", "cd"}},
        // A comment ends a word; empty and nested comments go whole.
        {"ab[x]cd", 0, {"ab", "cd"}},
        {"[]a [[x]y]b [a[b[c]]d]c", 0, {"a", "b", "c"}},
        {"a[]b", 0, {"a", "b"}},
        {"[&SHOWALL] x", 0, {"x"}},
        {"[&SHOWALL] x", T::saveCommandComments, {"&SHOWALL", "x"}},
        {"[&U][&R]", T::saveCommandComments, {"&U", "&R"}},
        {"ab[&c]", T::saveCommandComments, {"ab&c"}},
        // Bracketed, parenthesised and double-quoted forms take everything raw.
        {"(A G) T", T::parentheticalToken, {"(A G)", "T"}},
        {"((a_b)[c]\n) d", T::parentheticalToken, {"((a_b)[c]\n)", "d"}},
        {"{C T}A", T::curlyBracketedToken, {"{C T}", "A"}},
        {"(A G", T::parentheticalToken, {"(A G"}},
        {"\"a b_c\"d e", T::doubleQuotedToken, {"a b_c", "d", "e"}},
        {"\"open", T::doubleQuotedToken, {"open"}},
        // Matrix cells.
        {"ACGT", T::singleCharacterToken, {"A", "C", "G", "T"}},
        {"A(CG) {TT}-?\nN",
         T::singleCharacterToken | T::parentheticalToken | T::curlyBracketedToken,
         {"A", "(CG)", "{TT}", "-", "?", "N"}},
        {"A_C", T::singleCharacterToken, {"A", " ", "C"}},
        {"A[x]C", T::singleCharacterToken, {"A", "C"}},
        {"'AC'G", T::singleCharacterToken, {"AC", "G"}},
        // Punctuation flags.
        {"a-b", T::hyphenNotPunctuation, {"a-b"}},
        {"a+b-c", T::hyphenNotPunctuation, {"a", "+", "b-c"}},
        {"a+b-c", T::plusMinusNoPunctuation, {"a+b-c"}},
        {"a~b", 0, {"a~b"}},
        {"a~b", T::tildeIsPunctuation, {"a", "~", "b"}},
        {"a=b;c", T::ignorePunctuation, {"a=b;c"}},
        {"a=b''d[x]e", T::ignorePunctuation, {"a=b'", "d", "e"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokenize(c.text, c.flags), c.tokens) << c.text;
}

// A quote inside an unquoted word must be followed at once by a second one; another character or
// the end of input is an error. For comments only an end of input right behind the opening bracket
// is an error: one more character, as in [x, and the comment just runs to the end.
TEST(NxsToken, Errors) {
    const struct {
        std::string text;
        int flags;
        // An empty text means that no exception is expected, since ErrorOf returns the same for a
        // clean run.
        const char* error;
    } cases[] = {
        {"ab'c", 0, "Expecting second single quote character"},
        {"ab'", 0, "Expecting second single quote character"},
        {"a [", 0, "Unexpected end of file inside comment"},
        {"[", NxsToken::singleCharacterToken, "Unexpected end of file inside comment"},
        // Later inside a comment, or inside quotes, the end of input is no error.
        {"a [x", 0, ""},
        {"a [[x]", 0, ""},
        {"'abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text, c.flags), c.error) << c.text;
}

TEST(NxsToken, ErrorCarriesPlaceAndClearsFlags) {
    std::istringstream in("x\n ab'c\nd e");
    NxsToken token(in);
    token.GetNextToken();
    // The first call, made without this flag, already read the line end behind x as white space.
    // This call therefore goes on to the faulty word instead of returning a newline.
    token.SetLabileFlagBit(NxsToken::newlineIsToken);
    try {
        token.GetNextToken();
        FAIL() << "no error";
    } catch (const NxsException& x) {
        EXPECT_EQ(x.msg, "Expecting second single quote character");
        // The message stays in the tokenizer as well, for callers that look there.
        EXPECT_EQ(token.errormsg, x.msg);
        EXPECT_EQ(x.line, 2);
        EXPECT_EQ(x.col, 6);
        // Seven characters are consumed: x, the line end, the blank, a, b, the quote and the c
        // that revealed the error. The c is lost, and the next token starts behind it.
        EXPECT_EQ(x.pos, 7);
    }
    // The flag was for the failed call only: the line end is white space again.
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), "d");
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), "e");
}

TEST(NxsToken, EndOfInputIsSticky) {
    const int flagSets[] = {0, NxsToken::singleCharacterToken | NxsToken::parentheticalToken,
                            NxsToken::newlineIsToken, NxsToken::doubleQuotedToken,
                            NxsToken::fileNameToken | NxsToken::saveCommandComments};
    for (const int flags : flagSets) {
        std::istringstream in("a ");
        NxsToken token(in);
        token.GetNextToken();
        EXPECT_EQ(token.GetToken(), "a");
        // Asking again after the end must keep giving an empty token and neither repeat the a nor
        // raise an error, whatever flags are set.
        for (int i = 0; i < 3; ++i) {
            token.SetLabileFlagBit(flags);
            token.GetNextToken();
            EXPECT_TRUE(token.AtEOF()) << flags;
            EXPECT_EQ(token.GetTokenLength(), 0) << flags;
        }
        // The raw calls report the end as a NUL, which a real NUL byte in the input would also
        // look like; AtEOF tells them apart. The NUL is not stored, so the token length stays 0.
        EXPECT_EQ(token.PeekNextRawChar(), '\0');
        EXPECT_EQ(token.GetNextRawCharAsToken(), '\0');
        EXPECT_EQ(token.GetTokenLength(), 0);
    }
}

TEST(NxsToken, GarbageNeverHangs) {
    std::string bytes;
    // As 37 is odd, c * 37 modulo 256 takes each byte value exactly once per round, and the round
    // shifts the sequence: c = 7 gives 259, so 3 in the first round and 4 in the second. The
    // result is 1024 bytes with all values, the same on every run.
    for (int round = 0; round < 4; ++round)
        for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>((c * 37 + round) & 0xff));
    const std::string inputs[] = {
        bytes,
        std::string("'\0\x80\xff'[\0]\xfe\xfd(\0", 13),
        std::string(200000, '\xc3'),
        "'" + std::string(100000, '\0'),
        "[" + std::string(100000, '['),
        std::string(100000, '('),
    };
    const int flagSets[] = {0,
                            NxsToken::singleCharacterToken | NxsToken::parentheticalToken |
                                NxsToken::curlyBracketedToken,
                            NxsToken::newlineIsToken | NxsToken::doubleQuotedToken,
                            NxsToken::ignorePunctuation | NxsToken::saveCommandComments,
                            NxsToken::fileNameToken | NxsToken::tildeIsPunctuation};
    for (const std::string& text : inputs) {
        for (const int flags : flagSets) {
            std::istringstream in(text);
            NxsToken token(in);
            try {
                // The tokens themselves do not matter; the call limit inside ReadAll is the real
                // check.
                ReadAll(token, text.size(), flags);
            } catch (const NxsException& x) {
                // Only a stray single quote may raise an error here. The long run of open brackets
                // has characters behind the first one, so it ends quietly.
                EXPECT_EQ(x.msg, "Expecting second single quote character");
            }
        }
    }
}

TEST(NxsToken, LongTokenIsWhole) {
    const std::string seq(3'000'000, 'A');
    const Tokens tokens = Tokenize("x " + seq + " ;");
    // Stops the test before the index below could run past the end.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1], seq);
    const Tokens quoted = Tokenize("'" + seq);
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].size(), seq.size());
}

TEST(NxsToken, FlagsApplyToOneCallEach) {
    using T = NxsToken;
    std::istringstream in("a~b c.d.e c-d-e,f\nx");
    NxsToken token(in);
    const struct {
        int flags;
        char special;
        const char* token;
    } steps[] = {
        {T::tildeIsPunctuation, 0, "a"},
        {0, 0, "~b"},
        {T::useSpecialPunctuation, '.', "c"},
        {T::useSpecialPunctuation, '!', ".d.e"},
        {T::hyphenNotPunctuation, '!', "c-d-e"},
        {T::ignorePunctuation | T::newlineIsToken, '!', ",f"},
        {T::newlineIsToken, 0, "\n"},
        {0, 0, "x"},
    };
    for (const auto& s : steps) {
        token.SetSpecialPunctuationCharacter(s.special);
        token.SetLabileFlagBit(s.flags);
        token.GetNextToken();
        EXPECT_EQ(token.GetToken(), s.token);
    }
}

TEST(NxsToken, NewlineToken) {
    std::istringstream in("ab\ncd\n\n");
    NxsToken token(in);
    const struct {
        const char* token;
        // True only when the token itself is the line end. After ab it is false, although the line
        // end behind it has been read.
        bool atEOL;
    } steps[] = {{"ab", false}, {"\n", true}, {"cd", false}, {"\n", true}, {"\n", true}};
    for (const auto& s : steps) {
        token.SetLabileFlagBit(NxsToken::newlineIsToken);
        token.GetNextToken();
        EXPECT_EQ(token.GetToken(), s.token);
        EXPECT_EQ(token.AtEOL(), s.atEOL) << s.token;
    }
    // After two line ends in a row, each returned separately, the end of input still comes as an
    // empty token and not as one more newline.
    token.SetLabileFlagBit(NxsToken::newlineIsToken);
    token.GetNextToken();
    EXPECT_TRUE(token.AtEOF());
    EXPECT_EQ(token.GetTokenLength(), 0);
}

TEST(NxsToken, CountsLinesColumnsAndPosition) {
    // LF, CR LF and a lone CR each end one line.
    std::istringstream in("ab\r\ncd\ref\ng");
    NxsToken token(in);
    const struct {
        const char* token;
        long line, col;
        file_pos pos;
    } steps[] = {{"ab", 2, 1, 4}, {"cd", 3, 1, 7}, {"ef", 4, 1, 10}, {"g", 4, 2, 11}};
    for (const auto& s : steps) {
        token.GetNextToken();
        EXPECT_EQ(token.GetToken(), s.token);
        EXPECT_EQ(token.GetFileLine(), s.line) << s.token;
        EXPECT_EQ(token.GetFileColumn(), s.col) << s.token;
        EXPECT_EQ(token.GetFilePosition(), s.pos) << s.token;
    }
    token.GetNextToken();
    EXPECT_TRUE(token.AtEOF());
    EXPECT_EQ(token.GetFilePosition(), 11);
}

TEST(NxsToken, ColumnAfterPunctuation) {
    // The punctuation that ends a word has been read and is counted.
    std::istringstream in("abc;");
    NxsToken token(in);
    token.GetNextToken();
    // Four characters read from column 1 give 5. The second call returns the held semicolon
    // without reading, so the column does not move.
    EXPECT_EQ(token.GetFileColumn(), 5);
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), ";");
    EXPECT_EQ(token.GetFileColumn(), 5);
}

TEST(NxsToken, RawAccess) {
    std::istringstream in("ab;\r\nc");
    NxsToken token(in);
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), "ab");
    // This semicolon was already read to end ab; peeking shows the held character and leaves it in
    // place.
    EXPECT_EQ(token.PeekNextRawChar(), ';');
    EXPECT_EQ(token.GetNextRawCharAsToken(), ';');
    EXPECT_EQ(token.GetToken(), ";");
    const long col = token.GetFileColumn();
    // CR LF shows as one newline, and repeated peeks neither consume it nor change the reported
    // column, even if characters had to be fetched for them.
    EXPECT_EQ(token.PeekNextRawChar(), '\n');
    EXPECT_EQ(token.PeekNextRawChar(), '\n');
    EXPECT_EQ(token.GetFileColumn(), col);
    EXPECT_EQ(token.GetNextRawCharAsToken(), '\n');
    EXPECT_EQ(token.GetToken(), "\n");
    EXPECT_EQ(token.GetFileLine(), 2);
    EXPECT_EQ(token.PeekNextRawChar(), 'c');
    // The peeked c is not lost: the normal call starts with it.
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), "c");
}

TEST(NxsToken, AByteOrderMarkAtTheStartIsPassedOver) {
    // Whichever read comes first; only the whole mark, and only at the start.
    const auto first = [](const std::string& text, int how) {
        std::istringstream in(text);
        NxsToken token(in);
        if (how == 0) token.GetNextToken();
        if (how == 1) return std::string(1, token.PeekNextRawChar());
        if (how == 2) token.GetNextRawCharAsToken();
        return std::string(token.GetToken());
    };
    for (int how = 0; how < 3; ++how) {
        EXPECT_EQ(first("\xEF\xBB\xBF#NEXUS", how), how == 0 ? "#NEXUS" : "#") << how;
        // Two of the three bytes are not a mark. They must be given back in full, so the token has
        // all three characters and the raw calls give the first.
        EXPECT_EQ(first("\xEF\xBBx", how), how == 0 ? "\xEF\xBBx" : "\xEF") << how;
    }
    // The literal is split because a and b are hexadecimal digits and would otherwise be taken
    // into the escape before them.
    std::istringstream in("\xEF\xBB\xBF"
                          "a \xEF\xBB\xBF"
                          "b");
    NxsToken token(in);
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), "a");
    token.GetNextToken();
    EXPECT_EQ(token.GetToken(), "\xEF\xBB\xBF"
                                "b");
}

TEST(NxsToken, UnreadableStream) {
    std::ifstream missing("/nonexistent/loxa/file.nex");
    // Creating the tokenizer on a stream that failed to open does not throw; the error comes with
    // the first read, hence the zeros for the place.
    NxsToken token(missing);
    const char* msg = "Unknown error reading data file (check to make sure file exists)";
    try {
        token.GetNextToken();
        FAIL() << "no error";
    } catch (const NxsException& x) {
        EXPECT_EQ(x.msg, msg);
        EXPECT_EQ(x.line, 0);
        EXPECT_EQ(x.col, 0);
        EXPECT_EQ(x.pos, 0);
    }
    EXPECT_THROW(token.PeekNextRawChar(), NxsException);

    // A stream read to its end by someone else is only at its end.
    std::istringstream used("x");
    std::string word;
    // The second extraction fails, so the stream is in a failed state as well as at its end. The
    // end must win here, or an exhausted stream would be reported as a missing file.
    used >> word >> word;
    NxsToken after(used);
    after.GetNextToken();
    EXPECT_TRUE(after.AtEOF());
}

TEST(NxsToken, OutputComments) {
    std::istringstream in("[!first] a[!second [nested] x]b [!] [!open");
    RecordingToken token(in);
    // The 100 is only an upper limit for the call guard. The extra parentheses keep the comma in
    // the braces from splitting the macro arguments.
    EXPECT_EQ(ReadAll(token, 100), (Tokens{"a", "b"}));
    // Nested brackets stay in the text, an empty comment is still reported, and one that is not
    // closed is reported at the end of input.
    EXPECT_EQ(token.comments, (std::vector<std::string>{"first", "second [nested] x", "", "open"}));
}

TEST(NxsToken, CaseAndComparison) {
    std::istringstream in("Begin");
    NxsToken token(in);
    token.GetNextToken();
    // Case is ignored unless the second argument is true.
    EXPECT_TRUE(token.Equals("BEGIN"));
    EXPECT_TRUE(token.Equals("begin", false));
    EXPECT_FALSE(token.Equals("BEGIN", true));
    EXPECT_FALSE(token.Equals("BEGINS"));
    EXPECT_EQ(token.GetToken(true), "Begin");
    // Asking without respect for case turns the stored token into capitals for good, as the next
    // line shows, so checks that respect case must come before it.
    EXPECT_EQ(token.GetToken(false), "BEGIN");
    EXPECT_EQ(token.GetToken(true), "BEGIN");
    EXPECT_STREQ(token.GetTokenAsCStr(), "BEGIN");
}

TEST(NxsToken, TokenTests) {
    std::istringstream in("");
    // The stream is empty because ReplaceToken supplies the texts.
    NxsToken token(in);
    const struct {
        const char* text;
        bool punct, white, plusMinus;
    } cases[] = {
        {";", true, false, false},  {"+", true, false, true},    {"-", true, false, true},
        {"~", false, false, false}, {"ab", false, false, false}, {" ", false, true, false},
        {"\t", false, true, false}, {"\n", false, true, false},  {"", false, false, false},
    };
    for (const auto& c : cases) {
        token.ReplaceToken(c.text);
        EXPECT_EQ(token.IsPunctuationToken(), c.punct) << c.text;
        EXPECT_EQ(token.IsWhitespaceToken(), c.white) << c.text;
        EXPECT_EQ(token.IsPlusMinusToken(), c.plusMinus) << c.text;
    }
    token.ReplaceToken("a b\tc\nd_e");
    // Blank, tab and line end are removed, while the underscore stays: replaced text is not
    // converted as read text is.
    token.StripWhitespace();
    EXPECT_EQ(token.GetToken(), "abcd_e");
    token.ReplaceToken("a b");
    token.BlanksToUnderscores();
    EXPECT_EQ(token.GetToken(), "a_b");
    token.ToUpper();
    EXPECT_EQ(token.GetToken(), "A_B");
    token.ResetToken();
    EXPECT_EQ(token.GetTokenLength(), 0);
}

// The leading capitals of the keyword are obligatory and the rest is optional, with case ignored
// in the input. SETGlobalParameters needs setg, so set is too short, and setgx fails at the fifth
// character. Anything but a capital ends the obligatory part, so K2p accepts k here, while
// IsCapAbbreviation demands k2.
TEST(NxsToken, CommandNameAbbreviation) {
    const struct {
        const char* keyword;
        const char* input;
        bool match;
    } cases[] = {
        {"Help", "h", true},
        {"Help", "HELP", true},
        {"Help", "helpx", false},
        {"SETGlobalParameters", "setg", true},
        {"SETGlobalParameters", "set", false},
        {"SETGlobalParameters", "SetGlob", true},
        {"SETGlobalParameters", "setgx", false},
        {"SETGlobalParameters", "setglobalparameters", true},
        {"SETGlobalParameters", "setglobalparameterss", false},
        {"VORURAMultiSplitsdetsuppos", "voruram", true},
        {"VORURAMultiSplitsdetsuppos", "vorura", false},
        {"PRVORURASupPos", "prvorura", false},
        {"PRVORURASupPos", "prvoruras", true},
        {"PRVORURASupPos", "PRVORURASUPPOS", true},
        // A digit ends the obligatory part, unlike in the value rule.
        {"K2p", "k", true},
        {"K2p", "k3", false},
        {"BOOT2strap", "boot", true},
        {"BOOT2strap", "boot2s", true},
        // The empty token matches nothing, not even a keyword without capitals.
        {"exe", "", false},
        {"", "", false},
        {"Help", "", false},
        {"exe", "e", true},
    };
    std::istringstream in("");
    NxsToken token(in);
    for (const auto& c : cases) {
        token.ReplaceToken(c.input);
        EXPECT_EQ(token.Abbreviation(c.keyword), c.match) << c.keyword << " / " << c.input;
    }
    // The end of input is no command.
    token.GetNextToken();
    ASSERT_TRUE(token.AtEOF());
    EXPECT_FALSE(token.Abbreviation("exe"));
    EXPECT_FALSE(token.Abbreviation("Quit"));
}

} // namespace
} // namespace loxa::nexus
