/*
 * Checks the reader of split support tables, from single lines up to whole files with their list
 * of groups, and the shortened text previews. One test reads a table kept with the end-to-end
 * cases; the others write small files to a scratch folder to try missing titles, repeated numbers,
 * CRLF line ends and size limits. The expected values show that malformed input yields zeros,
 * empty text or fewer rows instead of stopping the reader.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/results/split_table.h"
#include "gui_test_support.h"

namespace loxa::gui {

/// The table that the engine writes for the front-end, six taxa and six splits.
const QString kEngineTable =
    QStringLiteral(LOXA_SOURCE_DIR "/tests/e2e/cases/vorura_frontend_table/expected.files/"
                                   "aln_loxa_split_support_analysis.dat");

class SplitTableTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

    // The file is closed when the function returns, so the text is on disk before the caller
    // passes the path to a reader. A file that cannot be opened ends the program, since later
    // checks would be meaningless.
    QString write(const char* name, const QByteArray& text) {
        const QString path = QDir(scratch.path()).filePath(QLatin1String(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", name);
        file.write(text);
        return path;
    }

    // Rows count only after such a line: oddFilesReadAsWellAsTheyCan shows that a file without it
    // has no table.
    static QByteArray title() {
        return "    N split  occurence \"total support\" \"ingroup support\"      binary\n";
    }

private slots:
    // Two fields between the pattern and the counts are skipped, o and 9 in the engine row. The
    // next eight are the ingroup's four counts, 8 6 2 0, and then the outgroup's, 7 6 1 0.
    void linesSplitIntoFields_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("engine row")
            << QByteArray("    1 000111         o         9                 8                 6  "
                          "               2                 0                 7                 6 "
                          "                1                 0")
            << 1 << QByteArray("000111") << QList<int>{8, 6, 2, 0, 7, 6, 1, 0};
        // N is not a number, so the split number stays 0 and the word is taken as the pattern
        // instead.
        QTest::newRow("title line")
            << title() << 0 << QByteArray("N") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("fields missing") << QByteArray("3 1100 o 5 4 2") << 3 << QByteArray("1100")
                                        << QList<int>{4, 2, 0, 0, 0, 0, 0, 0};
        // Reading stops at x, so the valid numbers after it are ignored and their places stay 0.
        QTest::newRow("a word ends the counts")
            << QByteArray("3 1100 o 5 4 x 2 2 2 2 2 2") << 3 << QByteArray("1100")
            << QList<int>{4, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("extra fields and tabs")
            << QByteArray("2\t10\to\t1\t1\t1\t0\t0\t1\t1\t0\t0\t9\t9") << 2 << QByteArray("10")
            << QList<int>{1, 1, 0, 0, 1, 1, 0, 0};
        // A plus sign is accepted. A negative count becomes 0 but, unlike a word, does not end the
        // counts: the ones after -2 are still read.
        QTest::newRow("signs") << QByteArray("+4 01 o 1 +3 -2 1 1 1 1 1 1") << 4 << QByteArray("01")
                               << QList<int>{3, 0, 1, 1, 1, 1, 1, 1};
        // A number beyond the range of int ends the counts as a word does, so the ones after it
        // are dropped too.
        QTest::newRow("too large for a count")
            << QByteArray("5 01 o 1 99999999999 1 1 1") << 5 << QByteArray("01")
            << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("empty") << QByteArray() << 0 << QByteArray()
                               << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    }

    void linesSplitIntoFields() {
        QFETCH(QByteArray, line);
        const SplitLine split = parseSplitLine(line);
        QTEST(split.number, "number");
        QTEST(split.pattern.toByteArray(), "pattern");
        QList<int> counts;
        // Flattens both sides into one list in file order, ingroup first, to match the column of
        // eight counts.
        for (const SideCounts& side : {split.in, split.out})
            for (int count : side.counts) counts.append(count);
        QTEST(counts, "counts");
    }

    void engineTableIsRead() {
        const SplitTable table = readSplitTable(kEngineTable);
        QVERIFY(table.readable() && table.hasTable());
        QCOMPARE(table.rows().size(), std::size_t{6});
        QCOMPARE(table.lastSplit(), 6);
        QCOMPARE(table.maxIn(), 8);  // split 1: 6 + 2 + 0
        QCOMPARE(table.maxOut(), 7); // split 1: 6 + 1 + 0
        const SplitRow* second = table.row(2);
        QVERIFY(second);
        QCOMPARE(second->in[Quality::Total], 3);
        QCOMPARE(second->out[Quality::NoisyInAndOutgroup], 1);
        const TaxonPattern first = table.pattern(*table.row(1)); // 000111
        QCOMPARE(first.width, 6);
        // The first taxon is the lowest bit, so the pattern appears reversed in the word: the ones
        // at positions 3, 4 and 5 of 000111 set bits 3, 4 and 5.
        QCOMPARE(first.words[0], std::uint64_t{0b111000});
        QVERIFY(!table.row(7));
        QVERIFY(table.groupText().startsWith(
            QLatin1String("List of splits numbered as in splits support table:\n****")));
        QVERIFY(table.groupText().endsWith(QLatin1String("6 (t1,t2,t3,t4), (t5,t6)\n")));
        // The heading, the line of stars and one line for each of the six splits.
        QCOMPARE(table.groupText().count(QLatin1Char('\n')), 8);
    }

    void oddFilesReadAsWellAsTheyCan() {
        const SplitTable missing =
            readSplitTable(QDir(scratch.path()).filePath(QStringLiteral("no")));
        // A missing file gives an empty table that can still be queried, so callers need
        // readable() to tell it from a file without rows.
        QVERIFY(!missing.readable());
        QCOMPARE(missing.lastSplit(), 0);
        QVERIFY(missing.groupText().isEmpty());

        const SplitTable noTitle =
            readSplitTable(write("no-title.dat", "    1 1100 o 5 4 2 2 0 1 1 0 0\n"));
        // The file can be opened, but its row is not taken because no title came before it.
        QVERIFY(noTitle.readable() && !noTitle.hasTable());
        QVERIFY(noTitle.rows().empty());

        // CRLF line ends, a number given twice (the later row counts), no list of groups.
        const SplitTable twice = readSplitTable(write(
            "twice.dat", title().replace("\n", "\r\n") + "    2 0110 o 3 3 3 0 0 0 0 0 0\r\n"
                                                         "    1 1100 o 5 4 2 2 0 1 1 0 0\r\n"
                                                         "    2 0111 o 9 9 9 0 0 0 0 0 0\r\n\r\n"));
        // Three lines give two rows, since the second line for split 2 replaces the first. The
        // maximum of 9 comes from that later line; split 1 has only 4.
        QCOMPARE(twice.rows().size(), std::size_t{2});
        QCOMPARE(twice.row(2)->in[Quality::Binary], 9);
        QCOMPARE(twice.lastSplit(), 2);
        QCOMPARE(twice.maxIn(), 9);
        QVERIFY(twice.groupText().isEmpty());
    }

    void groupListEndsAtItsFirstEmptyLine() {
        const SplitTable table = readSplitTable(
            write("list.dat", title() + "    1 1100 o 5 4 2 2 0 1 1 0 0\n\n"
                                        "List of splits numbered as in splits support table:\n"
                                        "****\n1 (a,b), (c,d)\n\nafterwards\n"));
        QCOMPARE(table.groupText(),
                 QStringLiteral("List of splits numbered as in splits support table:\n****\n"
                                "1 (a,b), (c,d)\n"));
        // The limit of 60 falls inside the first group line: the heading takes 52 characters with
        // its line end, and the next line would bring that to 67. Only whole lines are kept, and
        // the three left out are counted. The list is found even though this file has no table.
        const SplitTable cut = readSplitTable(
            write("long-list.dat", "List of splits numbered as in splits support table:\n"
                                   "1 (a,b), (c,d)\n2 (a,c), (b,d)\n3 (a,d), (b,c)\n"),
            60);
        QCOMPARE(cut.groupText(),
                 QStringLiteral("List of splits numbered as in splits support table:\n"
                                "... 3 more lines are in the table file.\n"));
    }

    void previewsAreCutAtALineEnd() {
        const QString path = write("preview.txt", "one\ntwo\nthree\nfour\n");
        QCOMPARE(readTextPreview(path, 100), QStringLiteral("one\ntwo\nthree\nfour\n"));
        // The first two lines take 8 characters and the third would make 14, more than the limit
        // of 10, so the cut falls after two and the note counts the other two.
        QCOMPARE(readTextPreview(path, 10),
                 QStringLiteral("one\ntwo\n... 2 more lines are in the file; open it in a text "
                                "editor to see them all.\n"));
    }
};

} // namespace loxa::gui

// Parsing and file reading here need no application object, so none is created.
QTEST_APPLESS_MAIN(loxa::gui::SplitTableTest)
#include "split_table_test.moc"
