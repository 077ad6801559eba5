#ifndef LOXA_NEXUS_NXSTOKEN_H
#define LOXA_NEXUS_NXSTOKEN_H

/**
 * @file
 * @brief The tokenizer through which every block reader and command handler reads.
 */

#include <array>
#include <cstdint>
#include <istream>
#include <streambuf>

#include "nexus/nxsdefs.h"
#include "nexus/nxsstring.h"

namespace loxa::nexus {

/**
 * @brief Turns a stream of NEXUS text into tokens.
 *
 * Ordinary comments are dropped, output comments (`[!...]`) go to OutputComment() and
 * command comments (`[&...]`) become tokens under @c saveCommandComments. The labile
 * flags change how the next token is cut and are cleared after every GetNextToken().
 *
 * Characters are taken straight from the stream buffer (no sentry, lock or virtual call
 * per character), each character is classified by one look-up in a table for the current
 * flags, and the token keeps its storage between calls, so reading large matrices costs
 * little more than reading the file.
 */
class NxsToken {
public:
    enum NxsTokenFlags {
        saveCommandComments = 0x0001,
        parentheticalToken = 0x0002,
        curlyBracketedToken = 0x0004,
        doubleQuotedToken = 0x0008,
        singleCharacterToken = 0x0010,
        newlineIsToken = 0x0020,
        tildeIsPunctuation = 0x0040,
        useSpecialPunctuation = 0x0080,
        hyphenNotPunctuation = 0x0100,
        preserveUnderscores = 0x0200,
        ignorePunctuation = 0x0400,
        plusMinusNoPunctuation = 0x0800,
        fileNameToken = 0x1000
    };

    /// Text of the last error raised by the tokenizer.
    NxsString errormsg;

    explicit NxsToken(std::istream& i);
    virtual ~NxsToken() = default;
    NxsToken(const NxsToken&) = delete;
    NxsToken& operator=(const NxsToken&) = delete;

    /**
     * @brief Reads the next token; an empty token with AtEOF() true marks the end of input.
     *
     * The labile flags are cleared afterwards, also when the call throws.
     */
    void GetNextToken();

    /// A copy of the token; unless @p respect_case, the stored token is upper-cased first.
    NxsString GetToken(bool respect_case = true);
    const char* GetTokenAsCStr(bool respect_case = true);
    /// The token without a copy and without changing its case.
    const NxsString& GetTokenReference() const { return token; }
    int GetTokenLength() const { return static_cast<int>(token.size()); }

    /// Same length and equal character by character (both upper-cased unless @p respect_case).
    bool Equals(const NxsString& s, bool respect_case = false) const;
    /// The command-name abbreviation rule: the leading capitals of @p keyword are the
    /// shortest accepted form, every further character must match without regard to case.
    bool Abbreviation(const NxsString& keyword) const;

    bool AtEOF() const { return atEOF; }
    bool AtEOL() const { return atEOL; }
    long GetFileLine() const { return fileline; }
    long GetFileColumn() const { return filecol; }
    file_pos GetFilePosition() const { return filepos; }

    void SetLabileFlagBit(int bit) { labileFlags |= bit; }
    /// The character that counts as punctuation under @c useSpecialPunctuation.
    void SetSpecialPunctuationCharacter(char c) { special = c; }

    void ReplaceToken(const NxsString& s) { token = s; }
    void ResetToken() { token.clear(); }
    void StripWhitespace();
    void ToUpper() { token.ToUpper(); }
    void BlanksToUnderscores() { token.BlanksToUnderscores(); }

    bool IsPunctuationToken() const;
    bool IsWhitespaceToken() const;
    bool IsPlusMinusToken() const { return token == "+" || token == "-"; }

    /// The next character without consuming it; a line feed for any end of line, 0 at the end.
    char PeekNextRawChar();
    /// Consumes the next character and makes it the whole token.
    char GetNextRawCharAsToken();

protected:
    /// Receives the text of an output comment; does nothing here.
    virtual void OutputComment(const NxsString& msg);

    bool IsPunctuation(char ch) const;
    bool IsWhitespace(char ch) const;

private:
    /// What the token loop does with a character under the current flags.
    enum class CharClass : std::uint8_t {
        ordinary,   ///< appended to the token
        white,      ///< ends a word, skipped otherwise
        newline,    ///< a token of its own under newlineIsToken
        underscore, ///< appended as a blank
        comment,    ///< opens a comment
        paren,      ///< opens a parenthesised token under parentheticalToken
        curly,      ///< opens a curly-bracketed token under curlyBracketedToken
        dquote,     ///< opens a double-quoted token under doubleQuotedToken
        squote,     ///< opens a quoted token, or doubles a quote inside a word
        punct       ///< a token of its own
    };
    using CharClasses = std::array<CharClass, 256>;

    static constexpr bool IsWhitespaceChar(char ch, int flags);
    static constexpr bool IsPunctuationChar(char ch, int flags, char special);
    static constexpr CharClass Classify(char ch, int flags, char special);
    static constexpr CharClasses MakeClasses(int flags, char special);
    /// The class table for the current flags and special character.
    const CharClasses& Classes();
    /// Fills classTable for the current flags, which give @p key.
    void BuildClasses(int key);
    /// The classes under no flags.
    static const CharClasses baseClasses;

    char GetNextChar();
    char GetLineEndOrEnd(int c);
    /// Throws the read error when the end of the stream is a failure, not a plain end.
    void CheckStreamAtEnd();
    [[noreturn]] void ThrowReadError();
    void ReadNextToken();
    /// Reads the rest of a token that begins with @p ch, which is not white space.
    void ReadToken(const CharClasses& cls, char ch);
    void GetComment();
    void GetQuoted();
    void GetBracketed(char open, char close);
    void GetDoubleQuoted();
    /// Passes over a UTF-8 byte-order mark at the start of the stream, once.
    void SkipByteOrderMark() {
        if (!startChecked) SkipStartMark();
    }
    void SkipStartMark();

    std::istream& in;
    std::streambuf* buf;
    file_pos filepos = 0;
    long fileline = 1;
    long filecol = 1;
    NxsString token;
    NxsString comment;
    char saved = '\0';
    /// The start of the stream has been looked at for a byte-order mark.
    bool startChecked = false;
    bool atEOF = false;
    bool atEOL = false;
    char special = '\0';
    int labileFlags = 0;
    /// Flags (and special character) that classTable was built for; -1 before the first.
    int classKey = -1;
    CharClasses classTable{};
    /// The punctuation set under no flags.
    static constexpr char punctuation[21] = "()[]{}/\\,;:=*'\"`+-<>";
};

} // namespace loxa::nexus

#endif
