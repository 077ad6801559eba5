/*
 * Appends, compares and converts text for NEXUS reading and command parsing. Equals and
 * Abbreviates choose among the exact, case-insensitive and abbreviation tests by mode, and
 * IsInVector applies Equals to a list. The strict conversions want the whole string to be a number
 * and report failure by exception, while LeadingInteger reads just the front and saturates. Apart
 * from the characters of the string itself, no state is kept between calls.
 */
#include "nexus/nxsstring.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace loxa::nexus {

namespace {

// The cast to unsigned char matters for bytes above 127: where char is signed they would be
// negative, which the C character functions do not accept.
char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isUpperLetter(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

bool isLowerLetter(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

} // namespace

NxsString& NxsString::operator+=(char c) {
    if (c != '\0') push_back(c);
    return *this;
}

NxsString& NxsString::operator+=(const char* s) {
    if (s) append(s);
    return *this;
}

NxsString& NxsString::operator+=(const std::string& s) {
    append(s);
    return *this;
}

NxsString& NxsString::operator+=(int i) {
    append(std::to_string(i));
    return *this;
}

NxsString& NxsString::operator+=(unsigned i) {
    append(std::to_string(i));
    return *this;
}

NxsString& NxsString::operator+=(long i) {
    append(std::to_string(i));
    return *this;
}

NxsString& NxsString::operator+=(unsigned long i) {
    append(std::to_string(i));
    return *this;
}

NxsString& NxsString::operator+=(double d) {
    // The longest finite value, -DBL_MAX, has 309 digits before the point; with sign, point and
    // six decimals that makes 317 characters, so nothing is cut.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%#3.6f", d);
    std::size_t n = std::strlen(buf);
    while (n > 2 && buf[n - 1] == '0' && buf[n - 2] != '.') --n;
    append(buf, n);
    return *this;
}

int NxsString::PrintF(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    // The count is the length the full text would have, so a result above 255 tells the caller
    // that the appended text was cut.
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // On a formatting error the buffer holds nothing defined.
    if (n > 0) append(buf);
    return n;
}

NxsString& NxsString::ToLower() {
    for (char& c : *this) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

NxsString& NxsString::ToUpper() {
    for (char& c : *this) c = upper(c);
    return *this;
}

NxsString& NxsString::BlanksToUnderscores() {
    for (char& c : *this)
        if (c == ' ') c = '_';
    return *this;
}

bool NxsString::EqualsCaseInsensitive(const NxsString& s) const {
    // Besides being quick, this keeps s[i] in range in the loop below.
    if (size() != s.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (upper((*this)[i]) != upper(s[i])) return false;
    return true;
}

bool NxsString::Equals(const NxsString& s, CmpEnum mode) const {
    switch (mode) {
    case respect_case:
        return compare(s) == 0;
    case no_respect_case:
        return EqualsCaseInsensitive(s);
    case abbrev:
        return IsCapAbbreviation(s);
    }
    return false;
}

bool NxsString::IsInVector(const std::vector<NxsString>& v, CmpEnum mode) const {
    for (const NxsString& e : v)
        if (Equals(e, mode)) return true;
    return false;
}

// Unlike Equals, the no_respect_case mode here accepts a shorter input: "ch" abbreviates "charset"
// but does not equal it.
bool NxsString::Abbreviates(const NxsString& s, CmpEnum mode) const {
    if (mode == abbrev) return IsCapAbbreviation(s);
    return IsStdAbbreviation(s, mode == respect_case);
}

bool NxsString::IsStdAbbreviation(const NxsString& s, bool respectCase) const {
    if (empty() || size() > s.size()) return false;
    for (std::size_t i = 0; i < size(); ++i) {
        const bool same = respectCase ? (*this)[i] == s[i] : upper((*this)[i]) == upper(s[i]);
        if (!same) return false;
    }
    return true;
}

bool NxsString::IsCapAbbreviation(const NxsString& s) const {
    if (empty() || size() > s.size()) return false;
    std::size_t k = 0;
    // Walks the obligatory part of the keyword. For "HKy85" it stops at 'y' with k = 2, so "h"
    // fails, while "hk" and "hky8" pass. A keyword without lower-case letters must be given in
    // full.
    for (; k < s.size(); ++k) {
        const char kc = s[k];
        if (isLowerLetter(kc)) break;
        if (k >= size()) return false;
        if (isUpperLetter(kc)) {
            if (upper((*this)[k]) != kc) return false;
        } else if (!isLetter(kc)) {
            if ((*this)[k] != kc) return false;
        }
    }
    // Checks what the user typed beyond the obligatory part; the length test at the top keeps s[k]
    // in range.
    for (; k < size(); ++k)
        if (upper((*this)[k]) != upper(s[k])) return false;
    return true;
}

long NxsString::ConvertToLong() const {
    if (empty()) throw NxsX_NotAnInt();
    const char* b = c_str();
    char* e = nullptr;
    // strtol skips leading white space, so " 12" is accepted but "12 " is not. A number outside
    // the range of long is not refused: it comes back as LONG_MAX or LONG_MIN.
    const long v = std::strtol(b, &e, 10);
    // Compared with the end of the string, not its first NUL, so "12\0x" is no integer.
    if (e == b || e != b + size()) throw NxsX_NotAnInt();
    return v;
}

unsigned NxsString::ConvertToUnsigned() const {
    long v = 0;
    try {
        v = ConvertToLong();
    } catch (const NxsX_NotAnInt&) {
        throw NxsX_NotAnUnsigned();
    }
    // Out of range either way gives the largest value, which callers refuse as too large,
    // instead of a wrapped value that could pass their checks.
    if (v < 0 || static_cast<unsigned long>(v) > UINT_MAX) return UINT_MAX;
    return static_cast<unsigned>(v);
}

double NxsString::ConvertToDouble() const {
    if (empty()) throw NxsX_NotADouble();
    const char* b = c_str();
    char* e = nullptr;
    double v = std::strtod(b, &e);
    // "nan" is read by strtod but would slip through every range check of the callers.
    if (e == b || e != b + size() || std::isnan(v)) throw NxsX_NotADouble();
    // strtod gives infinity for "1e999" and for "inf" alike; both become the largest finite value,
    // so callers do not meet an infinity.
    if (v > DBL_MAX) v = DBL_MAX;
    if (v < -DBL_MAX) v = -DBL_MAX;
    return v;
}

long long LeadingInteger(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    // At most one sign is taken, and digits must follow at once: "- 5" gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        const int d = s[i] - '0';
        // Tested before multiplying, because signed overflow is undefined. With v =
        // 922337203685477580, a next digit 7 still fits and gives LLONG_MAX, while 8 saturates.
        if (v > (LLONG_MAX - d) / 10) return negative ? LLONG_MIN : LLONG_MAX;
        v = v * 10 + d;
    }
    return negative ? -v : v;
}

bool NxsString::QuotesNeeded() const {
    static const char* const kSpecial = "(){}\"-]/\\,;:=*`+<>";
    for (const char c : *this) {
        // Catches blanks and control characters, and also NUL, which strchr below would otherwise
        // find as the end of kSpecial. The length test there lets a lone "-" stay bare, while
        // "a-b" needs quotes.
        if (!std::isgraph(static_cast<unsigned char>(c))) return true;
        if (c == '\'' || c == '[') return true;
        if (size() > 1 && std::strchr(kSpecial, c) != nullptr) return true;
    }
    return false;
}

} // namespace loxa::nexus
