// Every option of every command with options: its keyword, the kind and keywords of its
// value, its default and what it does.

#include "engine/command/command_options.h"

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <utility>

#include "engine/util/file_exists.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsReader;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/**
 * @brief The output-file options, FIle, APpend, REplace and GENFilename in this order,
 * storing into @p field of the command's options.
 *
 * Two of APpend, REplace and GENFilename set to yes conflict, whatever their order; the error
 * is raised at the option that makes the conflict.
 */
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
OutputFileEntries(OutputFileOptions Options::*field) {
    // Compares the values stored so far, not which options were typed: "append=yes replace=no"
    // passes, while "append=yes replace=yes" throws. The pairs are tested in a fixed order, and
    // the first that matches decides the message.
    const auto conflicts = [field](NxsToken& token, const Options& o) {
        const OutputFileOptions& out = o.*field;
        const char* conflict = nullptr;
        if (out.append && out.replace)
            conflict = "Cannot specify APPEND and REPLACE at the same time. Output command "
                       "aborted!";
        else if (out.append && out.genfilename)
            conflict = "Cannot specify APPEND and GENFILENAME at the same time. Output command "
                       "aborted!";
        else if (out.replace && out.genfilename)
            conflict = "Cannot specify REPLACE and GENFILENAME at the same time. Output command "
                       "aborted!";
        if (conflict) throw NxsException(conflict, token);
    };
    // Two member pointers lead to the flag: field picks the OutputFileOptions inside the command's
    // options, and flag picks the bool inside that. The lambdas capture by value because the
    // entries live on in static tables long after this function has returned.
    const auto yesNo = [field, conflicts](const char* name, bool OutputFileOptions::*flag,
                                          const char* def, const char* description) {
        return YesNoOption<Options>(
            name, [field, flag](Options& o, bool value) { (o.*field).*flag = value; }, def,
            description, conflicts);
    };
    // The name and given are set together, so that a reader of the options can tell a file that
    // was named from the console default without looking at the name itself.
    std::vector<typename OptionTable<Options>::Entry> entries = FileOption<Options>(
        [field](Options& o, const NxsString& name) {
            (o.*field).name = name;
            (o.*field).given = true;
        },
        "", "the file to write to, instead of the console");
    // Each call of yesNo yields a list of entries, and the three lists are appended behind the
    // entries of the file option. The elements of a braced list are const, so the entries are
    // copied, not moved.
    for (auto&& e :
         {yesNo("APpend", &OutputFileOptions::append, "no", "add to the end of the file"),
          yesNo("REplace", &OutputFileOptions::replace, "no", "replace the file without asking"),
          yesNo("GENFilename", &OutputFileOptions::genfilename, "no",
                "write to the first free name among <file>-1, <file>-2, ...")})
        entries.insert(entries.end(), e.begin(), e.end());
    return entries;
}

// Makes the setter for a plain field. It overwrites, so the last value counts when an option is
// given twice, unlike SwitchOff, where a single no is final. It reaches direct members only; an
// option that sets a field of a nested struct needs a lambda of its own.
template <class Options, class T> std::function<void(Options&, T)> Store(T Options::*field) {
    return [field](Options& o, T value) { o.*field = value; };
}

/// A yes/no option that only switches @p field off: yes leaves it as it is, also after an
/// earlier no.
template <class Options> std::function<void(Options&, bool)> SwitchOff(bool Options::*field) {
    return [field](Options& o, bool yes) {
        if (!yes) o.*field = false;
    };
}

/// The option FOrmat=text|tsv of a command that prints a table of split support, storing
/// into the command's `format`.
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
SupportTableFormatOption(const char* description) {
    // Options must have a member named format of type SupportTableFormat, or the template does not
    // compile. Two tables share this helper, so a further format added here is accepted by both
    // commands, and both must then be able to print it.
    return KeywordOption<Options, SupportTableFormat>(
        "FOrmat", {{"TExt", SupportTableFormat::text}, {"TSv", SupportTableFormat::tsv}},
        "'text' or 'tsv'", "format", Store(&Options::format), "text", description);
}

