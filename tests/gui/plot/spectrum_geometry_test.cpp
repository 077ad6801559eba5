/*
 * Checks the arithmetic that turns split counts and supports into plot dimensions, and then the
 * scaling that keeps a picture within its side and area limits. It works on plain numbers, with no
 * table, file or painter involved.
 */
#include <QTest>

#include <limits>

#include "gui/plot/spectrum_geometry.h"

namespace loxa::gui {

class SpectrumGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // In these rows the width is 110 + 10 * splits, and the height is 100 plus twice the larger
    // maximum divided by perPixel, rounded up. For 1001 at 2 positions a pixel that is 100 + 2 *
    // 501 = 1102.
    void sizesFollowTheTable_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("lastSplit");
        QTest::addColumn<int>("maxIn");
        QTest::addColumn<int>("maxOut");
        QTest::addColumn<int>("splits");
        QTest::addColumn<int>("svgw");
        QTest::addColumn<int>("svgh");
        QTest::addColumn<int>("perPixel");
        QTest::newRow("fewer splits than asked") << 50 << 12 << 80 << 75 << 12 << 230 << 260 << 1;
        QTest::newRow("fewer asked than in the table") << 5 << 12 << 3 << 9 << 5 << 160 << 118 << 1;
        // The count is clamped to 0, but the height still follows the maxima.
        QTest::newRow("negative count") << -7 << 12 << 80 << 75 << 0 << 110 << 260 << 1;
        QTest::newRow("empty table") << 50 << 0 << 0 << 0 << 0 << 110 << 100 << 1;
        QTest::newRow("largest at one position a pixel")
            << 50 << 60 << 1000 << 20 << 50 << 610 << 2100 << 1;
        QTest::newRow("just above") << 50 << 60 << 1001 << 20 << 50 << 610 << 1102 << 2;
        QTest::newRow("millions of positions")
            << 50 << 60 << 20 << 3000000 << 50 << 610 << 1300 << 5000;
        QTest::newRow("largest int")
            << 50 << 60 << std::numeric_limits<int>::max() << 0 << 50 << 610 << 960 << 5000000;
    }

    void sizesFollowTheTable() {
        QFETCH(int, requested);
        QFETCH(int, lastSplit);
        QFETCH(int, maxIn);
        QFETCH(int, maxOut);
        const SpectrumGeometry g = spectrumGeometry(requested, lastSplit, maxIn, maxOut);
        QTEST(g.numberOfSplits, "splits");
        QTEST(g.svgw, "svgw");
        QTEST(g.svgh, "svgh");
        QTEST(g.positionsPerPixel, "perPixel");
        QCOMPARE(g.xmid, g.svgw / 2);
        QCOMPARE(g.ymid, g.svgh / 2);
    }

    void picturesStayWithinTheirLimits() {
        QCOMPARE(fittedScale(5.0, 610, 260, kMaxPictureSide, kMaxPicturePixels), 5.0);
        // 400,000 splits at scale 9.8: one side is limited.
        double s = fittedScale(9.8, 4000110, 2100, kMaxPictureSide, kMaxPicturePixels);
        QSize size = scaledSize(s, 4000110, 2100);
        // The lower bound shows that the scale is reduced no further than the limit demands.
        QVERIFY(size.width() <= kMaxPictureSide && size.width() > kMaxPictureSide - 2);
        // A square plot is limited by its area.
        s = fittedScale(20.0, 2100, 2100, kMaxPictureSide, kMaxPicturePixels);
        size = scaledSize(s, 2100, 2100);
        QVERIFY(qint64{size.width()} * size.height() <= kMaxPicturePixels);
        QVERIFY(size.width() > 5700);
        // Sizes are cut, not rounded: 0.316 * 230 = 72.68 gives 72.
        QCOMPARE(scaledSize(0.316, 230, 260), QSize(72, 82));
    }
};

} // namespace loxa::gui

QTEST_APPLESS_MAIN(loxa::gui::SpectrumGeometryTest)
#include "spectrum_geometry_test.moc"
