// Fuzz target: command lines typed at the prompt after a small alignment, with sets, an
// exclusion set, trees and distances, has been executed. Questions (replacing a file) are
// answered by the lines that follow.

#include <fstream>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/interpreter_run.h"

namespace loxa::fuzz {

namespace {

const char* const kAlignment = R"(#NEXUS
BEGIN TAXA;
    DIMENSIONS NTAX=5;
    TAXLABELS Homo Pan Gorilla Pongo Hylobates;
END;
BEGIN CHARACTERS;
    DIMENSIONS NCHAR=12;
    FORMAT DATATYPE=DNA GAP=- MISSING=?;
    MATRIX
    Homo       ATGCCCAAAGGG
    Pan        ATGCCTAAAGGA
    Gorilla    ATGCCGAAGRGC
    Pongo      ATACCTAAAGT?
    Hylobates  ATTCCAAAC-GG
    ;
END;
BEGIN SETS;
    CHARSET pos3 = 3-.\3;
    CHARSET first = 1-6;
    TAXSET apes = 1-4;
END;
BEGIN ASSUMPTIONS;
    EXSET ends = 1 12;
END;
BEGIN TREES;
    TREE species = (((Homo,Pan),Gorilla),Pongo,Hylobates);
END;
BEGIN DISTANCES;
    FORMAT TRIANGLE=LOWER DIAGONAL LABELS;
    MATRIX
    Homo       0
    Pan        1 0
    Gorilla    2 2 0
    Pongo      3 3 3 0
    Hylobates  4 4 4 4 0
    ;
END;
)";

} // namespace

void PrepareScratch(const std::filesystem::path& scratch) {
    std::ofstream(scratch / "alignment.nex") << kAlignment;
}

void RunInput(std::string_view input, const std::filesystem::path& scratch) {
    RunInterpreter("exe '" + (scratch / "alignment.nex").string() + "'\n" + std::string(input),
                   Questions::answered);
}

} // namespace loxa::fuzz
