#ifndef LOXA_ENGINE_COMMAND_COMMAND_OPTIONS_H
#define LOXA_ENGINE_COMMAND_COMMAND_OPTIONS_H

/**
 * @file
 * @brief The typed options of the commands that take options, and the table of each: every
 * option of a command is described here once.
 *
 * A handler makes the struct of its options (its members hold the defaults), has the
 * command's table read the options up to the ";", and then acts on the struct.
 */

#include <optional>
#include <ostream>
#include <vector>

#include "engine/command/option_table.h"
#include "engine/core/canalysis_parameters.h"
#include "engine/core/cvorura_parameters.h"
#include "engine/entropy/analysis_entropy.h"
#include "engine/entropy/scoring_plan.h"
#include "engine/output/basefreq_table.h"
#include "engine/output/sequence_output.h"
#include "engine/output/split_support_table.h"
#include "engine/output/split_support_tsv.h"
#include "engine/support/parameters_evolvesearch.h"
#include "engine/support/parameters_printmultisplits.h"
#include "engine/support/split_selection.h"
#include "nexus/nxsreader.h"
#include "nexus/nxsstring.h"

namespace loxa::engine {

/// The FIle, APpend, REplace and GENFilename options of a command that writes a file.
struct OutputFileOptions {
    /// Whether FIle was given; without it the output goes to the console.
    bool given = false;
    nexus::NxsString name;
    bool append = false;
    bool replace = false;
    bool genfilename = false;
};

struct ShowOptions {
    OutputFileOptions output;
};

/// PrSequence and PrConsensusSequence.
struct SequenceOutputOptions {
    OutputFileOptions output;
    SequenceFormat format = SequenceFormat::nexus;
};

struct BasefreqOutputOptions {
    OutputFileOptions output;
    BasefreqTable table = BasefreqTable::relative;
};

/// PrVoruraSupPos.
struct SingleSplitOutputOptions {
    OutputFileOptions output;
    SingleSplitView view = SingleSplitView::summary;
};

/// The parts of a split support table that the print commands can switch off.
struct SplitTableParts {
    bool spectrumTable = true;
    bool taxaList = true;
    bool tableTitle = true;
    bool parameterValues = true;
    bool binarySplitNumber = true;

    /// Clears the bits of the parts switched off in @p print's output flag.
    void SwitchOff(parameters_printMultiSplits& print) const;
};

/// PrVoruraMultiSplitsSupPos.
struct MultiSplitsOutputOptions {
    OutputFileOptions output;
    SupportTableFormat format = SupportTableFormat::text;
    unsigned nbest = DEFAULTVoruraPrintNBest;
    unsigned minTaxaInIgOrOg = DEFAULTVoruraPrintMinTaxaIgOrOg;
    SplitTableParts parts;

    /// The print options of the table: every part, less those switched off.
    parameters_printMultiSplits Print() const;
};

/// VoruraMultiSplitsDetSupPos.
struct MultiSplitsOptions {
    SplitSelection splits = SplitSelection::occurring;
    /// The search options given; the analysis fills in the others.
    parameters_evolvesearch search;
};

/// The number of replicates of VoruraBootstrap when NRep is not given.
inline constexpr unsigned DEFAULTVoruraBootstrapNRep = 100;

/// VoruraBootstrap.
struct VoruraBootstrapOptions {
    unsigned numReplicates = DEFAULTVoruraBootstrapNRep;
    /// 0: taken from the clock.
    unsigned seed = 0;
    unsigned nbest = DEFAULTVoruraPrintNBest;
    unsigned minTaxaInIgOrOg = DEFAULTVoruraPrintMinTaxaIgOrOg;
    /// The 1-based number, in the original alignment, of each taxon of a replicate file, in
    /// the order of the replicates' taxa; empty when not given.
    std::vector<unsigned> taxaOrder;
    /// The replicate file; empty for the non-parametric bootstrap.
    nexus::NxsString dataFile;
    /// Where the tokens of the taxon list are echoed as they are read; nowhere when null.
    std::ostream* echo = nullptr;

    /// The options that choose and order the frozen splits: the split support table's.
    parameters_printMultiSplits Print() const;
};

/// PrVoruraBootstrap.
struct PrVoruraBootstrapOptions {
    OutputFileOptions output;
    SupportTableFormat format = SupportTableFormat::text;
    double confidenceLimit = 0.95;
    SplitTableParts parts;
    bool comparisonMatrix = true;

    /// The print options of the table: every part, less those switched off.
    parameters_printMultiSplits Print() const;
};

/// ComputeTreeEntropies.
struct TreeEntropyOptions {
    TreeRooting rooting = TreeRooting::rooted;
};

/// PrTreeEntropies.
struct TreeEntropyOutputOptions {
    OutputFileOptions output;
    TreeEntropyPrint print;
};

struct ImportCommandOptions {
    /// The file to read; empty when not given.
    nexus::NxsString file;
    /// Without a data type the letters of the file decide it.
    nexus::NxsReader::ImportOptionsStruct import{std::nullopt, nexus::NxsReader::characters_kind,
                                                 nexus::clustal_format};
};

struct LogOptions {
    bool stop = false;
    bool start = false;
    bool replace = false;
    bool append = false;
    bool genfilename = false;
    /// Whether FIle was given, which implies STArt.
    bool fileGiven = false;
    nexus::NxsString file;
};

const OptionTable<ShowOptions>& ShowOptionTable();
const OptionTable<SequenceOutputOptions>& PrSequenceOptionTable();
const OptionTable<SequenceOutputOptions>& PrConsensusSequenceOptionTable();
const OptionTable<BasefreqOutputOptions>& PrBasefrequenciesOptionTable();
const OptionTable<SingleSplitOutputOptions>& PrVoruraSupPosOptionTable();
const OptionTable<MultiSplitsOutputOptions>& PrVoruraMultiSplitsSupPosOptionTable();
const OptionTable<MultiSplitsOptions>& VoruraMultiSplitsDetSupPosOptionTable();
const OptionTable<TreeEntropyOptions>& ComputeTreeEntropiesOptionTable();
const OptionTable<TreeEntropyOutputOptions>& PrTreeEntropiesOptionTable();
const OptionTable<VoruraBootstrapOptions>& VoruraBootstrapOptionTable();
const OptionTable<PrVoruraBootstrapOptions>& PrVoruraBootstrapOptionTable();
const OptionTable<ImportCommandOptions>& ImportOptionTable();
const OptionTable<LogOptions>& LogOptionTable();
/**
 * @brief The options of SetGlobalParameters, read straight into the parameters; each entry's
 * id is the parameter's bit for CAnalysis_Parameters::Show().
 */
const OptionTable<CAnalysis_Parameters>& SetGlobalParametersOptionTable();

/**
 * @brief A parameter of SetVoruraParameters, which are given as `name = value` pairs: what
 * help shows, its bit for CVorura_Parameters::Show(), and its field when it is a real number
 * in 0..1 (null for SequenceComparison, a keyword).
 */
struct VoruraParameter {
    OptionInfo info;
    unsigned flag;
    double CVorura_Parameters::*real;
};
const std::vector<VoruraParameter>& VoruraParameters();

} // namespace loxa::engine

#endif
