/*
 * Writes a bootstrap in a single pass over the stream: comment lines, then the column header, then
 * one row per split of the container. The split columns come from the shared split table writers,
 * and a callback handed to WriteSplitRow() adds fifteen bootstrap fields to each row. One reversal
 * decision per split governs both parts, so that the original counts and the replicate ranges
 * speak of the same groups.
 */
#include "engine/output/bootstrap_tsv.h"

#include <sstream>
#include <string>
#include <vector>

#include "engine/output/bootstrap_table.h"

namespace loxa::engine {

namespace {

/// The kinds of support summarised, in the order of their columns.
constexpr BootstrapSupportKind KINDS[] = {
    BootstrapSupportKind::total, BootstrapSupportKind::ingroup, BootstrapSupportKind::outgroup};

// The order must match what the row callback writes: the kinds as in KINDS, and within each the
// five values from min to max. Changing one side alone would put values under wrong names.
std::vector<std::string> BootstrapColumns() {
    std::vector<std::string> names;
    for (const char* kind : {"total", "ingroup", "outgroup"})
        for (const char* value : {"min", "lower", "mean", "upper", "max"})
            names.push_back(std::string("bootstrap_") + kind + "_" + value);
    return names;
}

// An empty data file name marks replicates resampled here, and only then is the seed given.
std::string ReplicatesComment(const CVorura_Bootstrap& container) {
    const BootstrapOrigin& origin = container.GetOrigin();
    std::string text = "replicates: " + std::to_string(container.GetNumReplicates());
    if (origin.dataFile.empty())
        return text + ", resampled from the positions with random number seed " +
               std::to_string(origin.seed);
    text += ", read from the data file " + origin.dataFile;
    if (!origin.taxaOrder.empty()) {
        text += ", taxaOrder = (";
        for (std::size_t k = 0; k < origin.taxaOrder.size(); ++k)
            text += (k ? "," : "") + std::to_string(origin.taxaOrder[k]);
        text += ")";
    }
    return text;
}

} // namespace

void PrintBootstrapTsv(std::ostream& os, const CAnalysis& analysis,
                       const CVorura_Bootstrap& container,
                       const parameters_printMultiSplits& param_pr, double confidence_limit,
                       const TableSource& source) {
    TsvWriter tsv(os);
    WriteSplitTableComments(tsv, analysis, source,
                            "bootstrap of the split support of the last multi-split analysis",
                            container.GetParameters(), container.GetVoruraParameters());
    tsv.Comment(ReplicatesComment(container));
    // A fresh stream formats the limit by default rules whatever flags os carries: 0.95 appears as
    // 0.95, where std::to_string would give 0.950000.
    std::ostringstream cl;
    cl << confidence_limit;
    tsv.Comment("ConfidenceLimit = " + cl.str());
    tsv.Comment(
        "frozen splits: the rows of the split support table with these settings, in its order");
    // The comments describe the settings the splits were frozen with; only the output flag comes
    // from this call, as it decides how the rows are shown.
    parameters_printMultiSplits selection = container.GetOrigin().frozenBy;
    selection.output_flag = param_pr.output_flag;
    WriteSplitSelectionComments(tsv, selection);
    tsv.Comment("bootstrap columns: the minimum, the lower confidence limit, the mean, the upper "
                "confidence limit and the maximum over the replicates; empty without replicates");
    WriteSplitTableHeader(tsv, BootstrapColumns());
    for (unsigned i = 0; i < container.GetNumSplits(); ++i) {
        const CVorura_BootstrapOfSplit& entry = container.GetEntry(i);
        const bool reversed = IsShownReversed(entry, param_pr.output_flag);
        WriteSplitRow(tsv, i + 1, entry.GetOriginalRecord(), analysis.GetTaxa(), reversed,
                      [&](TsvWriter& row) {
                          for (BootstrapSupportKind kind : KINDS) {
                              // Five empty fields per kind keep the row as wide as the header.
                              if (entry.GetNumReps() == 0) {
                                  for (unsigned k = 0; k < 5; ++k) row.Field("");
                                  continue;
                              }
                              // In a reversed row the ingroup columns take the entry's outgroup
                              // support and the reverse. The loop variable is a copy, so KINDS
                              // stays intact for the next split.
                              if (reversed && kind != BootstrapSupportKind::total)
                                  kind = kind == BootstrapSupportKind::ingroup
                                             ? BootstrapSupportKind::outgroup
                                             : BootstrapSupportKind::ingroup;
                              const BootstrapSummary s =
                                  entry.MinMaxConfidenceRangeAndMean(kind, confidence_limit);
                              row.Field(s.min).Field(s.lower).Real(s.mean).Field(s.upper).Field(
                                  s.max);
                          }
                      });
    }
}

} // namespace loxa::engine
