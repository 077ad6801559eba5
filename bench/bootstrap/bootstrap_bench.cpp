/**
 * @file
 * @brief Time of the default bootstrap (every occurring split frozen, resampled replicates)
 * on a simulated DNA alignment held in memory, against one occurring-split analysis of the
 * same alignment and against the literal method.
 *
 * The alignment is simulated with the loxa_simulator library and recoded into an analysis
 * object, whose splits are computed once. Each run then times the occurring-split analysis
 * (the work of VoruraMultiSplitsDetSupPos) and the bootstrap after it (freezing the splits,
 * drawing the replicates, counting their support from the weighted columns); the medians of
 * the runs are reported with their ratio. The literal method (each replicate built as an
 * alignment, its splits computed and every frozen split evaluated on it) is timed on the first
 * few replicates, its time extrapolated to all of them, and its records compared with those of
 * the weighted method. With --output yes the output of PrVoruraBootstrap, the comparison
 * matrix of all frozen splits included, is written into a stream that only counts it.
 *
 *   loxa_bootstrap_bench [--taxa N] [--sites N] [--scale X] [--gaps X] [--missing X]
 *                        [--seed N] [--reps N] [--runs N] [--threads N] [--literal N]
 *                        [--output yes|no]
 */

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench_tools.h"
#include "bench/simulate/simulator.h"
#include "bench/vorura/simulated_analysis.h"
#include "engine/bootstrap/analysis_bootstrap.h"
#include "engine/output/bootstrap_table.h"
#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"
#include "engine/util/cworkerpool.h"

namespace {

using loxa::engine::BootstrapMethod;
using loxa::engine::BootstrapRunOptions;
using loxa::engine::CAnalysis;
using loxa::engine::CVorura_Bootstrap;

using loxa::bench::Clock;
using loxa::bench::Median;
using loxa::bench::Seconds;
using loxa::bench::Value;

/// A stream buffer that counts what is written to it and keeps nothing.
class CountingBuffer : public std::streambuf {
public:
    std::size_t Count() const { return count; }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) ++count;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<std::size_t>(n);
        return n;
    }

private:
    std::size_t count = 0;
};

struct Options {
    loxa::bench::SimulationOptions sim;
    unsigned reps = 100;
    unsigned runs = 3;
    unsigned threads = 0;
    /// Replicates analysed by the literal method; 0 for none.
    unsigned literal = 2;
    /// Whether the output of PrVoruraBootstrap, comparison matrix included, is written.
    bool output = false;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    o.sim.taxa = 128;
    o.sim.sites = 10000;
    o.sim.scale = 0.1;
    o.sim.gapRate = 0.02;
    o.sim.missingRate = 0.01;
    loxa::bench::ReadOptions(argc, argv, [&o](const std::string& opt, const char* v) {
        if (loxa::bench::ReadSimulationOption(opt, v, o.sim)) return true;
        if (opt == "--reps")
            o.reps = Value<unsigned>(opt, v);
        else if (opt == "--runs")
            o.runs = std::max(1u, Value<unsigned>(opt, v));
        else if (opt == "--threads")
            o.threads = Value<unsigned>(opt, v);
        else if (opt == "--literal")
            o.literal = Value<unsigned>(opt, v);
        else if (opt == "--output")
            o.output = std::string(v) != "no";
        else
            return false;
        return true;
    });
    return o;
}

/// The bootstrap of @p reps replicates with the seed 1, by @p method.
std::unique_ptr<CVorura_Bootstrap> Bootstrap(CAnalysis& analysis, unsigned reps,
                                             BootstrapMethod method, unsigned threads) {
    auto container = loxa::engine::Vorura_InitBootstrap(
        analysis, loxa::engine::parameters_printMultiSplits{}, reps);
    loxa::engine::RandomGenerator random(1);
    BootstrapRunOptions run;
    run.method = method;
    run.numThreads = threads;
    RunNonParametricBootstrap(analysis, *container, random, reps, run);
    return container;
}

int Run(const Options& o) {
    std::cout << std::unitbuf;
    const loxa::bench::SimulatedAlignment sim = loxa::bench::SimulateAlignment(o.sim);
    loxa::bench::SimulatedAnalysis simulated(sim);
    CAnalysis& analysis = simulated.Analysis();
    const unsigned threads = loxa::engine::CWorkerPool::WorkersFor(o.threads);

    std::vector<double> tAnalysis;
    std::vector<double> tBootstrap;
    std::unique_ptr<CVorura_Bootstrap> weighted;
    for (unsigned r = 0; r < o.runs; ++r) {
        // A split support made afresh, since one keeps the results of its occurring splits.
        loxa::engine::PurgeVorura(analysis);
        loxa::engine::InitVorura(analysis);
        loxa::engine::GetVorura(analysis)->SetNumThreads(o.threads);
        loxa::engine::parameters_evolvesearch es;
        Clock::time_point start = Clock::now();
        loxa::engine::GetVorura(analysis)->MultiSplits_DetSupPos(
            loxa::engine::SplitSelection::occurring, es);
        tAnalysis.push_back(Seconds(start));
        start = Clock::now();
        weighted = Bootstrap(analysis, o.reps, BootstrapMethod::weighted, o.threads);
        tBootstrap.push_back(Seconds(start));
    }
    const double analysisTime = Median(tAnalysis);
    const double bootstrapTime = Median(tBootstrap);
    std::cout << std::fixed << std::setprecision(3) << "taxa " << o.sim.taxa << ", sites "
              << o.sim.sites << ", scale " << o.sim.scale << ", seed " << o.sim.seed << ": "
              << weighted->GetNumSplits() << " splits frozen, " << o.reps << " replicates, "
              << threads << " threads, medians of " << o.runs << "\n"
              << "occurring-split analysis: " << analysisTime << " s\n"
              << "bootstrap: " << bootstrapTime << " s, " << std::setprecision(2)
              << bootstrapTime / analysisTime << " times the analysis\n";

    if (o.output) {
        CountingBuffer counted;
        std::ostream out(&counted);
        const Clock::time_point start = Clock::now();
        loxa::engine::printBootstrapValues(out, *weighted,
                                           loxa::engine::parameters_printMultiSplits{}, 0.95);
        std::cout << std::setprecision(3) << "PrVoruraBootstrap output: " << Seconds(start)
                  << " s, " << counted.Count() << " bytes\n";
    }

    if (o.literal > 0) {
        const unsigned n = std::min(o.literal, o.reps);
        const Clock::time_point start = Clock::now();
        const std::unique_ptr<CVorura_Bootstrap> literal =
            Bootstrap(analysis, n, BootstrapMethod::literal, o.threads);
        const double literalTime = Seconds(start) * o.reps / n;
        std::size_t differ = 0;
        for (unsigned i = 0; i < literal->GetNumSplits(); ++i)
            for (unsigned r = 0; r < n; ++r)
                differ += !(literal->GetEntry(i).GetRep(r) == weighted->GetEntry(i).GetRep(r));
        std::cout << std::setprecision(3) << "literal method, " << n << " of " << o.reps
                  << " replicates" << (n < o.reps ? ", extrapolated to all" : "") << ": "
                  << literalTime << " s; speed-up " << std::setprecision(1)
                  << literalTime / bootstrapTime << "\n"
                  << "records that differ from the literal method: " << differ << "\n";
        if (differ) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return loxa::bench::BenchMain("loxa_bootstrap_bench", argc, argv, ParseOptions, Run);
}