/**
 * @brief The options that switch parts of a split support table off, PRINTSPectrumTable,
 * PRINTTAXaList, PRINTTABleTitle, PRINTParameterValues and @p binaryKeyword in this order,
 * storing into @p field of the command's options.
 */
template <class Options>
std::vector<typename OptionTable<Options>::Entry>
SplitTablePartEntries(SplitTableParts Options::*field, const char* binaryKeyword,
                      const char* taxaListDescription) {
    // Binds a keyword to one bool of the SplitTableParts that field points to. The pointers are
    // copied into the inner lambda, which outlives this call.
    const auto part = [field](const char* name, bool SplitTableParts::*shown,
                              const char* description) {
        return YesNoOption<Options>(
            name,
            [field, shown](Options& o, bool yes) {
                // Only a no is written. The part therefore has to start as true in the options,
                // and "no" followed by "yes" for the same keyword leaves it off.
                if (!yes) (o.*field).*shown = false;
            },
            "yes", description);
    };
    std::vector<typename OptionTable<Options>::Entry> entries;
    // Capital letters mark the shortest accepted form of a keyword, so they must tell apart all
    // keywords of one table: PRINTTAX and PRINTTAB differ only in their last letter. This is also
    // why the caller supplies the last keyword, as its other options decide how short that one may
    // be.
    for (auto&& e : {part("PRINTSPectrumTable", &SplitTableParts::spectrumTable,
                          "print the table of split support values"),
                     part("PRINTTAXaList", &SplitTableParts::taxaList, taxaListDescription),
                     part("PRINTTABleTitle", &SplitTableParts::tableTitle,
                          "print the title line of the table"),
                     part("PRINTParameterValues", &SplitTableParts::parameterValues,
                          "print the parameters the splits were analysed with"),
                     part(binaryKeyword, &SplitTableParts::binarySplitNumber,
                          "print each split as a row of 0s and 1s")})
        entries.insert(entries.end(), e.begin(), e.end());
    return entries;
}

/**
 * @brief The option `taxaOrder = ( n1, n2, ... )`: its value token (the "(") and every token
 * of the list are echoed as they are read; the numbers are appended to the taxon order.
 */
std::vector<OptionTable<VoruraBootstrapOptions>::Entry> TaxaOrderOption() {
    using O = VoruraBootstrapOptions;
    // Returning false means that the current token is some other option, and nothing has been
    // stored; true means that the whole list has been consumed. Errors in the list leave as
    // exceptions.
    const auto parse = [](NxsToken& token, O& o) {
        NxsString value;
        if (!IsOption_andIfTrue_GetNextToken(token, "taxaOrder", value, "list of taxon numbers"))
            return false;
        // A null echo pointer silences the output; otherwise each token goes on a line of its own.
        const auto echo = [&o](const NxsString& text) {
            if (o.echo) *o.echo << text << '\n';
        };
        // The token has already moved one past the value. For "taxaOrder = (3, 1)" value holds "("
        // and the current token is "3", so both are echoed before the loop starts.
        echo(value);
        echo(token.GetToken());
        // Each round starts on a token that must be a number and ends one token past the
        // separator. With "(3, 1)" the first round stores 3, sees the comma and moves to 1; the
        // second stores 1, sees ")" and returns. An empty list "()" and a trailing comma "(3,)"
        // both fail, because ")" is not a number.
        for (;;) {
            unsigned number = 0;
            if (!ReadWholeNumber(token.GetToken(), number))
                throw NxsException(NxsString("Error: Expecting a taxon number in the list of the "
                                             "(taxaorder) option, but found \"") +
                                       token.GetToken() + "\" instead.",
                                   token);
            o.taxaOrder.push_back(number);
            token.GetNextToken();
            echo(token.GetToken());
            // Has to be remembered here, because the next GetNextToken replaces the separator that
            // it is read from.
            const bool more = token.Equals(",");
            if (!more && !token.Equals(")"))
                throw NxsException("Error while parsing the \"taxaOrder\" option.", token);
            // Done after ")" as well as after a comma, so on return the token stands on whatever
            // follows the list, ready for the next option. That following token is echoed too.
            token.GetNextToken();
            echo(token.GetToken());
            if (!more) return true;
        }
    };
    // One entry: the description of the option (name, kind, keywords, default text, help) and the
    // function that parses it. The keyword list and the default are empty, since the value is free
    // text and has no default to show.
    return {{{"taxaOrder",
              OptionKind::text,
              {},
              "",
              "(n1, n2, ...): the number, in the current alignment, of each taxon of the "
              "replicates in the data file, in their order"},
             parse}};
}

