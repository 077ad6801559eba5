/*
 * Checks the conversions between fraction text and a slider that counts hundredths from 0 to 100,
 * and the stricter test of whether a text may go into the script. The slider conversion turns
 * unusable text into a position, while isScriptFraction refuses it.
 */
#include <QTest>

#include "gui/script/fraction_text.h"

namespace loxa::gui {

class FractionTextTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextGivesSliderPosition_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("hundredths") << "0.25" << 25;
        // As a double, 0.29 times 100 is 28.999999999999996, so plain truncation would give 28.
        QTest::newRow("a decimal stored below itself") << "0.29" << 29;
        // Rounding to the nearest hundredth would give 30 here, so it cannot replace the cut.
        QTest::newRow("cut toward zero") << "0.299" << 29;
        QTest::newRow("below a hundredth") << "0.005" << 0;
        QTest::newRow("one") << "1" << 100;
        QTest::newRow("above one") << "1.5" << 100;
        QTest::newRow("negative") << "-0.1" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("nan") << "nan" << 0;
    }

    void typedTextGivesSliderPosition() {
        QFETCH(QString, text);
        QTEST(fractionSliderPosition(text), "position");
    }

    void positionsShowTwoDecimals() {
        QCOMPARE(fractionText(25), QStringLiteral("0.25"));
        QCOMPARE(fractionText(100), QStringLiteral("1.00"));
        QCOMPARE(fractionText(0), QStringLiteral("0.00"));
        QCOMPARE(fractionText(7), QStringLiteral("0.07"));
    }

    void scriptTakesPlainDecimalsFromZeroToOne_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("two decimals") << "0.50" << true;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("trailing point") << "1." << true;
        QTest::newRow("above one") << "1.5" << false;
        // The value equals zero, but the sign itself rules the text out.
        QTest::newRow("negative") << "-0" << false;
        QTest::newRow("exponent") << "1e-1" << false;
        QTest::newRow("punctuation") << "0.2;" << false;
        // In NEXUS an opening bracket starts a comment, which would swallow the script text after
        // it.
        QTest::newRow("comment") << "0[" << false;
        QTest::newRow("empty") << "" << false;
    }

    void scriptTakesPlainDecimalsFromZeroToOne() {
        QFETCH(QString, text);
        QTEST(isScriptFraction(text), "usable");
    }
};

} // namespace loxa::gui

QTEST_APPLESS_MAIN(loxa::gui::FractionTextTest)
#include "fraction_text_test.moc"
