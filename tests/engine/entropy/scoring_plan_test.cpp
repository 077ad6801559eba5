#include "engine/entropy/scoring_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/engine/entropy/entropy_test_data.h"

namespace loxa::engine {
namespace {

/// The sides of the plan as the numbers of their taxa, e.g. "1 2" or "3 4 5 6*" (special).
std::vector<std::string> Sides(const std::string& description, unsigned numTaxa,
                               TreeRooting rooting) {
    const CTree tree = BuiltTree(description, numTaxa);
    std::vector<std::string> sides;
    for (const ScoredSide& s : PlanScoring(tree, rooting).sides) {
        const TaxonSet& clade = tree.ToSplits()[s.node];
        std::string text;
        (s.complement ? clade.Complement(tree.GetTaxa()) : clade)
            .for_each_set_bit(
                [&text](unsigned r) { text += (text.empty() ? "" : " ") + std::to_string(r + 1); });
        sides.push_back(text + (s.special ? "*" : ""));
    }
    return sides;
}

using Texts = std::vector<std::string>;

TEST(ScoringPlanTest, RootedTreesScoreTheirClades) {
    EXPECT_EQ(Sides("((1,2),(3,(4,5)))", 5, TreeRooting::rooted), (Texts{"1 2", "4 5", "3 4 5"}));
}

TEST(ScoringPlanTest, UnrootedTreesScoreBothSidesOfEachInnerBranch) {
    EXPECT_EQ(Sides("(1,2,(3,(4,5)))", 5, TreeRooting::unrooted),
              (Texts{"4 5", "1 2 3", "3 4 5", "1 2"}));
    // Two subtrees at the root make one branch: the clade that closes last is left out.
    EXPECT_EQ(Sides("((1,2),(3,(4,5)))", 5, TreeRooting::unrooted),
              (Texts{"1 2", "3 4 5", "4 5", "1 2 3"}));
    // With a single taxon beside it, the other clade is the complement of a taxon.
    EXPECT_EQ(Sides("((1,(2,(3,4))),5)", 5, TreeRooting::unrooted),
              (Texts{"3 4", "1 2 5", "2 3 4", "1 5"}));
}

TEST(ScoringPlanTest, FourTaxaOfTwoDifferentPairsAreSpecial) {
    EXPECT_EQ(Sides("(5,6,((1,2),(3,4)))", 6, TreeRooting::unrooted),
              (Texts{"1 2", "3 4 5 6*", "3 4", "1 2 5 6*", "1 2 3 4*", "5 6"}));
    // 1 and 2 are one pair, written as a clade and as the complement of the other root
    // clade; it must not make 1 2 3 4 special.
    EXPECT_EQ(Sides("((1,2),(3,(4,(5,6))))", 6, TreeRooting::unrooted),
              (Texts{"1 2", "3 4 5 6", "5 6", "1 2 3 4", "4 5 6", "1 2 3"}));
    EXPECT_EQ(Sides("(1,2,(3,(4,(5,6))))", 6, TreeRooting::unrooted),
              (Texts{"5 6", "1 2 3 4", "4 5 6", "1 2 3", "3 4 5 6", "1 2"}));
    // Rooted trees have no special sides.
    EXPECT_EQ(Sides("(5,6,((1,2),(3,4)))", 6, TreeRooting::rooted),
              (Texts{"1 2", "3 4", "1 2 3 4"}));
}

TEST(ScoringPlanTest, CountsTheCladesOfAFullyResolvedTree) {
    const struct {
        const char* description;
        TreeRooting rooting;
        unsigned numClades;
        unsigned fullClades;
    } cases[] = {
        {"((1,2),(3,4))", TreeRooting::rooted, 2, 2},
        {"(1,2,(3,4))", TreeRooting::rooted, 1, 2},
        {"(1,2,(3,4))", TreeRooting::unrooted, 1, 1},
        {"((1,2),(3,4))", TreeRooting::unrooted, 1, 1},
        {"(1,2,3,4)", TreeRooting::unrooted, 0, 1},
        {"((1,2),3)", TreeRooting::rooted, 1, 1}, // names 3 of 4 taxa
        {"(1,2)", TreeRooting::unrooted, 0, 0},
    };
    for (const auto& c : cases) {
        const ScoringPlan plan = PlanScoring(BuiltTree(c.description, 4), c.rooting);
        EXPECT_EQ(plan.numClades, c.numClades) << c.description;
        EXPECT_EQ(plan.fullClades, c.fullClades) << c.description;
    }
}

} // namespace
} // namespace loxa::engine
