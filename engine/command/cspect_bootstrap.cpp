// The bootstrap commands: VoruraBootstrap and PrVoruraBootstrap.

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/bootstrap/analysis_bootstrap.h"
#include "engine/command/command_options.h"
#include "engine/command/cspect.h"
#include "engine/command/mynexustoken.h"
#include "engine/command/replicate_file_reader.h"
#include "engine/core/canalysis.h"
#include "engine/output/bootstrap_table.h"
#include "engine/output/sequence_output.h"
#include "engine/support/analysis_support.h"
#include "engine/util/progress.h"
#include "engine/util/time_and_resource_usage.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// A replicate read from a file is shown in blocks of this many positions.
constexpr unsigned POSITIONS_PER_BLOCK = 50;

/// The units of work a bootstrap's progress is counted in.
constexpr std::uint64_t PROGRESS_UNITS = 1000;

/// Whether @p order holds each number from 1 to @p n once.
bool IsPermutation(const std::vector<unsigned>& order, unsigned n) {
    // With exactly n entries, all in range and none repeated, no number can be missing. For n = 3,
    // the order 2 3 1 passes and 1 1 3 fails at the second 1.
    if (order.size() != n) return false;
    // One entry more than n lets the numbers index directly; entry 0 stays unused.
    std::vector<bool> seen(n + 1, false);
    for (const unsigned k : order) {
        // The range tests stand before seen[k] because they guard the index.
        if (k < 1 || k > n || seen[k]) return false;
        seen[k] = true;
    }
    return true;
}

} // namespace

// Checks everything that can be checked before any work starts, then freezes the splits of the
// analysed data set in a new container and fills it either by resampling or from a file of
// replicates. Both ways find their input in the members analysis and bootstrap.
void CSpect::HandleVoruraBootstrap(NxsToken& token) {
    // The current alignment is needed; without one the command ends before its options.
    RequestCurCharactersblock(token);
    VoruraBootstrapOptions options;
    options.echo = &sink.Results();
    VoruraBootstrapOptionTable().ReadAll(token, options, "VoruraBootstrap");
    if (!analysis || !IsVoruraInitialised(*analysis))
        ThrowError("Error while handling the \"VoruraBootstrap\" command:\nBootstrap values can "
                   "only be determined after the original data set has been analysed with the "
                   "\"VoruraMultiSplitsDetSupPos\" command.",
                   token);
    const unsigned numTaxa = analysis->GetNumTaxa();
    // An empty order means that none was given. InitAnalysis uses each number less one as a row
    // index, so a 0 or a number above the taxon count must be stopped here.
    if (!options.taxaOrder.empty() && !IsPermutation(options.taxaOrder, numTaxa))
        ThrowError("Error: The \"taxaOrder\" option must list every taxon number from 1 to " +
                       std::to_string(numTaxa) +
                       " exactly once: the k-th number is the taxon of the current data set "
                       "that the k-th taxon of each replicate stands for.",
                   token);
    // Resampling draws from the positions of the current data set; without any there is
    // nothing to draw from.
    if (options.dataFile.empty() && analysis->GetNumPos() == 0)
        ThrowError("Error while handling the \"VoruraBootstrap\" command:\nThere are no "
                   "positions to resample: every character of the alignment is excluded.\n"
                   "Include characters again (INclude) and repeat VoruraMultiSplitsDetSupPos "
                   "before VoruraBootstrap, or give the replicates in a file with Datafile=.",
                   token);
    // Only a note: the command goes on and the order has no effect.
    if (!options.taxaOrder.empty() && options.dataFile.empty())
        sink.Line("Note: The \"taxaOrder\" option applies to the replicates of a data file "
                  "only; the resampled replicates keep the taxa in their rows.");

    TimeAndResourceUsage tru;
    CAnalysis::BeginAnalysis(tru);
    // The container of the last bootstrap stays when no splits can be frozen.
    std::unique_ptr<CVorura_Bootstrap> frozen =
        Vorura_InitBootstrap(*analysis, options.Print(), options.numReplicates);
    if (!frozen) return;
    // Replaces the results of an earlier bootstrap, and has to precede the two calls below, which
    // work on the member and not on a parameter.
    bootstrap = std::move(frozen);
    if (options.dataFile.empty())
        RunResampledBootstrap(options);
    else
        ReadBootstrapReplicates(options);
    analysis->EndAnalysis(tru);
    sink.Line("");
}

void CSpect::RunResampledBootstrap(const VoruraBootstrapOptions& options) {
    // A seed of 0 counts as not given, and the clock in seconds takes its place. The number
    // actually used is stored with the results and printed.
    const unsigned long seed =
        options.seed ? options.seed : static_cast<unsigned long>(std::time(nullptr));
    bootstrapRandom.init_random(seed);
    // The origin is copied, changed in one field and set again, which keeps whatever its other
    // fields already hold.
    BootstrapOrigin origin = bootstrap->GetOrigin();
    origin.seed = seed;
    bootstrap->SetOrigin(std::move(origin));
    sink.Line("Performing non-parametric bootstrap analysis:\n   Analysis started at " +
              Current_TimeString() +
              ".\n   Number of bootstrap replicates: " + std::to_string(options.numReplicates) +
              "\n   Random number seed: " + std::to_string(seed) + "\n");
    Progress progress = sink.StartProgress("Bootstrap", PROGRESS_UNITS);
    // Shared by two callbacks: the progress callback of the run writes it and the detail text
    // reads it.
    unsigned done = 0;
    progress.SetDetail([&] {
        return std::to_string(done) + " of " + std::to_string(options.numReplicates) +
               " replicates";
    });
    BootstrapRunOptions run;
    run.numThreads = analysis->GetNumThreads();
    // The count is stored before the update so that a detail text made during the update shows the
    // new number. A fraction of 0.25 becomes 250 of the 1000 units.
    run.progress = [&](const BootstrapProgress& p) {
        done = p.done;
        progress.Update(static_cast<std::uint64_t>(p.fraction * PROGRESS_UNITS));
    };
    RunNonParametricBootstrap(*analysis, *bootstrap, bootstrapRandom, options.numReplicates, run);
}

