/*
 * Checks which splits can stand together in one tree, both pair by pair and as the lists computed
 * for a whole table. Patterns are written to a table file and read back, so the tests use the same
 * row and pattern types as the front-end. The pairwise result is compared with a slow version
 * built on std::set, which serves as the reference.
 */
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "gui/results/compatibility.h"
#include "gui_test_support.h"

namespace loxa::gui {

class CompatibilityTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

    /// A table whose splits 1, 2, ... have the given patterns.
    SplitTable tableOf(const QList<QByteArray>& patterns) {
        // Rows are numbered from 1 in list order, so patterns[i] becomes split i + 1. The supports
        // are all alike because only the patterns matter here.
        QList<test::TableRow> rows;
        for (const QByteArray& pattern : patterns)
            rows.append({pattern, {1, 1, 0, 0}, {1, 1, 0, 0}});
        return readSplitTable(
            test::writeSplitTable(QDir(scratch.path()), QStringLiteral("t.dat"), rows));
    }

    // A braced list cannot be an operand of <<, so the data rows need this to pass a
    // std::vector<int>.
    static std::vector<int> ints(std::initializer_list<int> values) { return values; }

    /// Compatibility as sets: a group of one split inside a group of the other.
    static bool compatibleAsSets(const QByteArray& a, const QByteArray& b) {
        // Collects the positions holding 1, or the other positions for the complement: 1100 gives
        // {0, 1} and {2, 3}.
        auto group = [](const QByteArray& p, bool complement) {
            std::set<int> taxa;
            for (int i = 0; i < p.size(); ++i)
                if ((p[i] == '1') != complement) taxa.insert(i);
            return taxa;
        };
        auto inside = [](const std::set<int>& x, const std::set<int>& y) {
            // std::includes takes the outer range first and needs both sorted, which std::set
            // guarantees.
            return std::includes(y.begin(), y.end(), x.begin(), x.end());
        };
        // Either side of a split may be the nested one, so all four pairings are tried. 1100 and
        // 1010 give {0, 1}, {2, 3} against {0, 2}, {1, 3}: nothing is nested, so they are
        // incompatible.
        for (bool ca : {false, true})
            for (bool cb : {false, true}) {
                const auto x = group(a, ca);
                const auto y = group(b, cb);
                if (inside(x, y) || inside(y, x)) return true;
            }
        return false;
    }

private slots:
    void listsForSmallTables_data() {
        QTest::addColumn<QList<QByteArray>>("patterns");
        QTest::addColumn<std::vector<int>>("tree");
        QTest::addColumn<std::vector<int>>("notWithBest");
        QTest::addColumn<std::vector<int>>("notInTree");
        QTest::newRow("nested joins, crossing is rejected")
            << QList<QByteArray>{"1100", "1110", "1010"} << ints({1, 2}) << ints({3}) << ints({3});
        QTest::newRow("the complement of the best group")
            << QList<QByteArray>{"1100", "0011"} << ints({1, 2}) << ints({}) << ints({});
        // {0, 1, 3} contains {0, 1} of split 1 but crosses {0, 1, 2} of split 2, so split 3 is
        // missing from the tree only.
        QTest::newRow("fits the best split, not split 2")
            << QList<QByteArray>{"110000", "111000", "110100"} << ints({1, 2}) << ints({})
            << ints({3});
        QTest::newRow("only the best split")
            << QList<QByteArray>{"1100"} << ints({1}) << ints({}) << ints({});
        // Split 3, {0, 1, 2}, crosses {2, 3} of split 2, which is already in the tree. Split 4 is
        // disjoint from both accepted groups and still enters.
        QTest::newRow("greedy: an early split blocks a later one")
            << QList<QByteArray>{"110000", "001100", "111000", "000011"} << ints({1, 2, 4})
            << ints({}) << ints({3});
    }

    void listsForSmallTables() {
        QFETCH(QList<QByteArray>, patterns);
        const CompatibilityLists lists = computeCompatibility(tableOf(patterns));
        QTEST(lists.treeList, "tree");
        QTEST(lists.nonBestSplitCompatibleList, "notWithBest");
        QTEST(lists.nonTreeCompatibleList, "notInTree");
        QCOMPARE(lists.rowOutsideTree.size(), std::size_t(patterns.size()));
    }

    void withoutSplitOneEverySplitFitsTheBest() {
        // Split 1 is missing: its pattern is empty, and every split is nested with it.
        QFile file(QDir(scratch.path()).filePath(QStringLiteral("gap.dat")));
        // Written by hand because writeSplitTable numbers its rows from 1 and cannot leave a gap.
        file.open(QIODevice::WriteOnly);
        file.write("    N split\n2 1100 o 1 1 1 0 0 1 1 0 0\n3 1010 o 1 1 1 0 0 1 1 0 0\n\n");
        file.close();
        const CompatibilityLists lists = computeCompatibility(readSplitTable(file.fileName()));
        QVERIFY(lists.nonBestSplitCompatibleList.empty());
        // The lists hold split numbers, not row positions: 1 is in the tree although it has no
        // row, and 3 is rejected because 1010 crosses 1100 of split 2.
        QCOMPARE(lists.treeList, ints({1, 2}));
        QCOMPARE(lists.nonTreeCompatibleList, ints({3}));
    }

    void bitSetsAgreeWithSets() {
        // Patterns of 70 taxa cross a word boundary; small groups (and their complements)
        // make nested pairs common.
        QRandomGenerator random(7);
        QList<QByteArray> patterns;
        for (int i = 0; i < 300; ++i) {
            const bool complement = random.bounded(2);
            QByteArray p(70, complement ? '1' : '0');
            // Draws one to six positions. The same one may come up twice, so the group can be
            // smaller than the number of draws.
            for (int m = 1 + random.bounded(6); m > 0; --m)
                p[random.bounded(70)] = complement ? '0' : '1';
            patterns.append(p);
        }
        const SplitTable table = tableOf(patterns);
        int compatiblePairs = 0;
        for (int a = 0; a < 60; ++a)
            for (int b = 0; b < 300; ++b) {
                const bool expected = compatibleAsSets(patterns[a], patterns[b]);
                QCOMPARE(compatible(table.pattern(table.rows()[a]), table.pattern(table.rows()[b])),
                         expected);
                compatiblePairs += expected;
            }
        // Of the 60 * 300 = 18000 comparisons, both answers must occur at least about a thousand
        // times, or agreement would prove little. The fixed seed keeps the count the same in each
        // run.
        QVERIFY(compatiblePairs > 1000 && compatiblePairs < 17000);
    }
};

} // namespace loxa::gui

QTEST_APPLESS_MAIN(loxa::gui::CompatibilityTest)
#include "compatibility_test.moc"
