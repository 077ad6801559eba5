/*
 * Opens split support tables in LoxaWindow and checks what the spectrum tab shows, how its
 * controls change the plot and what is saved. A table of twelve known rows is written once, and
 * each test starts with a new window that has just opened it. The tests act on the widgets and
 * then read the result from the labels, the size of the PlotWidget and its view(). Expected sizes
 * rest on the plot being 230 by 180 pixels for twelve splits at scale 1.
 */
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "gui/plot/plotwidget.h"
#include "gui/window/loxawindow.h"
#include "gui_test_support.h"

namespace loxa::gui {

/// The tab "Split spectra": the table shown, its controls, and saving the plot.
class LoxaWindowSpectrumTest : public QObject {
    Q_OBJECT

    test::PrivateSettings settings;
    QTemporaryDir scratch;
    QDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<LoxaWindow> window;
    QString twelve;

    template <typename Widget> Widget* child(const char* name) const {
        return test::namedChild<Widget>(window.get(), name);
    }

    // Found by type and not by name, which works as long as the window holds a single PlotWidget.
    PlotWidget* plot() const { return window->findChild<PlotWidget*>(); }

    // Goes through the menu action, so the path travels the same way as one chosen by a user.
    void openTable(const QString& path) {
        dialogs.openAnswers = {path};
        window->findChild<QAction*>(QStringLiteral("actionOpen_table"))->trigger();
    }

    // QLineEdit emits neither returnPressed nor editingFinished on setText(), so the Return key is
    // pressed as well.
    void enterSplits(const QString& text) {
        child<QLineEdit>("splitstoplotBox")->setText(text);
        QTest::keyClick(child<QLineEdit>("splitstoplotBox"), Qt::Key_Return);
    }

    // Qt emits sliderMoved only while the handle is dragged, not on setValue(), so the signal is
    // sent by hand to imitate a drag.
    void moveScale(int position) {
        auto* slider = child<QSlider>("scaleSlider");
        slider->setValue(position);
        emit slider->sliderMoved(position);
    }

private slots:
    void initTestCase() {
        folder = QDir(scratch.path());
        QList<test::TableRow> rows;
        // The values in the first group fall from row to row, and only the third row has another
        // pattern. That single odd row is what the compatibility test looks for.
        for (int i = 0; i < 12; ++i)
            rows.append({i == 2 ? "101000" : "110000", {40 - i, 30 - i, 10, 0}, {20, 20, 0, 0}});
        twelve = test::writeSplitTable(folder, QStringLiteral("twelve.dat"), rows);
    }

    void init() {
        dialogs = {};
        window = std::make_unique<LoxaWindow>(test::scratchLayout(folder), dialogs.dialogs());
        openTable(twelve);
    }

    void cleanup() { window.reset(); }

    void tableIsShownAsItsSpectrum() {
        auto* tabs = child<QTabWidget>("tabWidget");
        QCOMPARE(tabs->currentWidget(), child<QWidget>("tab3"));
        QVERIFY(plot()->isVisibleTo(window.get()));
        // The box asked for 50 splits; the table has 12: 10 * 12 + 110 pixels wide.
        QCOMPARE(child<QLineEdit>("splitstoplotBox")->text(), QStringLiteral("12"));
        QCOMPARE(plot()->getNumberofsplits(), 12);
        QCOMPARE(plot()->size(), QSize(230, 2 * 40 + 100));
        QVERIFY(
            child<QTextBrowser>("groupBrowser")
                ->toPlainText()
                .startsWith(QLatin1String("List of splits numbered as in splits support table:")));
        QCOMPARE(child<QLabel>("label_loxaDatPath")->text(), twelve);
        QVERIFY(plot()->getBinaryNoisyMode());
        QVERIFY(!plot()->getCompatibilityMode());
        QVERIFY(!child<QRadioButton>("compTreeRB")->isEnabled());
    }

    // Widths follow 10 * splits + 110: five splits give 160, and 99 is cut to the 12 rows of the
    // table and gives 230. Negative numbers and text count as 0 and leave 110.
    void splitsBoxIsCutToTheTable_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("width");
        QTest::newRow("fewer") << "5"
                               << "5" << 160;
        QTest::newRow("more than the table") << "99"
                                             << "12" << 230;
        QTest::newRow("negative") << "-3"
                                  << "0" << 110;
        QTest::newRow("not a number") << "many"
                                      << "0" << 110;
    }

    void splitsBoxIsCutToTheTable() {
        QFETCH(QString, typed);
        enterSplits(typed);
        QTEST(child<QLineEdit>("splitstoplotBox")->text(), "shown");
        QTEST(plot()->width(), "width");
        // The box must show the number really plotted, not the one typed.
        QCOMPARE(plot()->getNumberofsplits(), child<QLineEdit>("splitstoplotBox")->text().toInt());
    }