// Analyses every data set of the file as one replicate. The reader drives the work through the
// callbacks in events, which refer to local variables of this method and so must not outlive it.
void CSpect::ReadBootstrapReplicates(const VoruraBootstrapOptions& options) {
    sink.Line("Performing bootstrap analysis with user supplied data sets.");
    BootstrapOrigin origin = bootstrap->GetOrigin();
    origin.dataFile = options.dataFile;
    origin.taxaOrder = options.taxaOrder;
    bootstrap->SetOrigin(std::move(origin));
    // Binary mode avoids newline translation, so that stream positions can be compared with the
    // file size in bytes.
    std::ifstream in(options.dataFile, std::ios::binary | std::ios::in);
    std::error_code ec;
    // This form reports failure through ec instead of throwing; the progress then starts with a
    // total of 0.
    const auto size = std::filesystem::file_size(options.dataFile.c_str(), ec);
    // The share of the file read stands for the share of the work done.
    Progress progress = sink.StartProgress("Bootstrap", ec ? 0 : size);
    progress.SetDetail(
        [this] { return std::to_string(bootstrap->GetNumReplicates()) + " replicates done"; });
    const ReplicateRows rows{options.taxaOrder};
    CReplicateFileReader::Events events;
    events.replicateNumber = [this] { return bootstrap->GetNumCompleteBootstrapRepetitions(); };
    // Builds a separate analysis for the replicate, shows it, adds its result to bootstrap and
    // destroys it on return, so the replicates are not held in memory together. The analysis of
    // the original data is not replaced.
    events.analyse = [&](const NxsToken& token, NxsCharactersBlock& block) {
        sink.Line("Bootstrap data set will be analysed.");
        // Prints its own reason on failure, which is what "see above" in the message below points
        // to.
        const std::unique_ptr<CAnalysis> replicate = InitAnalysis(&block, &rows);
        if (!replicate)
            ThrowError("Error: The data set of bootstrap replicate " +
                           std::to_string(bootstrap->GetNumCompleteBootstrapRepetitions()) +
                           " cannot be analysed (see above).\nThe bootstrap analysis has been "
                           "aborded.",
                       token);
        // The alignment is shown before the taxon count is compared, so the user also sees a data
        // set that is then rejected.
        std::ostringstream shown;
        OutputAllSequences(shown, *replicate, SequenceFormat::nexus, POSITIONS_PER_BLOCK);
        sink.Console(shown.str());
        // An order that does not fit the replicate's taxon count is ignored by InitAnalysis, so
        // such a data set arrives here and gets this message.
        if (replicate->GetNumTaxa() != bootstrap->GetNumTaxa())
            ThrowError("Error: The data set in the bootstrap analysis has not the same number of "
                       "taxa as the original data set.\nThe bootstrap analysis has been aborded.",
                       token);
        Vorura_DoBootstrap(*replicate, *bootstrap, replicate->GetNumThreads());
        // A stream can report -1 as its position, and converted to an unsigned type that would be
        // an enormous amount of progress; the maximum turns it into 0.
        progress.Update(
            static_cast<std::uint64_t>(std::max<nexus::file_pos>(0, token.GetFilePosition())));
    };
    events.error = [this](const NxsString& msg, nexus::file_pos pos, long line, long col) {
        NexusError(msg, pos, line, col);
    };
    CReplicateFileReader reader(sink, std::move(events));
    // Lives to the end of the method, so it still exists while the handler below reports an error.
    const ExecutingFile executing(*this, options.dataFile, options.dataFile);
    MyNexusToken ftoken(in, sink);
    try {
        reader.Execute(ftoken, true);
    } catch (const nexus::NxsException& x) {
        NexusError(x.msg, x.pos, x.line, x.col);
    }
}

void CSpect::HandleVoruraOutputBootstrap(NxsToken& token) {
    PrVoruraBootstrapOptions options;
    PrVoruraBootstrapOptionTable().ReadAll(token, options, "PrVoruraBootstrap");
    // The order of the tests matters, since the analysis may be dereferenced only once it is known
    // to exist.
    if (!analysis || !IsVoruraInitialised(*analysis) || !bootstrap)
        ThrowError("Error while handling the \"PrVoruraBootstrap\" command:\nBootstrap values can "
                   "only be printed after the original data set has been analysed with both the "
                   "\"VoruraMultiSplitsDetSupPos\" and the \"VoruraBootstrap\" command.",
                   token);
    const parameters_printMultiSplits print = options.Print();
    // Describes the exclusions and deletions in force when the table is printed.
    const TableSource source = CurrentTableSource(token);
    // The writer uses local variables by reference and prints the stored results; nothing is
    // resampled or recalculated by this command.
    WriteOutput(
        options.output, Channel::results,
        "Bootstrap split support results of a multi splits analysis", "\"VoruraBootstrap\"",
        [&](std::ostream& os, bool) {
            OutputVorura_BootstrapValues(os, *analysis, bootstrap.get(), print,
                                         options.confidenceLimit, options.format, source);
        },
        FileEndOf(options.format));
}

} // namespace loxa::engine
