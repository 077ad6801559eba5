#include "nexus/nxstoken.h"

#include <cctype>
#include <ios>
#include <iterator>

#include "nexus/nxsexception.h"

namespace loxa::nexus {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

/// Characters that stop being punctuation under fileNameToken, so that a path is one token.
constexpr const char* kFileNameChars = "/*+-~\\<>:";

/// Flags that do not change how a single character is classified.
constexpr int kClassFreeFlags = NxsToken::saveCommandComments | NxsToken::singleCharacterToken;

constexpr bool Contains(const char* set, char ch) {
    for (; *set; ++set)
        if (*set == ch) return true;
    return false;
}

constexpr std::size_t Index(char ch) {
    return static_cast<unsigned char>(ch);
}

} // namespace

constexpr bool NxsToken::IsWhitespaceChar(char ch, int flags) {
    if (ch == '\0' || ch == '\t' || ch == ' ') return true;
    return ch == '\n' && !(flags & newlineIsToken);
}

constexpr bool NxsToken::IsPunctuationChar(char ch, int flags, char special) {
    bool p = Contains(punctuation, ch);
    if ((flags & tildeIsPunctuation) && ch == '~') p = true;
    if ((flags & useSpecialPunctuation) && special != '\0' && ch == special) p = true;
    if ((flags & hyphenNotPunctuation) && ch == '-') p = false;
    if ((flags & plusMinusNoPunctuation) && (ch == '-' || ch == '+')) p = false;
    if ((flags & fileNameToken) && Contains(kFileNameChars, ch)) p = false;
    return p;
}

// The tests come in the order in which the token loop of GetNextToken gives them precedence.
constexpr NxsToken::CharClass NxsToken::Classify(char ch, int flags, char special) {
    if (ch == '\n' && (flags & newlineIsToken)) return CharClass::newline;
    if (IsWhitespaceChar(ch, flags)) return CharClass::white;
    if (ch == '_')
        return (flags & (preserveUnderscores | fileNameToken)) ? CharClass::ordinary
                                                               : CharClass::underscore;
    if (ch == '[') return CharClass::comment;
    if (ch == '(' && (flags & parentheticalToken)) return CharClass::paren;
    if (ch == '{' && (flags & curlyBracketedToken)) return CharClass::curly;
    if (ch == '"' && (flags & doubleQuotedToken)) return CharClass::dquote;
    if (ch == '\'') return CharClass::squote;
    if (!(flags & ignorePunctuation) && IsPunctuationChar(ch, flags, special))
        return CharClass::punct;
    return CharClass::ordinary;
}

constexpr NxsToken::CharClasses NxsToken::MakeClasses(int flags, char special) {
    CharClasses t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = Classify(static_cast<char>(c), flags, special);
    return t;
}

constinit const NxsToken::CharClasses NxsToken::baseClasses = MakeClasses(0, '\0');

inline const NxsToken::CharClasses& NxsToken::Classes() {
    int key = labileFlags & ~kClassFreeFlags;
    if (key == 0) return baseClasses;
    if (key & useSpecialPunctuation) key |= static_cast<int>(Index(special)) << 16;
    if (key != classKey) BuildClasses(key);
    return classTable;
}

// Only the punctuation set, the line feed, the underscore, the tilde and the special
// character can change class with the flags; every other character keeps its class.
void NxsToken::BuildClasses(int key) {
    classTable = baseClasses;
    const auto reclassify = [this](char c) {
        classTable[Index(c)] = Classify(c, labileFlags, special);
    };
    for (const char* p = punctuation; *p; ++p) reclassify(*p);
    for (const char c : {'\n', '_', '~', special}) reclassify(c);
    classKey = key;
}

NxsToken::NxsToken(std::istream& i) : in(i), buf(i.rdbuf()) {
    token.reserve(64);
}

void NxsToken::CheckStreamAtEnd() {
    // A stream that never opened, or failed while reading, is an error; a plain end is not.
    if (buf && !in.bad() && (!in.fail() || in.eof())) return;
    ThrowReadError();
}

void NxsToken::ThrowReadError() {
    errormsg = "Unknown error reading data file (check to make sure file exists)";
    throw NxsException(errormsg, 0, 0, 0);
}

