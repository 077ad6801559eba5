/*
 * Parses a Newick description into a flat list of nodes in one forward scan. Parse hands an empty
 * tree to a Reader, whose Tree() keeps the open inner nodes on a stack of its own while Label,
 * Suffix and Blanks consume the parts between the brackets. They share one position in the text,
 * which is also the offset reported when a NewickSyntaxError is thrown.
 */
#include "engine/entropy/cnewick_tree.h"

#include <charconv>
#include <cstring>

namespace loxa::engine {

namespace {

/// Characters that end an unquoted label.
constexpr const char* LABEL_DELIMITERS = "()[]':;,";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// Keeps a view of the text and a reference to the tree, so both must outlive it.
class CNewickTree::Reader {
public:
    Reader(std::string_view text, NewickEnd end, CNewickTree& tree)
        : text(text), ending(end), tree(tree) {}

    // Each turn of the outer loop starts one node. For "(a,b)c;" the root gets index 0 at '(', a
    // gets 1 and b gets 2, and the label c goes to node 0 after the ')'.
    void Tree() {
        // The open inner nodes, innermost last; a node is read completely (label and
        // length) only after its ')'.
        std::vector<int> open;
        for (;;) {
            Blanks();
            const int node = NewNode(open.empty() ? -1 : open.back());
            if (Peek() == '(') {
                ++at;
                open.push_back(node);
                continue;
            }
            tree.nodes[node].label = Label();
            // A leaf needs a name, so "()" and "(a,)" fail here, while the label of an inner node
            // may stay empty.
            if (tree.nodes[node].label.empty()) Expected("a taxon label");
            Suffix(node);
            // Close every inner node that ends here, up to the next sibling.
            for (;;) {
                Blanks();
                // No open node means that the root is complete; a lone label such as "a;" is
                // therefore a tree as well.
                if (open.empty()) return End();
                if (Peek() == ',') {
                    ++at;
                    break;
                }
                if (Peek() != ')') Expected(at < text.size() ? "',' or ')'" : "')'");
                ++at;
                const int closed = open.back();
                open.pop_back();
                tree.nodes[closed].label = Label();
                Suffix(closed);
            }
        }
    }

private:
    // The null character at the end matches none of the characters the callers look for, so they
    // need no bounds check.
    char Peek() const { return at < text.size() ? text[at] : '\0'; }

    [[noreturn]] void Fail(const std::string& what) const { throw NewickSyntaxError(what, at); }
    /// Fails at a character that is not @p what, or at the end.
    [[noreturn]] void Expected(const std::string& what) const {
        Fail(what + (at < text.size() ? std::string(" expected, but found '") + text[at] + "'"
                                      : std::string(" expected, but the description ends")));
    }

    // Returns an index and not a reference, because adding later nodes can reallocate the vector.
    int NewNode(int parent) {
        Node& node = tree.nodes.emplace_back();
        node.parent = parent;
        const int index = static_cast<int>(tree.nodes.size()) - 1;
        if (parent >= 0) tree.nodes[parent].children.push_back(index);
        return index;
    }

    /// Skips white space and comments, which may nest.
    void Blanks() {
        while (at < text.size()) {
            if (IsBlank(text[at])) {
                ++at;
                continue;
            }
            if (text[at] != '[') return;
            const std::size_t start = at;
            int level = 0;
            // For "[a[b]c]" the level goes 1, 2, 1, 0, and the scan stops behind the last bracket.
            do {
                if (at >= text.size()) {
                    // Moved back so that the error points to the opening bracket and not to the
                    // end of the text.
                    at = start;
                    Fail("a comment without its ']'");
                }
                if (text[at] == '[') ++level;
                if (text[at] == ']') --level;
                ++at;
            } while (level > 0);
        }
    }

    std::string Label() {
        Blanks();
        std::string label;
        if (Peek() == '\'') {
            const std::size_t start = at;
            for (++at;; ++at) {
                if (at >= text.size()) {
                    at = start;
                    Fail("a quoted label without its closing quote");
                }
                if (text[at] == '\'') {
                    // In 'it''s' this step reaches the second quote and the loop's own step passes
                    // it, giving it's.
                    if (at + 1 < text.size() && text[at + 1] == '\'') {
                        label += '\'';
                        ++at;
                        continue;
                    }
                    ++at;
                    return label;
                }
                label += text[at];
            }
        }
        // strchr also finds the terminator of the delimiter string, so a null character in the
        // text ends a label too.
        while (at < text.size() && !IsBlank(text[at]) && !std::strchr(LABEL_DELIMITERS, text[at])) {
            label += text[at] == '_' ? ' ' : text[at];
            ++at;
        }
        return label;
    }

    /// The branch length after a node, when one is written.
    void Suffix(int node) {
        Blanks();
        if (Peek() != ':') return;
        ++at;
        Blanks();
        // std::from_chars accepts no leading plus sign.
        if (Peek() == '+') ++at;
        double value = 0;
        const char* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
        // A number out of the range of double fails here too, with the position still at its
        // start.
        if (ec != std::errc() || end == first) Fail("a branch length expected after ':'");
        at += static_cast<std::size_t>(end - first);
        tree.nodes[node].length = value;
    }

    void End() {
        // When the ';' is optional, stray text in its place is caught by the check after the
        // blanks.
        if (Peek() == ';')
            ++at;
        else if (ending == NewickEnd::semicolonRequired)
            Expected("';'");
        Blanks();
        if (at < text.size()) Fail("text after the end of the tree");
    }

    std::string_view text;
    NewickEnd ending;
    CNewickTree& tree;
    std::size_t at = 0;
};

CNewickTree CNewickTree::Parse(std::string_view description, NewickEnd end) {
    CNewickTree tree;
    Reader(description, end, tree).Tree();
    return tree;
}

} // namespace loxa::engine
