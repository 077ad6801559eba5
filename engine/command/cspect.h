#ifndef LOXA_ENGINE_COMMAND_CSPECT_H
#define LOXA_ENGINE_COMMAND_CSPECT_H

/**
 * @file
 * @brief The command interpreter: the LOXA block and the NEXUS reader of the engine.
 */

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bootstrap/cvorura_bootstrap.h"
#include "engine/command/help_text.h"
#include "engine/command/mynxsassumptionsblock.h"
#include "engine/core/canalysis_parameters.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/output/split_support_tsv.h"
#include "engine/util/message_sink.h"
#include "engine/util/random_functions.h"
#include "engine/util/sink_stream_buf.h"
#include "nexus/nxsblock.h"
#include "nexus/nxscharactersblock.h"
#include "nexus/nxsdatablock.h"
#include "nexus/nxsdistancesblock.h"
#include "nexus/nxsreader.h"
#include "nexus/nxssetsblock.h"
#include "nexus/nxsstring.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstoken.h"
#include "nexus/nxstreesblock.h"

namespace loxa::engine {

class CAnalysis;
class CTrees;
struct OutputFileOptions;
struct VoruraBootstrapOptions;

/// Writes the header that begins every log file: program, version, start of program and log.
void printLogfileHeader(std::ostream& out);

/**
 * @brief The engine's command interpreter.
 *
 * It is the NEXUS block named LOXA, whose commands it interprets, and the reader with
 * which every data block is registered. It owns the data blocks, runs the prompt loop,
 * wraps each typed line into a one-command LOXA block, dispatches command keywords to
 * their handlers and reports errors with file, line and column.
 *
 * Command handlers are members named Handle<Command>; each group of commands lives in a
 * source file of its own (cspect_<group>.cpp), and the command table in cspect_commands.cpp
 * maps keywords to them.
 */
class CSpect : public nexus::NxsBlock, public nexus::NxsReader {
public:
    CSpect();
    ~CSpect() override;

    /// How a program run reads its commands; set before Run().
    struct RunMode {
        /// The commands are typed at a terminal: their errors do not count for the exit
        /// status, and a start file that fails is followed by the prompt.
        bool interactive = false;
        /// The prompt lines are read with line editing and a history.
        bool lineEditing = false;
    };
    void SetRunMode(RunMode mode) { runMode = mode; }
    /// The threads every analysis may use (0: every processor available to the process).
    void SetNumThreads(unsigned n) { numThreads = n; }

    /**
     * @brief Creates and registers the blocks, executes @p infile (if not null), then prompts
     * until Quit.
     *
     * In batch mode (the sink's) a start file that does not exist, or that met errors
     * without ending the run, ends it at once instead of leading to the prompt.
     */
    void Run(const char* infile);

    /// The exit status of the program run so far: EXIT_NOT_STARTED when the start file was
    /// not found, else EXIT_ERRORS when an error counts, else EXIT_CLEAN.
    int ExitStatus() const;

    /// The commands, in table order, as help describes them; the refusals are left out.
    static std::vector<CommandDescription> Commands();

    /// Wraps the line in @c next_command into a one-command LOXA block text.
    void PreprocessNextCommand();
    /**
     * @brief Executes the wrapped text in @c next_command: the boundary of a command, where
     * its errors (NxsException), internal errors (InternalError) and failures of the system
     * (no memory) are reported and end the command, not the program.
     */
    void HandleNextCommand();
    /// The first word of the command being handled, to name it in an error.
    std::string CommandWord() const;

    /// Where the interpreter, the analysis and everything they run report.
    MessageSink& Sink() { return sink; }
    /// The global and split-support parameters of the program run, with which the next
    /// analysis is built.
    const CAnalysis_Parameters& GetGlobalParameters() const { return globalParameters; }
    const CVorura_Parameters& GetVoruraParameters() const { return voruraParameters; }