inline char NxsToken::GetNextChar() {
    const int c = buf ? buf->sbumpc() : kEnd;
    if (c == '\n' || c == '\r' || c == kEnd) [[unlikely]]
        return GetLineEndOrEnd(c);
    ++filepos;
    ++filecol;
    atEOL = false;
    return static_cast<char>(c);
}

char NxsToken::GetLineEndOrEnd(int c) {
    if (c == kEnd) {
        CheckStreamAtEnd();
        atEOF = true;
        return '\0';
    }
    ++filepos;
    if (c == '\r' && buf->sgetc() == '\n') {
        buf->sbumpc();
        ++filepos;
    }
    ++fileline;
    filecol = 1;
    atEOL = true;
    return '\n';
}

bool NxsToken::IsWhitespace(char ch) const {
    return IsWhitespaceChar(ch, labileFlags);
}

bool NxsToken::IsPunctuation(char ch) const {
    return IsPunctuationChar(ch, labileFlags, special);
}

void NxsToken::OutputComment(const NxsString&) {}

void NxsToken::GetComment() {
    char ch = GetNextChar();
    if (atEOF) {
        errormsg = "Unexpected end of file inside comment";
        throw NxsException(errormsg, *this);
    }
    if (ch == ']') return;

    const bool output = ch == '!';
    const bool command = ch == '&' && (labileFlags & saveCommandComments);
    int level = 1;
    if (command) token += '&';
    if (ch == '[') ++level;

    for (;;) {
        ch = GetNextChar();
        if (atEOF) break;
        if (ch == '[') {
            ++level;
        } else if (ch == ']') {
            if (--level == 0) break;
        }
        if (output)
            comment += ch;
        else if (command)
            token += ch;
    }

    if (output) {
        OutputComment(comment);
        comment.clear();
    }
}

void NxsToken::GetQuoted() {
    for (;;) {
        char ch = GetNextChar();
        if (atEOF) return;
        if (ch == '\'') {
            ch = GetNextChar();
            if (ch != '\'' || atEOF) {
                saved = ch;
                return;
            }
        }
        token.push_back(ch);
    }
}

void NxsToken::GetBracketed(char open, char close) {
    token.push_back(open);
    int level = 1;
    for (;;) {
        const char ch = GetNextChar();
        if (atEOF) return;
        token.push_back(ch);
        if (ch == open)
            ++level;
        else if (ch == close && --level == 0)
            return;
    }
}

void NxsToken::GetDoubleQuoted() {
    for (;;) {
        const char ch = GetNextChar();
        if (atEOF || ch == '"') return;
        token.push_back(ch);
    }
}

void NxsToken::SkipStartMark() {
    startChecked = true;
    if (!buf) return;
    // Editors on some systems begin UTF-8 text with EF BB BF; it is no character of the file.
    static constexpr int mark[] = {0xEF, 0xBB, 0xBF};
    std::size_t matched = 0;
    while (matched < std::size(mark) && buf->sgetc() == mark[matched]) {
        buf->sbumpc();
        ++matched;
    }
    // Fewer bytes than the whole mark are text and go back (they are still in the buffer).
    if (matched < std::size(mark))
        while (matched > 0) buf->sputbackc(static_cast<char>(mark[--matched]));
}

void NxsToken::GetNextToken() {
    // A stream buffer may throw on a read error (a folder opened as a file, a device that
    // fails); that is the same read error as a stream in a bad state.
    try {
        SkipByteOrderMark();
        ReadNextToken();
    } catch (const std::ios_base::failure&) {
        labileFlags = 0;
        ThrowReadError();
    }
}

void NxsToken::ReadNextToken() {
    // The flags apply to this call only, whether it returns or throws.
    struct ClearFlags {
        int& flags;
        ~ClearFlags() { flags = 0; }
    } clearFlags{labileFlags};

    const CharClasses& cls = Classes();
    token.clear();

    // A saved character that is not white space starts the token; otherwise white space
    // is skipped up to the first character that is not.
    char ch = saved;
    saved = '\0';
    if (ch == '\0' || cls[Index(ch)] == CharClass::white) {
        do {
            ch = GetNextChar();
            if (atEOF) return;
        } while (cls[Index(ch)] == CharClass::white);
    }
    // One matrix cell: the commonest token of all in large files.
    if ((labileFlags & singleCharacterToken) && cls[Index(ch)] == CharClass::ordinary) {
        token.push_back(ch);
        return;
    }
    ReadToken(cls, ch);
}

