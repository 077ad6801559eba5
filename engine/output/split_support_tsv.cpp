/*
 * Writes split support records as a tab-separated table through a TsvWriter made for each table. A
 * table is built in a fixed order, first the comments on its origin, then the header, then the
 * rows, because the writer throws on a comment that follows the header. It also throws on a row
 * whose field count differs from the header's, and header and row are written by separate
 * functions, so their columns have to be changed together. The multi-split table gets its rows
 * through ForEachPrintedSplit(); the single-split table has one row.
 */
#include "engine/output/split_support_tsv.h"

#include <sstream>

#include "engine/output/split_support_output.h"
#include "engine/output/split_support_table.h"
#include "engine/util/version.h"

namespace loxa::engine {

namespace {

/// Each line of what @p show writes to a stream, as a comment.
template <class Show> void CommentLines(TsvWriter& tsv, Show show) {
    // TsvWriter::Comment() turns line ends into blanks, which would run all the parameters
    // together in one line, so the text is collected first and split at its line feeds.
    std::ostringstream text;
    show(text);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) tsv.Comment(line);
}

std::string OrNone(const std::string& s) {
    return s.empty() ? "none" : s;
}

} // namespace

// Takes the parameters as they stand in the analysis at the time of the call. A caller whose
// numbers were computed with other settings has to pass those to the longer overload.
void WriteSplitTableComments(TsvWriter& tsv, const CAnalysis& analysis, const TableSource& source,
                             std::string_view table) {
    WriteSplitTableComments(tsv, analysis, source, table, analysis.GetParameters(),
                            analysis.GetVoruraParameters());
}

void WriteSplitTableComments(TsvWriter& tsv, const CAnalysis& analysis, const TableSource& source,
                             std::string_view table, const CAnalysis_Parameters& parameters,
                             const CVorura_Parameters& voruraParameters) {
    tsv.Comment(std::string("LOXA ") + VERSION + ": " + std::string(table));
    tsv.Comment("input file: " + OrNone(source.inputFile));
    tsv.Comment("excluded characters: " + OrNone(source.excludedCharacters));
    tsv.Comment("deleted taxa: " + OrNone(source.deletedTaxa));
    CommentLines(tsv, [&](std::ostream& os) {
        parameters.Show(os, "", CAnalysis_Parameters::flag_all_parameter);
        voruraParameters.Show(os, "", CVorura_Parameters::flag_all_parameter);
    });
    std::string taxa;
    for (unsigned t = 0; t < analysis.GetNumTaxa(); ++t)
        taxa += (t ? " " : "") + analysis.GetTaxonLabel(t);
    tsv.Comment("taxa, in the order of the split column: " + taxa);
}

void WriteSplitSelectionComments(TsvWriter& tsv, const parameters_printMultiSplits& param_pr) {
    tsv.Comment(std::string("sorted: ") + getSortSpecificationString(param_pr.sort_flag));
    tsv.Comment(param_pr.output_flag & reverse_if_Og_TotalSup_gt_Ig_TotalSup
                    ? "ingroup: the side with more support"
                    : "ingroup: as in the internal representation");
    // The default value is written as a word, not as the number that stands for it.
    tsv.Comment("nBest = " + (param_pr.nbest == DEFAULTVoruraPrintNBest
                                  ? std::string("all")
                                  : std::to_string(param_pr.nbest)));
    tsv.Comment("MinTaxaInIgOrOg = " + std::to_string(param_pr.minTaxaInIgOrOg));
    tsv.Comment("occurrence: o the split occurs in the data, a found by splits=all, s found by "
                "splits=search");
}

void WriteSplitTableHeader(TsvWriter& tsv, const std::vector<std::string>& more) {
    // The order has to match the fields of WriteSplitRow(): four that describe the split, four
    // counts for the ingroup, four for the outgroup and two label lists, so 14 columns when no
    // others are added.
    std::vector<std::string> names{"number",
                                   "split",
                                   "occurrence",
                                   "total_support",
                                   "ingroup_support",
                                   "ingroup_binary",
                                   "ingroup_noisy_outgroup",
                                   "ingroup_noisy_in_and_outgroup",
                                   "outgroup_support",
                                   "outgroup_binary",
                                   "outgroup_noisy_outgroup",
                                   "outgroup_noisy_in_and_outgroup"};
    // WriteSplitRow() calls its own callback at this same place. The added names must differ from
    // the fixed ones, or Header() throws.
    names.insert(names.end(), more.begin(), more.end());
    names.insert(names.end(), {"ingroup_taxa", "outgroup_taxa"});
    tsv.Header(names);
}

void WriteSplitRow(TsvWriter& tsv, unsigned number, const splitSupportingPositionsRecord& record,
                   const CTaxa& taxa, bool reversed, const std::function<void(TsvWriter&)>& more) {
    const unsigned numTaxa = taxa.GetTaxaNum();
    const TaxonSet& split = *record.GetRefSplit();
    // The complement is taken within the bits of the existing taxa. With five taxa, a split shown
    // as s11000 becomes s00111 when reversed.
    const TaxonSet shown = reversed ? split.Complement(TaxonSet::LowBits(numTaxa)) : split;
    std::string inIg;
    std::string inOg;
    taxa.GetNamesOfTaxaInSplit(shown, " ", inIg, inOg);
    // The counts change sides together with the taxa, so that the ingroup columns describe the
    // ingroup shown. With 3 supporting positions for the stored ingroup and 8 for the outgroup, a
    // reversed row gives 8 and then 3; the total is not affected.
    const unsigned* first = reversed ? record.Og_SupNumbers : record.Ig_SupNumbers;
    const unsigned* second = reversed ? record.Ig_SupNumbers : record.Og_SupNumbers;
    // The origin is made a string because a plain char would convert to the integer overload of
    // Field(), and an o would come out as 111.
    tsv.Field(number).Field("s" + shown.ToString(numTaxa)).Field(std::string(1, record.origin()));
    tsv.Field(record.SupPosTotal);
    for (unsigned i = 0; i < 4; ++i) tsv.Field(first[i]);
    for (unsigned i = 0; i < 4; ++i) tsv.Field(second[i]);
    // Calling an empty std::function would throw, so the default is skipped. A callback must write
    // exactly one field per added column, or EndRow() throws.
    if (more) more(tsv);
    tsv.Field(inIg).Field(inOg);
    tsv.EndRow();
}

void PrintSplitSupportTsv(std::ostream& os, const CAnalysis& analysis,
                          const std::vector<splitSupportingPositionsRecord*>& records,
                          const parameters_printMultiSplits& param_pr, const TableSource& source) {
    TsvWriter tsv(os);
    WriteSplitTableComments(tsv, analysis, source,
                            "split support of the last multi-split analysis");
    WriteSplitSelectionComments(tsv, param_pr);
    WriteSplitTableHeader(tsv);
    ForEachPrintedSplit(
        records, analysis.GetNumTaxa(), param_pr,
        [&](unsigned number, const splitSupportingPositionsRecord& rec, bool reversed) {
            WriteSplitRow(tsv, number, rec, analysis.GetTaxa(), reversed);
        });
}

void PrintSingleSplitTsv(std::ostream& os, const CAnalysis& analysis,
                         const splitSupportingPositionsRecord& record, const TableSource& source) {
    TsvWriter tsv(os);
    WriteSplitTableComments(tsv, analysis, source,
                            "split support of the last single-split analysis");
    WriteSplitTableHeader(tsv);
    WriteSplitRow(tsv, 1, record, analysis.GetTaxa(), false);
}

} // namespace loxa::engine
