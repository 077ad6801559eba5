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

namespace loxa::nexus::testing {

template <class A> class AssumptionsTestReader : public NxsReader {
public:
    NxsTaxaBlock taxa;
    A assumptions{&taxa};
    NxsCharactersBlock characters{&taxa, &assumptions};
    std::string error;

    AssumptionsTestReader() {
        Add(&taxa);
        Add(&assumptions);
        Add(&characters);
    }

    /// Executes @p text (without the #NEXUS line); true when no error was reported.
    bool Run(const std::string& text) {
        error.clear();
        std::istringstream in("#NEXUS\n" + text);
        NxsToken token(in);
        Execute(token);
        return error.empty();
    }

    void NexusError(NxsString msg, file_pos, long, long) override { error = msg; }

    std::string Report() {
        std::ostringstream out;
        assumptions.Report(out);
        return out.str();
    }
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
