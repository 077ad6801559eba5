#ifndef LOXA_TESTS_NEXUS_ASSUMPTIONS_TEST_READER_H
#define LOXA_TESTS_NEXUS_ASSUMPTIONS_TEST_READER_H

// A reader with a taxa, an assumptions (of type A) and a characters block, registered as the
// engine registers them, that keeps the last error it was told about.

#include <sstream>
#include <string>

#include "nexus/nxsassumptionsblock.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsreader.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstoken.h"
#include "nexus_test_reader.h"

namespace loxa::nexus::testing {

template <class A> class AssumptionsTestReader : public ErrorKeepingReader {
public:
    NxsTaxaBlock taxa;
    A assumptions{&taxa};
    NxsCharactersBlock characters{&taxa, &assumptions};

    AssumptionsTestReader() {
        Add(&taxa);
        Add(&assumptions);
        Add(&characters);
    }

    std::string Report() { return ErrorKeepingReader::Report(assumptions); }
};

/// Four taxa and a DNA matrix of ten characters.
inline const char* kTaxaAndCharacters =
    "begin taxa; dimensions ntax=4; taxlabels Homo Pan 'Gorilla gorilla' Pongo; end;\n"
    "begin characters; dimensions nchar=10; format datatype=dna;\n"
    "  charlabels c1 c2 c3 c4 c5 c6 c7 c8 c9 c10;\n"
    "  matrix Homo ACGTACGTAC Pan ACGTACGTAC 'Gorilla gorilla' ACGTACGTAC Pongo ACGTACGTAC;\n"
    "end;\n";

} // namespace loxa::nexus::testing

#endif
