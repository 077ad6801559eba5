#include "engine/entropy/cminentropy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/entropy/entropy_reference.h"
#include "engine/util/message_sink.h"
#include "tests/engine/entropy/entropy_test_data.h"
#include "tests/engine/util/string_sink.h"

namespace loxa::engine {
namespace {

const double LN2 = std::log(2.0);
const double LN3 = std::log(3.0);

/// The entropies of @p descriptions (numbered taxa) on @p alignment, in tree order.
std::vector<double> Entropies(const TestAlignment& alignment,
                              const std::vector<std::string>& descriptions, TreeRooting rooting,
                              unsigned threads = 1) {
    const auto trees = NumberedTrees(alignment.View().numTaxa, descriptions);
    CMinEntropy entropy(alignment.View(), *trees, threads);
    entropy.ComputeTreeEntropies(rooting);
    std::vector<double> values;
    for (const TreeEntropy& e : entropy.GetEntropies()) values.push_back(e.second);
    return values;
}

double Entropy(const std::vector<std::string>& rows, const std::string& description,
               TreeRooting rooting) {
    return Entropies(TestAlignment(rows), {description}, rooting).at(0);
}

TEST(CMinEntropyTest, CladesOfRootedAndUnrootedTrees) {
    // A A | G T: the clade {1,2} is homogeneous, {3,4} holds two letters (correction 1.5).
    EXPECT_DOUBLE_EQ(Entropy({"A", "A", "G", "T"}, "((1,2),(3,4))", TreeRooting::rooted),
                     1.5 * LN2);
    // Unrooted: {4,5} and {3,4,5} each with its complement {1,2,3} and {1,2}.
    const double threeTaxa = 1.13 * (LN3 - 2.0 / 3 * LN2); // two of one letter, one other
    EXPECT_NEAR(Entropy({"A", "C", "A", "A", "G"}, "(1,2,(3,(4,5)))", TreeRooting::unrooted),
                1.5 * LN2 + threeTaxa + threeTaxa + 1.5 * LN2, 1e-12);
}

TEST(CMinEntropyTest, MissingDataLeaveTheClade) {
    // Both taxa of {1,2} missing: 0; one missing: a single taxon, 0.
    EXPECT_DOUBLE_EQ(Entropy({"??", "?A", "GG", "TT"}, "((1,2),(3,4))", TreeRooting::rooted),
                     2 * 1.5 * LN2);
    // Four taxa of which one is missing: three with data take the correction 1.13.
    EXPECT_NEAR(Entropy({"A", "C", "G", "?", "A"}, "((1,2,3,4),5)", TreeRooting::rooted),
                1.13 * LN3, 1e-12);
}

TEST(CMinEntropyTest, FourLetterPositionsOfTwoPairs) {
    // 1 2 3 4 carry A C G T: the clade {1,2,3,4} of the pairs (1,2) and (3,4) adds 0.2.
    const double expected = 3 * 1.5 * LN2 + (2 * LN2 - 0.75 * LN3) + 2 * LN2 + 0.2;
    EXPECT_NEAR(
        Entropy({"A", "C", "G", "T", "A", "A"}, "(5,6,((1,2),(3,4)))", TreeRooting::unrooted),
        expected, 1e-12);
    // Written with its root elsewhere the tree keeps its score; 1 2 3 4 is no pair of pairs.
    const std::vector<std::string> rows = {"A", "C", "G", "T", "G", "G"};
    EXPECT_NEAR(Entropy(rows, "((1,2),(3,(4,(5,6))))", TreeRooting::unrooted),
                Entropy(rows, "(1,2,(3,(4,(5,6))))", TreeRooting::unrooted), 1e-12);
}

TEST(CMinEntropyTest, CategoriesAreTheLettersOfTheDataType) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        TestAlignment alignment;
        double expected;
    } cases[] = {
        // 0/1 data: the gap is the third letter, missing data no letter.
        {"standard", {}, TestAlignment({"0", "-", "1", "?"}, "01-?", false, 2, 3, 2, 3), 1.5 * LN2},
        // Protein: F and G are letters like A.
        {"protein",
         {},
         TestAlignment({"F", "G", "A", "-"}, "ACDEFGHIKLMNPQRSTVWY-?", false, 20, 21, 20, 21),
         2 * 1.5 * LN2},
        // DNA keeps A C G T and the gap: a further symbol counts in the clade's size only.
        {"dna",
         {},
         TestAlignment({"A", "N", "A", "-"}, "ACGTN-?", true, 5, 6, 5, 6),
         1.5 * LN2 / 2 + 1.5 * LN2},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Entropies(c.alignment, {"((1,2),(3,4))"}, TreeRooting::rooted).at(0),
                    c.expected, 1e-12)
            << c.name;
    }
}