/// The option `Datafile=name`: the file must exist.
std::vector<OptionTable<VoruraBootstrapOptions>::Entry> DatafileOption() {
    using O = VoruraBootstrapOptions;
    // Follows the same protocol as the parser of taxaOrder: false for another option, true once
    // the value has been taken.
    const auto parse = [](NxsToken& token, O& o) {
        NxsString name;
        if (!IsOption_andIfTrue_GetNextToken(token, "Datafile", name,
                                             "an input file in nexus format"))
            return false;
        // Checked while the options are read, so a mistyped name ends the command before any
        // analysis starts. The name is stored only after the check has passed.
        if (!FileExists(name.c_str()))
            throw NxsException(NxsString("The data file \"") + name +
                                   "\" does not exist.\nThe bootstrap analysis has been aborded.",
                               token);
        o.dataFile = name;
        return true;
    };
    return {{{"Datafile",
              OptionKind::fileName,
              {},
              "",
              "a NEXUS file whose CHARACTERS and DATA blocks are the replicates, instead of "
              "replicates resampled from the current alignment (a name with punctuation in "
              "quotes)"},
             parse}};
}

} // namespace

// Carries over only the two limits that choose the splits. Which parts are printed stays at the
// defaults of parameters_printMultiSplits, as this command has no options for them.
parameters_printMultiSplits VoruraBootstrapOptions::Print() const {
    parameters_printMultiSplits print;
    print.nbest = nbest;
    print.minTaxaInIgOrOg = minTaxaInIgOrOg;
    return print;
}

// Sets no limit on the splits, since nBest and MinTaxaInIgOrOg belong to VoruraBootstrap, which
// applies them when it freezes the splits. Here only parts of the output are removed.
parameters_printMultiSplits PrVoruraBootstrapOptions::Print() const {
    parameters_printMultiSplits print;
    parts.SwitchOff(print);
    // The matrix is no member of SplitTableParts, because only the bootstrap output has one, so
    // its bit is cleared separately.
    if (!comparisonMatrix) print.output_flag &= ~print_bootstrapSupportComparisonMatrix;
    return print;
}

// Works by removal only: a part that is shown does not get its bit set, it merely keeps what
// output_flag already held. The caller must therefore pass in a flag word with the wanted bits on,
// as a freshly constructed one is expected to have.
void SplitTableParts::SwitchOff(parameters_printMultiSplits& print) const {
    // Ties each switch to its bit in output_flag. A new part needs a row here besides its field
    // and its entry in SplitTablePartEntries; without the row the option would be accepted and
    // have no effect.
    const std::pair<bool, unsigned> bits[] = {{spectrumTable, print_supPosData_list},
                                              {taxaList, print_splits_taxa_list},
                                              {tableTitle, print_table_title},
                                              {parameterValues, print_parameter_values},
                                              {binarySplitNumber, print_bitset}};
    // The mask ~bit keeps all other bits, so the order of the rows does not matter. As an example,
    // a flag word of 7 and a bit of 2 leave 5.
    for (const auto& [shown, bit] : bits)
        if (!shown) print.output_flag &= ~bit;
}

