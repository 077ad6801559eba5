// The printed results of the split-support analysis: the split support table with its
// parameter header, and the views of a single-split analysis.

#include "engine/analysis/canalysis.h"
#include "engine/analysis/cvorura.h"
#include "engine/analysis/split_support_table.h"

namespace loxa::engine {

// Prints the results of the split-support analysis, for many splits as a table and for a single
// split as a detailed view. The multi-split path sorts the stored records, writes a header of
// parameters and settings if asked to, and then hands the records to the table printer. The header
// describes the order by the same sort_flag that drives the sorting, so a new criterion needs its
// text here too; a flag above 5 gives an empty text. The single-split path is const and just
// passes the stored record and the status of both sides on.
const char* CVorura::getSortSpecificationString(unsigned sort_flag) {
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
    default:
        return "";
    }
}

void CVorura::printCurrentParameterValues(std::ostream& os,
                                          const parameters_printMultiSplits& param_pr) const {
    PrintAsteriskBanner(os,
                        "Parameter values and settings for the supporting positions listed below:");
    os << "Global parameters:\n";
    CAnalysis::parameters.Show(os, "   Value of ", 3);
    os << "Vorura parameters:\n";
    parameters.Show(os, "   Value of ", CVorura_Parameters::flag_all_parameter);
    os << '\n';
    os << "How has the ingroup been chosen?\n";
    // The bit only chooses the sentence here. No record is changed, so the text holds only if the
    // same param_pr also goes to the table that follows.
    if (param_pr.output_flag & reverse_if_Og_TotalSup_gt_Ig_TotalSup)
        os << "   The ingroup has been chosen such that it has more support than the outgroup.\n";
    else
        os << "   Ingroup and outgroup are displayed as they occur in the internal "
              "representation.\n";
    os << "By what criterion are the splits sorted?\n";
    os << "   " << getSortSpecificationString(param_pr.sort_flag) << '\n';
    // Within the multi-split printout this notice needs two bits: print_parameter_values to get
    // the header at all, and print_split_occurence for these lines.
    if (param_pr.output_flag & print_split_occurence) {
        os << "General notice:\n"
              "   The column with a single 'o', 'a' or 's' character indicates\n"
              "   whether the split actually occurs ('o') in the date, or\n"
              "   whether it was only found due to a \"splits=all\" ('a'), or\n"
              "   a \"splits=search\" ('s') search.\n";
    }
}

void CVorura::PrintSupportingPositions_MultiSplitsAnalysis(
    std::ostream& os, const CTaxa* pTaxa, const parameters_printMultiSplits& param_pr) {
    // This reorders the stored records themselves, which is why the method is not const. It comes
    // before the header so that the sort order named there is the one the table shows.
    sortMultiSplitsAccordingParameter(param_pr);
    if (param_pr.output_flag & print_parameter_values) {
        printCurrentParameterValues(os, param_pr);
        os << "\n\n";
    }
    PrintSplitSupportTableAndTaxaList(os, GetMultiSplitsRecords(), *pTaxa, param_pr);
}

// Both pTaxa and pseq are dereferenced without a test, so the taxa and the sequences must be in
// place before the call.
void CVorura::PrintSupportingPositions_SingleSplitAnalysis(std::ostream& os, const CTaxa* pTaxa,
                                                           const char* symbolsList,
                                                           unsigned output_flag) const {
    PrintSingleSplitAnalysis(os, GetSingleSplitRecord(), GetSingleSplitStatus_Ig(),
                             GetSingleSplitStatus_Og(), *pTaxa, *pseq, symbolsList, output_flag);
}

} // namespace loxa::engine