    // The scale is 10 to the power of position / 100. Position -50 gives 0.316, shown as 0.3, and
    // a plot of 72 by 56 pixels after truncation; position 99 gives 9.77, shown as 9.8.
    void scaleFollowsTheDraggedSlider() {
        moveScale(-50);
        QCOMPARE(child<QLabel>("scalevalueLabel")->text(), QStringLiteral("0.3"));
        QCOMPARE(plot()->size(),
                 QSize(int(std::pow(10.0, -0.5) * 230), int(std::pow(10.0, -0.5) * 180)));
        QCOMPARE(plot()->view().axisFontPixels, 6);
        moveScale(99);
        QCOMPARE(child<QLabel>("scalevalueLabel")->text(), QStringLiteral("9.8"));
        // A click on the groove moves the slider, not the scale.
        child<QSlider>("scaleSlider")->setValue(0);
        QCOMPARE(child<QLabel>("scalevalueLabel")->text(), QStringLiteral("9.8"));
    }

    void compatibilityControls() {
        auto* box = child<QCheckBox>("compartibilityCB");
        box->click();
        QVERIFY(plot()->getCompatibilityMode());
        QVERIFY(child<QRadioButton>("compTreeRB")->isEnabled());
        const auto lists = plot()->view().compatibility;
        QVERIFY(lists);
        // The patterns 110000 and 101000 share the first taxon, each has one of its own, and three
        // taxa lie in neither, so the two splits cannot stand in one tree. Rows count from 1,
        // hence 3.
        QCOMPARE(lists->nonBestSplitCompatibleList, std::vector<int>{3});
        QCOMPARE(plot()->view().reference, CompatibilityReference::BestSplit);
        child<QRadioButton>("compTreeRB")->click();
        QCOMPARE(plot()->view().reference, CompatibilityReference::Tree);
        box->click();
        QVERIFY(!plot()->getCompatibilityMode());
        QVERIFY(!child<QRadioButton>("compTreeRB")->isEnabled());
        box->click();
        // Switching the mode off and on again must bring back the same list and keep the tree as
        // the chosen reference.
        QCOMPARE(plot()->view().compatibility->nonTreeCompatibleList, lists->nonTreeCompatibleList);
        QCOMPARE(plot()->view().reference, CompatibilityReference::Tree);

        child<QRadioButton>("totalsupportRB")->click();
        QVERIFY(plot()->getTotalSupportMode());
        // Showing a table again resets the controls.
        openTable(twelve);
        QVERIFY(!box->isChecked() && !plot()->getCompatibilityMode());
        QVERIFY(child<QRadioButton>("binarynoisyRB")->isChecked() && plot()->getBinaryNoisyMode());
    }

    void savedPlotsTakeTheChosenFormat() {
        QCOMPARE(dialogs.saveProposals.size(), 0);
        dialogs.saveAnswers = {folder.filePath(QStringLiteral("plot.png"))};
        // The button is looked up as a plain QWidget, which has no click(), so the slot is invoked
        // by name.
        QMetaObject::invokeMethod(child<QWidget>("saveButton"), "click");
        // The proposal is the name of the open table with .svg in place of .dat.
        QCOMPARE(dialogs.saveProposals.last(), folder.filePath(QStringLiteral("twelve.svg")));
        // The SVG filter stays selected: plot.png is written as plot.svg, at scale 5.
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("plot.svg"))));
        // On screen the plot is at scale 1, but it is saved at 5, which gives 1150 by 900.
        QCOMPARE(QSvgRenderer(folder.filePath(QStringLiteral("plot.svg"))).viewBox().size(),
                 QSize(5 * 230, 5 * 180));

        moveScale(99); // 9.8 is kept
        dialogs.saveFilter = QStringLiteral("Bitmap file (*.bmp)");
        // A name without an extension gets the one of the selected filter. At scale 9.77 the
        // bitmap measures 2247 by 1759 pixels.
        dialogs.saveAnswers = {folder.filePath(QStringLiteral("plot"))};
        QMetaObject::invokeMethod(child<QWidget>("saveButton"), "click");
        QCOMPARE(QImageReader(folder.filePath(QStringLiteral("plot.bmp"))).size(),
                 QSize(int(std::pow(10.0, 0.99) * 230), int(std::pow(10.0, 0.99) * 180)));
        QVERIFY(dialogs.warnings.isEmpty());

        // The missing folder makes the save fail, which must give exactly one warning.
        dialogs.saveAnswers = {folder.filePath(QStringLiteral("gone/plot"))};
        QMetaObject::invokeMethod(child<QWidget>("saveButton"), "click");
        QCOMPARE(dialogs.warnings.size(), 1);
    }

    // A readable file without a table is shown as an empty plot. The splits box drops to 0, and
    // the size is what remains without splits: 10 * 0 + 110 wide and 100 high.
    void fileWithoutTableOrListShowsSo() {
        QFile file(folder.filePath(QStringLiteral("empty.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no table here\n");
        file.close();
        openTable(file.fileName());
        QCOMPARE(child<QTextBrowser>("groupBrowser")->toPlainText(),
                 QStringLiteral("no group information available"));
        QCOMPARE(child<QLineEdit>("splitstoplotBox")->text(), QStringLiteral("0"));
        QCOMPARE(plot()->size(), QSize(110, 100));
    }
};

} // namespace loxa::gui

// Widgets need a QApplication, which this macro creates, unlike QTEST_APPLESS_MAIN.
QTEST_MAIN(loxa::gui::LoxaWindowSpectrumTest)
#include "loxawindow_spectrum_test.moc"