// Combines both kinds of settings, the limits on the splits and the parts of the table, because
// this command selects and prints in one step.
parameters_printMultiSplits MultiSplitsOutputOptions::Print() const {
    parameters_printMultiSplits print;
    print.nbest = nbest;
    print.minTaxaInIgOrOg = minTaxaInIgOrOg;
    parts.SwitchOff(print);
    return print;
}

// The table is built on the first call and then shared by all callers, who get a reference that
// stays valid until the program ends. The other table functions below work the same way, so
// anything an entry captures must not refer to locals.
const OptionTable<ShowOptions>& ShowOptionTable() {
    static const OptionTable<ShowOptions> table{OutputFileEntries(&ShowOptions::output)};
    return table;
}

// The format names overlap: "phylip" is complete in itself, and only a word that goes on to the S
// of PHYLIPStrict means the strict form.
const OptionTable<SequenceOutputOptions>& PrSequenceOptionTable() {
    static const OptionTable<SequenceOutputOptions> table{
        OutputFileEntries(&SequenceOutputOptions::output),
        KeywordOption<SequenceOutputOptions, SequenceFormat>(
            "FOrmat",
            {{"Nexus", SequenceFormat::nexus},
             {"Fasta", SequenceFormat::fasta},
             {"Phylip", SequenceFormat::phylip},
             {"PHYLIPStrict", SequenceFormat::phylipStrict}},
            "'nexus', 'fasta', 'phylip', or 'phylipstrict'", "format",
            Store(&SequenceOutputOptions::format), "nexus",
            "the format of the alignment (phylip: relaxed names; phylipstrict: names of 10 "
            "characters)")};
    return table;
}

// Uses the same options struct as PrSequence but offers only two of its formats, so the phylip
// values of SequenceFormat cannot be chosen through this command.
const OptionTable<SequenceOutputOptions>& PrConsensusSequenceOptionTable() {
    static const OptionTable<SequenceOutputOptions> table{
        OutputFileEntries(&SequenceOutputOptions::output),
        KeywordOption<SequenceOutputOptions, SequenceFormat>(
            "FOrmat", {{"Nexus", SequenceFormat::nexus}, {"Fasta", SequenceFormat::fasta}},
            "'nexus' or 'fasta'", "format", Store(&SequenceOutputOptions::format), "nexus",
            "the format of the consensus sequence")};
    return table;
}

// The two longest keywords begin with the full word relFrequencies, and their capitals run up to
// the letter that separates C+G from A+T. A short "r" can thus only mean the plain relative
// frequencies.
const OptionTable<BasefreqOutputOptions>& PrBasefrequenciesOptionTable() {
    static const OptionTable<BasefreqOutputOptions> table{
        OutputFileEntries(&BasefreqOutputOptions::output),
        KeywordOption<BasefreqOutputOptions, BasefreqTable>(
            "FOrmat",
            {{"AbsFrequencies", BasefreqTable::absolute},
             {"RelFrequencies", BasefreqTable::relative},
             {"RELFREQUENCIESONLYCg", BasefreqTable::relativeCG},
             {"RELFREQUENCIESONLYAt", BasefreqTable::relativeAT}},
            "'absFrequencies', 'relFrequencies', 'relFrequenciesOnlyAT', or "
            "'relFrequenciesOnlyCG'",
            "format", Store(&BasefreqOutputOptions::table), "relFrequencies",
            "counts, relative frequencies, or the relative frequencies of A+T or of C+G")};
    return table;
}

