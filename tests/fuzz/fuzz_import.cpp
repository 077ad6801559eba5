// Fuzz target: IMPort of a Clustal, FASTA or PHYLIP file.
//
// An input is a control line and the file. The control line's first character picks the
// format (c: Clustal, f: FASTA, p: PHYLIP, any other byte by its value), its second the data
// type (d: DNA, p: protein, else decided from the letters); what follows its first blank is
// typed after the command, as the answers to the Clustal questions (the numbers of taxa and
// positions) and the commands after them.

#include <fstream>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/interpreter_run.h"

namespace loxa::fuzz {

namespace {

std::string Format(unsigned char c) {
    switch (c) {
    case 'c':
        return "clustal";
    case 'f':
        return "fasta";
    case 'p':
        return "phylip";
    default:
        return c % 3 == 0 ? "clustal" : c % 3 == 1 ? "fasta" : "phylip";
    }
}

std::string DataType(char c) {
    return c == 'd' ? " datatype=dna" : c == 'p' ? " datatype=protein" : "";
}

} // namespace

void PrepareScratch(const std::filesystem::path&) {}

void RunInput(std::string_view input, const std::filesystem::path&) {
    const std::size_t eol = input.find('\n');
    const std::string_view control = input.substr(0, eol);
    const std::string_view file =
        eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
    std::ofstream("input.aln", std::ios::binary).write(file.data(), file.size());

    std::string typed = "import fromfile=input.aln format=";
    typed += control.empty() ? "clustal" : Format(control[0]);
    if (control.size() > 1) typed += DataType(control[1]);
    const std::size_t blank = control.find(' ');
    if (blank != std::string_view::npos) typed += "\n" + std::string(control.substr(blank + 1));
    RunInterpreter(typed, Questions::answered);
}

} // namespace loxa::fuzz
