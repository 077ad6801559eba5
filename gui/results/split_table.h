#ifndef LOXA_GUI_RESULTS_SPLIT_TABLE_H
#define LOXA_GUI_RESULTS_SPLIT_TABLE_H

/**
 * @file
 * @brief The split support table that the engine writes, read back for the plot: per split
 * its number, its taxon pattern and its support counts, and the numbered list of the taxa
 * of each split.
 *
 * The reader relies on the title line of the table beginning with "    N split", the rows
 * following it up to the first empty line with the fields N, split, origin, total support,
 * then ingroup support, binary, noisy outgroup, noisy in- and outgroup, and the same four
 * for the outgroup; and on the line "List of splits numbered as in splits support table:"
 * followed by the list up to the next empty line.
 */

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace loxa::gui {

/// Index of a count within a side: the side's total, then the three qualities.
enum class Quality { Total = 0, Binary = 1, NoisyOutgroup = 2, NoisyInAndOutgroup = 3 };

/// One side (ingroup or outgroup) of a split's support.
struct SideCounts {
    int counts[4] = {0, 0, 0, 0};

    int operator[](Quality q) const { return counts[static_cast<int>(q)]; }
    /// binary + noisy outgroup + noisy in- and outgroup: the height of the stacked bar.
    int classSum() const {
        const qint64 sum = qint64{counts[1]} + counts[2] + counts[3];
        return static_cast<int>(std::min<qint64>(sum, std::numeric_limits<int>::max()));
    }
};

/// The fields of one table line.
struct SplitLine {
    int number = 0;
    /// The split column: '1' for a taxon of the ingroup.
    QByteArrayView pattern;
    SideCounts in;
    SideCounts out;
};

/**
 * @brief Reads one table line: whitespace-separated fields, the number, the pattern, a word
 * (the origin), the total support, then the four ingroup and the four outgroup counts.
 *
 * An integer field that is missing or does not start with a digit or a sign reads as 0 and
 * is not consumed, so that every later integer field reads as 0 too; so does a number too
 * large for an int. Negative counts read as 0. The title line therefore gives the number 0,
 * the pattern "N" and zeros.
 */
SplitLine parseSplitLine(QByteArrayView line);

/// One row of the table.
struct SplitRow {
    int number = 0;
    SideCounts in;
    SideCounts out;
    /// Where the row's pattern starts in SplitTable::patternWords, and its length in taxa.
    std::size_t patternOffset = 0;
    int patternWidth = 0;
};

/// A set of taxa as read from a pattern: bit i for character i of the split column.
struct TaxonPattern {
    std::span<const std::uint64_t> words;
    int width = 0;
};

class SplitTable {
public:
    /// The rows by ascending split number; a number given twice keeps its last row.
    const std::vector<SplitRow>& rows() const { return rows_; }

    /// The row of split @p number, or null.
    const SplitRow* row(int number) const;
    TaxonPattern pattern(const SplitRow& row) const;

    /// The split number of the last row of the table; 0 when there is none.
    int lastSplit() const { return lastSplit_; }
    /// The largest class sum of an ingroup and of an outgroup.
    int maxIn() const { return maxIn_; }
    int maxOut() const { return maxOut_; }

    /**
     * @brief The list of the taxa of each split (its title, the asterisks and the numbered
     * lines), one line feed after each; at most a few megabytes of it, then a line saying
     * how many lines are left out.
     */
    const QString& groupText() const { return groupText_; }

    /// False when the file could not be read; the table is then empty.
    bool readable() const { return readable_; }
    /// True when the file held the title line of a table.
    bool hasTable() const { return hasTable_; }

private:
    friend SplitTable readSplitTable(const QString& path, qsizetype groupTextLimit);

    std::vector<SplitRow> rows_;
    std::vector<std::uint64_t> patternWords_;
    int lastSplit_ = 0;
    int maxIn_ = 0;
    int maxOut_ = 0;
    QString groupText_;
    bool readable_ = false;
    bool hasTable_ = false;
};

/// The default limit of the list text kept (bytes of the file).
constexpr qsizetype kGroupTextLimit = 4 << 20;

/// Reads the table file at @p path; a missing or unreadable file gives an empty table.
SplitTable readSplitTable(const QString& path, qsizetype groupTextLimit = kGroupTextLimit);

/**
 * @brief The start of a text file for a view: at most @p limit bytes, cut at a line end,
 * and a last line saying how much is left out. Empty when the file cannot be read.
 */
QString readTextPreview(const QString& path, qsizetype limit = 4 << 20);

} // namespace loxa::gui

#endif