const OptionTable<SingleSplitOutputOptions>& PrVoruraSupPosOptionTable() {
    static const OptionTable<SingleSplitOutputOptions> table{
        OutputFileEntries(&SingleSplitOutputOptions::output),
        KeywordOption<SingleSplitOutputOptions, SingleSplitView>(
            "FOrmat",
            {{"ASSUmmary", SingleSplitView::summary},
             {"ASSEq", SingleSplitView::sequences},
             {"ASSEQInterleave", SingleSplitView::sequencesInterleaved},
             {"TSv", SingleSplitView::tsv}},
            "'asSummary', 'asSeq', 'asSeqInterleave', or 'tsv'", "format",
            Store(&SingleSplitOutputOptions::view), "asSummary",
            "the counts and supporting positions, the alignment columns that support the "
            "ingroup (in one block or in blocks of 50), or the counts as tab-separated values")};
    return table;
}

const OptionTable<MultiSplitsOutputOptions>& PrVoruraMultiSplitsSupPosOptionTable() {
    using O = MultiSplitsOutputOptions;
    // The default texts in these tables, such as "all" for nBest, are for display and are not
    // parsed. The value in force when an option is absent is the one the options struct starts
    // with, so the two must be changed together.
    static const OptionTable<O> table{
        OutputFileEntries(&O::output),
        SupportTableFormatOption<O>("the table in the layout the front-end reads, or as "
                                    "tab-separated values for scripts"),
        WholeNumberOption<O>("nBest", "a non negative integer", Store(&O::nbest), "all",
                             "print at most this many splits, the best supported first"),
        WholeNumberOption<O>("MinTaxaInIgOrOg", "a non negative integer",
                             Store(&O::minTaxaInIgOrOg), "2",
                             "print only splits with at least this many taxa on each side"),
        SplitTablePartEntries(&O::parts, "PRINTBinarySplitNumber", "print the taxa of each split")};
    return table;
}

const OptionTable<MultiSplitsOptions>& VoruraMultiSplitsDetSupPosOptionTable() {
    using O = MultiSplitsOptions;
    // The four search options go through setters of the nested search object, which Store cannot
    // reach, and a setter runs only when its option is given. Two of the defaults depend on the
    // data, such as the support of the 120th best occurring split, so they are described in words
    // instead of given as a number.
    static const OptionTable<O> table{
        KeywordOption<O, SplitSelection>(
            "SPlits",
            {{"Occurring", SplitSelection::occurring},
             {"All", SplitSelection::all},
             {"Search", SplitSelection::search}},
            "'occurring', 'all', or 'search'", "Splits", Store(&O::splits), "occurring",
            "the splits that occur in the data, all splits (at most 20 taxa), or the occurring "
            "splits and those a search finds from the best of them"),
        WholeNumberOption<O>(
            "SEARCHDepth", "a positive integer",
            [](O& o, unsigned v) { o.search.setSearchDepth(v); }, "1",
            "how many taxa the search moves away from a starting point"),
        WholeNumberOption<O>(
            "SUpportthreshold", "a positive integer",
            [](O& o, unsigned v) { o.search.setSupportThreshold(v); },
            "the support of the 120th best occurring split",
            "the total support from which a split found becomes a starting point"),
        WholeNumberOption<O>(
            "SEARCHNum", "a positive integer", [](O& o, unsigned v) { o.search.setSearchNum(v); },
            "all occurring splits, up to 200 or a fifth of them",
            "how many of the best occurring splits the search starts from"),
        WholeNumberOption<O>(
            "SEARCHLimit", "a positive integer",
            [](O& o, unsigned v) { o.search.setSearchLimit(v); }, "20000000",
            "the most new splits the search evaluates")};
    return table;
}

