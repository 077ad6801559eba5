// The printed results of the split-support analysis: the split support table with its
// parameter header, and the views of a single-split analysis.

#include "engine/output/split_support_output.h"

#include "engine/output/split_support_table.h"
#include "engine/support/analysis_support.h"

namespace loxa::engine {

namespace {

/**
 * @brief Whether results of the split support of @p analysis can be printed: without split
 * support, or without the results (@p determined false), the message why not, @p missing, is
 * printed.
 */
bool VoruraResultsExist(const CAnalysis& analysis, bool determined, const char* missing) {
    // This test comes first, so an analysis without split support gets just this message. Callers
    // pass a false determined in that case too, and the second message would otherwise follow.
    if (!IsVoruraInitialised(analysis)) {
        analysis.Sink().Error("Error: Vorura data structure has not been initialised.\n");
        return false;
    }
    // Both messages go to the sink of the analysis and not to the output stream, so a caller that
    // returns on false has written nothing to its stream.
    if (!determined) analysis.Sink().Error(missing);
    return determined;
}

} // namespace

// The strings are literals, so the caller may keep the pointer and must not free it.
const char* getSortSpecificationString(unsigned sort_flag) {
    switch (sort_flag) {
    case 0:
        return "Splits are unsorted.";
    case 1:
        return "Splits are sorted according to internal representation.";
    case 2:
        return "Splits are sorted by the total number of supporting positions.";
    case 3:
        return "Splits are sorted by the number of positions supporting the ingroup.";
    case 4:
        return "Splits are sorted by the number of positions supporting the outgroup.";
    case 5:
        return "Splits are sorted by the maximum of the following two values: Number of positions "
               "supporting ingroup and number of positions supporting outgroup.";
    // An unknown flag gives an empty string and not null, because the result is streamed directly;
    // the parameter header then shows a line of three blanks.
    default:
        return "";
    }
}

void printCurrentParameterValues(std::ostream& os, const CAnalysis& analysis,
                                 const parameters_printMultiSplits& param_pr) {
    // Passes on both parameter sets of the analysis; the overload below does the printing and
    // needs no analysis.
    printCurrentParameterValues(os, analysis.GetParameters(), analysis.GetVoruraParameters(),
                                param_pr);
}

void printCurrentParameterValues(std::ostream& os, const CAnalysis_Parameters& parameters,
                                 const CVorura_Parameters& voruraParameters,
                                 const parameters_printMultiSplits& param_pr) {
    PrintAsteriskBanner(os,
                        "Parameter values and settings for the supporting positions listed below:");
    os << "Global parameters:\n";
    parameters.Show(os, "   Value of ", CAnalysis_Parameters::flag_all_parameter);
    os << "Vorura parameters:\n";
    voruraParameters.Show(os, "   Value of ", CVorura_Parameters::flag_all_parameter);
    os << '\n';
    os << "How has the ingroup been chosen?\n";
    // Only the flag is looked at here, no counts are compared, so the sentence is the same for all
    // splits of the table.
    if (param_pr.output_flag & reverse_if_Og_TotalSup_gt_Ig_TotalSup)
        os << "   The ingroup has been chosen such that it has more support than the outgroup.\n";
    else
        os << "   Ingroup and outgroup are displayed as they occur in the internal "
              "representation.\n";
    os << "By what criterion are the splits sorted?\n";
    os << "   " << getSortSpecificationString(param_pr.sort_flag) << '\n';
    // The same bit adds the origin column to the title and rows of the table, so the legend
    // appears only along with its column.
    if (param_pr.output_flag & print_split_occurrence) {
        os << "General notice:\n"
              "   The column with a single 'o', 'a' or 's' character indicates\n"
              "   whether the split actually occurs ('o') in the date, or\n"
              "   whether it was only found due to a \"splits=all\" ('a'), or\n"
              "   a \"splits=search\" ('s') search.\n";
    }
}

void OutputVorura_SingleSplitSupPos(std::ostream& os, const CAnalysis& analysis,
                                    SingleSplitView view, const TableSource& source) {
    const CVorura* vorura = GetVorura(analysis);
    // The null test must stand before the query, as && then skips the call on a null pointer. Past
    // this check vorura can be dereferenced.
    if (!VoruraResultsExist(analysis, vorura && vorura->AreSupPosDetermined_SingleSplitAnalysis(),
                            "\nError: Supporting positions of a single split analysis can only be "
                            "printed\n after they have been determined with the "
                            "\"VoruraDetSupPos\" command.\n"))
        return;
    // The tsv view has to leave here, since PrintSingleSplitAnalysis() throws an InternalError for
    // it.
    if (view == SingleSplitView::tsv) {
        PrintSingleSplitTsv(os, analysis, vorura->GetSingleSplitRecord(), source);
        return;
    }
    // The status arrays are read at every position of the sequences passed along, so all of them
    // must come from the same analysis.
    PrintSingleSplitAnalysis(os, vorura->GetSingleSplitRecord(), vorura->GetSingleSplitStatus_Ig(),
                             vorura->GetSingleSplitStatus_Og(), analysis.GetTaxa(),
                             analysis.GetSequences(), analysis.GetAllSymbols(), view);
    os << std::endl;
}

void OutputVorura_MultiSplitsSupPos(std::ostream& os, CAnalysis& analysis,
                                    const parameters_printMultiSplits& param_pr,
                                    SupportTableFormat format, const TableSource& source) {
    CVorura* vorura = GetVorura(analysis);
    // Has to precede the sort, which dereferences vorura.
    if (!VoruraResultsExist(analysis, vorura && vorura->AreSupPosDetermined_MultiSplitsAnalysis(),
                            "\nError: Supporting positions of a multi splits analysis can only be "
                            "printed\n after they have been determined with the "
                            "\"VoruraMultiSplitsDetSupPos\" command.\n"))
        return;
    // Sorting comes before the choice of format, so both formats receive the records in the same
    // order. It changes the analysis' own results, hence the non-const parameter.
    vorura->sortMultiSplitsAccordingParameter(param_pr);
    // Leaves before the parameter header, so print_parameter_values adds no header here in the tsv
    // format.
    if (format == SupportTableFormat::tsv) {
        PrintSplitSupportTsv(os, analysis, vorura->GetMultiSplitsRecords(), param_pr, source);
        return;
    }
    if (param_pr.output_flag & print_parameter_values) {
        printCurrentParameterValues(os, analysis, param_pr);
        os << "\n\n";
    }
    // The thread count affects speed and not the text: workers are used from 16 * 1024 = 16384
    // printed rows on, and their blocks are written in row order. With 16383 rows the calling
    // thread formats everything.
    PrintSplitSupportTableAndTaxaList(os, vorura->GetMultiSplitsRecords(), analysis.GetTaxa(),
                                      param_pr, analysis.GetNumThreads());
    os << std::endl;
}

} // namespace loxa::engine