    // As a block.
    unsigned CharLabelToNumber(nexus::NxsString label) override;
    unsigned TaxonLabelToNumber(nexus::NxsString label) override;
    void SkippingCommand(nexus::NxsString commandName) override;
    void Reset() override;
    void Read(nexus::NxsToken& token) override;

    // As the reader.
    bool EnteringBlock(const nexus::NxsToken& token, nexus::NxsString blockName) override;
    void ExitingBlock(const nexus::NxsToken& token, nexus::NxsString blockName) override;
    void NexusError(nexus::NxsString msg, nexus::file_pos pos, long line, long col) override;
    void NexusNotice(nexus::NxsString msg) override;
    void SkippingBlock(nexus::NxsString blockName) override;

    /**
     * @brief The block that holds the current alignment: the one of the characters and data
     * blocks that has read a whole matrix. Raises an error at @p token when neither or both
     * have one.
     */
    nexus::NxsCharactersBlock* RequestCurCharactersblock(const nexus::NxsToken& token);

    /// Discards the analysis object, with every result computed on it.
    void PurgeAnalysis();
    /// Where the numbers of a table computed on the current alignment come from: its file,
    /// its excluded characters and deleted taxa. Raises the error of
    /// RequestCurCharactersblock() at @p token when there is no alignment.
    TableSource CurrentTableSource(const nexus::NxsToken& token);
    /**
     * @brief Reads the file @p fn with @p read (an Execute() or Import() of it) so that the data
     * never end up half read: when @p read fails inside a data block (an error report or an
     * error that ends the command), every block is put back as it was before the file and the
     * user is told so. A failed command of a LOXA block in the file keeps what the file did
     * before it. True when the file was read without error.
     */
    bool ReadFileKeepingData(const nexus::NxsString& fn, const std::function<bool()>& read);

    /// Whether a file is being executed.
    bool inf_open() const { return !inf_list.empty(); }
    bool QuitNow() const { return quit_now; }

    /// The line being executed, after wrapping.
    std::string next_command;

private:
    void FactoryDefaults();
    /// Wraps and executes @p line as if it had been typed.
    void RunLine(const std::string& line);

    // Command handlers; the ";" that ends a command is read by its handler.
    void HandleEndblock(nexus::NxsToken& token);
    void HandleExecute(nexus::NxsToken& token);
    void HandleLog(nexus::NxsToken& token);
    void HandleHelp(nexus::NxsToken& token);
    void HandleShow(nexus::NxsToken& token);
    void HandleShowReferences(nexus::NxsToken& token);
    void HandleExset(nexus::NxsToken& token);
    void HandleInclude(nexus::NxsToken& token);
    void HandleExclude(nexus::NxsToken& token);
    void HandleDeleteTaxa(nexus::NxsToken& token);
    void HandleRestoreTaxa(nexus::NxsToken& token);
    void HandleAssume(nexus::NxsToken& token);
    void HandleImport(nexus::NxsToken& token);

    void HandleSetGlobalParameters(nexus::NxsToken& token);
    void HandleShowGlobalParameters(nexus::NxsToken& token);
    void HandleDetermineBasefrequencies(nexus::NxsToken& token);
    void HandleOutputBasefrequencies(nexus::NxsToken& token);
    void HandleOutputSequences(nexus::NxsToken& token);
    void HandleOutputConsensusSequence(nexus::NxsToken& token);
    /// Writes the parameters of @p flag (CAnalysis_Parameters::Show) of @p values after
    /// @p heading, each line after @p prefix, to the message channel and the log.
    void PrintGlobalParameters(const CAnalysis_Parameters& values, const char* heading,
                               const char* prefix, unsigned flag);

