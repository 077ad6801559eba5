#include "bench/simulate/newick_tree.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace loxa::bench {

namespace {

/// Characters that end an unquoted Newick label.
constexpr const char* NEWICK_DELIMITERS = "()[]':;, \t\r\n";
/// Characters that force quotes on a NEXUS or Newick label.
constexpr const char* NEXUS_PUNCTUATION = "()[]{}/\\,;:=*'\"`+-<> \t\r\n";

} // namespace

/// A recursive-descent reader of one Newick tree.
class NewickTree::Parser {
public:
    Parser(const std::string& text, NewickTree& tree) : text(text), tree(tree) {}

    /// Reads the subtree at the current offset as a child of @p parent; returns its node.
    int Subtree(int parent) {
        const int node = tree.AddNode(parent);
        if (Accept('(')) {
            do Subtree(node);
            while (Accept(','));
            Expect(')');
        }
        // The node may have moved while its children were added.
        Node& n = tree.nodes[node];
        n.label = Label();
        if (n.children.empty() && n.label.empty()) Fail("a leaf without a label");
        n.length = Accept(':') ? Length() : DEFAULT_BRANCH_LENGTH;
        return node;
    }

    /// The terminating ';' and nothing but blanks and comments after it.
    void End() {
        Expect(';');
        Blanks();
        if (at < text.size()) Fail("text after the end of the tree");
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("Newick tree: " + what + " at offset " + std::to_string(at));
    }

private:
    char Peek() const { return at < text.size() ? text[at] : '\0'; }

    bool Accept(char c) {
        Blanks();
        if (Peek() != c) return false;
        ++at;
        return true;
    }

    void Expect(char c) {
        if (!Accept(c)) {
            if (at >= text.size()) Fail(std::string("'") + c + "' expected, but the text ends");
            Fail(std::string("'") + c + "' expected, but found '" + text[at] + "'");
        }
    }

    /// Skips white space and bracketed comments.
    void Blanks() {
        while (at < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[at]))) {
                ++at;
            } else if (text[at] == '[') {
                const std::size_t close = text.find(']', at);
                if (close == std::string::npos) Fail("a comment without its ']'");
                at = close + 1;
            } else {
                break;
            }
        }
    }

    std::string Label() {
        Blanks();
        std::string label;
        if (Peek() == '\'') {
            for (++at;; ++at) {
                if (at >= text.size()) Fail("a quoted label without its closing quote");
                if (text[at] == '\'') {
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
        while (at < text.size() && !std::strchr(NEWICK_DELIMITERS, text[at])) label += text[at++];
        return label;
    }

    double Length() {
        Blanks();
        double value = 0;
        const char* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
        if (ec != std::errc() || end == first) Fail("a branch length expected");
        if (!std::isfinite(value) || value < 0)
            Fail("a branch length must be a non-negative number");
        at += static_cast<std::size_t>(end - first);
        return value;
    }

    const std::string& text;
    NewickTree& tree;
    std::size_t at = 0;
};

std::string QuotedLabel(const std::string& label) {
    if (!label.empty() && label.find_first_of(NEXUS_PUNCTUATION) == std::string::npos) return label;
    std::string quoted = "'";
    for (char c : label) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

int NewickTree::AddNode(int parent) {
    nodes.emplace_back();
    nodes.back().parent = parent;
    const int node = static_cast<int>(nodes.size()) - 1;
    if (parent >= 0) nodes[parent].children.push_back(node);
    return node;
}

NewickTree NewickTree::Parse(const std::string& text) {
    NewickTree tree;
    Parser parser(text, tree);
    tree.root = parser.Subtree(-1);
    tree.nodes[tree.root].length = 0;
    parser.End();

    std::set<std::string> labels;
    for (int leaf : tree.Leaves()) {
        if (!labels.insert(tree.nodes[leaf].label).second)
            throw std::runtime_error("Newick tree: the taxon '" + tree.nodes[leaf].label +
                                     "' occurs more than once");
    }
    if (labels.size() < 2) throw std::runtime_error("Newick tree: at least two taxa are needed");
    return tree;
}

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
        std::swap(pool[i], pool.back());
        const int a = pool.back();
        pool.pop_back();
        const auto j = static_cast<std::size_t>(rng.UniformInt(pool.size()));
        const int joined = tree.AddNode(-1);
        attach(joined, a);
        attach(joined, pool[j]);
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
            stack.emplace_back(n.children[next++], 0);
            continue;
        } else {
            out << ')';
        }
        if (n.parent >= 0) out << ':' << n.length;
        stack.pop_back();
    }
    out << ';';
    return out.str();
}

} // namespace loxa::bench
