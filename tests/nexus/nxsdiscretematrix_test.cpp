/*
 * Checks how a single discrete datum, and a matrix of them, hold missing cells, gaps and sets of
 * states. The tests write states one by one or as whole data, then read them back through counts,
 * states, flags and codes. The order of the states and the polymorphic flag are part of what makes
 * two data equal, and the flag has no effect on a single state.
 */
#include "nexus/nxsdiscretematrix.h"

#include <gtest/gtest.h>

namespace loxa::nexus {
namespace {

// The flag has to be set after the states, because AddState clears it.
NxsDiscreteDatum Set(std::initializer_list<unsigned> states, bool polymorphic) {
    NxsDiscreteDatum d;
    for (const unsigned s : states) d.AddState(s);
    d.SetPolymorphic(polymorphic);
    return d;
}

TEST(NxsDiscreteDatum, EncodesMissingGapStatesAndSets) {
    NxsDiscreteDatum d;
    EXPECT_TRUE(d.IsMissing());
    EXPECT_EQ(d.GetNumStates(), 0u);
    d.SetGap();
    EXPECT_TRUE(d.IsGap());
    EXPECT_EQ(d.GetNumStates(), 0u);
    d.AddState(3); // a gap becomes the single state
    EXPECT_FALSE(d.IsGap());
    EXPECT_EQ(d.GetNumStates(), 1u);
    d.SetPolymorphic(true); // one state is never polymorphic
    EXPECT_FALSE(d.IsPolymorphic());
    d.AddState(1);
    d.SetPolymorphic(true);
    EXPECT_TRUE(d.IsPolymorphic());
    d.AddState(2); // appending resets the flag
    EXPECT_FALSE(d.IsPolymorphic());
    // States come back in the order of arrival, 3, 1, 2, not sorted.
    EXPECT_EQ(d.GetState(0), 3u);
    EXPECT_EQ(d.GetState(2), 2u);
}

TEST(NxsDiscreteMatrix, CellsStartMissingAndKeepWhatIsStored) {
    NxsDiscreteMatrix m(3, 4);
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 4; ++j) EXPECT_TRUE(m.IsMissing(i, j));
    m.SetGap(0, 1);
    m.AddState(0, 2, 5);
    m.AddState(1, 2, 0);
    m.AddState(1, 2, 2);
    m.SetPolymorphic(1, 2, true);
    m.SetPolymorphic(0, 2, true); // one state: nothing
    EXPECT_TRUE(m.IsGap(0, 1));
    EXPECT_EQ(m.GetNumStates(0, 1), 0u);
    EXPECT_EQ(m.GetNumStates(0, 2), 1u);
    EXPECT_EQ(m.GetState(0, 2, 0), 5u);
    EXPECT_FALSE(m.IsPolymorphic(0, 2));
    EXPECT_EQ(m.GetNumStates(1, 2), 2u);
    EXPECT_EQ(m.GetState(1, 2, 1), 2u);
    EXPECT_TRUE(m.IsPolymorphic(1, 2));
    // Copies the 5 of taxon 0 into taxon 2. The copy is independent: it still counts after the
    // source cell is set to missing below.
    m.CopyStatesFromFirstTaxon(2, 2);
    EXPECT_EQ(m.GetState(2, 2, 0), 5u);
    m.SetMissing(0, 2);
    EXPECT_TRUE(m.IsMissing(0, 2));
    EXPECT_EQ(m.GetObsNumStates(2), 3u); // 0, 2 and the copied 5
}

TEST(NxsDiscreteMatrix, CellsTheByteCannotHoldGoToTheSideTable) {
    // Far more distinct sets than the palette holds, and states beyond the direct codes.
    const unsigned n = 400;
    NxsDiscreteMatrix m(2, n);
    // Column 0 gets {0,1,2} as polymorphic, column 399 gets {399,400,401} as not polymorphic, so
    // the 400 sets differ from one another. Row 0 stays missing apart from its first cell.
    for (unsigned j = 0; j < n; ++j) m.SetDatum(1, j, Set({j, j + 1, j + 2}, j % 2 == 0));
    m.AddState(0, 0, 300);
    for (unsigned j = 0; j < n; ++j) {
        ASSERT_EQ(m.GetNumStates(1, j), 3u) << j;
        EXPECT_EQ(m.GetState(1, j, 2), j + 2) << j;
        EXPECT_EQ(m.IsPolymorphic(1, j), j % 2 == 0) << j;
        EXPECT_EQ(m.GetDatum(1, j), Set({j, j + 1, j + 2}, j % 2 == 0)) << j;
    }
    EXPECT_EQ(m.GetState(0, 0, 0), 300u);
    // The last column is stored after 399 other sets, so its cell can hold nothing but the marker
    // for the side table.
    EXPECT_EQ(m.GetCode(1, n - 1), NxsDiscreteMatrix::kSideCode);

    // Copying and overwriting a side-table cell keep it consistent.
    m.CopyStatesFromFirstTaxon(1, 0);
    // The three states that were here are replaced, not added to.
    EXPECT_EQ(m.GetNumStates(1, 0), 1u);
    EXPECT_EQ(m.GetState(1, 0, 0), 300u);
    m.SetGap(1, 0);
    EXPECT_TRUE(m.IsGap(1, 0));
    // The gap in row 1 adds no state, which leaves the 300 of row 0.
    EXPECT_EQ(m.GetObsNumStates(0), 1u);
    EXPECT_EQ(m.GetObsNumStates(n - 1), 3u);
}

TEST(NxsDiscreteMatrix, EqualSetsShareOnePaletteCode) {
    NxsDiscreteMatrix m(1, 3);
    const NxsDiscreteDatum r = Set({0, 2}, false);
    // Asking twice for the same set must find the first entry again instead of making a second
    // one.
    EXPECT_EQ(m.CodeOf(r), m.CodeOf(r));
    EXPECT_NE(m.CodeOf(r), m.CodeOf(Set({0, 2}, true)));
    EXPECT_NE(m.CodeOf(r), m.CodeOf(Set({2, 0}, false))); // states keep the order read
    EXPECT_EQ(m.CodeOf(Set({7}, false)), NxsDiscreteMatrix::StateCode(7));
}

} // namespace
} // namespace loxa::nexus