    void HandleComputeSplits(nexus::NxsToken& token);
    void HandleVoruraSetParameters(nexus::NxsToken& token);
    void HandleVoruraShowParameters(nexus::NxsToken& token);
    void HandleVoruraDetSupportingPos(nexus::NxsToken& token);
    void HandleVoruraMultiSplitsDetSupportingPos(nexus::NxsToken& token);
    void HandleVoruraOutputSupportingPos(nexus::NxsToken& token);
    void HandleVoruraOutputMultiSplitsSupportingPos(nexus::NxsToken& token);
    void HandleVoruraReport(nexus::NxsToken& token);
    /// Builds what a split-support command needs: the analysis, its splits and its split
    /// support; false (the reason printed) when the analysis cannot be built.
    bool PrepareVorura(const nexus::NxsToken& token);
    void HandleShowSplits(nexus::NxsToken& token);

    void HandleVoruraBootstrap(nexus::NxsToken& token);
    void HandleVoruraOutputBootstrap(nexus::NxsToken& token);
    /// The non-parametric bootstrap of VoruraBootstrap, on the analysis.
    void RunResampledBootstrap(const VoruraBootstrapOptions& options);
    /**
     * @brief The bootstrap of VoruraBootstrap on the replicates in its data file, each read
     * into blocks of its own, so that neither the interpreter's blocks nor its analysis are
     * touched; an error in the file ends the reading, the replicates before it stay.
     */
    void ReadBootstrapReplicates(const VoruraBootstrapOptions& options);

    void HandleMinEntropyCompute(nexus::NxsToken& token);
    void HandleMinEntropyOutput(nexus::NxsToken& token);

    /**
     * @brief The analysis object of the alignment in @p theCharacters, with the settings of
     * the program run: its active taxa in order, their labels with blanks as underscores,
     * and its active characters with their original numbers, and the trees of a trees block
     * the user gave, whose leaves are resolved to the analysis' rows when they are scored.
     *
     * With @p replicate, the alignment is a replicate of a bootstrap data file: it gets no
     * trees, and when its order is as long as the alignment's active taxa, the k-th active
     * taxon goes to row order[k] - 1 (a replicate whose taxa come in another order than the
     * original's; the order must be a permutation).
     *
     * Null, after printing why, when the alignment cannot be analysed:
     * more than 256 or fewer than two active taxa, gaps to be treated as missing without a
     * missing symbol, or a state without a symbol of its own.
     */
    struct ReplicateRows {
        /// The 1-based row of each taxon of the replicate; empty: the rows in order.
        std::vector<unsigned> order;
    };
    std::unique_ptr<CAnalysis> InitAnalysis(nexus::NxsCharactersBlock* theCharacters,
                                            const ReplicateRows* replicate = nullptr);
    /**
     * @brief The trees of the trees block, with the taxa their leaves can name: the taxa of
     * the taxa block, taxon i in the analysis row @p rowOfTaxon[i] (or CTreeTaxa::DELETED or
     * CTreeTaxa::WITHOUT_SEQUENCE).
     */
    std::unique_ptr<CTrees> CopyTrees(std::vector<int> rowOfTaxon) const;
    /**
     * @brief The code of the cell of row @p i, storage column @p j: -3 for a gap, -2 for
     * missing data and for a cell of two or more states, otherwise its state's position in
     * the symbol list.
     */
    static int myGetStateChar(const nexus::NxsCharactersBlock* theCharacters, unsigned i,
                              unsigned j);
    /**
     * @brief The analysis object, built from the current alignment when there is none;
     * null when it cannot be built (the reason has been printed). Raises the error of
     * RequestCurCharactersblock() at @p token when no alignment has been read.
     */
    CAnalysis* RequestAnalysis(const nexus::NxsToken& token);

    struct SelectionCommand;
    /// Reads a set expression (with an optional "/ only") and applies it to the current
    /// alignment's characters or taxa.
    void ApplySelection(nexus::NxsToken& token, const SelectionCommand& command);
    /// Says how many characters of @p block are now excluded, or (@p ofTaxa) which taxa are
    /// deleted.
    void ReportSelection(const nexus::NxsCharactersBlock& block, bool ofTaxa);