/// A random alignment of @p numTaxa rows over A C G T with gaps and missing data.
std::vector<std::string> RandomRows(unsigned numTaxa, unsigned numPos, std::mt19937& rng) {
    std::vector<std::string> rows(numTaxa);
    std::uniform_int_distribution<int> symbol(0, 11);
    const char* symbols = "ACGTACGTACG-?";
    for (std::string& row : rows)
        for (unsigned p = 0; p < numPos; ++p) row += symbols[symbol(rng) == 11 ? 12 : symbol(rng)];
    return rows;
}

/// An unrooted tree on leaves 0 .. n-1 (taxon numbers 1 .. n) with inner nodes from n on.
struct UnrootedTree {
    unsigned numTaxa;
    std::vector<std::vector<int>> adjacent;

    /// A random binary tree, with @p contract inner branches merged into polytomies.
    static UnrootedTree Random(unsigned n, unsigned contract, std::mt19937& rng) {
        UnrootedTree t{n, std::vector<std::vector<int>>(n)};
        const auto node = [&t] {
            t.adjacent.emplace_back();
            return static_cast<int>(t.adjacent.size()) - 1;
        };
        const auto link = [&t](int a, int b) {
            t.adjacent[a].push_back(b);
            t.adjacent[b].push_back(a);
        };
        const auto unlink = [&t](int a, int b) {
            std::erase(t.adjacent[a], b);
            std::erase(t.adjacent[b], a);
        };
        const int centre = node();
        for (int leaf = 0; leaf < 3; ++leaf) link(centre, leaf);
        for (int leaf = 3; leaf < static_cast<int>(n); ++leaf) {
            // Subdivide a random branch and hang the leaf from the new node.
            std::vector<std::pair<int, int>> branches;
            for (int a = 0; a < static_cast<int>(t.adjacent.size()); ++a)
                for (int b : t.adjacent[a])
                    if (a < b) branches.emplace_back(a, b);
            const auto [a, b] = branches[rng() % branches.size()];
            const int mid = node();
            unlink(a, b);
            link(a, mid);
            link(mid, b);
            link(mid, leaf);
        }
        for (unsigned k = 0; k < contract; ++k) {
            std::vector<std::pair<int, int>> inner;
            for (int a = n; a < static_cast<int>(t.adjacent.size()); ++a)
                for (int b : t.adjacent[a])
                    if (a < b && b >= static_cast<int>(n)) inner.emplace_back(a, b);
            if (inner.empty()) break;
            const auto [a, b] = inner[rng() % inner.size()];
            unlink(a, b);
            for (int c : std::vector<int>(t.adjacent[b])) {
                unlink(b, c);
                link(a, c);
            }
        }
        return t;
    }

    /// The subtree of @p v away from @p from, with branch lengths and a support value.
    std::string Write(int v, int from) const {
        if (v < static_cast<int>(numTaxa)) return std::to_string(v + 1) + ":0.1";
        std::string text = "(";
        for (int c : adjacent[v])
            if (c != from) text += (text.size() > 1 ? "," : "") + Write(c, v);
        return text + ")90:0.2";
    }
    /// The tree with its root at the inner node @p v.
    std::string RootedAtNode(int v) const {
        std::string text = "(";
        for (int c : adjacent[v]) text += (text.size() > 1 ? "," : "") + Write(c, v);
        return text + ")";
    }
    /// The tree with its root on the branch from @p a to @p b.
    std::string RootedOnBranch(int a, int b) const {
        return "(" + Write(a, b) + "," + Write(b, a) + ")";
    }
};

TEST(CMinEntropyTest, AnUnrootedTreeScoresTheSameWhereverItsRootIsWritten) {
    std::mt19937 rng(11);
    for (unsigned round = 0; round < 12; ++round) {
        const unsigned n = 4 + round * 3;
        const UnrootedTree tree = UnrootedTree::Random(n, round % 3 == 2 ? 3 : 0, rng);
        const TestAlignment alignment(RandomRows(n, 40, rng));
        // Every way of writing it: at each inner node and on each branch.
        std::vector<std::string> writings;
        for (int a = 0; a < static_cast<int>(tree.adjacent.size()); ++a) {
            if (a >= static_cast<int>(n) && !tree.adjacent[a].empty())
                writings.push_back(tree.RootedAtNode(a));
            for (int b : tree.adjacent[a])
                if (a < b) writings.push_back(tree.RootedOnBranch(a, b));
        }
        const std::vector<double> scores = Entropies(alignment, writings, TreeRooting::unrooted);
        for (std::size_t i = 1; i < scores.size(); ++i)
            EXPECT_NEAR(scores[i], scores[0], 1e-9 * scores[0])
                << writings[0] << " against " << writings[i];
    }
}

