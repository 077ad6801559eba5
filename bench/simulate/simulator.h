#ifndef LOXA_BENCH_SIMULATE_SIMULATOR_H
#define LOXA_BENCH_SIMULATE_SIMULATOR_H

/**
 * @file
 * @brief Simulation of a DNA alignment along a tree, and its output as NEXUS.
 */

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace loxa::bench {

/// What to simulate.
struct SimulationOptions {
    /// Number of taxa of a random tree; not used with a given tree.
    unsigned taxa = 20;
    unsigned sites = 1000;
    /// Factor applied to every branch length, of a random or a given tree.
    double scale = 1.0;
    /// Expected share of cells that are gaps; gaps come in runs along each sequence.
    double gapRate = 0.0;
    /// Expected share of cells with missing data.
    double missingRate = 0.0;
    std::uint64_t seed = 1;
    /// A Newick tree to simulate along; empty for a random tree.
    std::string newick;
};

/// A simulated alignment and the tree it evolved on.
struct SimulatedAlignment {
    /// Taxon labels, one per row.
    std::vector<std::string> labels;
    /// One sequence of A, C, G, T, '-' and '?' per taxon, all of the same length.
    std::vector<std::string> rows;
    /// The true tree as Newick with branch lengths, after scaling.
    std::string tree;
};

/**
 * @brief Evolves a random root sequence down the tree under the Jukes-Cantor model, then
 * places gaps and missing data into the leaves' sequences.
 *
 * A random tree joins random pairs of subtrees, with exponential branch lengths of mean 0.1;
 * a given tree keeps its lengths (0.1 where none is given). Either is scaled by
 * SimulationOptions::scale. Gaps are runs of mean length 3 (longer when the gap rate is very
 * high); missing data falls on single cells. The same options give the same result with
 * every standard library. Throws std::runtime_error for options out of range and bad trees.
 */
SimulatedAlignment SimulateAlignment(const SimulationOptions& options);

/**
 * @brief Writes @p alignment as NEXUS: a TAXA block, a CHARACTERS block (DATATYPE=DNA,
 * GAP=-, MISSING=?) and a TREES block holding the true tree; @p comment, when not empty,
 * becomes a comment after "#NEXUS".
 */
void WriteNexus(std::ostream& os, const SimulatedAlignment& alignment, const std::string& comment);

} // namespace loxa::bench

#endif
