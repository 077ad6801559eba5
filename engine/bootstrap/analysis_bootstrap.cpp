/*
 * Runs the bootstrap of split support, from freezing the splits to recording the counts of each
 * replicate. Vorura_InitBootstrap() sorts the results of the original analysis and copies the
 * splits its table would show into a container, whose order then fixes which count belongs to
 * which split. RunNonParametricBootstrap() draws column weights in batches and either evaluates a
 * whole batch on the original columns or builds each replicate as an alignment and passes it to
 * Vorura_DoBootstrap(). Both ways start from the same drawn weights, and the messages are timed so
 * that they come out in the same order. The splits of the original must have been computed before
 * the run.
 */
#include "engine/bootstrap/analysis_bootstrap.h"

#include <algorithm>
#include <future>
#include <sstream>
#include <string>

#include "engine/bootstrap/frozen_split_evaluator.h"
#include "engine/bootstrap/weighted_support.h"
#include "engine/splits/analysis_splits.h"
#include "engine/support/analysis_support.h"
#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// Below this many frozen splits a replicate is evaluated on one thread.
constexpr unsigned PARALLEL_SPLITS = 256;

/// A batch of replicates fills whole strides of their weights.
constexpr unsigned BATCH_ALIGN = ReplicateWeights::STRIDE_ALIGN;

/// The parameters the splits of @p analysis are evaluated with.
SupportParameters ParametersOf(const CAnalysis& analysis) {
    return {analysis.GetVoruraParameters(), analysis.GetParameters().consensusThreshold};
}

/// The warnings about positions without letters of replicate @p r of @p weights.
std::string ReplicateWarnings(const CSplits& splits, const ReplicateWeights& weights, unsigned r) {
    // Without such positions there is nothing to count, and no warning text is made.
    if (splits.GetPositionsWithoutSplits().empty()) return {};
    std::vector<unsigned> statistics(splits.GetPositionStatistics().size(), 0);
    // A position counts as often as the replicate drew it: one with weight 3 adds 3 to its slot,
    // one that was not drawn adds nothing.
    for (const auto& [pos, slot] : splits.GetPositionsWithoutSplits())
        statistics[slot] += weights.Weight(pos, r);
    std::ostringstream os;
    splits.warnIfDataStrange(os, statistics);
    return os.str();
}

} // namespace

std::unique_ptr<CVorura_Bootstrap> Vorura_InitBootstrap(CAnalysis& analysis,
                                                        const parameters_printMultiSplits& param_pr,
                                                        unsigned numReps) {
    CVorura* vorura = GetVorura(analysis);
    if (!vorura) {
        analysis.Sink().Error("\nError: Vorura data structure has not been initialised.\n");
        return nullptr;
    }
    if (!vorura->AreSupPosDetermined_MultiSplitsAnalysis()) {
        analysis.Sink().Error(
            "\nError: Bootstrap values can only be computed after a previous call to the "
            "\"VoruraMultiSplitsDetSupPos\"\n command applied to the original data set.\n");
        return nullptr;
    }
    // Sorting has to come before both passes below, since the order of the records decides which
    // splits are frozen when the table is limited to the best ones.
    vorura->sortMultiSplitsAccordingParameter(param_pr);
    const std::vector<splitSupportingPositionsRecord*>& records = vorura->GetMultiSplitsRecords();
    unsigned frozen = 0;
    // The first pass only counts, so that the container can reserve its entries at once. Both
    // passes need the same records and param_pr to visit the same splits.
    ForEachPrintedSplit(
        records, analysis.GetNumTaxa(), param_pr,
        [&frozen](unsigned, const splitSupportingPositionsRecord&, bool) { ++frozen; });
    auto container = std::make_unique<CVorura_Bootstrap>(
        analysis.GetNumTaxa(), frozen, analysis.GetParameters(), analysis.GetVoruraParameters());
    container->SetOrigin({param_pr, {}, 0, {}});
    ForEachPrintedSplit(records, analysis.GetNumTaxa(), param_pr,
                        [&](unsigned, const splitSupportingPositionsRecord& rec, bool) {
                            // The place of a split in the container is its index from here on; the
                            // counts of later replicates are matched to it by that index alone.
                            container->append_split(rec, numReps);
                        });
    return container;
}