TEST(CMinEntropyTest, CountingFromChildrenGivesTheLiteralSumsToTheLastBit) {
    std::mt19937 rng(5);
    for (unsigned round = 0; round < 8; ++round) {
        const unsigned n = 5 + round * 7;
        // More positions than a block holds, and a length that is no multiple of one.
        const TestAlignment alignment(RandomRows(n, 700 + round, rng));
        std::vector<std::string> descriptions;
        for (unsigned k = 0; k < 4; ++k) {
            const UnrootedTree tree = UnrootedTree::Random(n, k, rng);
            descriptions.push_back(k % 2 ? tree.RootedAtNode(n)
                                         : tree.RootedOnBranch(0, tree.adjacent[0][0]));
        }
        const auto trees = NumberedTrees(n, descriptions);
        for (const TreeRooting rooting : {TreeRooting::rooted, TreeRooting::unrooted}) {
            CMinEntropy entropy(alignment.View(), *trees, 3);
            entropy.ComputeTreeEntropies(rooting);
            for (unsigned i = 0; i < trees->GetNumTrees(); ++i) {
                const CTree& tree = trees->GetTree(i);
                EXPECT_EQ(entropy.GetEntropies()[i].second,
                          TreeEntropy_reference(alignment.View(), tree, PlanScoring(tree, rooting)))
                    << descriptions[i];
            }
        }
    }
}

TEST(CMinEntropyTest, ThreadsDoNotChangeAnyDigit) {
    std::mt19937 rng(3);
    const unsigned n = 40;
    const TestAlignment alignment(RandomRows(n, 300, rng));
    std::vector<std::string> descriptions;
    for (unsigned k = 0; k < 40; ++k)
        descriptions.push_back(UnrootedTree::Random(n, k % 4, rng).RootedAtNode(n));
    EXPECT_EQ(Entropies(alignment, descriptions, TreeRooting::unrooted, 1),
              Entropies(alignment, descriptions, TreeRooting::unrooted, 7));
    // Fewer trees than threads: the sides of each tree are shared out.
    descriptions.resize(2);
    EXPECT_EQ(Entropies(alignment, descriptions, TreeRooting::unrooted, 1),
              Entropies(alignment, descriptions, TreeRooting::unrooted, 8));
}

TEST(CMinEntropyTest, ReportsThePositionsScoredAsProgress) {
    std::mt19937 rng(5);
    const unsigned n = 30;
    const TestAlignment alignment(RandomRows(n, 5000, rng));
    std::vector<std::string> descriptions;
    for (unsigned k = 0; k < 6; ++k)
        descriptions.push_back(UnrootedTree::Random(n, 0, rng).RootedAtNode(n));
    const auto trees = NumberedTrees(n, descriptions);
    // One tree per thread, and fewer trees than threads, whose sides are shared out.
    for (const unsigned threads : {1u, 4u, 12u}) {
        StringSink out;
        // Each reading of the clock is a second later, so that progress lines are due.
        out.sink.SetClock([seconds = std::make_shared<std::atomic<long>>(0)] {
            return MessageSink::Clock::time_point(std::chrono::seconds(++*seconds));
        });
        CMinEntropy entropy(alignment.View(), *trees, threads);
        {
            Progress progress = out.sink.StartProgress("Computing tree entropies", 0);
            entropy.ComputeTreeEntropies(TreeRooting::unrooted, &progress);
        }
        std::vector<double> values;
        for (const TreeEntropy& e : entropy.GetEntropies()) values.push_back(e.second);
        EXPECT_EQ(values, Entropies(alignment, descriptions, TreeRooting::unrooted, threads));

        const std::string messages = out.Messages();
        const std::regex line("Computing tree entropies: ([0-9]+)% done(, about [0-9:]+ left)?\n");
        unsigned lines = 0;
        unsigned last = 0;
        for (auto m = std::sregex_iterator(messages.begin(), messages.end(), line);
             m != std::sregex_iterator(); ++m, ++lines) {
            const unsigned share = static_cast<unsigned>(std::stoul((*m)[1]));
            EXPECT_LE(share, 100u);
            if (threads == 1) {
                EXPECT_GE(share, last) << messages;
            }
            last = share;
        }
        EXPECT_GT(lines, 1u) << messages;
    }
    // Work that ends at once shows nothing.
    StringSink quick;
    CMinEntropy entropy(alignment.View(), *trees, 2);
    Progress progress = quick.sink.StartProgress("Computing tree entropies", 0);
    entropy.ComputeTreeEntropies(TreeRooting::rooted, &progress);
    progress.Finish();
    EXPECT_EQ(quick.Messages(), "");
}

