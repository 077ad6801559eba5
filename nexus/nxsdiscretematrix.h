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
 * Alignments run to 10^8 cells and more, so every cell is one byte code: missing data, a gap,
 * one of the first 128 states, or one of 125 state sets interned in a small palette (an
 * ambiguity code such as N reads into the palette once and then costs one byte per cell).
 * Cells the byte cannot describe (a state above 127 in tokens mode, or more distinct sets
 * than the palette holds) carry a marker code and live in a side table keyed by cell. The
 * side table is consulted only for cells that carry the marker, so a cell overwritten with a
 * plain code may leave an unused entry behind.
 *
 * The dimensions are what a file declares; storage follows what is written. Each row is a
 * flat array of codes that grows, as its cells are written, up to the number of columns;
 * cells never written are missing. A declared size that the data do not fill therefore
 * costs nothing, and a complete row holds exactly its cells.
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

    /// All cells missing; nothing is allocated until cells are written.
    NxsDiscreteMatrix(unsigned rows, unsigned cols) : nrows(rows), ncols(cols) {}

    unsigned GetNumRows() const { return nrows; }
    unsigned GetNumCols() const { return ncols; }

    void SetMissing(unsigned i, unsigned j) {
        if (IsStored(i, j)) rows[i].codes[j] = kMissingCode;
    }
    void SetGap(unsigned i, unsigned j) { SetCode(i, j, kGapCode); }
    /// A missing or gap cell becomes the single state @p s; otherwise @p s is appended.
    void AddState(unsigned i, unsigned j, unsigned s);
    /// Stored when the cell has at least two states; otherwise nothing.
    void SetPolymorphic(unsigned i, unsigned j, bool flag);
    /// Cell (i, j) becomes a copy of cell (0, j).
    void CopyStatesFromFirstTaxon(unsigned i, unsigned j) { CopyCell(0, j, i, j); }

    /// 0 for missing data and for a gap.
    unsigned GetNumStates(unsigned i, unsigned j) const {
        const Code c = GetCode(i, j);
        if (c < kFirstSetCode) return c >= kFirstStateCode ? 1 : 0;
        return Datum(c, i, j).GetNumStates();
    }
    /// The k-th state (k from 0) of a cell that has more than k states.
    unsigned GetState(unsigned i, unsigned j, unsigned k) const {
        const Code c = GetCode(i, j);
        if (c < kFirstSetCode) return c - kFirstStateCode;
        return Datum(c, i, j).GetState(k);
    }
    bool IsMissing(unsigned i, unsigned j) const { return GetCode(i, j) == kMissingCode; }
    bool IsGap(unsigned i, unsigned j) const { return GetCode(i, j) == kGapCode; }
    bool IsPolymorphic(unsigned i, unsigned j) const;
    /// Number of distinct states in column @p j over all rows.
    unsigned GetObsNumStates(unsigned j) const;

    /// The cell's content as a value.
    NxsDiscreteDatum GetDatum(unsigned i, unsigned j) const;
    void SetDatum(unsigned i, unsigned j, const NxsDiscreteDatum& d);

    /// The code of a single state below kDirectStates.
    static Code StateCode(unsigned s) { return static_cast<Code>(kFirstStateCode + s); }
    /// The code that describes @p d, interning a state set in the palette; kSideCode when
    /// the content needs the side table.
    Code CodeOf(const NxsDiscreteDatum& d);
    Code GetCode(unsigned i, unsigned j) const {
        return IsStored(i, j) ? rows[i].codes[j] : kMissingCode;
    }
    /// Stores a code that CodeOf() or StateCode() gave (never kSideCode).
    void SetCode(unsigned i, unsigned j, Code c) { RowCodes(i, j + 1)[j] = c; }
    /**
     * @brief The codes of row @p i, with room for at least its cells [0, @p end) (@p end at
     * most the number of columns), for a reader that stores codes of CodeOf() or StateCode()
     * cell by cell. Throws std::bad_alloc when the row cannot grow.
     */
    Code* RowCodes(unsigned i, unsigned end);
    /// The number of cells of row @p i that have storage; cells beyond are missing.
    unsigned StoredCells(unsigned i) const { return i < rows.size() ? rows[i].size : 0; }
    /// The most cells any row has storage for; the columns beyond are missing in every row.
    unsigned StoredColumns() const { return widest; }
    /// The codes of row @p i, StoredCells(i) of them.
    const Code* StoredCodes(unsigned i) const { return rows[i].codes.get(); }
    /// Cell (@p ti, @p tj) becomes a copy of cell (@p fi, @p fj).
    void CopyCell(unsigned fi, unsigned fj, unsigned ti, unsigned tj);

private:
    struct FreeDeleter {
        void operator()(Code* p) const { std::free(p); }
    };
    struct Row {
        std::unique_ptr<Code[], FreeDeleter> codes;
        unsigned size = 0;
    };

    bool IsStored(unsigned i, unsigned j) const { return i < rows.size() && j < rows[i].size; }
    /// The key of a cell in the side table.
    std::size_t CellKey(unsigned i, unsigned j) const {
        return static_cast<std::size_t>(i) * ncols + j;
    }
    /// The content of a palette or side-table cell.
    const NxsDiscreteDatum& Datum(Code c, unsigned i, unsigned j) const;
    void Grow(Row& row, unsigned end);

    unsigned nrows;
    unsigned ncols;
    std::vector<Row> rows;
    /// The largest row so far: the rows of a matrix are alike, so a new row starts at that size.
    unsigned widest = 0;
    std::vector<NxsDiscreteDatum> palette;
    std::unordered_map<std::size_t, NxsDiscreteDatum> side;
};

} // namespace loxa::nexus

#endif