void Vorura_DoBootstrap(CAnalysis& replicate, CVorura_Bootstrap& container, unsigned numThreads) {
    // Taxa are matched by row and not by label, so a replicate with another number of rows cannot
    // be compared with the frozen splits.
    if (replicate.GetNumTaxa() != container.GetNumTaxa())
        throw InternalError("Internal error. A bootstrap data set has another number of taxa "
                            "than the original one.");
    // The replicate's own splits must exist before the evaluator is made from it.
    InitSplits(replicate);
    ComputeSplits(replicate);
    CFrozenSplitEvaluator evaluator(replicate,
                                    container.GetNumSplits() < PARALLEL_SPLITS ? 1 : numThreads);
    container.AppendReplicate(evaluator.Evaluate(container, ParametersOf(replicate)));
}

std::unique_ptr<CAnalysis> MakeResampledReplicate(const CAnalysis& original,
                                                  const std::vector<unsigned>& sources) {
    // Each entry of sources must also be a column index of the original, as it is used directly to
    // read the letters below.
    if (sources.size() != original.GetNumPos())
        throw InternalError("Internal error. A resampled replicate has another number of "
                            "positions than its alignment.");
    // The copy is cut to the real characters and gives the constructor a zero-terminated string of
    // just these.
    const std::string symbols(original.GetAllSymbols(), original.GetNumRealCharacters());
    // A gap or missing symbol that is not defined is passed on as 0.
    auto replicate = std::make_unique<CAnalysis>(
        original.GetNumTaxa(), original.GetNumPos(), original.GetDataType(), symbols.c_str(),
        original.IsGapSymbolDefined() ? original.GetGapSymbol() : 0,
        original.IsMissingSymbolDefined() ? original.GetMissingSymbol() : 0,
        original.GetParameters(), original.GetVoruraParameters(), original.Sink());
    const CSequences& from = original.GetSequences();
    CSequences& to = replicate->GetSequences();
    // The numbers follow the place and not the source: with sources {2, 0, 2}, column 0 gets the
    // letters of original column 2 but the number of position 0.
    for (unsigned c = 0; c < original.GetNumPos(); ++c)
        replicate->SetOriginalPosNumber(c, original.GetOriginalPosNumber(c));
    for (unsigned t = 0; t < original.GetNumTaxa(); ++t) {
        replicate->SetTaxonLabel(t, original.GetTaxonLabel(t));
        // All taxa read the same source column, so a drawn column stays whole and only the mix of
        // columns changes.
        for (unsigned c = 0; c < original.GetNumPos(); ++c)
            to.SetChar(t, c, from.GetChar(t, sources[c]));
    }
    return replicate;
}

