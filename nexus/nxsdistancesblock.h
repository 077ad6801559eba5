#ifndef LOXA_NEXUS_NXSDISTANCESBLOCK_H
#define LOXA_NEXUS_NXSDISTANCESBLOCK_H

/**
 * @file
 * @brief The DISTANCES block: a matrix of pairwise distances between taxa.
 */

#include <vector>

#include "nexus/nxsblock.h"
#include "nexus/nxsdistancedatum.h"
#include "nexus/nxstaxablock.h"

namespace loxa::nexus {

/// The shape of a distance matrix.
enum NxsDistancesBlockEnum { upper = 1, lower = 2, both = 3 };

/**
 * @brief Reads DIMENSIONS, FORMAT, TAXLABELS and MATRIX and keeps the distances.
 *
 * The matrix is given as a lower or upper triangle or as a full square, with or without
 * the diagonal and the row labels, in one piece or in interleaved pages; line ends matter
 * inside it, since a row's values end with its line. Row i is the i-th row read, whatever
 * taxon it names; the cells are not made symmetric. With NEWTAXA the block defines the
 * taxa itself and fills the taxa block from TAXLABELS or from the row labels.
 *
 * Every loop is bounded by the block's own tables: the taxa block is shared with other
 * blocks and may hold more or fewer labels than this block has rows.
 */
class NxsDistancesBlock : public NxsBlock {
public:
    /// The most taxa a matrix may have; a full matrix of this size takes 256 MiB. Rows take
    /// memory only as their values are read.
    static constexpr unsigned MAX_NTAX = 4096;

    /// An empty block whose labels refer to @p tb (not owned).
    explicit NxsDistancesBlock(NxsTaxaBlock* tb);

    unsigned GetNtax() const { return ntax; }
    unsigned GetNchar() const { return nchar; }
    char GetMissingSymbol() const { return missing; }
    /// The shape, an NxsDistancesBlockEnum value.
    int GetTriangle() const { return triangle; }
    bool IsLowerTriangular() const { return triangle == lower; }
    bool IsUpperTriangular() const { return triangle == upper; }
    bool IsRectangular() const { return triangle == both; }
    bool IsDiagonal() const { return diagonal; }
    bool IsInterleave() const { return interleave; }
    bool IsLabels() const { return labels; }

    /// Cell access; @p i and @p j must be below the size of the matrix read last. A cell no
    /// value was read for is missing.
    double GetDistance(unsigned i, unsigned j) const { return Cell(i, j).value; }
    bool IsMissing(unsigned i, unsigned j) const { return Cell(i, j).missing; }
    void SetDistance(unsigned i, unsigned j, double d) { StoredCell(i, j) = {d, false}; }
    void SetMissing(unsigned i, unsigned j) { StoredCell(i, j) = {0.0, true}; }
    void SetNchar(unsigned n) { nchar = n; }

    void Report(std::ostream& out) override;
    void Reset() override;
    void Read(NxsToken& token) override;
    std::unique_ptr<NxsBlock> SaveContents() const override { return CopyContents(*this); }
    void RestoreContents(NxsBlock& saved) override { MoveContents(*this, saved); }

private:
    /// Marks a row whose taxon is not known yet.
    static constexpr unsigned unset = ~0u;

    void HandleDimensionsCommand(NxsToken& token);
    void HandleFormatCommand(NxsToken& token);
    void HandleTaxlabelsCommand(NxsToken& token);
    void HandleMatrixCommand(NxsToken& token);
    /// Reads one page of the matrix, starting at column @p offset, which it advances by
    /// the page's width; true when the matrix is complete.
    bool HandleNextPass(NxsToken& token, unsigned& offset);
    /// Reads the label of row @p i in a page starting at column @p offset.
    void ReadRowLabel(NxsToken& token, unsigned i, unsigned offset);

    /// Reads the next token of the matrix, where a line end is a token of its own.
    void GetMatrixToken(NxsToken& token, int flags = 0);
    /// Reads a count for @p name: from 1 to @p max.
    unsigned ReadCount(NxsToken& token, const char* name, unsigned max);
    /// The label printed for row @p i: its taxon's, or the i-th while that is not known.
    NxsString RowLabel(unsigned i) const;

    unsigned MatrixSize() const { return static_cast<unsigned>(taxonPos.size()); }
    /// The cell, grown into its row's storage.
    NxsDistanceDatum& StoredCell(unsigned i, unsigned j);
    const NxsDistanceDatum& Cell(unsigned i, unsigned j) const;

    NxsTaxaBlock* taxa;
    bool newtaxa = false;
    unsigned ntax = 0;
    unsigned nchar = 0;
    bool diagonal = true;
    bool interleave = false;
    bool labels = true;
    int triangle = lower;
    char missing = '?';
    /// The cells row by row, each row as far as values were read into it.
    std::vector<std::vector<NxsDistanceDatum>> matrix;
    /// The last MATRIX command was read to its end.
    bool matrixComplete = false;
    /// Per row, the index of its taxon in the taxa block, or @c unset.
    std::vector<unsigned> taxonPos;
};

} // namespace loxa::nexus

#endif
