// The IMPort command: reading an alignment from a Clustal, FASTA or PHYLIP file into the DATA
// block, which then holds the current alignment.

#include <fstream>
#include <initializer_list>
#include <ios>
#include <utility>

#include "engine/command/cspect.h"
#include "engine/command/mynexustoken.h"
#include "engine/command/options.h"
#include "engine/util/file_exists.h"
#include "nexus/nxsexception.h"

namespace loxa::engine {

using nexus::NxsException;
using nexus::NxsString;
using nexus::NxsToken;

namespace {

/// The value of the first keyword that @p value abbreviates (at least its capitals); any
/// other word raises the unknown-keyword error of @p option.
template <class T>
T keywordValue(NxsToken& token, const NxsString& value, const char* option,
               std::initializer_list<std::pair<const char*, T>> keywords) {
    for (const auto& [keyword, v] : keywords)
        if (value.Abbreviates(keyword, NxsString::abbrev)) return v;
    ThrowOnUnknownOptionValue(token, option, value);
}

} // namespace

void CSpect::HandleImport(NxsToken& token) {
    ImportOptionsStruct options;
    options.datatype = dna;
    options.kind = characters_kind;
    options.format = nexus::clustal_format;
    // Read as an ordinary token: a name with punctuation, such as a path, or with
    // underscores, must be quoted.
    NxsString fn;
    NxsString value;

    token.GetNextToken();
    while (NextOption(token)) {
        if (IsOption_andIfTrue_GetNextToken(token, "FRomfile", value, "a filename")) {
            fn = value;
        } else if (IsOption_andIfTrue_GetNextToken(token, "DAtatype", value,
                                                   "the datatype (e.g. DNA, Protein, etc.)")) {
            options.datatype = keywordValue(token, value, "datatype",
                                            {std::pair{"Dna", dna}, {"Protein", protein}});
        } else if (IsOption_andIfTrue_GetNextToken(
                       token, "FOrmat", value,
                       "the source file format (clustal, gb, fasta, phylip)")) {
            options.format = keywordValue(token, value, "format",
                                          {std::pair{"Clustal", nexus::clustal_format},
                                           {"Fasta", nexus::fasta_format},
                                           {"Gb", nexus::gb_format},
                                           {"Phylip", nexus::phylip_format}});
            if (options.format == nexus::gb_format)
                ThrowError("Error: GenBank files (format=gb) cannot be imported; the formats "
                           "that can be imported are clustal, fasta and phylip.",
                           token);
        } else if (IsOption_andIfTrue_GetNextToken(
                       token, "KInd", value,
                       "the source file format (characters, distances, trees)")) {
            options.kind = keywordValue(token, value, "kind",
                                        {std::pair{"Characters", characters_kind},
                                         {"Distances", distances_kind},
                                         {"Trees", trees_kind}});
        } else {
            ThrowOnUnknownOption(token, "Import");
        }
    }

    if (!FileExists(fn.c_str())) {
        sink.Console("\nError: Could not find specified file: \"" + fn + "\"\n");
        return;
    }
    sink.Console("\nOpening file \"" + fn + "\".\n");
    std::ifstream inf(fn, std::ios::binary | std::ios::in);
    MyNexusToken ftoken(inf, sink);
    // The file is not on inf_list: its errors are reported without file, line and column.
    try {
        Import(ftoken, options, true);
    } catch (const NxsException& x) {
        NexusError(x.msg, x.pos, x.line, x.col);
    }
    inf.close();
}

} // namespace loxa::engine
