#ifndef LOXA_TESTS_ENGINE_CORE_TAXON_SETS_H
#define LOXA_TESTS_ENGINE_CORE_TAXON_SETS_H

#include <initializer_list>
#include <ostream>

#include "engine/core/taxon_set.h"

namespace loxa::engine {

using Set = TaxonSet;

/// The set of the given bits.
inline Set Bits(std::initializer_list<unsigned> bits) {
    Set s;
    for (unsigned b : bits) s.set(b);
    return s;
}

/// How test failures show a taxon set: its bits, "{0,2,5}".
inline void PrintTo(const Set& s, std::ostream* os) {
    *os << '{';
    const char* sep = "";
    s.for_each_set_bit([&](unsigned i) {
        *os << sep << i;
        sep = ",";
    });
    *os << '}';
}

} // namespace loxa::engine

#endif
