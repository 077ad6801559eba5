#ifndef LOXA_ENGINE_ENTROPY_CNEWICK_TREE_H
#define LOXA_ENGINE_ENTROPY_CNEWICK_TREE_H

/**
 * @file
 * @brief A tree description read as Newick, the way tree files write it.
 */

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace loxa::engine {

/**
 * @brief A syntax error in a Newick description: what was wrong and where.
 */
class NewickSyntaxError : public std::runtime_error {
public:
    NewickSyntaxError(const std::string& what, std::size_t offset)
        : std::runtime_error(what), at(offset) {}
    /// The 0-based offset of the character at which the error was found.
    std::size_t offset() const { return at; }

private:
    std::size_t at;
};

/// Whether a Newick tree must end with ';'.
enum class NewickEnd { semicolonOptional, semicolonRequired };

/**
 * @brief The nodes of one tree written in Newick notation.
 *
 * Reads what tree-inference programs write into tree files: leaf labels plain or in single
 * quotes (a doubled quote stands for one), in an unquoted label an underscore for a blank,
 * branch lengths after ':' (any real number), labels of inner nodes (names or support
 * values), and comments in square brackets, which may nest and may stand between any two
 * parts ([&...] annotations included). After the tree only a ';', blanks and comments may
 * follow. Node 0 is the root;
 * every node comes after its parent, children in the order written. The reader is iterative,
 * so that deeply nested descriptions cannot exhaust the stack.
 */
class CNewickTree {
public:
    struct Node {
        /// The label as the file means it: quotes removed, underscores of an unquoted label
        /// turned into blanks. Empty for an inner node without a label.
        std::string label;
        /// The length of the branch to the parent, when one is written.
        std::optional<double> length;
        /// The parent's index; -1 for the root.
        int parent = -1;
        std::vector<int> children;
    };

    /// Reads @p description; throws NewickSyntaxError when it is not one Newick tree.
    static CNewickTree Parse(std::string_view description,
                             NewickEnd end = NewickEnd::semicolonOptional);

    const std::vector<Node>& Nodes() const { return nodes; }
    /// Whether node @p i is a leaf (a node without children).
    bool IsLeaf(int i) const { return nodes[i].children.empty(); }

private:
    class Reader;

    std::vector<Node> nodes;
};

} // namespace loxa::engine

#endif
