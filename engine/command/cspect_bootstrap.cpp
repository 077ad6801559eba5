// The bootstrap commands: VoruraBootstrap and PrVoruraBootstrap.

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <string>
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
#include "engine/util/time_and_resource_usage.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsCharactersBlock;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// A replicate read from a file is shown in blocks of this many positions.
constexpr unsigned POSITIONS_PER_BLOCK = 50;

/**
 * @brief Tells the console, from a few seconds into a bootstrap on and at most every ten
 * seconds, how many replicates are done and about how long the rest will take. The log does
 * not keep these lines.
 */
class ProgressReport {
public:
    explicit ProgressReport(MessageSink& param_sink)
        : sink(param_sink), start(Clock::now()), last(start) {}

    void operator()(const BootstrapProgress& p) {
        const Clock::time_point now = Clock::now();
        if (now - start < FIRST || now - last < EVERY || p.fraction <= 0 || p.fraction >= 1) return;
        last = now;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        const auto left = static_cast<unsigned long>(std::lround(elapsed / p.fraction - elapsed));
        std::ostringstream text;
        text << "\n   Bootstrap: " << p.done;
        if (p.total) text << " of " << p.total;
        text << " replicates done, about " << TwoDigits(left / 3600) << ':'
             << TwoDigits(left / 60 % 60) << ':' << TwoDigits(left % 60) << " left.\n";
        sink.Console(text.str());
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds FIRST{5};
    static constexpr std::chrono::seconds EVERY{10};

    static std::string TwoDigits(unsigned long n) {
        return (n < 10 ? "0" : "") + std::to_string(n);
    }

    MessageSink& sink;
    Clock::time_point start;
    Clock::time_point last;
};

/// Whether @p order holds each number from 1 to @p n once.
bool IsPermutation(const std::vector<unsigned>& order, unsigned n) {
    if (order.size() != n) return false;
    std::vector<bool> seen(n + 1, false);
    for (const unsigned k : order) {
        if (k < 1 || k > n || seen[k]) return false;
        seen[k] = true;
    }
    return true;
}

} // namespace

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
    if (!options.taxaOrder.empty() && !IsPermutation(options.taxaOrder, numTaxa))
        ThrowError("Error: The \"taxaOrder\" option must list every taxon number from 1 to " +
                       std::to_string(numTaxa) +
                       " exactly once: the k-th number is the taxon of the current data set "
                       "that the k-th taxon of each replicate stands for.",
                   token);
    if (!options.taxaOrder.empty() && options.dataFile.empty())
        sink.Line("Note: The \"taxaOrder\" option applies to the replicates of a data file "
                  "only; the resampled replicates keep the taxa in their rows.");

    TimeAndResourceUsage tru;
    CAnalysis::BeginAnalysis(tru);
    bootstrap.reset();
    bootstrap = Vorura_InitBootstrap(*analysis, options.Print(), options.numReplicates);
    if (!bootstrap) return;
    if (options.dataFile.empty())
        RunResampledBootstrap(options);
    else
        ReadBootstrapReplicates(options);
    analysis->EndAnalysis(tru);
    sink.Line("");
}

void CSpect::RunResampledBootstrap(const VoruraBootstrapOptions& options) {
    const unsigned long seed =
        options.seed ? options.seed : static_cast<unsigned long>(std::time(nullptr));
    bootstrapRandom.init_random(seed);
    sink.Line("Performing non-parametric bootstrap analysis:\n   Analysis started at " +
              Current_TimeString() +
              ".\n   Number of bootstrap replicates: " + std::to_string(options.numReplicates) +
              "\n   Random number seed: " + std::to_string(seed) + "\n");
    BootstrapRunOptions run;
    run.progress = ProgressReport(sink);
    RunNonParametricBootstrap(*analysis, *bootstrap, bootstrapRandom, options.numReplicates, run);
}

void CSpect::ReadBootstrapReplicates(const VoruraBootstrapOptions& options) {
    sink.Line("Performing bootstrap analysis with user supplied data sets.");
    std::ifstream in(options.dataFile, std::ios::binary | std::ios::in);
    std::error_code ec;
    const auto size = std::filesystem::file_size(options.dataFile.c_str(), ec);
    ProgressReport progress(sink);
    const ReplicateRows rows{options.taxaOrder};
    CReplicateFileReader::Events events;
    events.replicateNumber = [this] { return bootstrap->GetNumCompleteBootstrapRepetitions(); };
    events.analyse = [&](const NxsToken& token, NxsCharactersBlock& block) {
        sink.Line("Bootstrap data set will be analysed.");
        const std::unique_ptr<CAnalysis> replicate = InitAnalysis(&block, &rows);
        if (!replicate)
            ThrowError("Error: The data set of bootstrap replicate " +
                           std::to_string(bootstrap->GetNumCompleteBootstrapRepetitions()) +
                           " cannot be analysed (see above).\nThe bootstrap analysis has been "
                           "aborded.",
                       token);
        std::ostringstream shown;
        OutputAllSequences(shown, *replicate, SequenceFormat::nexus, POSITIONS_PER_BLOCK);
        sink.Console(shown.str());
        if (replicate->GetNumTaxa() != bootstrap->GetNumTaxa())
            ThrowError("Error: The data set in the bootstrap analysis has not the same number of "
                       "taxa as the original data set.\nThe bootstrap analysis has been aborded.",
                       token);
        Vorura_DoBootstrap(*replicate, *bootstrap);
        if (!ec && size > 0)
            progress({bootstrap->GetNumReplicates(), 0,
                      static_cast<double>(token.GetFilePosition()) / static_cast<double>(size)});
    };
    events.error = [this](const NxsString& msg, nexus::file_pos pos, long line, long col) {
        NexusError(msg, pos, line, col);
    };
    CReplicateFileReader reader(sink, std::move(events));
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
    PrVoruraBootstrapOptionTable().ReadAll(token, options, "VoruraBootstrap");
    if (!analysis || !IsVoruraInitialised(*analysis) || !bootstrap)
        ThrowError("Error while handling the \"PrVoruraBootstrap\" command:\nBootstrap values can "
                   "only be printed after the original data set has been analysed with both the "
                   "\"VoruraMultiSplitsDetSupPos\" and the \"VoruraBootstrap\" command.",
                   token);
    const parameters_printMultiSplits print = options.Print();
    WriteOutput(options.output, Channel::results,
                "Bootstrap split support results of a multi splits analysis", "\"VoruraBootstrap\"",
                [&](std::ostream& os, bool) {
                    OutputVorura_BootstrapValues(os, *analysis, bootstrap.get(), print,
                                                 options.confidenceLimit);
                });
}

} // namespace loxa::engine
