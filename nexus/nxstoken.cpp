#include "nexus/nxstoken.h"

#include <cctype>
#include <cstring>

#include "nexus/nxsexception.h"

namespace loxa::nexus {

const char NxsToken::punctuation[21] = "()[]{}/\\,;:=*'\"`+-<>";

namespace {

/// Characters that stop being punctuation under fileNameToken.
constexpr const char* kFileNameChars = "/*+-~\\<>:";

struct PunctuationTable {
    bool is[256] = {};
    PunctuationTable() {
        for (const char* p = "()[]{}/\\,;:=*'\"`+-<>"; *p; ++p)
            is[static_cast<unsigned char>(*p)] = true;
    }
};

const PunctuationTable kPunctuation;

} // namespace

NxsToken::NxsToken(std::istream& i) : in(i), buf(i.rdbuf()) {
    token.reserve(64);
}

void NxsToken::ThrowReadError() {
    errormsg = "Unknown error reading data file (check to make sure file exists)";
    throw NxsException(errormsg, 0, 0, 0);
}

char NxsToken::GetNextChar() {
    int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
        // A stream that never opened, or failed while reading, is an error; a plain end is not.
        if (!buf || in.bad() || (in.fail() && !in.eof())) ThrowReadError();
        atEOF = true;
        return '\0';
    }
    ++filepos;
    if (c == '\r' || c == '\n') {
        if (c == '\r' && buf->sgetc() == '\n') {
            buf->sbumpc();
            ++filepos;
        }
        ++fileline;
        filecol = 1;
        atEOL = true;
        return '\n';
    }
    ++filecol;
    atEOL = false;
    return static_cast<char>(c);
}

bool NxsToken::IsWhitespace(char ch) const {
    if (ch == '\0' || ch == '\t' || ch == ' ') return true;
    return ch == '\n' && !(labileFlags & newlineIsToken);
}

bool NxsToken::IsPunctuation(char ch) const {
    bool p = kPunctuation.is[static_cast<unsigned char>(ch)];
    if (labileFlags == 0) return p;
    if ((labileFlags & tildeIsPunctuation) && ch == '~') p = true;
    if ((labileFlags & useSpecialPunctuation) && special != '\0' && ch == special) p = true;
    if ((labileFlags & hyphenNotPunctuation) && ch == '-') p = false;
    if ((labileFlags & plusMinusNoPunctuation) && (ch == '-' || ch == '+')) p = false;
    if ((labileFlags & fileNameToken) && ch != '\0' && std::strchr(kFileNameChars, ch)) p = false;
    return p;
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
            if (ch == '\'' && !atEOF) {
                token += '\'';
            } else {
                saved = ch;
                return;
            }
        } else {
            token.push_back(ch);
        }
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

void NxsToken::GetNextToken() {
    token.clear();

    if (saved == '\0' || IsWhitespace(saved)) {
        char ch;
        do {
            ch = GetNextChar();
        } while (!atEOF && IsWhitespace(ch));
        saved = atEOF ? '\0' : ch;
    }

    for (;;) {
        if ((labileFlags & singleCharacterToken) && !token.empty()) break;

        char ch;
        if (saved != '\0') {
            ch = saved;
            saved = '\0';
        } else {
            ch = GetNextChar();
            if (atEOF) break;
        }

        if (ch == '\n' && (labileFlags & newlineIsToken)) {
            if (!token.empty()) {
                atEOL = false;
                saved = ch;
            } else {
                atEOL = true;
                token.push_back(ch);
            }
            break;
        }
        if (IsWhitespace(ch)) {
            if (!token.empty()) break;
            continue;
        }
        if (ch == '_') {
            token.push_back((labileFlags & (preserveUnderscores | fileNameToken)) ? '_' : ' ');
            continue;
        }
        if (ch == '[') {
            GetComment();
            if (!token.empty()) break;
            continue;
        }
        if (ch == '(' && (labileFlags & parentheticalToken)) {
            GetBracketed('(', ')');
            break;
        }
        if (ch == '{' && (labileFlags & curlyBracketedToken)) {
            GetBracketed('{', '}');
            break;
        }
        if (ch == '"' && (labileFlags & doubleQuotedToken)) {
            GetDoubleQuoted();
            break;
        }
        if (ch == '\'') {
            if (token.empty()) {
                GetQuoted();
                break;
            }
            const char next = GetNextChar();
            if (next == '\'' && !atEOF) {
                token.push_back('\'');
                break;
            }
            errormsg = "Expecting second single quote character";
            throw NxsException(errormsg, *this);
        }
        if (!(labileFlags & ignorePunctuation) && IsPunctuation(ch)) {
            if (token.empty())
                token.push_back(ch);
            else
                saved = ch;
            break;
        }
        token.push_back(ch);
    }

    labileFlags = 0;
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
    const std::size_t n = token.size();
    if (n < caps || n > keyword.size() || n == 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(token[i])) !=
            std::toupper(static_cast<unsigned char>(keyword[i])))
            return false;
    }
    return true;
}

void NxsToken::StripWhitespace() {
    NxsString s;
    for (const char c : token)
        if (!IsWhitespace(c)) s.push_back(c);
    token = s;
}

bool NxsToken::IsPunctuationToken() const {
    return token.size() == 1 && IsPunctuation(token[0]);
}

bool NxsToken::IsWhitespaceToken() const {
    return token.size() == 1 && IsWhitespace(token[0]);
}

char NxsToken::PeekNextRawChar() {
    if (saved != '\0') return saved;
    const int c = buf ? buf->sgetc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
        if (!buf || in.bad() || (in.fail() && !in.eof())) ThrowReadError();
        return '\0';
    }
    if (c == '\r' || c == '\n') return '\n';
    return static_cast<char>(c);
}

char NxsToken::GetNextRawCharAsToken() {
    token.clear();
    char ch = saved;
    if (ch != '\0')
        saved = '\0';
    else
        ch = GetNextChar();
    token += ch;
    return ch;
}

} // namespace loxa::nexus
