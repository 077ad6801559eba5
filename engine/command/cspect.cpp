#include "engine/command/cspect.h"

#include "engine/core/canalysis.h"

#include <iostream>
#include <sstream>

#include "engine/command/console.h"
#include "engine/command/constants.h"
#include "engine/command/mynexustoken.h"
#include "engine/util/time_and_resource_usage.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

CSpect::CSpect() : sink(std::cerr, std::cout) {
    id = BLOCKID;
    FactoryDefaults();
}

CSpect::~CSpect() {
    for (nexus::NxsBlock* b :
         std::initializer_list<nexus::NxsBlock*>{data, distances, characters, trees, taxa}) {
        if (b) Detach(b);
    }
    delete data;
    delete distances;
    delete characters;
    delete assumptions;
    delete trees;
    delete taxa;
    delete analysis;
}

void CSpect::FactoryDefaults() {
    isEmpty = true;
    quit_now = false;
    next_command.clear();
}

void CSpect::Run(const char* infile) {
    taxa = new nexus::NxsTaxaBlock();
    trees = new nexus::NxsTreesBlock(taxa);
    assumptions = new myNxsAssumptionsBlock(taxa);
    characters = new nexus::NxsCharactersBlock(taxa, assumptions);
    distances = new nexus::NxsDistancesBlock(taxa);
    data = new nexus::NxsDataBlock(taxa, assumptions);
    Add(taxa);
    Add(trees);
    Add(assumptions);
    Add(characters);
    Add(distances);
    Add(data);
    Add(this);
    quit_now = false;

    if (infile) {
        // The name is quoted so that blanks, quotes or ";" in it cannot change the command.
        next_command = "exe '";
        for (const char* p = infile; *p; ++p) {
            if (*p == '\'') next_command += '\'';
            next_command += *p;
        }
        next_command += "'";
        PreprocessNextCommand();
        HandleNextCommand();
    }

    while (!quit_now) {
        sink.Console(std::string("\n") + PROMPT);
        const LineEnd end = ReadInputLine(next_command, COMMAND_MAXLEN);
        if (end == LineEnd::overflow)
            sink.Console("\nError: the length of any one command cannot exceed " +
                         std::to_string(COMMAND_MAXLEN) + " characters\n");
        if (!next_command.empty()) {
            PreprocessNextCommand();
            HandleNextCommand();
        }
        if (end == LineEnd::eof && !quit_now) {
            // End of input ends the run as Quit does.
            next_command = "quit";
            PreprocessNextCommand();
            HandleNextCommand();
        }
    }
}

void CSpect::PreprocessNextCommand() {
    std::size_t n = next_command.size();
    while (n > 0 && (next_command[n - 1] == ' ' || next_command[n - 1] == '\t' ||
                     next_command[n - 1] == '\n'))
        --n;
    next_command.resize(n);
    if (next_command.empty() || next_command.back() != ';') next_command += ';';
    next_command = ";" + next_command + "end;";
}

void CSpect::HandleNextCommand() {
    std::istringstream cmdin(next_command);
    MyNexusToken token(cmdin, sink);
    try {
        Read(token);
    } catch (const NxsException& x) {
        NexusError(x.msg, x.pos, x.line, x.col);
    }
    sink.Flush();
}

unsigned CSpect::CharLabelToNumber(NxsString) {
    return 0;
}

unsigned CSpect::TaxonLabelToNumber(NxsString) {
    return 0;
}

void CSpect::Reset() {}

void CSpect::SkippingCommand(NxsString commandName) {
    sink.Line("Skipping unknown command (" + commandName + ")");
}

bool CSpect::EnteringBlock(const NxsToken& token, NxsString blockName) {
    if (blockName == "CHARACTERS" && taxa->IsEmpty())
        ThrowError("A CHARACTERS block in a NEXUS file must be proceeded by a TAXA block.\n"
                   "This problem can be solved by either providing a TAXA block or by\n"
                   "rename the CHARACTERS block to a DATA block.",
                   token);
    // A new taxon list or alignment makes everything read against the old one stale.
    if (blockName == "TAXA" || blockName == "CHARACTERS" || blockName == "DATA") {
        trees->Reset();
        characters->Reset();
        data->Reset();
        assumptions->Reset();
        distances->Reset();
    }
    if (blockName == "TAXA" || blockName == "CHARACTERS" || blockName == "DATA" ||
        blockName == "TREES" || blockName == "ASSUMPTIONS")
        PurgeAnalysis();
    sink.Line("Reading " + blockName + " block.");
    return true;
}

void CSpect::ExitingBlock(const NxsToken&, NxsString) {}

nexus::NxsCharactersBlock* CSpect::RequestCurCharactersblock(const NxsToken& token) {
    // Only a block that has read its whole matrix holds an alignment: one that failed before
    // or inside its MATRIX command is not empty, but must not be analysed.
    const bool inCharacters = characters->HasMatrix();
    const bool inData = data->HasMatrix();
    if (inCharacters && inData)
        ThrowError("Major inconsitency: The CHARACTERS block and the DATA block are both "
                   "non-empty.\n This situation should never occur.",
                   token);
    if (inCharacters) return characters;
    if (inData) return data;
    ThrowError("No CHARACTERS block or DATA block has been red in.\n"
               "Use the command \"exe filename\" to read in a nexus file with\n"
               "a CHARACTERS or DATA block before executing this command.",
               token);
}

void CSpect::SkippingBlock(NxsString blockName) {
    sink.Line("Skipping unknown block (" + blockName + ").");
}

void CSpect::NexusError(NxsString msg, nexus::file_pos, long line, long col) {
    sink.Error("\n" + msg + "\n");
    if (inf_open()) {
        sink.Line("File: " + inf_list.back());
        sink.Line("Line:   " + std::to_string(line));
        sink.Line("Column: " + std::to_string(col));
    }
}

} // namespace loxa::engine