/// Four trees on four taxa whose entropies are 6 ln 2, 7.5 ln 2, 6 ln 2 and 9 ln 2.
struct PrintFixture {
    TestAlignment alignment{{"AAA", "ACG", "GGA", "GTC"}};
    std::unique_ptr<CTrees> trees =
        NumberedTrees(4, {"((1,2),(3,4))", "((1,3),(2,4))", "((1,2),(3,4))", "((1,4),(2,3))"});
    CMinEntropy entropy{alignment.View(), *trees, 2};
    PrintFixture() { entropy.ComputeTreeEntropies(TreeRooting::rooted); }

    std::string Print(bool sorted, unsigned num, bool names) {
        std::ostringstream os;
        entropy.PrintTreeEntropies(os, sorted, num, names);
        return os.str();
    }
};

constexpr const char* CORRECTIONS =
    " Correction 1.13 1.5\n Correction for four splits positions: 0.2\n";

TEST(CMinEntropyTest, PrintsInTreeOrderOrSortedForGood) {
    PrintFixture f;
    EXPECT_EQ(f.Print(false, ~0u, false), std::string(CORRECTIONS) +
                                              "1 Tree: 1  4.15888\n2 Tree: 2  5.1986\n"
                                              "3 Tree: 3  4.15888\n4 Tree: 4  6.23832\n");
    // Equal entropies keep their tree order.
    EXPECT_EQ(f.Print(true, 3, false), std::string(CORRECTIONS) +
                                           "1 Tree: 1  4.15888\n2 Tree: 3  4.15888\n"
                                           "3 Tree: 2  5.1986\n");
    EXPECT_EQ(f.Print(false, 2, true),
              std::string(CORRECTIONS) + "1 Tree: 1  4.15888  tree1\n2 Tree: 3  4.15888  tree3\n");
    EXPECT_EQ(f.Print(false, 0, false), CORRECTIONS);
}

TEST(CMinEntropyTest, WarnsAboutTreesWithFewerClades) {
    const TestAlignment alignment({"A", "C", "G", "T"});
    const auto trees = NumberedTrees(4, {"((1,2),(3,4))", "(1,2,(3,4))", "((1,2),3)", "(1,2,3)",
                                         "(1,2,3,4)", "(1,(2,3,4))", "((1,2,3),4)", "(1,2,4)"});
    CMinEntropy entropy(alignment.View(), *trees);
    const std::vector<std::string> warnings = entropy.ComputeTreeEntropies(TreeRooting::rooted);
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_EQ(warnings[0], "Warning: Tree 2 (\"tree2\") has only 1 of the 2 clades of a fully "
                           "resolved rooted tree of 4 taxa; it is scored on the clades it has. "
                           "Its root has 3 subtrees: unrooted trees are scored with "
                           "TreesAre=Unrooted.");
    EXPECT_EQ(warnings[1], "Warning: Tree 3 (\"tree3\") names 3 of the 4 taxa of the analysis; "
                           "its clades are taken among the taxa it names.");
    EXPECT_EQ(warnings[2], "Warning: Tree 4 (\"tree4\") names 3 of the 4 taxa of the analysis; "
                           "its clades are taken among the taxa it names. It has only 0 of the 1 "
                           "clades of a fully resolved rooted tree of 3 taxa; it is scored on the "
                           "clades it has. Its root has 3 subtrees: unrooted trees are scored "
                           "with TreesAre=Unrooted.");
    EXPECT_EQ(warnings[5], "Warning: 2 further trees with fewer clades than a fully resolved "
                           "tree or without every taxon of the analysis are scored on what they "
                           "have.");
    EXPECT_EQ(entropy.GetEntropies().size(), 8u);
    EXPECT_TRUE(entropy.AreComputed());
}

TEST(CMinEntropyTest, ATreeThatCannotBeReadLeavesNoEntropies) {
    const TestAlignment alignment({"A", "C", "G", "T"});
    const auto trees = NumberedTrees(4, {"((1,2),(3,4))", "((1,2),(3,5))"});
    CMinEntropy entropy(alignment.View(), *trees);
    EXPECT_THROW(entropy.ComputeTreeEntropies(TreeRooting::rooted), TreeError);
    EXPECT_FALSE(entropy.AreComputed());
    EXPECT_TRUE(entropy.GetEntropies().empty());
}

TEST(CMinEntropyTest, NoTreesGiveAnEmptyList) {
    const TestAlignment alignment({"A", "C"});
    CTrees trees;
    CMinEntropy entropy(alignment.View(), trees);
    EXPECT_TRUE(entropy.ComputeTreeEntropies(TreeRooting::unrooted).empty());
    EXPECT_TRUE(entropy.AreComputed());
    std::ostringstream os;
    entropy.PrintTreeEntropies(os, true, ~0u, true);
    EXPECT_EQ(os.str(), CORRECTIONS);
}

} // namespace
} // namespace loxa::engine
