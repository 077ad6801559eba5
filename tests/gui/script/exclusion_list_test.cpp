/*
 * Checks how readExclusionList turns the text typed into an exclusion field into a NEXUS set, and
 * which items it refuses. Each row holds the typed text, the expected set and the expected list of
 * refused items, and the slot without _data runs once per row. Usable items end up in nexus,
 * quoted where needed, and the others in unusable.
 */
#include <QTest>

#include "gui/script/exclusion_list.h"

namespace loxa::gui {

class ExclusionListTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsBecomeNexusSets_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("nexus");
        QTest::addColumn<QStringList>("unusable");
        // The column holds a QStringList, and a row's value must have exactly the type of its
        // column.
        const QStringList none;
        // Each separator turns into one blank and typed blanks stay, so the comma and blank after
        // 1-5 give two blanks.
        QTest::newRow("separators become blanks") << "1-5, 7;10"
                                                  << "1-5  7 10" << none;
        QTest::newRow("colons and line breaks separate") << "1:5\n7"
                                                         << "1 5 7" << none;
        QTest::newRow("numbers and ranges with blanks") << "1-5 7 10-.\\3"
                                                        << "1-5 7 10-.\\3" << none;
        QTest::newRow("empty") << ""
                               << "" << none;
        QTest::newRow("only separators and blanks") << " ,\n ; "
                                                    << "" << none;
        // A blank does not end a name, only a separator does; the two-word name is therefore
        // quoted as one token.
        QTest::newRow("plain names and underscores")
            << "Ornithorhynchus_anatinus, Tachyglossus aculeatus"
            << "Ornithorhynchus_anatinus  'Tachyglossus aculeatus'" << none;
        QTest::newRow("set name and all") << "outgroup, all"
                                          << "outgroup  all" << none;
        QTest::newRow("quote doubled") << "it's"
                                       << "'it''s'" << none;
        QTest::newRow("comment bracket stays in the name") << "3, [x"
                                                           << "3  '[x'" << none;
        QTest::newRow("punctuation stays in the name") << "a=b*c"
                                                       << "'a=b*c'" << none;
        QTest::newRow("command after a separator is a name") << "3; quit"
                                                             << "3  quit" << none;
        QTest::newRow("other spaces become blanks")
            << QStringLiteral("1\u00A0 2\t3") << "1  2 3" << none;
        // Refused items keep their typed order, and the usable 7 between them still reaches the
        // set.
        QTest::newRow("malformed ranges are left out")
            << "1--5, 7, 3-"
            << "7" << QStringList{QStringLiteral("1--5"), QStringLiteral("3-")};
    }

    void fieldsBecomeNexusSets() {
        QFETCH(QString, field);
        const ExclusionList list = readExclusionList(field);
        QTEST(list.nexus, "nexus");
        QTEST(list.unusable, "unusable");
    }
};

} // namespace loxa::gui

QTEST_APPLESS_MAIN(loxa::gui::ExclusionListTest)
#include "exclusion_list_test.moc"