void NxsToken::ReadToken(const CharClasses& cls, char ch) {
    const bool single = (labileFlags & singleCharacterToken) != 0;
    for (;;) {
        CharClass k = cls[Index(ch)];
        if (k == CharClass::ordinary) {
            token.push_back(ch);
            if (single) return;
            // The run of ordinary characters that makes up most words and sequences.
            for (;;) {
                ch = GetNextChar();
                if (atEOF) return;
                k = cls[Index(ch)];
                if (k != CharClass::ordinary) break;
                token.push_back(ch);
            }
        }

        switch (k) {
        case CharClass::ordinary: // not reached: the run above ends at another class
            break;
        case CharClass::newline:
            if (!token.empty()) {
                atEOL = false;
                saved = ch;
            } else {
                atEOL = true;
                token.push_back(ch);
            }
            return;
        case CharClass::white:
            if (!token.empty()) return;
            break;
        case CharClass::underscore:
            token.push_back(' ');
            if (single) return;
            break;
        case CharClass::comment:
            GetComment();
            if (!token.empty()) return;
            break;
        case CharClass::paren:
            GetBracketed('(', ')');
            return;
        case CharClass::curly:
            GetBracketed('{', '}');
            return;
        case CharClass::dquote:
            GetDoubleQuoted();
            return;
        case CharClass::squote:
            if (token.empty()) {
                GetQuoted();
                return;
            }
            if (GetNextChar() == '\'' && !atEOF) {
                token.push_back('\'');
                return;
            }
            errormsg = "Expecting second single quote character";
            throw NxsException(errormsg, *this);
        case CharClass::punct:
            if (token.empty())
                token.push_back(ch);
            else
                saved = ch;
            return;
        }
        ch = GetNextChar();
        if (atEOF) return;
    }
}

NxsString NxsToken::GetToken(bool respect_case) {
    if (!respect_case) token.ToUpper();
    return token;
}

const char* NxsToken::GetTokenAsCStr(bool respect_case) {
    if (!respect_case) token.ToUpper();
    return token.c_str();
}

bool NxsToken::Equals(const NxsString& s, bool respect_case) const {
    if (token.size() != s.size()) return false;
    if (respect_case) return token.compare(s) == 0;
    return token.EqualsCaseInsensitive(s);
}

bool NxsToken::Abbreviation(const NxsString& keyword) const {
    std::size_t caps = 0;
    while (caps < keyword.size() && std::isupper(static_cast<unsigned char>(keyword[caps]))) ++caps;
    // The empty token (end of input) is no abbreviation, even of a keyword without capitals.
    const std::size_t n = token.size();
    if (n == 0 || n < caps || n > keyword.size()) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(token[i])) !=
            std::toupper(static_cast<unsigned char>(keyword[i])))
            return false;
    }
    return true;
}

void NxsToken::StripWhitespace() {
    std::erase_if(token, [this](char c) { return IsWhitespace(c); });
}

bool NxsToken::IsPunctuationToken() const {
    return token.size() == 1 && IsPunctuation(token[0]);
}

bool NxsToken::IsWhitespaceToken() const {
    return token.size() == 1 && IsWhitespace(token[0]);
}

char NxsToken::PeekNextRawChar() {
    if (saved != '\0') return saved;
    int c = kEnd;
    try {
        SkipByteOrderMark();
        if (buf) c = buf->sgetc();
    } catch (const std::ios_base::failure&) {
        ThrowReadError();
    }
    if (c == kEnd) {
        CheckStreamAtEnd();
        return '\0';
    }
    if (c == '\r' || c == '\n') return '\n';
    return static_cast<char>(c);
}

char NxsToken::GetNextRawCharAsToken() {
    token.clear();
    char ch = saved;
    if (ch != '\0') {
        saved = '\0';
    } else {
        try {
            SkipByteOrderMark();
            ch = GetNextChar();
        } catch (const std::ios_base::failure&) {
            ThrowReadError();
        }
    }
    token += ch;
    return ch;
}

} // namespace loxa::nexus