const OptionTable<VoruraBootstrapOptions>& VoruraBootstrapOptionTable() {
    using O = VoruraBootstrapOptions;
    // The last two entries have parsers of their own, because a list of numbers and a file that
    // must exist fit none of the general option kinds used here. NBest also bounds later work: 100
    // frozen splits make a comparison matrix of 100 by 100, or 10000 cells.
    static const OptionTable<O> table{
        WholeNumberOption<O>("NRep", "a positive integer", Store(&O::numReplicates), "100",
                             "the number of replicates resampled from the current alignment"),
        WholeNumberOption<O>("Seed", "a positive integer", Store(&O::seed), "0",
                             "the seed of the random numbers; 0 takes the clock (the seed used "
                             "is printed)"),
        WholeNumberOption<O>("NBest", "a non negative integer", Store(&O::nbest), "all",
                             "freeze at most this many splits, the best supported first; the "
                             "comparison matrix of PrVoruraBootstrap has one row and one column "
                             "per frozen split"),
        WholeNumberOption<O>("MinTaxaInIgOrOg", "a non negative integer",
                             Store(&O::minTaxaInIgOrOg), "2",
                             "freeze only splits with at least this many taxa on each side"),
        TaxaOrderOption(),
        DatafileOption()};
    return table;
}

const OptionTable<PrVoruraBootstrapOptions>& PrVoruraBootstrapOptionTable() {
    using O = PrVoruraBootstrapOptions;
    static const OptionTable<O> table{
        OutputFileEntries(&O::output),
        SupportTableFormatOption<O>(
            "the table and the comparison matrix in the fixed layout, or the table as "
            "tab-separated values for scripts"),
        RealNumberOption<O>(
            "COnfidenceLimit", "a real number in the range 0..1", 0, 1, Store(&O::confidenceLimit),
            [](const NxsString& text) {
                // Used for a value that is not a number at all, such as a word; the text is quoted
                // as it was typed.
                return NxsString("Error: Expecting a real number in the range 0..1 as the value "
                                 "of the (confidencelimit) option, but found \"") +
                       text + "\" instead.";
            },
            [](double, const NxsString&) {
                // Used for a number outside the limits 0 and 1 given above, for instance 1.5. The
                // message names only the option and its range, so both arguments go unnamed.
                return NxsString("Error: The option \"ConfidenceLimit\" must be a real number "
                                 "in the range 0..1.\n.");
            },
            "0.95", "the share of the replicates between the lower and upper limits"),
        SplitTablePartEntries(&O::parts, "PRINTBInarySplitNumber",
                              "accepted as by PrVoruraMultiSplitsSupPos; the bootstrap output has "
                              "no taxon list"),
        YesNoOption<O>("PRINTBOotstrapcomparissonmatrix", SwitchOff(&O::comparisonMatrix), "yes",
                       "print the matrix of how often each split has more support than each "
                       "other: one row and one column per frozen split, so VoruraBootstrap's "
                       "NBest limits its size")};
    return table;
}

const OptionTable<TreeEntropyOptions>& ComputeTreeEntropiesOptionTable() {
    using O = TreeEntropyOptions;
    // The choice decides which groups of taxa are scored: a rooted tree gives one group for each
    // clade, while an inner branch of an unrooted tree splits the taxa into two sides that both
    // count.
    static const OptionTable<O> table{KeywordOption<O, TreeRooting>(
        "TreesAre", {{"Rooted", TreeRooting::rooted}, {"Unrooted", TreeRooting::unrooted}},
        "'rooted' or 'unrooted'", "TreesAre", Store(&O::rooting), "rooted",
        "score every clade of each tree, or both sides of each inner branch")};
    return table;
}

const OptionTable<TreeEntropyOutputOptions>& PrTreeEntropiesOptionTable() {
    using O = TreeEntropyOutputOptions;
    // The three settings lie in the nested print struct, hence the lambdas in place of Store.
    // Sorting has an effect beyond this command, since later prints keep the order.
    static const OptionTable<O> table{
        OutputFileEntries(&O::output),
        YesNoOption<O>(
            "sort", [](O& o, bool v) { o.print.sorted = v; }, "no",
            "lowest entropy first; the order stays for later prints"),
        WholeNumberOption<O>(
            "Num", "a non negative integer", [](O& o, unsigned v) { o.print.num = v; }, "all",
            "print at most this many trees"),
        YesNoOption<O>(
            "TREENames", [](O& o, bool v) { o.print.names = v; }, "no",
            "add each tree's name from the TREES block to its line")};
    return table;
}

