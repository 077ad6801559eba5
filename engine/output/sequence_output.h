#ifndef LOXA_ENGINE_OUTPUT_SEQUENCE_OUTPUT_H
#define LOXA_ENGINE_OUTPUT_SEQUENCE_OUTPUT_H

/**
 * @file
 * @brief The alignment of an analysis and its consensus sequence as NEXUS, FASTA and PHYLIP.
 */

#include <ostream>

#include "engine/core/canalysis.h"

namespace loxa::engine {

/// The formats in which sequences are written.
enum class SequenceFormat { nexus, fasta, phylip };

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
 * @brief Writes the alignment in @p format, every cell as its symbol.
 *
 * NEXUS and PHYLIP are interleaved in blocks of @p num_interleave positions (0: one block),
 * the symbols in column 31, labels cut to 28 characters; the NEXUS blocks are headed by their
 * position numbers as comments and NEXUS labels are quoted where needed (the label column
 * then widens when a quoted label is longer). PHYLIP gives the labels in the first block
 * only; FASTA writes one record per taxon, its sequence on one line. FASTA and PHYLIP labels
 * are one word. Labels are kept distinct (UniqueLabels()).
 */
void OutputAllSequences(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                        unsigned num_interleave);

/// Writes the FASTA record of taxon @p ti: ">" and its label (as OutputAllSequences() writes
/// it), then its sequence on one line.
void OutputSequence_fasta(std::ostream& os, const CAnalysis& analysis, unsigned ti);

/**
 * @brief Writes the consensus of all taxa, with the analysis' consensus threshold, as a
 * NEXUS DATA block of one taxon, 'Consensus sequence' (in blocks of @p num_interleave
 * positions), or as a FASTA record "> Consensus sequence".
 *
 * A position without consensus is written as the missing symbol, or '?' when none is
 * defined. There is no PHYLIP form: @p format phylip throws an InternalError.
 */
void OutputConsensusSequence(std::ostream& os, const CAnalysis& analysis, SequenceFormat format,
                             unsigned num_interleave);

} // namespace loxa::engine

#endif
