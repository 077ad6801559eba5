/*
 * Checks the text that OutputBasefrequencies() writes for its four table forms, and the messages
 * it gives when it cannot write a table. An analysis has to run AnalyseBasefrequencies() first;
 * until then the output stays empty and a message goes to stderr. The sums A+T and C+G
 * additionally need nucleotide data. Since messages and progress share stderr, the tests capture
 * it around the calls and read it back before the next capture starts.
 */
#include "engine/output/basefreq_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/engine/core/analysis_builder.h"
#include "tests/engine/written.h"

namespace loxa::engine {
namespace {

TEST(BasefreqTable, TableInItsFourForms) {
    // x has one A, one C, one gap and one missing character: its total is 2, and each frequency is
    // 1/2. allgap has no base at all, so its total is 0 and its frequencies are expected as zeros,
    // not as the result of a division by zero.
    BuiltAnalysis a(AlignmentText{{"x", "allgap"}, {"AC-?", "-?--"}});
    testing::internal::CaptureStderr();
    a->AnalyseBasefrequencies();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(a->AreBasefreqAnalysed());
    // One field of ten characters. The label column is as wide as the longest label, here six, and
    // a blank follows it.
    const std::string zero = "  0.000000";
    struct Case {
        BasefreqTable table;
        std::string expected;
    };
    const Case cases[] = {
        {BasefreqTable::absolute,
         "Taxa            A         C         G         T     total         -         ?\n"
         "x               1         1         0         0         2         1         1\n"
         "allgap          0         0         0         0         0         3         1\n"},
        {BasefreqTable::relative,
         "Taxa            A         C         G         T       A+T       C+G\n"
         "x        0.500000  0.500000  0.000000  0.000000  0.500000  0.500000\n"
         "allgap " +
             zero + zero + zero + zero + zero + zero + "\n"},
        {BasefreqTable::relativeAT, "Taxa          A+T\nx        0.500000\nallgap   0.000000\n"},
        {BasefreqTable::relativeCG, "Taxa          C+G\nx        0.500000\nallgap   0.000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.table));
        std::ostringstream os;
        OutputBasefrequencies(os, *a, c.table);
        EXPECT_EQ(os.str(), c.expected);
        // The stream is left in its own notation.
        os.str("");
        // os.str("") empties the text but keeps the format flags, so fixed notation with six
        // digits left on by the table would show here as 1.500000.
        os << 1.5;
        EXPECT_EQ(os.str(), "1.5");
    }
}

TEST(BasefreqTable, SumsOnlyForNucleotides) {
    AlignmentText standard{{"a", "b"}, {"01?", "11-"}};
    standard.symbols = "01";
    standard.type = DataTypesEnum::standard;
    BuiltAnalysis s(standard);

    testing::internal::CaptureStderr();
    // The query and the output call each print the message, which is why it is expected twice
    // below.
    EXPECT_FALSE(CanOutputBasefrequencies(*s, BasefreqTable::relative));
    EXPECT_EQ(
        Written([&](std::ostream& os) { OutputBasefrequencies(os, *s, BasefreqTable::relative); }),
        "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "I can't print the base frequencies as long as they have not been analysed.\n"
              "I can't print the base frequencies as long as they have not been analysed.\n");

    testing::internal::CaptureStderr();
    s->AnalyseBasefrequencies();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nComputing base frequencies for current character block.\n"
              "Time used for analysis: 00:00:00\n");
    // Labels shorter than "Taxa" widen the first column to it.
    EXPECT_EQ(
        Written([&](std::ostream& os) { OutputBasefrequencies(os, *s, BasefreqTable::relative); }),
        "Taxa          0         1\n"
        "a      0.500000  0.500000\n"
        "b      0.000000  1.000000\n");
    // The frequencies are analysed by now, so what stops these two forms is the data type alone.
    for (const BasefreqTable table : {BasefreqTable::relativeAT, BasefreqTable::relativeCG}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Written([&](std::ostream& os) { OutputBasefrequencies(os, *s, table); }), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: The sums of base frequencies (A+T, C+G) can only be printed for "
                  "nucleotide data (DNA, RNA or nucleotide).\n");
    }

    // For RNA the heading names U instead of T. Row a has one A and one U among four bases, 0.25 +
    // 0.25 = 0.5; row b is all U, giving 1.
    AlignmentText rna{{"a", "b"}, {"ACGU", "UUUU"}};
    rna.symbols = "ACGU";
    rna.type = DataTypesEnum::rna;
    BuiltAnalysis r(rna);
    testing::internal::CaptureStderr();
    r->AnalyseBasefrequencies();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Written([&](std::ostream& os) {
                  OutputBasefrequencies(os, *r, BasefreqTable::relativeAT);
              }),
              "Taxa        A+U\na      0.500000\nb      1.000000\n");
}

} // namespace
} // namespace loxa::engine
