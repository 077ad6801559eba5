#ifndef LOXA_NEXUS_NXSDISCRETEMATRIX_H
#define LOXA_NEXUS_NXSDISCRETEMATRIX_H

/**
 * @file
 * @brief Compact storage of a discrete character matrix.
 */

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "nexus/nxsdiscretedatum.h"

namespace loxa::nexus {

/**
 * @brief A matrix of rows (taxa) by columns (stored characters) of discrete cells.
 *
 * Alignments run to 10^8 cells and more, so every cell is one byte code in a single flat
 * row-major array: missing data, a gap, one of the first 128 states, or one of 125 state
 * sets interned in a small palette (an ambiguity code such as N reads into the palette once
 * and then costs one byte per cell). Cells the byte cannot describe (a state above 127 in
 * tokens mode, or more distinct sets than the palette holds) carry a marker code and live
 * in a side table keyed by cell index. The side table is consulted only for cells that carry
 * the marker, so a cell overwritten with a plain code may leave an unused entry behind.
 *
 * The code array is allocated zeroed (missing) without being written, so its pages cost
 * memory only once the reader fills them.
 */
class NxsDiscreteMatrix {
public:
    using Code = std::uint8_t;
    static constexpr Code kMissingCode = 0;
    static constexpr Code kGapCode = 1;
    static constexpr Code kFirstStateCode = 2;
    /// States below this number have a code of their own.
    static constexpr unsigned kDirectStates = 128;
    static constexpr Code kFirstSetCode = kFirstStateCode + kDirectStates;
    /// The cell's content is in the side table.
    static constexpr Code kSideCode = 255;

    /// All cells missing; throws std::bad_alloc when the cells cannot be allocated.
    NxsDiscreteMatrix(unsigned rows, unsigned cols);

    unsigned GetNumRows() const { return nrows; }
    unsigned GetNumCols() const { return ncols; }
    std::size_t CellIndex(unsigned i, unsigned j) const {
        return static_cast<std::size_t>(i) * ncols + j;
    }

    void SetMissing(unsigned i, unsigned j) { SetCode(CellIndex(i, j), kMissingCode); }
    void SetGap(unsigned i, unsigned j) { SetCode(CellIndex(i, j), kGapCode); }
    /// A missing or gap cell becomes the single state @p s; otherwise @p s is appended.
    void AddState(unsigned i, unsigned j, unsigned s);
    /// Stored when the cell has at least two states; otherwise nothing.
    void SetPolymorphic(unsigned i, unsigned j, bool flag);
    /// Cell (i, j) becomes a copy of cell (0, j).
    void CopyStatesFromFirstTaxon(unsigned i, unsigned j) {
        CopyCell(CellIndex(0, j), CellIndex(i, j));
    }

    /// 0 for missing data and for a gap.
    unsigned GetNumStates(unsigned i, unsigned j) const {
        const std::size_t cell = CellIndex(i, j);
        const Code c = codes[cell];
        if (c < kFirstSetCode) return c >= kFirstStateCode ? 1 : 0;
        return Datum(c, cell).GetNumStates();
    }
    /// The k-th state (k from 0) of a cell that has more than k states.
    unsigned GetState(unsigned i, unsigned j, unsigned k) const {
        const std::size_t cell = CellIndex(i, j);
        const Code c = codes[cell];
        if (c < kFirstSetCode) return c - kFirstStateCode;
        return Datum(c, cell).GetState(k);
    }
    bool IsMissing(unsigned i, unsigned j) const { return codes[CellIndex(i, j)] == kMissingCode; }
    bool IsGap(unsigned i, unsigned j) const { return codes[CellIndex(i, j)] == kGapCode; }
    bool IsPolymorphic(unsigned i, unsigned j) const;
    /// Number of distinct states in column @p j over all rows.
    unsigned GetObsNumStates(unsigned j) const;

    /// The cell's content as a value.
    NxsDiscreteDatum GetDatum(unsigned i, unsigned j) const;
    void SetDatum(unsigned i, unsigned j, const NxsDiscreteDatum& d) {
        SetDatumAt(CellIndex(i, j), d);
    }

    /// The code of a single state below kDirectStates.
    static Code StateCode(unsigned s) { return static_cast<Code>(kFirstStateCode + s); }
    /// The code that describes @p d, interning a state set in the palette; kSideCode when
    /// the content needs the side table.
    Code CodeOf(const NxsDiscreteDatum& d);
    Code GetCode(std::size_t cell) const { return codes[cell]; }
    /// Stores a code that CodeOf() or StateCode() gave (never kSideCode).
    void SetCode(std::size_t cell, Code c) { codes[cell] = c; }
    /// The code array, for a reader that stores codes of CodeOf() or StateCode() cell by cell.
    Code* CodeData() { return codes.get(); }
    void SetDatumAt(std::size_t cell, const NxsDiscreteDatum& d);
    void CopyCell(std::size_t from, std::size_t to);

private:
    /// The content of a palette or side-table cell.
    const NxsDiscreteDatum& Datum(Code c, std::size_t cell) const;

    struct FreeDeleter {
        void operator()(Code* p) const { std::free(p); }
    };

    unsigned nrows;
    unsigned ncols;
    std::unique_ptr<Code[], FreeDeleter> codes;
    std::vector<NxsDiscreteDatum> palette;
    std::unordered_map<std::size_t, NxsDiscreteDatum> side;
};

} // namespace loxa::nexus

#endif
