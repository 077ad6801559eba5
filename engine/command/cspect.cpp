/*
 * Runs commands by turning each one, typed or built internally, into the text of a small block and
 * feeding it to the NEXUS reader machinery. Run() creates and registers the data blocks, executes
 * the start file, then loops at the prompt; each command goes through PreprocessNextCommand() and
 * then HandleNextCommand(), which share next_command. The remaining methods are callbacks of the
 * reader: they drop stale data when a new block begins and report through the sink. The sink's
 * error count links the parts, since the batch exit and ExitStatus() are both decided from it.
 */
#include "engine/command/cspect.h"

#include "engine/core/canalysis.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>

#include "engine/command/console.h"
#include "engine/command/constants.h"
#include "engine/command/input_file_name.h"
#include "engine/command/line_editor.h"
#include "engine/command/mynexustoken.h"
#include "engine/util/internal_error.h"
#include "engine/util/time_and_resource_usage.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

// The data blocks do not exist yet: Run() makes them, so the callbacks that dereference them need
// Run() first.
CSpect::CSpect() : sink(std::cerr, std::cout) {
    id = BLOCKID;
    FactoryDefaults();
}

CSpect::~CSpect() {
    for (nexus::NxsBlock* b : std::initializer_list<nexus::NxsBlock*>{
             sets.get(), data.get(), distances.get(), characters.get(), trees.get(), taxa.get()}) {
        // The pointers are still null when Run() was never called.
        if (b) Detach(b);
    }
    // The analysis first, then every block before the taxa it refers to.
    analysis.reset();
    sets.reset();
    data.reset();
    distances.reset();
    characters.reset();
    assumptions.reset();
    trees.reset();
    taxa.reset();
}

void CSpect::FactoryDefaults() {
    isEmpty = true;
    quit_now = false;
    next_command.clear();
}

void CSpect::Run(const char* infile) {
    // The taxa block comes first and the assumptions block before characters, data and sets,
    // because the later constructors take pointers to the earlier blocks.
    taxa = std::make_unique<nexus::NxsTaxaBlock>();
    trees = std::make_unique<nexus::NxsTreesBlock>(taxa.get());
    assumptions = std::make_unique<myNxsAssumptionsBlock>(taxa.get());
    characters = std::make_unique<nexus::NxsCharactersBlock>(taxa.get(), assumptions.get());
    distances = std::make_unique<nexus::NxsDistancesBlock>(taxa.get());
    data = std::make_unique<nexus::NxsDataBlock>(taxa.get(), assumptions.get());
    sets = std::make_unique<nexus::NxsSetsBlock>(assumptions.get());
    characters->SetImportConsole(std::cin, importQuestions);
    data->SetImportConsole(std::cin, importQuestions);
    Add(taxa.get());
    Add(trees.get());
    Add(assumptions.get());
    Add(characters.get());
    Add(distances.get());
    Add(data.get());
    Add(sets.get());
    Add(this);
    quit_now = false;

    if (infile) {
        // A missing file only sets the flag here; the exe command still runs. In an interactive
        // run the prompt follows, but the flag stays set and decides the exit status.
        startFileMissing = !ExistingInputFile(infile);
        // The name is quoted so that blanks, quotes or ";" in it cannot change the command.
        next_command = "exe '";
        // A quote inside the name is doubled, so it's.nex becomes exe 'it''s.nex'.
        for (const char* p = infile; *p; ++p) {
            if (*p == '\'') next_command += '\'';
            next_command += *p;
        }
        next_command += "'";
        PreprocessNextCommand();
        HandleNextCommand();
        if (sink.IsBatch() && !quit_now) {
            // Nobody waits at the prompt of a batch run: a script that could not run to its
            // end ends the run.
            if (startFileMissing) return;
            if (sink.ErrorCount() > 0) {
                sink.Line("\nThe start file met errors; in batch mode the run ends here.");
                RunLine("quit");
            }
        }
    }

    std::unique_ptr<LineEditor> editor;
    if (runMode.lineEditing)
        editor = std::make_unique<LineEditor>(stdin, stderr, LineEditor::HistoryFileInHome());
    while (!quit_now) {
        // Taken before the line is read, so that an overlong line is counted among the typed
        // errors too.
        const unsigned errorsBefore = sink.ErrorCount();
        sink.Console("\n");
        LineEnd end;
        if (editor) {
            end = editor->ReadLine(PROMPT, next_command, COMMAND_MAXLEN);
        } else {
            sink.Console(PROMPT);
            end = ReadInputLine(next_command, COMMAND_MAXLEN);
        }
        // The error does not discard the line: the part that was stored is still executed below.
        if (end == LineEnd::overflow)
            sink.Error("\nError: the length of any one command cannot exceed " +
                       std::to_string(COMMAND_MAXLEN) + " characters\n");
        // The text is tested before the end of input, so a last line without a line end still
        // runs. If that line itself quits, no second quit follows.
        if (!next_command.empty()) {
            PreprocessNextCommand();
            HandleNextCommand();
        }
        // End of input ends the run as Quit does.
        if (end == LineEnd::eof && !quit_now) RunLine("quit");
        if (runMode.interactive) typedErrors += sink.ErrorCount() - errorsBefore;
    }
}

