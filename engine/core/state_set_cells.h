#ifndef LOXA_ENGINE_CORE_STATE_SET_CELLS_H
#define LOXA_ENGINE_CORE_STATE_SET_CELLS_H

/**
 * @file
 * @brief The cells of an analysis that hold two or more states, as they were read.
 */

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loxa::engine {

/**
 * @brief The state sets of the cells that the analysis counts as missing data because they
 * hold two or more states (an ambiguity code such as R, or a polymorphism).
 *
 * The analysis itself needs only the missing index of such a cell; the sequence writers
 * need its states, to write it as it was read (R for {AG}). The cells are kept sparse: per
 * row, in position order, each distinct set stored once.
 */
class StateSetCells {
public:
    /// The states of a cell.
    struct StateSet {
        /// The symbols of its states, in the order of the symbol list, each once.
        std::string symbols;
        /// The states are all present (a polymorphism, written in parentheses), not one of
        /// them (an uncertainty, written in braces).
        bool polymorphic = false;

        auto operator<=>(const StateSet&) const = default;
    };
    /// A cell of a row: its position and the index of its set (Set()).
    struct Cell {
        unsigned pos;
        std::uint32_t set;
    };

    /// No cell in any of @p numTaxa rows.
    explicit StateSetCells(unsigned numTaxa) : rows(numTaxa) {}

    /// Records that cell (@p ti, @p pos) holds @p set; a row's cells come in rising position
    /// order.
    void Add(unsigned ti, unsigned pos, const StateSet& set);
    /// The cells of row @p ti, in position order.
    const std::vector<Cell>& Row(unsigned ti) const { return rows[ti]; }
    /// The set of index @p k of a Cell.
    const StateSet& Set(std::uint32_t k) const { return sets[k]; }
    /// The number of distinct sets; their indices are 0 to NumSets() - 1.
    std::uint32_t NumSets() const { return static_cast<std::uint32_t>(sets.size()); }
    /// The number of cells recorded.
    std::size_t Count() const { return count; }

private:
    std::vector<std::vector<Cell>> rows;
    std::vector<StateSet> sets;
    std::map<StateSet, std::uint32_t> index;
    /// The set of the cell added last.
    std::uint32_t last = 0;
    std::size_t count = 0;
};

} // namespace loxa::engine

#endif
