/*
 * Saves spectrum plots to a temporary folder and reads the files back to check their format, size
 * and content. The plots come from one fixture table, wrapped in a view whose geometry and scale
 * decide the picture size; some tests replace the geometry to reach the size limits without
 * needing a huge table. The rules for file names and dialog filters are checked on strings alone.
 */
#include <QFile>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

#include "gui/plot/plot_export.h"
#include "gui_test_support.h"

namespace loxa::gui {

class PlotExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

    // Only builds the path and creates nothing, which lets unwritablePicturesAreReported name a
    // folder that does not exist.
    QString file(const char* name) const {
        return QDir(scratch.path()).filePath(QLatin1String(name));
    }

    /// The spectrum of the engine's table of examples/primates.nex, 50 splits, as saved.
    static SpectrumView primates(double scale) {
        auto table = std::make_shared<SplitTable>(
            readSplitTable(QStringLiteral(LOXA_SOURCE_DIR "/tests/gui/fixtures/primates.dat")));
        SpectrumView view;
        view.table = table;
        // The 50 is an upper limit: a table whose last split is lower gives a narrower plot.
        view.geometry = spectrumGeometry(50, table->lastSplit(), table->maxIn(), table->maxOut());
        view.scale = scale;
        view.axisFontPixels = view.numberFontPixels = 6;
        return view;
    }

private slots:
    void typedNamesGetTheFilterExtension_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("written");
        const int svg = int(PictureFormat::Svg), png = int(PictureFormat::Png),
                  bmp = int(PictureFormat::Bmp);
        QTest::newRow("png typed, svg chosen") << "/d/plot.png" << svg << "/d/plot.svg";
        QTest::newRow("no extension") << "/d/plot" << png << "/d/plot.png";
        QTest::newRow("the same extension") << "/d/plot.bmp" << bmp << "/d/plot.bmp";
        // Both .png parts are removed while .svg stays, which leaves /d/a.svg, and then .bmp is
        // added.
        QTest::newRow("png first, every one") << "/d/a.png.svg.png" << bmp << "/d/a.svg.bmp";
        // An upper-case extension is not recognised here, so it stays and a second one is added.
        // formatOfFileName, by contrast, accepts b.PNG.
        QTest::newRow("case counts") << "/d/plot.SVG" << svg << "/d/plot.SVG.svg";
    }

    void typedNamesGetTheFilterExtension() {
        QFETCH(QString, typed);
        QFETCH(int, format);
        QTEST(pictureFileName(typed, PictureFormat(format)), "written");
    }

    void filtersNameTheirFormats() {
        // Qt file dialogs separate filters with two semicolons. The order is part of the contract
        // checked here: BMP, PNG, then SVG, with svgFilter() equal to the third entry.
        const QStringList filters = pictureFilters().split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), 3);
        QCOMPARE(formatOfFilter(filters[0]), PictureFormat::Bmp);
        QCOMPARE(formatOfFilter(filters[1]), PictureFormat::Png);
        QCOMPARE(formatOfFilter(filters[2]), PictureFormat::Svg);
        QCOMPARE(filters[2], svgFilter());
        QCOMPARE(formatOfFileName(QStringLiteral("a/b.PNG")), PictureFormat::Png);
        QCOMPARE(formatOfFileName(QStringLiteral("b.gif")), std::nullopt);
    }

    void eachFormatIsWrittenAtItsScale() {
        const SpectrumView view = primates(5.0);
        // This scale is small enough not to be reduced, so the size is exactly five times the
        // geometry: with 50 splits shown, a width of 610 gives 3050.
        const QSize expected(5 * view.geometry.svgw, 5 * view.geometry.svgh);
        QString error;
        for (const auto& [name, format] :
             {std::pair{"p.png", PictureFormat::Png}, std::pair{"p.bmp", PictureFormat::Bmp}}) {
            QVERIFY2(savePicture(view, file(name), format, &error), qPrintable(error));
            QImageReader reader(file(name));
            QCOMPARE(reader.size(), expected);
            QCOMPARE(reader.format(),
                     format == PictureFormat::Png ? QByteArray("png") : QByteArray("bmp"));
        }
        QVERIFY2(savePicture(view, file("p.svg"), PictureFormat::Svg, &error), qPrintable(error));
        QFile svg(file("p.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        int rects = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("svg")) {
                QCOMPARE(xml.attributes().value(QLatin1String("viewBox")).toString(),
                         QStringLiteral("0 0 %1 %2").arg(expected.width()).arg(expected.height()));
            }
            if (xml.isStartElement() && xml.name() == QLatin1String("rect")) ++rects;
        }
        // atEnd() is also true after a parse error, so without this check a malformed file would
        // merely end the loop early.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(rects >= 50); // at least a segment for each split shown
        QCOMPARE(QSvgRenderer(file("p.svg")).viewBox().size(), expected);
    }

    void hugePicturesAreDrawnSmaller() {
        SpectrumView view = primates(20.0);
        // A table of a million splits, at most 5000 positions high.
        view.geometry = spectrumGeometry(1000000, 1000000, 5000, 5000);
        // A million splits make the plot 110 + 10 * 1000000 = 10000110 wide, or 200002200 pixels
        // at scale 20, so the scale has to come down. The area is computed in qint64 because a
        // product of two ints could overflow.
        const QSize size = pictureSize(view);
        QVERIFY(size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide);
        QVERIFY(qint64{size.width()} * size.height() <= kMaxPicturePixels);
        view.geometry = spectrumGeometry(50, 50, 1000, 1000);
        QString error;
        // Unreduced, this picture would be 2100 * 20 = 42000 pixels high. Measuring the written
        // file shows that savePicture applies the limit too, not just pictureSize.
        QVERIFY2(savePicture(view, file("tall.png"), PictureFormat::Png, &error),
                 qPrintable(error));
        QVERIFY(QImageReader(file("tall.png")).size().height() <= kMaxPictureSide);
    }

    void unwritablePicturesAreReported() {
        const SpectrumView view = primates(1.0);
        for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Svg}) {
            // Declared inside the loop so that a message left by the PNG attempt cannot hide a
            // missing one for SVG.
            QString error;
            QVERIFY(!savePicture(view, file("gone/p.x"), format, &error));
            QVERIFY(!error.isEmpty());
        }
    }

    // Written outside the scratch folder, which is deleted with the test object, so that the
    // picture can be opened after the run.
    void bundledExampleRendered() {
        // For looking at: the spectrum of examples/primates.nex in the test output.
        const QString path = QStringLiteral(LOXA_TEST_OUTPUT_DIR "/primates_spectrum.png");
        QString error;
        QVERIFY2(savePicture(primates(5.0), path, PictureFormat::Png, &error), qPrintable(error));
        qInfo("%s", qPrintable(path));
    }
};

} // namespace loxa::gui

// Drawing text needs fonts, and Qt requires a QGuiApplication for them, so this program cannot use
// the variant without an application object.
QTEST_MAIN(loxa::gui::PlotExportTest)
#include "plot_export_test.moc"
