#ifndef LOXA_NEXUS_NXSALIGNMENTTEXT_H
#define LOXA_NEXUS_NXSALIGNMENTTEXT_H

/**
 * @file
 * @brief The labels and sequence rows of a FASTA or PHYLIP alignment file.
 */

#include <string>
#include <string_view>
#include <vector>

#include "nexus/nxsdefs.h"
#include "nexus/nxsstring.h"

namespace loxa::nexus {

class NxsToken;

/**
 * @brief An alignment as a FASTA or PHYLIP file writes it: one label and one row of residue
 * characters per taxon, in file order, blanks and line ends removed.
 *
 * The readers take the file's text through the tokenizer raw, character by character (a
 * description or a name may hold quotes and brackets, which mean nothing here), and in a
 * time linear in the size of the file. The residues are not checked here: the characters
 * block decodes the rows (NxsCharactersBlock::ImportRead). Labels follow the NEXUS rule that
 * an underscore stands for a blank. Errors are thrown as NxsException at the token's place.
 */
class NxsAlignmentText {
public:
    NxsStringVector labels;
    /// Row i belongs to labels[i]; at least one row after a successful read.
    std::vector<std::string> rows;
    /// The rows were read from an interleaved PHYLIP file.
    bool interleaved = false;

    /**
     * @brief Reads a FASTA file whose first token, in @p token, must be ">".
     *
     * A record is a header line, ">" followed by the taxon's name as its first word (the
     * rest of the line, a description, is passed over), and the sequence on the lines up to
     * the next header, wrapped at any width. When two records would get the same name, the
     * whole header lines (without the blanks at their ends) are the names; a file whose
     * headers are still alike is refused with an error that names them. Blank lines are
     * passed over. The rows may differ in length here.
     */
    static NxsAlignmentText ReadFasta(NxsToken& token);

    /**
     * @brief Reads a PHYLIP file whose first token, in @p token, is the number of taxa.
     *
     * The number of characters follows on the first line (anything after it is passed over).
     * Sequential and interleaved files are read, with strict names (the first 10 characters of
     * a line, blanks allowed, trailing blanks dropped) or relaxed names (the first word of a
     * line). A sequential sequence may run over any number of continuation lines, indented or
     * not; the lines of the later blocks of an interleaved file hold residues only, or begin
     * with their taxon's name again. Blank lines are passed over. The layout is found by
     * trying the readings in the order interleaved with repeated names (relaxed, strict),
     * interleaved (relaxed, strict), sequential (relaxed, strict): the first that gives every
     * taxon a name of its own and exactly the number of characters of the header wins. A
     * strict name must be followed by residues on its line. When no reading fits,
     * the error of the one that gave the most taxa the right length is raised, on a tie that
     * of one whose first interleaved block has lines of equal length; it names the taxon
     * whose sequence does not fit, or says which lines are missing or left over.
     */
    static NxsAlignmentText ReadPhylip(NxsToken& token);

    /// The label of a name as written in a file: underscores become blanks.
    static NxsString Label(std::string_view name);
};

} // namespace loxa::nexus

#endif
