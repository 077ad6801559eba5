#ifndef LOXA_NEXUS_NXSSTRING_H
#define LOXA_NEXUS_NXSSTRING_H

/**
 * @file
 * @brief The string type of the NEXUS library and of all command handling.
 */

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "nexus/nxsdefs.h"

namespace loxa::nexus {

/**
 * @brief A standard string with the additions NEXUS reading and command parsing need.
 *
 * Appending numbers in fixed formats, case-insensitive comparison, the keyword
 * abbreviation rules, numeric conversion with typed failures and the NEXUS quoting test.
 * In every comparison the string the method is called on is the user's input and the
 * argument the stored keyword.
 */
class NxsString : public std::string {
public:
    enum CmpEnum { respect_case = 0, no_respect_case = 1, abbrev = 2 };

    /// Thrown by ConvertToLong().
    class NxsX_NotAnInt {};
    /// Thrown by ConvertToDouble().
    class NxsX_NotADouble {};
    /// Thrown by ConvertToUnsigned().
    class NxsX_NotAnUnsigned {};

    NxsString() = default;
    NxsString(const char* s) : std::string(s ? s : "") {}
    NxsString(const std::string& s) : std::string(s) {}
    NxsString(std::string&& s) : std::string(std::move(s)) {}

    NxsString& operator=(const char* s) {
        assign(s ? s : "");
        return *this;
    }

    /// Appends the character; a NUL character appends nothing.
    NxsString& operator+=(char c);
    NxsString& operator+=(const char* s);
    NxsString& operator+=(const std::string& s);
    /// Decimal, as "%d".
    NxsString& operator+=(int i);
    NxsString& operator+=(unsigned i);
    NxsString& operator+=(long i);
    NxsString& operator+=(unsigned long i);
    /**
     * @brief Appends "%#3.6f" with trailing zeros removed, keeping one digit after the point:
     * 0.5 appends "0.5", 2 appends "2.0".
     */
    NxsString& operator+=(double d);

    NxsString& operator<<(const char* s) { return *this += s; }
    NxsString& operator<<(const std::string& s) { return *this += s; }
    NxsString& operator<<(char c) { return *this += c; }
    NxsString& operator<<(int i) { return *this += i; }
    NxsString& operator<<(unsigned i) { return *this += i; }
    NxsString& operator<<(long i) { return *this += i; }
    NxsString& operator<<(unsigned long i) { return *this += i; }
    NxsString& operator<<(double d) { return *this += d; }

    /// Formats like printf into a 256-byte buffer and appends the result (cut to 255
    /// characters); returns the length the formatter reported.
    [[gnu::format(printf, 2, 3)]] int PrintF(const char* format, ...);

    NxsString& ToLower();
    NxsString& ToUpper();
    NxsString& BlanksToUnderscores();

    bool EqualsCaseInsensitive(const NxsString& s) const;
    bool Equals(const NxsString& s, CmpEnum mode = respect_case) const;
    bool IsInVector(const std::vector<NxsString>& v, CmpEnum mode = respect_case) const;
    /// With @c abbrev the value rule, otherwise a plain prefix test.
    bool Abbreviates(const NxsString& s, CmpEnum mode = no_respect_case) const;
    /// Non-empty, not longer than @p s and equal to the beginning of @p s.
    bool IsStdAbbreviation(const NxsString& s, bool respectCase) const;
    /**
     * @brief The value abbreviation rule: the leading capitals and every non-letter up to the
     * first lower-case letter of the keyword are obligatory, the rest may follow in any case.
     */
    bool IsCapAbbreviation(const NxsString& s) const;

    /// The whole string as a base-10 integer; throws NxsX_NotAnInt otherwise.
    long ConvertToLong() const;
    /// As ConvertToLong, throwing NxsX_NotAnUnsigned; a negative value, or one beyond the
    /// unsigned range, gives the largest unsigned value.
    unsigned ConvertToUnsigned() const;
    /// The whole string as a double; overflow is clamped to the largest finite value, and
    /// NaN throws NxsX_NotADouble.
    double ConvertToDouble() const;

    /// Whether the string must be single-quoted to read back as one NEXUS token.
    bool QuotesNeeded() const;
};

/**
 * @brief The leading integer of @p s as the C library's atoi reads it (0 when there is
 * none), but saturated at the limits of long long instead of overflowing.
 *
 * Block readers use it where NEXUS counts are read, then check the result against the
 * range the count allows.
 */
long long LeadingInteger(const std::string& s);

/// True when two strings are equal without regard to case.
struct NxsStringEqual {
    bool operator()(const NxsString& a, const NxsString& b) const {
        return a.EqualsCaseInsensitive(b);
    }
};

namespace detail {
template <class A, class B> NxsString Concat(const A& a, const B& b) {
    NxsString r(a);
    r += b;
    return r;
}
} // namespace detail

/// Concatenations keep the NEXUS string type, so that `(a + b).ConvertToLong()` works.
/// The std::string overloads stand in for the standard ones, which would otherwise be
/// ambiguous with these for a std::string rvalue such as `token + std::to_string(n)`.
inline NxsString operator+(const NxsString& a, const NxsString& b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(const NxsString& a, const char* b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(const char* a, const NxsString& b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(const NxsString& a, char b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(const NxsString& a, const std::string& b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(const NxsString& a, std::string&& b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(const std::string& a, const NxsString& b) {
    return detail::Concat(a, b);
}
inline NxsString operator+(std::string&& a, const NxsString& b) {
    return detail::Concat(a, b);
}
/// A number is appended in decimal, as by +=; without this overload it would silently
/// convert to a char.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>) NxsString
operator+(const NxsString& a, T b) {
    if constexpr (std::is_floating_point_v<T>)
        return detail::Concat(a, static_cast<double>(b));
    else if constexpr (std::is_signed_v<T>)
        return detail::Concat(a, static_cast<long>(b));
    else
        return detail::Concat(a, static_cast<unsigned long>(b));
}

} // namespace loxa::nexus

#endif
