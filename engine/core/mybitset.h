#ifndef LOXA_ENGINE_CORE_MYBITSET_H
#define LOXA_ENGINE_CORE_MYBITSET_H

/**
 * @file
 * @brief The fixed-width bit set that taxon sets are made of.
 */

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace loxa::engine {

/**
 * @brief A set of N bits (N a multiple of 64), kept in N/64 words, bit 0 being the least
 * significant bit of word 0; every operation works word-wise.
 *
 * The set knows nothing of a universe: counts, comparisons and the order look at all N
 * bits. A user whose sets live in a smaller universe (the taxa of an analysis, bits 0 .. n-1)
 * keeps every bit above it clear, and passes the universe where an operation needs it: the
 * complement takes the universe as a set (LowBits(n)), the text form takes n.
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

    /// The words of the set.
    constexpr const std::array<word_type, WORDS>& words() const { return w; }

    /// The width N.
    static constexpr std::size_t size() { return N; }

    /// The set of bits 0 .. @p n-1; throws std::out_of_range when @p n exceeds N.
    static constexpr mybitset LowBits(unsigned n) {
        if (n > N) outOfRange();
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
    /// Whether bit @p pos is set; throws std::out_of_range when @p pos >= N.
    bool test(std::size_t pos) const {
        check(pos);
        return (w[pos / 64] >> (pos % 64)) & 1u;
    }

    /// The number of set bits.
    unsigned count() const {
        unsigned n = 0;
        for (const word_type x : w) n += std::popcount(x);
        return n;
    }
    /// Whether some bit is set.
    bool any() const {
        word_type x = 0;
        for (const word_type y : w) x |= y;
        return x != 0;
    }
    /// Whether no bit is set.
    bool none() const { return !any(); }

    /**
     * @brief Calls @p f(i) for every set bit i, in increasing order.
     *
     * Walks the set words with a count-trailing-zeros step, not bit by bit.
     */
    template <class F> void for_each_set_bit(F&& f) const {
        for (std::size_t i = 0; i < WORDS; ++i) {
            for (word_type x = w[i]; x != 0; x &= x - 1)
                f(static_cast<unsigned>(i * 64 + std::countr_zero(x)));
        }
    }

    /// The bits of @p universe that are not in this set.
    mybitset Complement(const mybitset& universe) const {
        mybitset c;
        for (std::size_t i = 0; i < WORDS; ++i) c.w[i] = universe.w[i] & ~w[i];
        return c;
    }

    /// One character per bit 0 .. @p numBits-1 (at most N), bit 0 first: '1' for a set bit,
    /// '0' for a clear one.
    std::string ToString(unsigned numBits) const {
        std::string text(numBits, '0');
        for_each_set_bit([&text](unsigned i) {
            if (i < text.size()) text[i] = '1';
        });
        return text;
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
    friend mybitset operator&(mybitset a, const mybitset& b) { return a &= b; }
    friend mybitset operator|(mybitset a, const mybitset& b) { return a |= b; }
    friend mybitset operator^(mybitset a, const mybitset& b) { return a ^= b; }

    friend bool operator==(const mybitset& a, const mybitset& b) = default;
    /**
     * @brief Numeric order, bit N-1 the most significant: the highest bit in which the sets
     * differ decides, and the set with 0 there is the smaller. Every ordered container of
     * taxon sets relies on this order.
     */
    friend bool operator<(const mybitset& a, const mybitset& b) {
        for (std::size_t i = WORDS; i-- > 0;)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
        return false;
    }

    /// The number of bits set in both @p a and @p b.
    friend unsigned splitsAndCount(const mybitset& a, const mybitset& b) {
        unsigned n = 0;
        for (std::size_t i = 0; i < WORDS; ++i) n += std::popcount(a.w[i] & b.w[i]);
        return n;
    }

private:
    static void check(std::size_t pos) {
        if (pos >= N) outOfRange();
    }
    [[noreturn]] static void outOfRange() {
        throw std::out_of_range("mybitset: bit position out of range");
    }

    std::array<word_type, WORDS> w{};
};

} // namespace loxa::engine

#endif