void CSpect::RunLine(const std::string& line) {
    next_command = line;
    PreprocessNextCommand();
    HandleNextCommand();
}

// Errors typed at a terminal are subtracted: with 2 errors from the start file and 1 typed, 3 > 1
// gives EXIT_ERRORS; with the typed one alone, 1 > 1 fails and the run is clean.
int CSpect::ExitStatus() const {
    if (startFileMissing) return EXIT_NOT_STARTED;
    return sink.ErrorCount() > typedErrors ? EXIT_ERRORS : EXIT_CLEAN;
}

// Both "log stop" and "log stop; " become ";log stop;end;": trailing blanks go first, so that an
// existing ";" is found and not doubled. A line of blanks becomes ";;end;". Call it once per line,
// as a second call would wrap the wrapped text again.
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
    } catch (const InternalError& x) {
        // The specific handlers must stay ahead of std::exception, which would otherwise take
        // std::bad_alloc and lose its message.
        sink.Error(std::string("\n") + x.what() + "\n");
    } catch (const std::bad_alloc&) {
        sink.Error("\nError: There is not enough memory for the command \"" + CommandWord() +
                   "\"; it has been abandoned. Close other programs to free "
                   "memory, or work on a smaller data set.\n");
    } catch (const std::exception& x) {
        sink.Error(std::string("\nError: ") + x.what() + "\n");
    }
    sink.Flush();
}

// For ";exe 'a.nex';end;" the word runs from position 1 to 4, giving "exe". An empty command,
// ";;end;", yields "end".
std::string CSpect::CommandWord() const {
    // next_command is ";<command>;end;" with the typed text in the middle.
    const std::size_t begin = next_command.find_first_not_of("; \t\r\n");
    if (begin == std::string::npos) return {};
    const std::size_t end = next_command.find_first_of("; \t\r\n=", begin);
    return next_command.substr(begin, end - begin);
}

unsigned CSpect::CharLabelToNumber(NxsString) {
    return 0;
}

unsigned CSpect::TaxonLabelToNumber(NxsString) {
    return 0;
}

void CSpect::Reset() {}

void CSpect::SkippingCommand(NxsString commandName) {
    sink.Error("Skipping unknown command (" + commandName + ")\n");
}

bool CSpect::EnteringBlock(const NxsToken& token, NxsString blockName) {
    // Tested before anything is reset, so a refused CHARACTERS block leaves the earlier data in
    // place.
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
    // New trees or assumptions leave the alignment alone, but the analysis was built with the old
    // ones and has to go.
    if (blockName == "TAXA" || blockName == "CHARACTERS" || blockName == "DATA" ||
        blockName == "TREES" || blockName == "ASSUMPTIONS")
        PurgeAnalysis();
    // With nested files the last entry is the innermost one, the file that holds the block; with
    // no file being executed the alignment comes from an import.
    if (blockName == "CHARACTERS" || blockName == "DATA")
        alignmentFile = inf_open() ? inf_list.back() : importFile;
    sink.Line("Reading " + blockName + " block.");
    return true;
}

void CSpect::ExitingBlock(const NxsToken&, NxsString) {}

nexus::NxsCharactersBlock* CSpect::RequestCurCharactersblock(const NxsToken& token) {
    // Only a block that has read its whole matrix holds an alignment: one that failed before
    // or inside its MATRIX command is not empty, but must not be analysed.
    const bool inCharacters = characters->HasMatrix();
    const bool inData = data->HasMatrix();
    // EnteringBlock() resets both blocks before either is read, so two matrices at once mean that
    // this rule was broken.
    if (inCharacters && inData)
        ThrowError("Major inconsitency: The CHARACTERS block and the DATA block are both "
                   "non-empty.\n This situation should never occur.",
                   token);
    if (inCharacters) return characters.get();
    if (inData) return data.get();
    ThrowError("No CHARACTERS block or DATA block has been red in.\n"
               "Use the command \"exe filename\" to read in a nexus file with\n"
               "a CHARACTERS or DATA block before executing this command.",
               token);
}

void CSpect::NexusNotice(NxsString msg) {
    sink.Line(msg);
}

// Reported as a plain line, unlike an unknown command, which goes to the sink as an error.
void CSpect::SkippingBlock(NxsString blockName) {
    sink.Line("Skipping unknown block (" + blockName + ").");
}

void CSpect::NexusError(NxsString msg, nexus::file_pos, long line, long col) {
    sink.Error("\n" + msg + "\n");
    // Without an open file the position would refer to the wrapped text in next_command, not to
    // what the user typed, so it is left out.
    if (inf_open()) {
        sink.Line("File: " + inf_list.back());
        sink.Line("Line:   " + std::to_string(line));
        sink.Line("Column: " + std::to_string(col));
    }
}

} // namespace loxa::engine
