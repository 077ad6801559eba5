#include "bench/simulate/simulator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "bench/simulate/newick_tree.h"
#include "bench/simulate/random_source.h"

namespace loxa::bench {

namespace {

constexpr char NUCLEOTIDES[] = "ACGT";
constexpr double MEAN_GAP_LENGTH = 3.0;

void CheckRate(double rate, const char* name) {
    if (!(rate >= 0 && rate <= 1))
        throw std::runtime_error(std::string("the ") + name + " rate must lie in 0..1");
}

/// Nucleotide indices 0..3 of every leaf at every site; rows in leaf order.
std::vector<std::string> EvolveSequences(const NewickTree& tree, unsigned sites,
                                         RandomSource& rng) {
    const auto& nodes = tree.Nodes();
    const std::vector<int> order = tree.Preorder();
    // Jukes-Cantor: a branch of length t changes a site with probability 3/4 (1 - e^(-4t/3)),
    // to each of the three other nucleotides alike.
    std::vector<double> change(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        change[i] = 0.75 * (1.0 - std::exp(-4.0 * nodes[i].length / 3.0));

    const std::vector<int> leaves = tree.Leaves();
    std::vector<std::size_t> rowOfNode(nodes.size(), 0);
    for (std::size_t r = 0; r < leaves.size(); ++r) rowOfNode[leaves[r]] = r;
    std::vector<std::string> rows(leaves.size(), std::string(sites, 'A'));

    // Site by site, so that only one state per node is held at a time.
    std::vector<unsigned> state(nodes.size());
    for (unsigned s = 0; s < sites; ++s) {
        for (int node : order) {
            const int parent = nodes[node].parent;
            if (parent < 0) {
                state[node] = static_cast<unsigned>(rng.UniformInt(4));
            } else {
                state[node] = state[parent];
                if (rng.Bernoulli(change[node]))
                    state[node] = (state[node] + 1 + static_cast<unsigned>(rng.UniformInt(3))) % 4;
            }
            if (nodes[node].children.empty()) rows[rowOfNode[node]][s] = NUCLEOTIDES[state[node]];
        }
    }
    return rows;
}

/**
 * Gaps as runs: a two-state chain along the sequence whose stationary share of gap cells is
 * @p gapRate; then single missing cells among the others, so that their share of all cells is
 * @p missingRate.
 */
void PlaceGapsAndMissing(std::vector<std::string>& rows, double gapRate, double missingRate,
                         RandomSource& rng) {
    if (gapRate >= 1) {
        for (std::string& row : rows) std::fill(row.begin(), row.end(), '-');
        return;
    }
    // A run ends with probability 1/length; a run starts with probability gapRate / (length *
    // (1 - gapRate)), which must stay a probability, so very high rates need longer runs.
    const double length = std::max(MEAN_GAP_LENGTH, gapRate / (1 - gapRate));
    const double start = gapRate / (length * (1 - gapRate));
    const double end = 1 / length;
    const double missing = missingRate / (1 - gapRate);
    for (std::string& row : rows) {
        bool inGap = rng.Bernoulli(gapRate);
        for (char& cell : row) {
            if (inGap)
                cell = '-';
            else if (rng.Bernoulli(missing))
                cell = '?';
            inGap = rng.Bernoulli(inGap ? 1 - end : start);
        }
    }
}

} // namespace

SimulatedAlignment SimulateAlignment(const SimulationOptions& options) {
    CheckRate(options.gapRate, "gap");
    CheckRate(options.missingRate, "missing data");
    if (options.gapRate + options.missingRate > 1)
        throw std::runtime_error("the gap and missing data rates must not add up to more than 1");
    if (!(options.scale >= 0) || !std::isfinite(options.scale))
        throw std::runtime_error("the branch length scale must be a non-negative number");
    if (options.sites == 0) throw std::runtime_error("the alignment needs at least one site");

    RandomSource rng(options.seed);
    NewickTree tree = options.newick.empty()
                          ? NewickTree::Random(options.taxa, NewickTree::DEFAULT_BRANCH_LENGTH, rng)
                          : NewickTree::Parse(options.newick);
    tree.ScaleBranchLengths(options.scale);

    SimulatedAlignment result;
    for (int leaf : tree.Leaves()) result.labels.push_back(tree.Nodes()[leaf].label);
    result.rows = EvolveSequences(tree, options.sites, rng);
    PlaceGapsAndMissing(result.rows, options.gapRate, options.missingRate, rng);
    result.tree = tree.ToNewick();
    return result;
}

void WriteNexus(std::ostream& os, const SimulatedAlignment& alignment, const std::string& comment) {
    std::vector<std::string> labels;
    std::size_t width = 0;
    for (const std::string& label : alignment.labels) {
        labels.push_back(QuotedLabel(label));
        width = std::max(width, labels.back().size());
    }
    const std::size_t nchar = alignment.rows.empty() ? 0 : alignment.rows.front().size();

    os << "#NEXUS\n";
    if (!comment.empty()) os << "[" << comment << "]\n";
    os << "\nBEGIN TAXA;\n   DIMENSIONS NTAX=" << labels.size() << ";\n   TAXLABELS";
    for (const std::string& label : labels) os << "\n      " << label;
    os << "\n   ;\nEND;\n\nBEGIN CHARACTERS;\n   DIMENSIONS NCHAR=" << nchar
       << ";\n   FORMAT DATATYPE=DNA GAP=- MISSING=?;\n   MATRIX\n";
    for (std::size_t r = 0; r < labels.size(); ++r)
        os << labels[r] << std::string(width - labels[r].size() + 3, ' ') << alignment.rows[r]
           << '\n';
    os << "   ;\nEND;\n\nBEGIN TREES;\n   TREE true_tree = " << alignment.tree << "\nEND;\n";
}

} // namespace loxa::bench
