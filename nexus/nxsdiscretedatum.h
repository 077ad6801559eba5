#ifndef LOXA_NEXUS_NXSDISCRETEDATUM_H
#define LOXA_NEXUS_NXSDISCRETEDATUM_H

/**
 * @file
 * @brief The content of one cell of a discrete character matrix.
 */

#include <cstdint>
#include <vector>

namespace loxa::nexus {

/**
 * @brief One cell: missing data, a gap, one state or a set of states.
 *
 * States are 0-based positions in the block's symbol list (or, in tokens mode, in the
 * character's state labels), kept in the order they were read. A set of two or more states
 * is a polymorphism (written with parentheses) or an uncertainty (curly brackets). A new
 * cell is missing.
 *
 * The matrix stores most cells in one byte (NxsDiscreteMatrix); this type describes the
 * cells that need more and is the value the matrix hands out and takes in.
 */
class NxsDiscreteDatum {
public:
    bool IsMissing() const { return kind == Kind::missing; }
    bool IsGap() const { return kind == Kind::gap; }
    /// A cell with fewer than two states is never polymorphic.
    bool IsPolymorphic() const { return states.size() >= 2 && polymorphic; }
    /// 0 for missing data and for a gap.
    unsigned GetNumStates() const { return static_cast<unsigned>(states.size()); }
    /// The k-th state, k from 0.
    unsigned GetState(unsigned k) const { return states[k]; }

    void SetMissing();
    void SetGap();
    /// A missing or gap cell becomes the single state @p s; otherwise @p s is appended and the
    /// set becomes an uncertainty until SetPolymorphic() says otherwise.
    void AddState(unsigned s);
    /// Stored only when the cell holds at least two states.
    void SetPolymorphic(bool flag);
    /// Replaces this cell's content by a copy of @p other's.
    void CopyFrom(const NxsDiscreteDatum& other) { *this = other; }

    bool operator==(const NxsDiscreteDatum& other) const = default;

private:
    enum class Kind : std::uint8_t { missing, gap, states };
    Kind kind = Kind::missing;
    bool polymorphic = false;
    std::vector<unsigned> states;
};

} // namespace loxa::nexus

#endif