    /// The channel to which a command writes its output when no file is named.
    enum class Channel { results, messages };
    /**
     * @brief Writes a command's output where its options send it.
     *
     * With a FIle option the output goes to that file (after the overwrite question) and
     * "<savedWhat> saved to\nfile: ..." is printed; when the file cannot be written the
     * command's abort message names @p commandInAbort (as the command writes its name,
     * with its parentheses or quotes). Otherwise it goes to @p channel and, while the log is
     * open, once more to the log, where @p write is told that it writes the log copy.
     * A file ends with an empty line unless @p end says it ends as written (a table for
     * scripts, where an empty last line would read as an empty record).
     */
    enum class FileEnd { emptyLine, asWritten };
    static FileEnd FileEndOf(SupportTableFormat format) {
        return format == SupportTableFormat::tsv ? FileEnd::asWritten : FileEnd::emptyLine;
    }
    void WriteOutput(const OutputFileOptions& options, Channel channel, const char* savedWhat,
                     const char* commandInAbort,
                     const std::function<void(std::ostream&, bool logCopy)>& write,
                     FileEnd end = FileEnd::emptyLine);

    struct CommandEntry;
    static const CommandEntry commandTable[];

    /// Keeps a file on the list of files being executed while it lives.
    class ExecutingFile {
    public:
        ExecutingFile(CSpect& spect, const nexus::NxsString& name, const std::string& canonical);
        ~ExecutingFile();
        ExecutingFile(const ExecutingFile&) = delete;
        ExecutingFile& operator=(const ExecutingFile&) = delete;

    private:
        CSpect& spect;
    };

    /// Declared first, so that it outlives everything that reports through it.
    MessageSink sink;
    /// The questions of the Clustal import, asked on the message channel, so that they never
    /// mix with results sent to standard output.
    SinkStreamBuf importQuestionBuffer{sink, SinkStreamBuf::Target::console};
    std::ostream importQuestions{&importQuestionBuffer};
    std::vector<nexus::NxsString> inf_list;
    /// The canonical paths of the files in inf_list, to refuse a file that executes itself.
    std::vector<std::string> inf_paths;
    /// The file being imported, while it is.
    nexus::NxsString importFile;
    /// The file from which the current alignment was read.
    nexus::NxsString alignmentFile;
    bool quit_now = false;
    nexus::NxsString logfname;
    RunMode runMode;
    unsigned numThreads = 0;
    /// The start file was not found.
    bool startFileMissing = false;
    /// The errors of commands typed at a terminal, which do not count for the exit status.
    unsigned typedErrors = 0;

    /// The settings of the program run, copied into each new analysis object.
    CAnalysis_Parameters globalParameters;
    CVorura_Parameters voruraParameters;

    /// The data blocks, made by Run().
    std::unique_ptr<nexus::NxsTreesBlock> trees;
    std::unique_ptr<myNxsAssumptionsBlock> assumptions;
    std::unique_ptr<nexus::NxsTaxaBlock> taxa;
    std::unique_ptr<nexus::NxsCharactersBlock> characters;
    std::unique_ptr<nexus::NxsDataBlock> data;
    std::unique_ptr<nexus::NxsDistancesBlock> distances;
    /// Reads its character and taxon sets into the assumptions block.
    std::unique_ptr<nexus::NxsSetsBlock> sets;
    /// Owned; null while no analysis object exists.
    std::unique_ptr<CAnalysis> analysis;
    /// The frozen splits of the last VoruraBootstrap and their replicates; it outlives the
    /// analysis it was made from.
    std::unique_ptr<CVorura_Bootstrap> bootstrap;
    /// The random numbers of the resampled replicates, seeded by each VoruraBootstrap.
    RandomGenerator bootstrapRandom;
    /// Counts the calls of PurgeAnalysis(): an analysis that has outlived a file read was
    /// built on the data as they are.
    unsigned long analysisPurges = 0;
};

} // namespace loxa::engine

#endif
