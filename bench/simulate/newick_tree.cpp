/*
 * Builds rooted trees from Newick text or from random joins, walks them and writes them back as
 * Newick. The nodes sit in one vector and refer to each other by index, so an index stays valid
 * while the vector grows, but a reference to a node may not. Parse puts the root at index 0 and
 * Random puts it last, so a walk has to start from the stored root.
 */
#include "bench/simulate/newick_tree.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/entropy/cnewick_tree.h"

namespace loxa::bench {

namespace {

/// Characters that force quotes on a NEXUS or Newick label.
constexpr const char* NEXUS_PUNCTUATION = "()[]{}/\\,;:=*'\"`+-<> \t\r\n";

} // namespace

std::string QuotedLabel(const std::string& label) {
    // An empty label must be quoted too, as '', or nothing would stand in its place.
    if (!label.empty() && label.find_first_of(NEXUS_PUNCTUATION) == std::string::npos) return label;
    std::string quoted = "'";
    for (char c : label) {
        // An inner quote is doubled so that it does not end the word: O'Brien becomes 'O''Brien'.
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

int NewickTree::AddNode(int parent) {
    nodes.emplace_back();
    nodes.back().parent = parent;
    const int node = static_cast<int>(nodes.size()) - 1;
    // The parent is looked up by index only after the new node exists, since adding it may have
    // moved the vector's storage.
    if (parent >= 0) nodes[parent].children.push_back(node);
    return node;
}

NewickTree NewickTree::Parse(const std::string& text) {
    engine::CNewickTree parsed;
    try {
        parsed = engine::CNewickTree::Parse(text, engine::NewickEnd::semicolonRequired);
    } catch (const engine::NewickSyntaxError& e) {
        throw std::runtime_error("Newick tree: " + std::string(e.what()) + " at offset " +
                                 std::to_string(e.offset()));
    }
    NewickTree tree;
    // n.parent is used unchanged as an index into the new tree, which relies on Nodes() listing
    // the root first and each parent before its children.
    for (const engine::CNewickTree::Node& n : parsed.Nodes()) {
        Node& node = tree.nodes[tree.AddNode(n.parent)];
        node.label = n.label;
        node.length = n.length.value_or(DEFAULT_BRANCH_LENGTH);
        // The finiteness test is what catches NaN, for which "< 0" is false. A length written on
        // the root is checked as well, although it is dropped below.
        if (!std::isfinite(node.length) || node.length < 0) {
            std::ostringstream what;
            what << "Newick tree: a branch length must be a non-negative number, not "
                 << node.length;
            throw std::runtime_error(what.str());
        }
    }
    tree.root = 0;
    // The root has no branch above it, so a length from the text or the default of 0.1 is cleared.
    tree.nodes[tree.root].length = 0;

    std::set<std::string> labels;
    for (int leaf : tree.Leaves()) {
        if (!labels.insert(tree.nodes[leaf].label).second)
            throw std::runtime_error("Newick tree: the taxon '" + tree.nodes[leaf].label +
                                     "' occurs more than once");
    }
    // Repeated labels have already thrown, so the size of the set is the number of leaves.
    if (labels.size() < 2) throw std::runtime_error("Newick tree: at least two taxa are needed");
    return tree;
}

// Leaves take the indices 0 to ntaxa - 1, joined nodes follow and the root comes last. With five
// taxa the pool shrinks from 5 to 4 to 3, adding nodes 5 and 6, and the root is node 7. The order
// of the draws is part of the result: changing it gives another tree for the same seed.
NewickTree NewickTree::Random(unsigned ntaxa, double meanBranchLength, RandomSource& rng) {
    if (ntaxa < 2) throw std::runtime_error("a random tree needs at least two taxa");
    NewickTree tree;
    std::vector<int> pool;
    for (unsigned i = 0; i < ntaxa; ++i) {
        pool.push_back(tree.AddNode(-1));
        tree.nodes.back().label = "t" + std::to_string(i + 1);
    }
    auto attach = [&](int parent, int child) {
        tree.nodes[child].parent = parent;
        tree.nodes[child].length = rng.Exponential(meanBranchLength);
        tree.nodes[parent].children.push_back(child);
    };
    while (pool.size() > 3) {
        const auto i = static_cast<std::size_t>(rng.UniformInt(pool.size()));
        // Moving the chosen subtree to the end lets it be removed before the second draw, so a
        // subtree cannot be joined with itself.
        std::swap(pool[i], pool.back());
        const int a = pool.back();
        pool.pop_back();
        const auto j = static_cast<std::size_t>(rng.UniformInt(pool.size()));
        const int joined = tree.AddNode(-1);
        attach(joined, a);
        attach(joined, pool[j]);
        // The joined subtree takes the place of its second child, so each round leaves the pool
        // one smaller.
        pool[j] = joined;
    }
    tree.root = tree.AddNode(-1);
    for (int subtree : pool) attach(tree.root, subtree);
    return tree;
}

std::vector<int> NewickTree::Leaves() const {
    std::vector<int> leaves;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].children.empty()) leaves.push_back(static_cast<int>(i));
    }
    return leaves;
}

std::vector<int> NewickTree::Preorder() const {
    // The result doubles as the queue, which gives the nodes level by level. The loop goes by
    // index because push_back may move the elements.
    std::vector<int> order{root};
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (int child : nodes[order[k]].children) order.push_back(child);
    }
    return order;
}

void NewickTree::ScaleBranchLengths(double factor) {
    for (Node& node : nodes) node.length *= factor;
}

std::string NewickTree::ToNewick() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Lengths are written with six significant digits: 0.12345678 becomes 0.123457.
    out << std::setprecision(6);
    // Iterative, so that deep caterpillar trees cannot exhaust the stack.
    std::vector<std::pair<int, std::size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const Node& n = nodes[node];
        if (n.children.empty()) {
            out << QuotedLabel(n.label);
        } else if (next < n.children.size()) {
            out << (next == 0 ? '(' : ',');
            // next is advanced before the push, which may move the stack and leave node and next
            // dangling; neither may be used after it.
            stack.emplace_back(n.children[next++], 0);
            continue;
        } else {
            out << ')';
        }
        // Reached once per node, when its leaf label or closing bracket has been written; the root
        // gets no length.
        if (n.parent >= 0) out << ':' << n.length;
        stack.pop_back();
    }
    out << ';';
    return out.str();
}

} // namespace loxa::bench
