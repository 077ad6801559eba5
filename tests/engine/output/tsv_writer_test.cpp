/*
 * Checks the exact text TsvWriter puts on a stream, and the calls it answers with InternalError.
 * Comments come first, then one header, then rows made of fields and closed by EndRow.
 */
#include "engine/output/tsv_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/util/internal_error.h"

namespace loxa::engine {
namespace {

TEST(TsvWriter, CommentsHeaderAndRows) {
    std::ostringstream out;
    TsvWriter tsv(out);
    // The tab and the line break must become blanks, or the comment would spill into a second line
    // without its # sign.
    tsv.Comment("made by\ta test\nof two lines");
    tsv.Header({"number", "label", "count_2"});
    tsv.Field(1).Field("Homo_sapiens").Field(42);
    tsv.EndRow();
    // Fields that a reader would split, or take for a comment, are quoted.
    tsv.Field(2).Field("a\tb \"c\" #1").Field(0);
    tsv.EndRow();
    // An empty field stays unquoted, and the largest 64-bit number must keep all its digits.
    tsv.Field(3).Field("").Field(18446744073709551615ull);
    tsv.EndRow();
    EXPECT_EQ(out.str(), "# made by a test of two lines\n"
                         "number\tlabel\tcount_2\n"
                         "1\tHomo_sapiens\t42\n"
                         "2\t\"a\tb \"\"c\"\" #1\"\t0\n"
                         "3\t\t18446744073709551615\n");
}

TEST(TsvWriter, RefusesTablesThatReadersWouldGetWrong) {
    const std::vector<std::vector<std::string>> badHeaders = {
        {}, {"a", "a"}, {"total support"}, {"2nd"}, {"a-b"}, {""}};
    for (const auto& names : badHeaders) {
        std::ostringstream out;
        TsvWriter tsv(out);
        EXPECT_THROW(tsv.Header(names), InternalError) << names.size();
    }
    std::ostringstream out;
    TsvWriter tsv(out);
    tsv.Header({"a", "b"});
    EXPECT_THROW(tsv.Comment("late"), InternalError);
    EXPECT_THROW(tsv.Header({"c"}), InternalError);
    // One field for two columns: the row is incomplete.
    tsv.Field("x");
    EXPECT_THROW(tsv.EndRow(), InternalError);
}

} // namespace
} // namespace loxa::engine