const OptionTable<ImportCommandOptions>& ImportOptionTable() {
    using O = ImportCommandOptions;
    // The datatype has no fixed default: when the option is absent, the letters of the file
    // decide. The empty braces in the format option stand where Gapmode, further below, passes its
    // own message for an unknown keyword; the function after them checks a keyword that was
    // recognised.
    static const OptionTable<O> table{
        FileNameOption<O>(
            "FRomfile", "a filename", [](O& o, const NxsString& v) { o.file = v; }, "",
            "the file to read (a name with blanks in single quotes)"),
        KeywordOption<O, nexus::DataTypesEnum>(
            "DAtatype", {{"Dna", NxsReader::dna}, {"Protein", NxsReader::protein}},
            "the datatype (e.g. DNA, Protein, etc.)", "datatype",
            [](O& o, nexus::DataTypesEnum v) { o.import.datatype = v; }, "decided from the letters",
            "the data type of the alignment"),
        KeywordOption<O, nexus::sourceFormatEnum>(
            "FOrmat",
            {{"Clustal", nexus::clustal_format},
             {"Fasta", nexus::fasta_format},
             {"Gb", nexus::gb_format},
             {"Phylip", nexus::phylip_format}},
            "the source file format (clustal, gb, fasta, phylip)", "format",
            [](O& o, nexus::sourceFormatEnum v) { o.import.format = v; }, "clustal",
            "the format of the file", {},
            [](NxsToken& token, nexus::sourceFormatEnum v) {
                // Gb stays in the keyword list so that the user is told GenBank files cannot be
                // imported, instead of getting the general message for an unknown word.
                if (v == nexus::gb_format)
                    throw NxsException("Error: GenBank files (format=gb) cannot be imported; the "
                                       "formats that can be imported are clustal, fasta and "
                                       "phylip.",
                                       token);
            }),
        KeywordOption<O, NxsReader::ImportKindOptionsEnum>(
            "KInd",
            {{"Characters", NxsReader::characters_kind},
             {"Distances", NxsReader::distances_kind},
             {"Trees", NxsReader::trees_kind}},
            "the source file format (characters, distances, trees)", "kind",
            [](O& o, NxsReader::ImportKindOptionsEnum v) { o.import.kind = v; }, "characters",
            "the block that receives the data")};
    return table;
}

const OptionTable<LogOptions>& LogOptionTable() {
    // The file switches are single fields of LogOptions, not an OutputFileOptions, so
    // OutputFileEntries does not apply. Their shortest forms are different as well: R, A and G
    // here, but RE, AP and GENF for output files.
    static const OptionTable<LogOptions> table{
        YesNoOption<LogOptions>("STOp", Store(&LogOptions::stop), "no", "close the log"),
        YesNoOption<LogOptions>("STArt", Store(&LogOptions::start), "no", "open the log"),
        YesNoOption<LogOptions>("Replace", Store(&LogOptions::replace), "no",
                                "replace the log file without asking"),
        YesNoOption<LogOptions>("Append", Store(&LogOptions::append), "no",
                                "add to the end of the log file"),
        YesNoOption<LogOptions>("Genfilename", Store(&LogOptions::genfilename), "no",
                                "log to the first free name among <file>-1, <file>-2, ..."),
        FileOption<LogOptions>(
            [](LogOptions& o, const NxsString& name) {
                // Only records the name and the fact that it was given; start is left alone. The
                // code that carries out the command has to treat fileGiven as a request to open
                // the log.
                o.file = name;
                o.fileGiven = true;
            },
            "loxa.log", "the log file; implies STArt")};
    return table;
}