void RunNonParametricBootstrap(CAnalysis& original, CVorura_Bootstrap& container,
                               RandomGenerator& random, unsigned numReplicates,
                               const BootstrapRunOptions& options) {
    const CSplits* splits = GetSplits(original);
    if (!splits)
        throw InternalError("Internal error. The splits of the original data set of a bootstrap "
                            "have not been computed.");
    // With no replicates asked for, an empty data set is accepted, as the loop below never runs.
    if (numReplicates > 0 && original.GetNumPos() == 0)
        throw InternalError("Internal error. A bootstrap cannot resample a data set without "
                            "positions.");
    MessageSink& sink = original.Sink();
    // Ten blanks put the marks under the "0%".
    sink.Message("Progress [0%              100%]\n          ");
    // 100 replicates give a step of 5 and marks at 0, 5, up to 95, twenty in all. Below 20 the
    // division gives 0, and the lower bound of 1 keeps the modulo valid.
    const unsigned step = std::max(1u, numReplicates / 20);
    const auto mark = [step](unsigned r) { return std::string(r % step == 0 ? "*" : ""); };
    // The count is cut to whole replicates while the fraction stays exact: 12.7 of 100 is reported
    // as 12 and 0.127.
    const auto report = [&](double done) {
        if (options.progress)
            options.progress({static_cast<unsigned>(done), numReplicates,
                              numReplicates ? done / numReplicates : 1.0});
    };

    const unsigned numPos = original.GetNumPos();
    // One byte is reckoned per position and replicate, rounded down to whole strides. The divisor
    // is at least 1 for a data set without positions.
    const std::size_t fit = options.weightBudget / std::max(1u, numPos) / BATCH_ALIGN * BATCH_ALIGN;
    // A batch has at least one stride, even if the budget allows less. The inner clamp keeps the
    // upper bound from falling below the lower one, which std::clamp requires; a batch larger than
    // the replicates left is cut in the loop.
    const unsigned batch = static_cast<unsigned>(std::clamp<std::size_t>(
        fit, BATCH_ALIGN, std::clamp(numReplicates, BATCH_ALIGN, ReplicateWeights::MAX_REPS)));
    // The weighted support is made from the evaluator, and this order of declaration destroys it
    // first.
    std::unique_ptr<CFrozenSplitEvaluator> evaluator;
    std::unique_ptr<CWeightedSupport> weighted;
    for (unsigned done = 0; done < numReplicates;) {
        const unsigned n = std::min(batch, numReplicates - done);
        // The random numbers are drawn, in their order, while the kernels are made.
        std::future<ReplicateWeights> drawn = std::async(std::launch::async, [&random, numPos, n] {
            return ReplicateWeights::Draw(random, numPos, n);
        });
        // Both objects depend only on the original data, so they are made with the first batch and
        // reused for the later ones.
        if (!evaluator && options.method == BootstrapMethod::weighted) {
            evaluator = std::make_unique<CFrozenSplitEvaluator>(original, options.numThreads);
            weighted = std::make_unique<CWeightedSupport>(*evaluator);
        }
        // Waiting here ends the use of the generator before the next batch draws from it. If
        // making the evaluator throws, the destructor of the future still waits for the task,
        // which refers to the generator.
        const ReplicateWeights weights = drawn.get();
        // The choice is made anew for each batch. A batch whose weights do not fit into bytes is
        // built from the columns already drawn, so no further random numbers are used.
        if (options.method == BootstrapMethod::literal || !weights.FitBytes()) {
            for (unsigned r = 0; r < n; ++r) {
                // The mark comes before the analysis, so that the replicate's warnings follow it.
                sink.Message(mark(done + r));
                const std::unique_ptr<CAnalysis> replicate =
                    MakeResampledReplicate(original, weights.Sources(r));
                Vorura_DoBootstrap(*replicate, container, options.numThreads);
                report(done + r + 1);
            }
            done += n;
            continue;
        }
        // Each replicate's mark and warnings appear once the share of the work that stands
        // for it is done, as the replicates analysed one by one would show them.
        unsigned shown = 0;
        // The counter outlives the single calls, so each replicate of the batch is shown once,
        // however often progress is reported.
        const auto showUpTo = [&](unsigned upTo) {
            for (; shown < upTo; ++shown) {
                const std::string text =
                    mark(done + shown) + ReplicateWarnings(*splits, weights, shown);
                if (!text.empty()) sink.Message(text);
            }
        };
        const std::size_t numSplits = container.GetNumSplits();
        weighted->Evaluate(container, ParametersOf(original), weights, [&](std::size_t splitsDone) {
            // With 50 of 200 splits done in a batch of 100 replicates, the share is 0.25 and the
            // first 25 replicates are shown. Without splits the share is 1.
            const double share = numSplits ? static_cast<double>(splitsDone) / numSplits : 1.0;
            showUpTo(static_cast<unsigned>(share * n));
            report(done + share * n);
        });
        // Shows the replicates that truncation, or a missing last report, has left over.
        showUpTo(n);
        done += n;
    }
    sink.Line(" finished.\n");
}

} // namespace loxa::engine
