#ifndef LOXA_ENGINE_OUTPUT_TSV_WRITER_H
#define LOXA_ENGINE_OUTPUT_TSV_WRITER_H

/**
 * @file
 * @brief Tables for scripts: tab-separated values that data-frame readers take as they are.
 */

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace loxa::engine {

/**
 * @brief Writes a tab-separated table that R's read.delim(comment.char = "#"), Python's csv
 * module (with delimiter "\t") and spreadsheet programs read without special handling.
 *
 * A table is comment lines ("# " and a text), then one header row of plain, unique column
 * names, then rows of exactly one field per column. Lines end with a line feed. A field that
 * holds a tab, a line end, a double quote or "#" is written in double quotes, with its
 * quotes doubled, so that no reader splits it or takes it for a comment. Text that readers
 * would turn into a number (a string of 0s and 1s) is the caller's to mark, for instance
 * with a letter before it.
 */
class TsvWriter {
public:
    explicit TsvWriter(std::ostream& os) : os(os) {}

    /// A comment line; comments come before the header. Tabs and line ends in @p text become
    /// blanks.
    void Comment(std::string_view text);
    /**
     * @brief The header row. Every name must be plain (letters, digits and underscores, not
     * beginning with a digit), so that no reader changes it, and unique; anything else is an
     * InternalError.
     */
    void Header(const std::vector<std::string>& names);
    /// The next field of the current row.
    TsvWriter& Field(std::string_view text);
    TsvWriter& Field(unsigned long long value);
    /// A real number in the shortest form that reads back as the same number.
    TsvWriter& Real(double value);
    /// Ends the current row, which must have one field per column (else an InternalError).
    void EndRow();

private:
    std::ostream& os;
    std::size_t columns = 0;
    std::size_t fields = 0;
    bool headerWritten = false;
};

} // namespace loxa::engine

#endif
