#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "gui/plot/spectrum_painter.h"
#include "gui_test_support.h"

namespace loxa::gui {

/// The plot drawn at scale 1 into a picture, read back pixel by pixel.
class SpectrumPainterTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

    SpectrumView viewOf(const QList<test::TableRow>& rows, int splits) {
        auto table = std::make_shared<SplitTable>(readSplitTable(
            test::writeSplitTable(QDir(scratch.path()), QStringLiteral("t.dat"), rows)));
        SpectrumView view;
        view.geometry =
            spectrumGeometry(splits, table->lastSplit(), table->maxIn(), table->maxOut());
        view.table = table;
        return view;
    }

    static QImage draw(const SpectrumView& view, const QRectF& exposed = {}) {
        QImage image(view.geometry.svgw, view.geometry.svgh, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintSpectrum(painter, view, exposed);
        return image;
    }

    /// The middle of split @p split's column at height @p y.
    static QColor at(const QImage& image, int split, int y) {
        return image.pixelColor(58 + 10 * (split - 1) + 3, y);
    }

    // Split 1: ingroup 35 = 20 binary + 10 noisy outgroup + 5 noisy in- and outgroup,
    // outgroup 23 = 15 + 0 + 8; split 2 has no ingroup support; split 3 no outgroup support.
    const QList<test::TableRow> rows = {{"1100", {35, 20, 10, 5}, {23, 15, 0, 8}},
                                        {"1110", {0, 0, 0, 0}, {10, 10, 0, 0}},
                                        {"1010", {12, 12, 0, 0}, {0, 0, 0, 0}}};
    const QColor white = Qt::white;
    const QColor black = Qt::black;

private slots:
    void qualitiesAreStackedFromTheAxis() {
        const SpectrumView view = viewOf(rows, 3);
        QCOMPARE(view.geometry.ymid, 85);
        const QImage image = draw(view);
        // Split 1 upward: binary 65-85, noisy outgroup 55-65, noisy in- and outgroup 50-55.
        QCOMPARE(at(image, 1, 75), colours::binary);
        QCOMPARE(at(image, 1, 60), colours::noisyOutgroup);
        QCOMPARE(at(image, 1, 52), colours::noisyInAndOutgroup);
        QCOMPARE(at(image, 1, 45), white);
        // Downward: binary 85-100, no noisy outgroup, noisy in- and outgroup 100-108.
        QCOMPARE(at(image, 1, 92), colours::binary);
        QCOMPARE(at(image, 1, 104), colours::noisyInAndOutgroup);
        QCOMPARE(at(image, 1, 112), white);
        QCOMPARE(at(image, 2, 80), white); // no ingroup support: no segment
        QCOMPARE(at(image, 2, 90), colours::binary);
        QCOMPARE(at(image, 3, 79), colours::binary);
        QCOMPARE(at(image, 3, 92), white);
        // Axes: the y axis at x 50, ticks every 25 pixels while below ymid - 25.
        QCOMPARE(image.pixelColor(50, 120), black);
        QCOMPARE(image.pixelColor(51, 60), black);
        QCOMPARE(image.pixelColor(51, 35), black);
        QCOMPARE(image.pixelColor(51, 10), white);
    }

    void totalsAndGreyedSplits() {
        SpectrumView view = viewOf(rows, 3);
        view.bars = BarMode::TotalSupport;
        QImage image = draw(view);
        QCOMPARE(at(image, 1, 55), colours::noisyInAndOutgroup);
        QCOMPARE(at(image, 1, 105), colours::noisyInAndOutgroup);

        view.compatibilityMode = true;
        view.reference = CompatibilityReference::BestSplit;
        view.compatibility =
            std::make_shared<CompatibilityLists>(computeCompatibility(*view.table));
        image = draw(view);
        QCOMPARE(at(image, 3, 79), colours::incompatible);
        QCOMPARE(at(image, 1, 55), colours::noisyInAndOutgroup);
        QCOMPARE(at(image, 2, 90), colours::noisyInAndOutgroup);
    }

    void treeGreysWhatTheBestSplitAllows() {
        SpectrumView view = viewOf({{"110000", {10, 10, 0, 0}, {10, 10, 0, 0}},
                                    {"111000", {10, 10, 0, 0}, {10, 10, 0, 0}},
                                    {"110100", {10, 10, 0, 0}, {10, 10, 0, 0}}},
                                   3);
        view.compatibilityMode = true;
        view.compatibility =
            std::make_shared<CompatibilityLists>(computeCompatibility(*view.table));
        const int y = view.geometry.ymid - 5;
        view.reference = CompatibilityReference::BestSplit;
        QCOMPARE(at(draw(view), 3, y), colours::binary);
        view.reference = CompatibilityReference::Tree;
        QCOMPARE(at(draw(view), 3, y), colours::incompatible);
        QCOMPARE(at(draw(view), 2, y), colours::binary);
        view.compatibilityMode = false;
        QCOMPARE(at(draw(view), 3, y), colours::binary);
    }

    void onlyTheSplitsAskedForAreDrawn() {
        const QImage image = draw(viewOf(rows, 2));
        QCOMPARE(image.width(), 130);
        QCOMPARE(at(image, 2, 90), colours::binary);
        // Column 3 lies beyond the picture's bars: its place stays white.
        QCOMPARE(image.pixelColor(58 + 20 + 3, 79), white);
        // A painter that shows part of the plot draws the columns it shows.
        const SpectrumView view = viewOf(rows, 3);
        const QImage part = draw(view, QRectF(0, 0, 70, view.geometry.svgh));
        QCOMPARE(at(part, 1, 75), colours::binary);
        QCOMPARE(at(part, 3, 79), white);
    }

    void highSupportsSharePixels() {
        // 3000 positions: 5 a pixel, a bar of 600 pixels.
        const SpectrumView view = viewOf({{"1100", {3000, 3000, 0, 0}, {10, 10, 0, 0}}}, 1);
        QCOMPARE(view.geometry.positionsPerPixel, 5);
        const QImage image = draw(view);
        QCOMPARE(at(image, 1, view.geometry.ymid - 595), colours::binary);
        QCOMPARE(at(image, 1, view.geometry.ymid - 605), white);
        QCOMPARE(at(image, 1, view.geometry.ymid + 1), colours::binary);
        QCOMPARE(at(image, 1, view.geometry.ymid + 4), white);
    }

    void lowPlotsHaveNoTicks() {
        const QImage image = draw(viewOf({}, 0));
        QCOMPARE(image.size(), QSize(110, 100));
        for (int y : {20, 30, 70, 80}) QCOMPARE(image.pixelColor(51, y), white);
    }
};

} // namespace loxa::gui

QTEST_MAIN(loxa::gui::SpectrumPainterTest)
#include "spectrum_painter_test.moc"
