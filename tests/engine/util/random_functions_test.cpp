#include "engine/util/random_functions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/util/internal_error.h"

namespace loxa::engine {
namespace {

std::vector<std::uint64_t> Draws(RandomGenerator& g, std::uint64_t upper, unsigned n) {
    std::vector<std::uint64_t> v;
    for (unsigned i = 0; i < n; ++i) v.push_back(g.random_ul(upper));
    return v;
}

TEST(RandomGenerator, TheSequenceDependsOnTheSeedAlone) {
    RandomGenerator a(7);
    RandomGenerator b(7);
    const std::vector<std::uint64_t> first = Draws(a, 1000, 50);
    EXPECT_EQ(first, Draws(b, 1000, 50));
    // Fixed for every build and platform: the generator and the draw are our own.
    EXPECT_EQ(Draws(b, 10, 12), (std::vector<std::uint64_t>{8, 9, 4, 9, 2, 4, 0, 0, 4, 0, 9, 4}));
    a.init_random(7);
    EXPECT_EQ(Draws(a, 1000, 50), first);
    a.init_random(8);
    EXPECT_NE(Draws(a, 1000, 50), first);
    // Many draws with one bound: the same numbers.
    a.init_random(7);
    std::vector<std::uint64_t> many;
    a.random_ul(1000, 50, [&](std::uint64_t x) { many.push_back(x); });
    EXPECT_EQ(many, first);
}

TEST(RandomGenerator, BoundedDrawsCoverTheWholeRangeEvenly) {
    RandomGenerator g(1);
    EXPECT_EQ(g.random_ul(1), 0u);
    // A 15-bit draw scaled to 100000 columns could never reach most of them.
    constexpr std::uint64_t columns = 100000;
    std::vector<unsigned> seen(columns, 0);
    for (unsigned i = 0; i < 2000000; ++i) {
        const std::uint64_t d = g.random_ul(columns);
        ASSERT_LT(d, columns);
        ++seen[d];
    }
    unsigned never = 0;
    for (const unsigned s : seen) never += s == 0;
    // Each column is missed with probability e^-20.
    EXPECT_EQ(never, 0u);
    // Three values: each within a few standard deviations (about 82) of a third of 30000.
    std::vector<unsigned> counts(3, 0);
    for (unsigned i = 0; i < 30000; ++i) ++counts[g.random_ul(3)];
    for (const unsigned c : counts) EXPECT_NEAR(c, 10000.0, 400.0);
    for (unsigned i = 0; i < 10000; ++i) {
        const double u = g.random_lf();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(RandomGenerator, AnEmptyRangeIsRefusedUnlessNothingIsDrawn) {
    RandomGenerator g(1);
    RandomGenerator fresh(1);
    EXPECT_THROW(g.random_ul(0), InternalError);
    unsigned taken = 0;
    EXPECT_THROW(g.random_ul(0, 3, [&](std::uint64_t) { ++taken; }), InternalError);
    // No draw needs no range: nothing is taken and the sequence is untouched.
    g.random_ul(0, 0, [&](std::uint64_t) { ++taken; });
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(Draws(g, 1000, 5), Draws(fresh, 1000, 5));
}

} // namespace
} // namespace loxa::engine
