#ifndef LOXA_ENGINE_OUTPUT_SEQUENCE_OUTPUT_H
#define LOXA_ENGINE_OUTPUT_SEQUENCE_OUTPUT_H

/**
 * @file
 * @brief The alignment of an analysis and its consensus sequence as NEXUS, FASTA and PHYLIP.
 */

#include <ostream>

#include "engine/core/canalysis.h"

namespace loxa::engine {

/// The formats in which sequences are written: PHYLIP with relaxed names (a word of any
/// length, then blanks) or with the strict names of 10 characters.
enum class SequenceFormat { nexus, fasta, phylip, phylipStrict };

/**
 * @brief Writes "#NEXUS" and the start of a DATA block of @p ntax taxa and the positions of
 * @p analysis, up to its FORMAT command.
 *
 * The block defines its own taxa, so that the file is read without a TAXA block. FORMAT
 * gives the data type (data that are not of a type with a symbol list of its own are written
 * as STANDARD), RESPECTCASE when two symbols differ only in case, SYMBOLS when the real
 * characters are not those of the data type, INTERLEAVE, and the missing and gap symbols:
 * @p missingSymb and @p gapSymb when they are not 0, otherwise those of the analysis when
 * they are defined.
 */
void Output_nexusCharBlockHeader(std::ostream& os, const CAnalysis& analysis, unsigned ntax,
                                 char missingSymb, char gapSymb);

/**
 * @brief Writes the alignment in @p format, every cell as its symbol; returns how many cells
 * have been written as missing data because no letter names their states.
 *
 * NEXUS and PHYLIP are interleaved in blocks of @p num_interleave positions (0: one block),
 * the symbols in column 31, labels cut to 28 characters; the NEXUS blocks are headed by their
 * position numbers as comments and NEXUS labels are quoted where needed (the label column
 * then widens when a quoted label is longer). PHYLIP gives the labels in the first block
 * only; FASTA writes one record per taxon, its sequence on one line. FASTA and PHYLIP labels
 * are one word. Labels are kept distinct (UniqueLabels()). Strict PHYLIP writes each label
 * cut to 10 characters and padded to 10, the taxon's whole sequence right after it on its
 * line, which readers of both the sequential and the interleaved form read alike.
 *
 * A cell of two or more states is written as its ambiguity code where the data type has one
 * for the set and the symbols are those of the type (R for {AG} in DNA, B for {DN} in
 * protein). FASTA and PHYLIP write any other such cell as missing data (the count returned);
 * NEXUS writes it exactly, in braces or, for a polymorphism, in parentheses, and uses a
 * letter only for an uncertainty, which is what a reader makes of it. Missing data are
 * written as the missing symbol, or as ? when that is a letter the data type reads as a
 * residue code (the N or X of an import).
 */
unsigned OutputAllSequences(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                            unsigned num_interleave);

/// Writes the FASTA record of taxon @p ti as OutputAllSequences() does: ">" and its label,
/// then its sequence on one line; returns how many cells were written as missing data.
unsigned OutputSequence_fasta(std::ostream& os, const CAnalysis& analysis, unsigned ti);

/**
 * @brief Writes the consensus of all taxa, with the analysis' consensus threshold, as a
 * NEXUS DATA block of one taxon, 'Consensus sequence' (in blocks of @p num_interleave
 * positions), or as a FASTA record "> Consensus sequence".
 *
 * A position without consensus is written as missing data (as OutputAllSequences() writes
 * them), or '?' when no missing symbol is defined. There is no PHYLIP form: @p format phylip throws
 * an InternalError.
 */
void OutputConsensusSequence(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                             unsigned num_interleave);

} // namespace loxa::engine

#endif
