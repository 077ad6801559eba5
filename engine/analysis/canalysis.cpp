/*
 * Holds a recoded alignment and runs the split and split-support work on it. The constructor fixes
 * the symbol numbering, SetChar fills the matrix by it, and the splits are then computed from that
 * matrix. Split support can be created only once the split object exists, and its results can be
 * printed only after the matching analysis has run. Steps called too early print a message and
 * return instead of throwing. Messages go to standard error and, when open, to the log file.
 */
#include "engine/analysis/canalysis.h"

#include <cstring>
#include <iostream>

#include "engine/analysis/cbasefreq.h"
#include "engine/analysis/cvorura.h"

namespace loxa::engine {

// One set of parameters is shared by all analyses, so the gap mode read below is global, not per
// object.
CAnalysis_Parameters CAnalysis::parameters;

namespace {

/// Symbol indices are chartype values, and numSymbols itself marks an undefined index.
constexpr std::size_t MAX_SYMBOLS = 255;

bool gapsAreMissing() {
    return CAnalysis::parameters.Get_u(CAnalysis_Parameters::flag_gapMode) ==
           CAnalysis_Parameters::gapMode_missing;
}

} // namespace

// Returns an empty string when the symbols fit, otherwise the message to show. Gap and missing
// symbols count towards the limit only if they get an index: 253 characters plus both make 255 and
// pass, 254 plus both fail, but 254 pass when gaps are treated as missing.
std::string CAnalysis::CheckSymbolList(std::size_t numBlockSymbols, char GapSym, char MisSym) {
    if (GapSym && !MisSym && gapsAreMissing())
        return "I cannot treat gaps as missing, if no missing symbol is specified. "
               "Initialisation aborded.";
    const std::size_t total = numBlockSymbols + (GapSym && !gapsAreMissing()) + (MisSym != 0);
    if (total > MAX_SYMBOLS)
        return "Error: The data set has " + std::to_string(numBlockSymbols) +
               " symbols; together with the gap and missing symbols an analysis can hold at "
               "most " +
               std::to_string(MAX_SYMBOLS) + ". No analysis has been built.";
    return {};
}

CAnalysis::CAnalysis(unsigned NTaxa, unsigned NPos, DataTypesEnum DType, const char* char_list,
                     char GapSym, char MisSym, bool& param_logf_open, std::ofstream& param_logf)
    : taxaNum(NTaxa), posNum(NPos), seq(NTaxa, NPos, DType), tax(NTaxa), dataType(DType),
      allSymbols(char_list), logf_open(param_logf_open), logf(param_logf) {
    // What is thrown is a string literal, which a handler for std::exception does not catch; call
    // CheckSymbolList beforehand to get the readable reason.
    if (!CheckSymbolList(allSymbols.size(), GapSym, MisSym).empty())
        throw "Internal error. Invalid symbol list.";
    // Real characters come first, then the gap, then missing. For ACGT with both symbols and gaps
    // as a state, the gap is 4 and missing 5, with 5 distinct characters and 6 symbols. With gaps
    // as missing, missing is 4, with 4 distinct characters and 5 symbols.
    numRealCharacters = numDistCharacters = numSymbols = static_cast<chartype>(allSymbols.size());
    if (GapSym && !gapsAreMissing()) {
        gapIndex = numSymbols++;
        ++numDistCharacters;
        allSymbols += GapSym;
    }
    if (MisSym) {
        missingIndex = numSymbols++;
        allSymbols += MisSym;
    }
    // Set after the last increment, so that an undefined index equals the final symbol count and
    // SetChar can reject it by range.
    if (!GapSym || gapsAreMissing()) gapIndex = numSymbols;
    if (!MisSym) missingIndex = numSymbols;
}

CAnalysis::~CAnalysis() {
    delete pbfr;
    delete pspl;
    delete pyid;
}

// Stores a cell given as a character index, -2 for missing or -3 for a gap; returns false and
// leaves the cell unchanged if the code has no symbol. The gap mode is read again on each call, so
// it must stay as it was at construction until the matrix is filled.
bool CAnalysis::SetChar(unsigned ti, unsigned pi, int c) {
    unsigned index;
    if (c >= 0) {
        if (static_cast<unsigned>(c) >= numRealCharacters) return false;
        index = static_cast<unsigned>(c);
    } else if (c == -2 || (c == -3 && gapsAreMissing())) {
        index = missingIndex;
    } else {
        index = gapIndex;
    }
    // Without a missing (or gap) symbol such a cell has no index either.
    if (index >= numSymbols) return false;
    seq.SetChar(ti, pi, static_cast<chartype>(index));
    return true;
}

void CAnalysis::InitSplits() {
    if (!pspl)
        pspl = new CSplits(taxaNum, posNum, numDistCharacters, numSymbols, gapIndex, missingIndex);
}

void CAnalysis::ComputeSplits() {
    if (!pspl) {
        PrintMessage("Error: Splits cannot be computed. The split data structure has to be "
                     "constructed first\n");
        return;
    }
    pspl->assembleSplitsMap_doStats(seq);
    pspl->warnIfDataStrange(std::cerr);
    if (logf_open) pspl->warnIfDataStrange(logf);
}

namespace {

constexpr const char* NO_SPLITS = "Internal Error: The splits have not been computed.\n";

} // namespace

void CAnalysis::printSplitsMap_deb(std::ostream& os) const {
    if (pspl)
        pspl->printSplitsMap_deb(os, allSymbols.c_str());
    else
        PrintMessage(NO_SPLITS);
}

void CAnalysis::printSplitsData_deb(std::ostream& os, unsigned pos) const {
    if (pspl)
        pspl->printSplitsData_deb(os, pos, allSymbols.c_str());
    else
        PrintMessage(NO_SPLITS);
}

// Flushes after each message, so that progress is visible during long computations.
void CAnalysis::PrintMessage(const char* value) const {
    std::cerr << value;
    std::cerr.flush();
    if (logf_open) {
        logf << value;
        logf.flush();
    }
}

void CAnalysis::PrintMessage(const std::string& value) const {
    PrintMessage(value.c_str());
}

void CAnalysis::PrintMessage(unsigned value) const {
    PrintMessage(std::to_string(value));
}

void CAnalysis::BeginAnalysis(TimeAndResourceUsage& tru) {
    tru.reset();
}

void CAnalysis::EndAnalysis(const TimeAndResourceUsage& tru) const {
    const TimeAndResourceUsage now;
    PrintMessage("Time used for analysis: " + getTimeDiff_asString(tru, now));
}

void CAnalysis::InitVorura() {
    // An existing object is kept along with its results; call PurgeVorura first to start afresh.
    if (pyid) return;
    if (!pspl) {
        PrintMessage("Internal Error: The split support needs the splits, which have not been "
                     "computed.\n");
        return;
    }
    pyid = new CVorura(this, &seq, pspl, numDistCharacters);
}

void CAnalysis::PurgeVorura() {
    delete pyid;
    // Without the reset, InitVorura would take the deleted object for a live one and return early.
    pyid = nullptr;
}

namespace {

constexpr const char* VORURA_NOT_INITIALISED =
    "Internal Error: Vorura data structure not initialised.\n";
constexpr const char* VORURA_NOT_INITIALISED_OUTPUT =
    "Error: Vorura data structure has not been initialised.\n";

} // namespace

// Wraps an analysis in its start message and time report. Both are printed even if the split
// support has not been initialised, in which case the callback is skipped.
void CAnalysis::RunVoruraAnalysis(const std::string& start,
                                  const std::function<void(CVorura&)>& analysis) {
    PrintMessage(start);
    TimeAndResourceUsage tru;
    BeginAnalysis(tru);
    if (pyid)
        analysis(*pyid);
    else
        PrintMessage(VORURA_NOT_INITIALISED);
    EndAnalysis(tru);
    PrintMessage("\n");
}

void CAnalysis::Vorura_SingleSplit_DetSupportingPos(const mybitset<256>& split, unsigned flag) {
    RunVoruraAnalysis("Computing support for specified split.\n",
                      [&](CVorura& v) { v.SingleSplit_DetSupPos(split, flag); });
}

void CAnalysis::Vorura_MultiSplits_DetSupportingPos(unsigned flag, parameters_evolvesearch& es) {
    RunVoruraAnalysis(
        "Computing split support values for multiple splits.\n   Analysis started at " +
            std::string(Current_TimeString()) + ".\n",
        [&](CVorura& v) { v.MultiSplits_DetSupPos(flag, es); });
}

void CAnalysis::VoruraReport() const {}

// Tells a missing split-support object from one whose analysis has not been run, and prints the
// fitting message. Callers work out the first argument before this null check, so they must test
// pyid themselves, as in "pyid && ...".
bool CAnalysis::VoruraResultsExist(bool determined, const char* missing) const {
    if (!pyid) {
        PrintMessage(VORURA_NOT_INITIALISED_OUTPUT);
        return false;
    }
    if (!determined) PrintMessage(missing);
    return determined;
}

void CAnalysis::OutputVorura_SingleSplitSupPos(std::ostream& os, unsigned flag) const {
    if (!VoruraResultsExist(pyid && pyid->AreSupPosDetermined_SingleSplitAnalysis(),
                            "\nError: Supporting positions of a single split analysis can only be "
                            "printed\n after they have been determined with the "
                            "\"VoruraDetSupPos\" command.\n"))
        return;
    pyid->PrintSupportingPositions_SingleSplitAnalysis(os, &tax, allSymbols.c_str(), flag);
    os << std::endl;
}

void CAnalysis::OutputVorura_MultiSplitsSupPos(std::ostream& os,
                                               const parameters_printMultiSplits& param_pr) {
    if (!VoruraResultsExist(pyid && pyid->AreSupPosDetermined_MultiSplitsAnalysis(),
                            "\nError: Supporting positions of a multi splits analysis can only be "
                            "printed\n after they have been determined with the "
                            "\"VoruraMultiSplitsDetSupPos\" command.\n"))
        return;
    pyid->PrintSupportingPositions_MultiSplitsAnalysis(os, &tax, param_pr);
    os << std::endl;
}

} // namespace loxa::engine
