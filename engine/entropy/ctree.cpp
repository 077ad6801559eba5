/*
 * Turns a tree's description into its topology over the analysis rows. Build resolves all leaves
 * first and then walks the parsed nodes in post-order on an explicit stack, so that a child's
 * index and taxa exist before its parent needs them.
 */
#include "engine/entropy/ctree.h"

#include <utility>

#include "engine/entropy/cnewick_tree.h"
#include "engine/entropy/ctree_taxa.h"

namespace loxa::engine {

void CTree::Build(const CTreeTaxa& taxa) {
    // Reset first, so that a throw on the way leaves the tree unbuilt.
    built = false;
    CNewickTree parsed;
    try {
        parsed = CNewickTree::Parse(description);
    } catch (const NewickSyntaxError& e) {
        throw TreeError(std::string("its description is no tree: ") + e.what() + " at character " +
                        std::to_string(e.offset() + 1));
    }
    const std::vector<CNewickTree::Node>& nodes = parsed.Nodes();

    // The leaves in the order written, so that an error names the first bad one.
    std::vector<unsigned> rowOf(nodes.size());
    TaxonSet named;
    for (std::size_t v = 0; v < nodes.size(); ++v) {
        if (!nodes[v].children.empty()) continue;
        const unsigned row = taxa.Row(nodes[v].label);
        if (named.test(row))
            throw TreeError("the leaf \"" + nodes[v].label +
                            "\" names a taxon that the tree names before");
        named.set(row);
        rowOf[v] = row;
    }

    // A chain of single children is one node: its end stands for it.
    const auto effective = [&nodes](int v) {
        while (nodes[v].children.size() == 1) v = nodes[v].children[0];
        return v;
    };
    TreeTopology t;
    const int root = effective(0);
    // A tree of a single leaf gets a root with that leaf as its child, since GetTaxa and ToSplits
    // need at least one entry in taxa.
    if (parsed.IsLeaf(root)) {
        t.nodes.push_back({0, 1});
        t.children.push_back(TreeTopology::LEAF | rowOf[root]);
        t.taxa.push_back(named);
    }
    // Post-order, children in the order written: the order of the closing parentheses.
    std::vector<unsigned> indexOf(nodes.size());
    std::vector<std::pair<int, std::size_t>> stack;
    if (!parsed.IsLeaf(root)) stack.emplace_back(root, 0);
    while (!stack.empty()) {
        const int v = stack.back().first;
        const std::vector<int>& children = nodes[v].children;
        // The counter beside each node is its next child; once it has passed the last one, the
        // node is finished.
        if (const std::size_t next = stack.back().second++; next < children.size()) {
            const int c = effective(children[next]);
            if (!parsed.IsLeaf(c)) stack.emplace_back(c, 0);
            continue;
        }
        stack.pop_back();
        // The start is taken before the children are added. For "((a,b),c)" the inner node gets
        // {0, 2} and the root {2, 2}.
        TreeTopology::Node node{static_cast<unsigned>(t.children.size()),
                                static_cast<unsigned>(children.size())};
        TaxonSet below;
        for (const int child : children) {
            const int c = effective(child);
            if (parsed.IsLeaf(c)) {
                t.children.push_back(TreeTopology::LEAF | rowOf[c]);
                below.set(rowOf[c]);
            } else {
                t.children.push_back(indexOf[c]);
                below |= t.taxa[indexOf[c]];
            }
        }
        // Set just before the node is appended, so the size is the index it will have.
        indexOf[v] = static_cast<unsigned>(t.nodes.size());
        t.nodes.push_back(node);
        t.taxa.push_back(below);
    }
    topology = std::move(t);
    built = true;
}

} // namespace loxa::engine