const OptionTable<CAnalysis_Parameters>& SetGlobalParametersOptionTable() {
    using P = CAnalysis_Parameters;
    // WithId attaches the parameter's flag to its entry, so that code walking through the table
    // can tell which global parameter an entry stands for without comparing names.
    static const OptionTable<P> table{
        WithId(KeywordOption<P, GapMode>(
                   "Gapmode", {{"Newstate", GapMode::newState}, {"Missing", GapMode::missing}},
                   "'NewState' or 'Missing'", "GapMode", Store(&P::gapMode), "NewState",
                   "a gap is a state of its own, or missing data",
                   [](const NxsString& word) {
                       // Replaces the general message for a word that is neither Newstate nor
                       // Missing, or that does not settle on one of them.
                       return NxsString("Error: Unknown or ambiguous keyword \"") + word +
                              "\" has been encountered as value of the \"GapMode\" "
                              "parameter. ";
                   }),
               P::flag_gapMode),
        WithId(RealNumberOption<P>(
                   "ConsensusThreshold", "a real number in the range 0..1", 0, 1,
                   Store(&P::consensusThreshold),
                   [](const NxsString& text) {
                       // For text that cannot be read as a number; the function after it handles
                       // numbers outside 0..1.
                       return NxsString("Error: Expecting a real number in the range 0..1 but "
                                        "found \"") +
                              text + "\".";
                   },
                   [](double value, const NxsString& text) {
                       NxsString shown;
                       // A finite value is shown as the number that was understood, so 1.5 appears
                       // as a number. Infinity and NaN have no useful numeric form, so the text
                       // the user typed is quoted instead.
                       if (std::isfinite(value))
                           shown += value;
                       else
                           shown = text;
                       return NxsString("\nError: The global parameter \"consensusThreshold\" "
                                        "must be a real number in the range 0..1, but found "
                                        "\"ConsensusThreshold = ") +
                              shown + "\".";
                   },
                   "0.5",
                   "the share of the taxa that must carry a letter for it to be the consensus"),
               P::flag_consensusThreshold)};
    return table;
}

// A plain list instead of an OptionTable: each element joins the description of a parameter, its
// flag in CVorura_Parameters and a pointer to the member that holds its value. A member pointer
// belongs to no object, so one list serves every set of parameters.
const std::vector<VoruraParameter>& VoruraParameters() {
    using P = CVorura_Parameters;
    // The real parameters share the range 0 to 1 and the default 0.25. For this kind the list that
    // holds keywords elsewhere carries the two ends of the range, as text.
    const auto real = [](const char* name, const char* description) {
        return OptionInfo{name, OptionKind::realNumber, {"0", "1"}, "0.25", description};
    };
    // SEQuenceComparison has a keyword as its value and no real member, so its pointer is null.
    // Code that goes through the list must test the pointer, or the kind, before it uses the
    // member, and handle this parameter by its flag.
    static const std::vector<VoruraParameter> parameters{
        {real("MAXInGroupNoise", "the share of a side that may lack a supporting letter"),
         P::flag_ingroup_split_noise, &P::ingroup_split_noise},
        {real("MAXOutGroupNoise",
              "the share of the other side that may carry the letter or lack data"),
         P::flag_outgroup_split_noise, &P::outgroup_split_noise},
        {real("MAXSIMIgtoog", "the similarity limit of the sequence-similarity filter"),
         P::flag_max_sim_ing_to_outg, &P::max_sim_ing_to_outg},
        {real("MAXSIMOgtoig", "the second similarity limit of the filter"),
         P::flag_max_sim_outg_to_ing, &P::max_sim_outg_to_ing},
        {{"SEQuenceComparison",
          OptionKind::keyword,
          {"Pairwise", "Consensus"},
          "Consensus",
          "compare the sequences pairwise, or with the consensus of the other side"},
         P::flag_seqSimilarityMethod,
         nullptr},
    };
    return parameters;
}

} // namespace loxa::engine
