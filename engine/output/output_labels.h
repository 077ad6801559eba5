#ifndef LOXA_ENGINE_OUTPUT_OUTPUT_LABELS_H
#define LOXA_ENGINE_OUTPUT_OUTPUT_LABELS_H

/**
 * @file
 * @brief Taxon labels as the sequence formats write them: cut, unique, and quoted or made
 * one word, so that every file the engine writes reads back to the same taxa.
 */

#include <cstddef>
#include <string>
#include <vector>

namespace loxa::engine {

/**
 * @brief The labels cut to @p maxLength characters (0: not cut), with no two equal.
 *
 * A label that fits, and is the first of its text, is kept as it is. Every other label (one
 * that had to be cut, or that repeats a label kept before) gets its cut form when that is
 * still free, else the first free "_1", "_2", ... suffix within @p maxLength characters, so
 * that labels that differ only after the cut stay different taxa.
 */
std::vector<std::string> UniqueLabels(const std::vector<std::string>& labels,
                                      std::size_t maxLength);

/// @p label as one NEXUS token: single-quoted, with quotes doubled, when it needs quotes.
std::string NexusLabel(const std::string& label);

/**
 * @brief @p label as one word, with every blank, tab or line end made an underscore:
 * FASTA and PHYLIP readers end a name at white space.
 */
std::string WordLabel(std::string label);

} // namespace loxa::engine

#endif
