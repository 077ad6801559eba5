#ifndef LOXA_TESTS_ENGINE_CORE_SIGBITS_GUARD_H
#define LOXA_TESTS_ENGINE_CORE_SIGBITS_GUARD_H

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/taxon_set.h"

namespace loxa::engine {

using Set = TaxonSet;

/// Sets the program-wide number of significant bits for one test and restores it after.
class SigBits {
public:
    explicit SigBits(unsigned n) : saved(Set::getsigbits()) { EXPECT_TRUE(Set::setsigbits(n)); }
    ~SigBits() { Set::setsigbits(saved); }
    SigBits(const SigBits&) = delete;
    SigBits& operator=(const SigBits&) = delete;

private:
    unsigned saved;
};

/// The set of the given bits.
inline Set Bits(std::initializer_list<unsigned> bits) {
    Set s;
    for (unsigned b : bits) s.set(b);
    return s;
}

} // namespace loxa::engine

#endif
