#ifndef LOXA_ENGINE_CORE_MYBITSET_H
#define LOXA_ENGINE_CORE_MYBITSET_H

/**
 * @file
 * @brief The fixed-width taxon set with a program-wide number of significant bits.
 */

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace loxa::engine {

/**
 * @brief A set of N bits (N a multiple of 64); bit i is the taxon in row i of the analysis.
 *
 * Splits, ingroups, outgroups and the taxa sharing a symbol are all sets of this type. One
 * number of significant bits, common to every set of the same width, is the number of taxa
 * of the current analysis: comparisons, counts and prints look at bits 0 .. n-1 only, so the
 * bits above may hold anything (a flipped set has them all set) without changing a result.
 *
 * The bits are kept in N/64 words, bit 0 being the least significant bit of word 0. Every
 * operation works word-wise; the significant-bit mask is applied once per word.
 */
template <std::size_t N> class mybitset {
    static_assert(N > 0 && N % 64 == 0, "mybitset holds whole 64-bit words");

public:
    using word_type = std::uint64_t;
    static constexpr std::size_t WORDS = N / 64;

    /// The empty set.
    constexpr mybitset() = default;
    /// The set whose bits 0 .. 63 are the bits of @p low; like a std::bitset built from a number.
    constexpr explicit mybitset(unsigned long long low) { w[0] = low; }
    /// The set whose word i holds bits 64i .. 64i+63, for kernels that build sets word-wise.
    constexpr explicit mybitset(const std::array<word_type, WORDS>& words) : w(words) {}

    /// The words of the set, as stored (the bits above the significant ones included).
    constexpr const std::array<word_type, WORDS>& words() const { return w; }

    /// The width N.
    static constexpr std::size_t size() { return N; }

    /**
     * @brief Sets the program-wide number of significant bits and recomputes the mask.
     * @return false, changing nothing, when @p n exceeds N.
     */
    static bool setsigbits(unsigned n) {
        if (n > N) return false;
        __MYBITSET_SIGNIFICANT_DIGITS__ = n;
        __MYBITSET_SIGBITS_MASK__ = lowBits(n);
        return true;
    }
    /// The number of significant bits (initially N).
    static unsigned getsigbits() { return __MYBITSET_SIGNIFICANT_DIGITS__; }
    /// The set of bits 0 .. getsigbits()-1.
    static const mybitset& getsigbitsmask() { return __MYBITSET_SIGBITS_MASK__; }

    /// Sets bit @p pos to @p value; throws std::out_of_range when @p pos >= N.
    mybitset& set(std::size_t pos, bool value = true) {
        check(pos);
        const word_type bit = word_type{1} << (pos % 64);
        if (value)
            w[pos / 64] |= bit;
        else
            w[pos / 64] &= ~bit;
        return *this;
    }
    /// Sets all N bits.
    mybitset& set() {
        w.fill(~word_type{0});
        return *this;
    }
    /// Clears bit @p pos; throws std::out_of_range when @p pos >= N.
    mybitset& reset(std::size_t pos) { return set(pos, false); }
    /// Clears all N bits.
    mybitset& reset() {
        w.fill(0);
        return *this;
    }
    /// Flips bit @p pos; throws std::out_of_range when @p pos >= N.
    mybitset& flip(std::size_t pos) {
        check(pos);
        w[pos / 64] ^= word_type{1} << (pos % 64);
        return *this;
    }
    /// Flips all N bits, the insignificant ones included.
    mybitset& flip() {
        for (word_type& x : w) x = ~x;
        return *this;
    }
    /// Whether bit @p pos is set; throws std::out_of_range when @p pos >= N.
    bool test(std::size_t pos) const {
        check(pos);
        return (w[pos / 64] >> (pos % 64)) & 1u;
    }

    /// The number of set bits among the significant bits.
    unsigned count() const {
        unsigned n = 0;
        for (std::size_t i = 0; i < WORDS; ++i) n += std::popcount(w[i] & mask().w[i]);
        return n;
    }
    /// Whether some significant bit is set.
    bool any() const {
        word_type x = 0;
        for (std::size_t i = 0; i < WORDS; ++i) x |= w[i] & mask().w[i];
        return x != 0;
    }
    /// Whether no significant bit is set.
    bool none() const { return !any(); }

    /**
     * @brief Calls @p f(i) for every set significant bit i, in increasing order.
     *
     * Walks the set words with a count-trailing-zeros step, not bit by bit.
     */
    template <class F> void for_each_set_bit(F&& f) const {
        for (std::size_t i = 0; i < WORDS; ++i) {
            for (word_type x = w[i] & mask().w[i]; x != 0; x &= x - 1)
                f(static_cast<unsigned>(i * 64 + std::countr_zero(x)));
        }
    }

    /**
     * @brief Binary increment of the whole N-bit value, bit 0 least significant.
     *
     * Clears the run of set bits starting at bit 0 and sets the first clear bit after it; the
     * set of all N bits becomes the empty set.
     */
    mybitset& operator++() {
        for (word_type& x : w) {
            if (++x != 0) break;
        }
        return *this;
    }

    mybitset& operator&=(const mybitset& o) {
        for (std::size_t i = 0; i < WORDS; ++i) w[i] &= o.w[i];
        return *this;
    }
    mybitset& operator|=(const mybitset& o) {
        for (std::size_t i = 0; i < WORDS; ++i) w[i] |= o.w[i];
        return *this;
    }
    mybitset& operator^=(const mybitset& o) {
        for (std::size_t i = 0; i < WORDS; ++i) w[i] ^= o.w[i];
        return *this;
    }
    /// The set with all N bits flipped.
    mybitset operator~() const { return mybitset(*this).flip(); }
    friend mybitset operator&(mybitset a, const mybitset& b) { return a &= b; }
    friend mybitset operator|(mybitset a, const mybitset& b) { return a |= b; }
    friend mybitset operator^(mybitset a, const mybitset& b) { return a ^= b; }

    /// Equal on the significant bits.
    friend bool operator==(const mybitset& a, const mybitset& b) {
        word_type diff = 0;
        for (std::size_t i = 0; i < WORDS; ++i) diff |= (a.w[i] ^ b.w[i]) & mask().w[i];
        return diff == 0;
    }
    friend bool operator!=(const mybitset& a, const mybitset& b) { return !(a == b); }
    /**
     * @brief Numeric order of the significant bits, bit n-1 the most significant.
     *
     * The highest significant bit in which the sets differ decides; the set with 0 there is
     * the smaller. Every ordered container of taxon sets relies on this order.
     */
    friend bool operator<(const mybitset& a, const mybitset& b) {
        for (std::size_t i = WORDS; i-- > 0;) {
            const word_type x = a.w[i] & mask().w[i];
            const word_type y = b.w[i] & mask().w[i];
            if (x != y) return x < y;
        }
        return false;
    }

    /// One character per significant bit, bit 0 first: '1' for a set bit, '0' for a clear one.
    friend std::ostream& operator<<(std::ostream& os, const mybitset& s) {
        std::string text(getsigbits(), '0');
        s.for_each_set_bit([&text](unsigned i) { text[i] = '1'; });
        return os << text;
    }

    /// The number of significant bits set in both @p a and @p b.
    friend unsigned splitsAndCount(const mybitset& a, const mybitset& b) {
        unsigned n = 0;
        for (std::size_t i = 0; i < WORDS; ++i) n += std::popcount(a.w[i] & b.w[i] & mask().w[i]);
        return n;
    }

private:
    static const mybitset& mask() { return __MYBITSET_SIGBITS_MASK__; }

    static constexpr mybitset lowBits(unsigned n) {
        mybitset m;
        for (std::size_t i = 0; i < WORDS; ++i) {
            const std::size_t first = i * 64;
            if (n >= first + 64)
                m.w[i] = ~word_type{0};
            else if (n > first)
                m.w[i] = (word_type{1} << (n - first)) - 1;
        }
        return m;
    }

    static void check(std::size_t pos) {
        if (pos >= N) outOfRange();
    }
    [[noreturn]] static void outOfRange() {
        throw std::out_of_range("mybitset: bit position out of range");
    }

    std::array<word_type, WORDS> w{};

    /// The program-wide number of significant bits.
    static unsigned __MYBITSET_SIGNIFICANT_DIGITS__;
    /// Bits 0 .. __MYBITSET_SIGNIFICANT_DIGITS__-1.
    static mybitset __MYBITSET_SIGBITS_MASK__;
};

template <std::size_t N> unsigned mybitset<N>::__MYBITSET_SIGNIFICANT_DIGITS__ = N;
template <std::size_t N>
mybitset<N> mybitset<N>::__MYBITSET_SIGBITS_MASK__ = mybitset<N>::lowBits(N);

} // namespace loxa::engine

#endif
