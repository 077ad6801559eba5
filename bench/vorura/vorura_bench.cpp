/**
 * @file
 * @brief Time of the occurring-split analysis (the work of VoruraMultiSplitsDetSupPos
 * splits=occurring) on a simulated DNA alignment held in memory, against the literal
 * evaluation of every split.
 *
 * The alignment is simulated with the loxa_simulator library and recoded into an analysis
 * object, whose splits are computed once. Each run then evaluates every occurring split with
 * the engine's kernel, on all available processors and on one thread; the runs' median times are
 * reported. The literal evaluation (ComputeSupportingPos_reference) is run once on every
 * split, or on an evenly spread sample of them (its time then extrapolated to all splits),
 * and its counts are compared with the engine's. With --profile, a sample of splits shows
 * where the work lies (map entries read and qualifying, positions supporting and withdrawn).
 * Finally the split support table is written into a string, as the print command would write
 * it to a file. With --sample N, only N of the occurring splits are evaluated, in blocks spread
 * over the smaller-side sizes, and their time is reported with its share of all splits: for
 * comparing kernels on alignments whose full analysis takes many minutes.
 *
 *   loxa_vorura_bench [--taxa N] [--sites N] [--scale X] [--gaps X] [--missing X]
 *                     [--seed N] [--runs N] [--threads N] [--one-thread yes|no]
 *                     [--reference all|none|N] [--profile N] [--sample N]
 */

#include <algorithm>
#include <array>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_tools.h"
#include "bench/simulate/simulator.h"
#include "bench/vorura/simulated_analysis.h"
#include "engine/output/split_support_output.h"
#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"
#include "engine/support/support_index.h"
#include "engine/support/support_kernel.h"
#include "engine/support/support_reference.h"
#include "engine/util/cworkerpool.h"

namespace {

using loxa::bench::Clock;
using loxa::bench::Median;
using loxa::bench::Seconds;
using loxa::bench::Value;
using loxa::engine::CAnalysis;
using loxa::engine::CVorura;
using loxa::engine::parameters_evolvesearch;
using loxa::engine::parameters_printMultiSplits;
using loxa::engine::splitSupportingPositionsRecord;
using loxa::engine::SplitSupPosEnum;
using loxa::engine::SupportParameters;

std::array<unsigned, 9> Counts(const splitSupportingPositionsRecord& r) {
    return {r.SupPosTotal,      r.Ig_SupNumbers[0], r.Ig_SupNumbers[1],
            r.Ig_SupNumbers[2], r.Ig_SupNumbers[3], r.Og_SupNumbers[0],
            r.Og_SupNumbers[1], r.Og_SupNumbers[2], r.Og_SupNumbers[3]};
}

/**
 * @brief The median time of @p runs occurring-split analyses on @p threads threads (0: all),
 * each by a split support made afresh (which keeps the results of its occurring splits), its
 * index included.
 */
double TimeAnalysis(CAnalysis& analysis, unsigned threads, unsigned runs) {
    std::vector<double> times;
    for (unsigned r = 0; r < runs; ++r) {
        PurgeVorura(analysis);
        InitVorura(analysis);
        GetVorura(analysis)->SetNumThreads(threads);
        parameters_evolvesearch es;
        const Clock::time_point start = Clock::now();
        GetVorura(analysis)->MultiSplits_DetSupPos(loxa::engine::SplitSelection::occurring, es);
        times.push_back(Seconds(start));
    }
    return Median(times);
}

/**
 * @brief The median time of @p runs evaluations of @p sample occurring splits (at least one
 * batch) on @p threads threads, the splits ordered by the size of their smaller sides as the
 * analysis orders them and taken in batches evenly spread over that order. The index is made
 * once, before the runs. Prints the time and its share of all occurring splits.
 */
void TimeSample(CAnalysis& analysis, unsigned threads, std::size_t sample, unsigned runs) {
    using loxa::engine::CSplitsMap;
    using loxa::engine::CSupportKernel;
    using loxa::engine::SupportTask;
    using loxa::engine::TaxonSet;
    const CSplitsMap& map = GetSplits(analysis)->getSplitsMap();
    const TaxonSet& mask = analysis.GetTaxonMask();
    // The occurring splits in the order of their evaluation; the records are made for the
    // sample only.
    std::vector<SupportTask> all;
    for (const CSplitsMap::index_type e :
         CVorura::OccurringEntries(map, mask, analysis.GetNumTaxa()))
        all.push_back({&map.GetSplit(e), nullptr});
    CVorura::OrderForEvaluation(all, analysis.GetNumTaxa());
    const std::size_t batch = CSupportKernel::BATCH;
    const std::size_t numBatches = std::max<std::size_t>(1, std::min(sample, all.size()) / batch);
    const std::size_t numSlots = std::max<std::size_t>(1, all.size() / batch);
    std::vector<splitSupportingPositionsRecord> records;
    records.reserve(numBatches * batch);
    std::vector<SupportTask> tasks;
    for (std::size_t b = 0; b < numBatches; ++b) {
        const std::size_t first = (b * numSlots / numBatches) * batch;
        for (std::size_t i = first; i < std::min(first + batch, all.size()); ++i)
            tasks.push_back({all[i].ingroup, &records.emplace_back(all[i].ingroup)});
    }

    const SupportParameters par = GetVorura(analysis)->CurrentParameters();
    const loxa::engine::SupportData data{&analysis.GetSequences(), GetSplits(analysis),
                                         analysis.GetNumDistCharacters(), analysis.GetNumSymbols(),
                                         mask};
    Clock::time_point start = Clock::now();
    const loxa::engine::SupportIndex index(data);
    const double tIndex = Seconds(start);
    loxa::engine::CWorkerPool pool(threads);
    std::vector<std::unique_ptr<CSupportKernel>> kernels;
    for (unsigned w = 0; w < pool.GetNumWorkers(); ++w)
        kernels.push_back(std::make_unique<CSupportKernel>(data, index));
    std::vector<double> times;
    for (unsigned r = 0; r < runs; ++r) {
        start = Clock::now();
        pool.ParallelFor(tasks.size(), batch, [&](std::size_t begin, std::size_t end, unsigned w) {
            kernels[w]->EvaluateBatch(par, {tasks.data() + begin, end - begin});
        });
        times.push_back(Seconds(start));
    }
    std::cout << std::fixed << std::setprecision(3) << "sample of " << tasks.size() << " of "
              << all.size() << " occurring splits (index " << tIndex << " s), median of " << runs
              << ": " << Median(times) << " s on " << pool.GetNumWorkers() << " threads, "
              << Median(times) * all.size() / tasks.size() << " s extrapolated to all\n";
}

/**
 * @brief For @p sample splits of the list, evenly spread: the splits map entries whose size
 * lies in a window of a side (what the kernel reads), those that qualify for a side, and the
 * positions that support a side before and after the sequence-similarity filter; averages.
 */
void Profile(CAnalysis& analysis, const std::vector<splitSupportingPositionsRecord*>& list,
             std::size_t sample) {
    using loxa::engine::CSplitsMap;
    using loxa::engine::SupportThresholds;
    using loxa::engine::TaxonSet;
    const CSplitsMap& map = GetSplits(analysis)->getSplitsMap();
    const CVorura& vorura = *GetVorura(analysis);
    const SupportParameters par = vorura.CurrentParameters();
    const loxa::engine::SupportData data{&analysis.GetSequences(), GetSplits(analysis),
                                         analysis.GetNumDistCharacters(), analysis.GetNumSymbols(),
                                         analysis.GetTaxonMask()};
    const unsigned numTaxa = analysis.GetNumTaxa();
    std::vector<SplitSupPosEnum> ig(analysis.GetNumPos()), og(analysis.GetNumPos());
    double window = 0, qualifying = 0, supporting = 0, withdrawn = 0;
    sample = std::min(sample, list.size());
    for (std::size_t k = 0; k < sample; ++k) {
        const TaxonSet& split = *list[k * list.size() / sample]->GetRefSplit();
        const unsigned inIg = split.count();
        const SupportThresholds th = SupportThresholds::For(inIg, numTaxa - inIg, par.vorura);
        const auto [igFirst, igLast] = map.GetEntriesWithSizeIn(std::max(th.Ig_minSimiInIg, 1u),
                                                                th.NumTaxaInIg + th.Ig_maxSimiInOg);
        const auto [ogFirst, ogLast] = map.GetEntriesWithSizeIn(std::max(th.Og_minSimiInIg, 1u),
                                                                th.NumTaxaInOg + th.Og_maxSimiInOg);
        const auto overlap = std::max<long>(0, static_cast<long>(std::min(igLast, ogLast)) -
                                                   std::max(igFirst, ogFirst));
        window += (igLast - igFirst) + (ogLast - ogFirst) - overlap;
        for (CSplitsMap::index_type e = 0; e < map.size(); ++e) {
            const unsigned s = map.GetSplitSize(e);
            const unsigned i = splitsAndCount(map.GetSplit(e), split);
            qualifying += (i >= th.Ig_minSimiInIg && s - i <= th.Ig_maxSimiInOg) ||
                          (s - i >= th.Og_minSimiInIg && i <= th.Og_maxSimiInOg);
        }
        splitSupportingPositionsRecord rec(nullptr);
        loxa::engine::ComputeSupportingPos_reference(data, par, split,
                                                     split.Complement(analysis.GetTaxonMask()),
                                                     &rec, ig.data(), og.data());
        for (std::size_t p = 0; p < ig.size(); ++p) {
            supporting += (ig[p] != 0) + (og[p] != 0);
            withdrawn += (ig[p] < 0) + (og[p] < 0);
        }
    }
    const double n = static_cast<double>(std::max<std::size_t>(sample, 1));
    std::cout << std::setprecision(1) << "profile of " << sample
              << " splits, per split: " << window / n << " map entries in the size windows ("
              << 100 * window / n / std::max(1u, map.size()) << " %), " << qualifying / n
              << " qualifying, " << supporting / n << " supporting positions (both sides, "
              << withdrawn / n << " withdrawn by the filter)\n";
}

struct Options {
    loxa::bench::SimulationOptions sim;
    unsigned runs = 5;
    unsigned threads = 0;
    /// Whether the analysis is also timed on one thread.
    bool oneThread = true;
    /// Splits the reference evaluates: all of them, none, or an evenly spread sample.
    std::string reference = "all";
    /// Splits whose windows, hits and supporting positions are reported; none by default.
    unsigned profile = 0;
    /// Splits of a sample timed instead of the whole analysis; 0 for the whole analysis.
    unsigned sample = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    o.sim.taxa = 64;
    o.sim.sites = 10000;
    o.sim.gapRate = 0.02;
    o.sim.missingRate = 0.01;
    loxa::bench::ReadOptions(argc, argv, [&o](const std::string& opt, const char* v) {
        if (loxa::bench::ReadSimulationOption(opt, v, o.sim)) return true;
        if (opt == "--runs")
            o.runs = std::max(1u, Value<unsigned>(opt, v));
        else if (opt == "--threads")
            o.threads = Value<unsigned>(opt, v);
        else if (opt == "--one-thread")
            o.oneThread = std::string(v) != "no";
        else if (opt == "--reference")
            o.reference = v;
        else if (opt == "--profile")
            o.profile = Value<unsigned>(opt, v);
        else if (opt == "--sample")
            o.sample = Value<unsigned>(opt, v);
        else
            return false;
        return true;
    });
    return o;
}

int Run(const Options& o) {
    std::cout << std::unitbuf;
    const loxa::bench::SimulatedAlignment sim = loxa::bench::SimulateAlignment(o.sim);
    loxa::bench::SimulatedAnalysis simulated(sim);
    CAnalysis& analysis = simulated.Analysis();

    const unsigned threads = loxa::engine::CWorkerPool::WorkersFor(o.threads);
    if (o.sample) {
        TimeSample(analysis, threads, o.sample, o.runs);
        return 0;
    }
    const double tAll = TimeAnalysis(analysis, threads, o.runs);
    const double tOne = threads == 1 || !o.oneThread ? tAll : TimeAnalysis(analysis, 1, o.runs);
    const CVorura& vorura = *GetVorura(analysis);
    const std::vector<splitSupportingPositionsRecord*>& list = vorura.GetMultiSplitsRecords();

    std::cout << std::fixed << std::setprecision(3) << "taxa " << o.sim.taxa << ", sites "
              << o.sim.sites << ", scale " << o.sim.scale << ", seed " << o.sim.seed
              << ": splits map " << GetSplits(analysis)->getNumSplitsInSplitsMap() << " entries, "
              << list.size() << " splits evaluated\n";
    std::cout << "occurring-split analysis, median of " << o.runs << ": " << tAll << " s on "
              << threads << " threads";
    if (o.oneThread) std::cout << ", " << tOne << " s on 1 thread";
    std::cout << "\n";

    if (o.profile) Profile(analysis, list, o.profile);

    if (o.reference != "none" && !list.empty()) {
        const std::size_t sample =
            o.reference == "all"
                ? list.size()
                : std::min<std::size_t>(list.size(),
                                        Value<unsigned>("--reference", o.reference.c_str()));
        const SupportParameters par = vorura.CurrentParameters();
        const loxa::engine::SupportData data{&analysis.GetSequences(), GetSplits(analysis),
                                             analysis.GetNumDistCharacters(),
                                             analysis.GetNumSymbols(), analysis.GetTaxonMask()};
        std::vector<SplitSupPosEnum> ig(analysis.GetNumPos()), og(analysis.GetNumPos());
        std::size_t differ = 0;
        const Clock::time_point start = Clock::now();
        for (std::size_t k = 0; k < sample; ++k) {
            const splitSupportingPositionsRecord* fast = list[k * list.size() / sample];
            splitSupportingPositionsRecord ref(nullptr);
            const loxa::engine::TaxonSet& split = *fast->GetRefSplit();
            loxa::engine::ComputeSupportingPos_reference(data, par, split,
                                                         split.Complement(analysis.GetTaxonMask()),
                                                         &ref, ig.data(), og.data());
            differ += Counts(ref) != Counts(*fast);
        }
        const double tRef = Seconds(start) * list.size() / sample;
        std::cout << "reference evaluation, " << sample << " of " << list.size() << " splits"
                  << (sample < list.size() ? ", extrapolated to all" : "") << ": " << tRef
                  << " s on 1 thread; speed-up " << std::setprecision(1);
        if (o.oneThread) std::cout << tRef / tOne << " on 1 thread, ";
        std::cout << tRef / tAll << " on " << threads << " threads\n"
                  << "records that differ from the reference: " << differ << "\n";
        if (differ) return 1;
    }

    const Clock::time_point start = Clock::now();
    std::ostringstream table;
    OutputVorura_MultiSplitsSupPos(table, analysis, parameters_printMultiSplits{});
    std::cout << std::setprecision(3) << "split support table to a string: " << Seconds(start)
              << " s, " << table.str().size() << " bytes\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return loxa::bench::BenchMain("loxa_vorura_bench", argc, argv, ParseOptions, Run);
}
