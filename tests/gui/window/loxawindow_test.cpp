/*
 * Drives a LoxaWindow through child widgets found by object name and checks the outcome mostly in
 * the text of window->script(), which shows whether a change in the form reached the analysis
 * script. Each test opens its own window over a layout in one temporary directory, and a test that
 * needs an enabled form first goes through the file chooser with a scripted answer. init() empties
 * the scripted answers and records before a test, and cleanup() destroys the window after it. The
 * directory and the private settings belong to the fixture object, so they last across tests.
 */
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "gui/script/analysis_script.h"
#include "gui/window/help_window.h"
#include "gui/window/loxawindow.h"
#include "gui_test_support.h"

namespace loxa::gui {

class LoxaWindowTest : public QObject {
    Q_OBJECT

    test::PrivateSettings settings;
    // One directory serves the whole run, so a file that one test leaves behind is still there for
    // the next.
    QTemporaryDir scratch;
    // A path put in openAnswers is used up by one open dialog; a dialog that finds none left
    // counts as cancelled. Captions, start directories and warnings are recorded for the checks.
    test::ScriptedDialogs dialogs;
    // Declared last and so destroyed first, while the settings, the directory and the dialogs it
    // was opened with still exist.
    std::unique_ptr<LoxaWindow> window;

    // Searches the current window, so a pointer from here dangles after the next openWindow().
    template <typename Widget> Widget* child(const char* name) const {
        return test::namedChild<Widget>(window.get(), name);
    }

    // Only a path: no test here writes a.nex, so the checks cannot depend on what the file holds.
    QString alignment() const { return QDir(scratch.path()).filePath(QStringLiteral("a.nex")); }

    void openWindow(InstallLayout layout) {
        // The old window must be gone before the new one is built. make_unique() alone would
        // construct the new one first, and it would read the stored settings before the old one
        // had finished with them.
        window.reset();
        window = std::make_unique<LoxaWindow>(layout, dialogs.dialogs());
    }

    void openWindowWithAlignment() {
        openWindow(test::scratchLayout(QDir(scratch.path())));
        // The answer has to be queued before click(), which runs the chooser before it returns.
        dialogs.openAnswers = {alignment()};
        child<QPushButton>("alignmentOpenButton")->click();
    }

    /// The user leaves @p text in a line edit, as typing or pasting it would.
    void edit(const char* name, const QString& text) {
        auto* field = child<QLineEdit>(name);
        field->setText(text);
        // setText() emits textChanged() but not textEdited(), so the signal of a user's edit is
        // raised by hand; a slot connected to textEdited() would not run without it.
        emit field->textEdited(text);
    }

    bool runEnabled() const { return child<QPushButton>("runLoxaButton")->isEnabled(); }

private slots:
    // Qt Test calls init() and cleanup() around every data row as well, so no answer or warning
    // carries over from row to row.
    void init() { dialogs = {}; }
    void cleanup() { window.reset(); }

    void startsWithOnlyTheChooserEnabled() {
        openWindow(test::scratchLayout(QDir(scratch.path())));
        QCOMPARE(window->windowTitle(), QStringLiteral("LOXA - Quentara"));
        QCOMPARE(window->size(), QSize(900, 700));
        // A smaller size is asked for and must be refused: 900 by 700 is also the least the window
        // accepts.
        window->resize(400, 300);
        QCOMPARE(window->size(), QSize(900, 700));
        auto* tabs = child<QTabWidget>("tabWidget");
        QCOMPARE(tabs->count(), 4);
        QVERIFY(tabs->isTabEnabled(0));
        for (int i = 1; i < 4; ++i) QVERIFY(!tabs->isTabEnabled(i));
        QVERIFY(!child<QWidget>("groupBoxParam")->isEnabled());
        QVERIFY(!runEnabled());
        QVERIFY(child<QPushButton>("alignmentOpenButton")->isEnabled());
        QVERIFY(window->script().isEmpty());
    }

    void choosingAnAlignmentShowsItsScript() {
        openWindow(test::scratchLayout(QDir(scratch.path())));
        child<QPushButton>("alignmentOpenButton")->click(); // cancelled
        QVERIFY(window->script().isEmpty());
        QVERIFY(!runEnabled());

        dialogs.openAnswers = {alignment()};
        child<QPushButton>("alignmentOpenButton")->click();
        QCOMPARE(dialogs.openCaptions.last(), QStringLiteral("Choose a file"));
        QCOMPARE(dialogs.openStarts.last(), scratch.path());
        AnalysisSettings defaults;
        defaults.alignmentPath = alignment();
        // The expected text comes from analysisScript() itself, so this checks that the window
        // passes on the defaults and the path, not how the script is worded.
        QCOMPARE(window->script(), analysisScript(defaults));
        QCOMPARE(child<QTextBrowser>("loxa_ScriptBrowser")->toPlainText(), window->script());
        QCOMPARE(child<QTextBrowser>("alignmentFileBrowser")->toPlainText(), alignment());
        QVERIFY(child<QWidget>("groupBoxParam")->isEnabled());
        QVERIFY(runEnabled());

        child<QPushButton>("alignmentOpenButton")->click(); // cancelled again: kept
        QCOMPARE(window->script(), analysisScript(defaults));
    }

    // The slider counts hundredths, and the field is rewritten only when the slider moves. From
    // 25, typing 1.5 moves it to its end at 100 and the field becomes 1.00. From 100 the same text
    // moves nothing, so 1.5 stays in the field and the form cannot be run, while the script keeps
    // the slider's 1.00.
    void fractionFieldsAndSlidersFollowEachOther_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("inScript");
        QTest::addColumn<bool>("usable");
        QTest::newRow("slider moves, field rewritten") << 25 << "1.5" << 100 << "1.00"
                                                       << "1.00" << true;
        // In double arithmetic 0.29 * 100 falls just below 29, so a conversion that cuts off the
        // fraction would give 28; this row needs rounding.
        QTest::newRow("hundredths typed exactly") << 25 << "0.29" << 29 << "0.29"
                                                  << "0.29" << true;
        QTest::newRow("slider stays, text as typed") << 30 << ".3" << 30 << ".3"
                                                     << ".3" << true;
        QTest::newRow("above one at 100 cannot be used") << 100 << "1.5" << 100 << "1.5"
                                                         << "1.00" << false;
        QTest::newRow("not a number at 0 cannot be used") << 0 << "0;[" << 0 << "0;["
                                                          << "0.00" << false;
    }

    void fractionFieldsAndSlidersFollowEachOther() {
        QFETCH(int, before);
        QFETCH(QString, typed);
        QFETCH(bool, usable);
        openWindowWithAlignment();
        // Set before the edit, because the slider's old position decides whether the typed text
        // moves it.
        child<QSlider>("slider_MaxOg")->setValue(before);
        edit("lineEdit_MaxOg", typed);
        QTEST(child<QSlider>("slider_MaxOg")->value(), "slider");
        QTEST(child<QLineEdit>("lineEdit_MaxOg")->text(), "shown");
        QFETCH(QString, inScript);
        QVERIFY2(window->script().contains(QStringLiteral("MaxOutgroupNoise = ") + inScript +
                                           QLatin1Char('\n')),
                 qPrintable(window->script()));
        QCOMPARE(runEnabled(), usable);
        // isVisibleTo() tells whether the label would show along with the window, so the window
        // itself need not be on the screen.
        QCOMPARE(child<QLabel>("label_formProblems")->isVisibleTo(window.get()), !usable);
        if (!usable)
            QVERIFY(child<QLabel>("label_formProblems")
                        ->text()
                        .contains(QLatin1String("Max outgroup noise")));

        child<QSlider>("slider_MaxOg")->setValue(40); // the slider mends the field
        QCOMPARE(child<QLineEdit>("lineEdit_MaxOg")->text(), QStringLiteral("0.40"));
        QVERIFY(window->script().contains(QLatin1String("MaxOutgroupNoise = 0.40\n")));
        QVERIFY(runEnabled());
    }

    void everyFractionFieldReachesItsScriptLine() {
        openWindowWithAlignment();
        // The sliders are set one after another without a reset, so each expected text names its
        // own setting; 0.11 alone could come from a slider moved earlier.
        const std::pair<const char*, const char*> fields[] = {
            {"slider_Consensus", "consensusThreshold = 0.11;"},
            {"slider_MaxIg", "MaxIngroupNoise = 0.11\n"},
            {"slider_MaxOg", "MaxOutgroupNoise = 0.11\n"},
            {"slider_MaxIgToOg", "MaxSimIgToOg = 0.11\n"},
            {"slider_MaxOgToIg", "MaxSimOgToIg = 0.11\n"}};
        for (const auto& [slider, line] : fields) {
            child<QSlider>(slider)->setValue(11);
            QVERIFY2(window->script().contains(QLatin1String(line)), line);
        }
    }

    void splitCountFollowsItsSlider_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slider");
        QTest::newRow("above the range") << "999" << 500;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("not a number") << "x" << 1;
        QTest::newRow("in range") << "42" << 42;
    }

    // The slider starts at the default of 150 and every row moves it, so the field is rewritten
    // each time: 999 ends as 500, and both 0 and x end as 1.
    void splitCountFollowsItsSlider() {
        QFETCH(QString, typed);
        QFETCH(int, slider);
        openWindowWithAlignment();
        edit("lineEdit_nbest", typed);
        QCOMPARE(child<QSlider>("slider_nbest")->value(), slider);
        QCOMPARE(child<QLineEdit>("lineEdit_nbest")->text(), QString::number(slider));
        QVERIFY(window->script().contains(QStringLiteral("nbest = %1;").arg(slider)));
    }

    void exclusionFieldsWriteDeleteAndExclude() {
        openWindowWithAlignment();
        child<QPlainTextEdit>("textEdit_exTaxa")->setPlainText(QStringLiteral("1-5, 7;10"));
        // Each separator turns into one blank: the comma and the blank after it give the two
        // blanks before 7, the semicolon gives the one before 10.
        QVERIFY(window->script().contains(QLatin1String("delete 1-5  7 10;\n\n")));
        child<QPlainTextEdit>("textEdit_exSites")->setPlainText(QStringLiteral("2; x'y [z"));
        // An entry that is neither a number nor a range becomes one quoted NEXUS label with its
        // inner quote doubled. The blank inside it does not split it.
        QVERIFY(window->script().contains(QLatin1String("exclude 2  'x''y [z';\n\n")));
        QVERIFY(runEnabled());

        child<QPlainTextEdit>("textEdit_exSites")->setPlainText(QStringLiteral("1--5"));
        // A malformed range drops the whole exclude command instead of reaching the script, and
        // the problem label quotes the entry.
        QVERIFY(!window->script().contains(QLatin1String("exclude")));
        QVERIFY(!runEnabled());
        QVERIFY(child<QLabel>("label_formProblems")->text().contains(QLatin1String("\"1--5\"")));
        child<QPlainTextEdit>("textEdit_exSites")->clear();
        QVERIFY(runEnabled());
        QVERIFY(!child<QLabel>("label_formProblems")->isVisibleTo(window.get()));
    }

    void radioButtonsChangeTheScript() {
        openWindowWithAlignment();
        const std::pair<const char*, const char*> choices[] = {
            {"rb_gapMode_missing", "gapMode = missing\n"},
            {"rb_comparison_consensus", "SequenceComparison = consensus;"},
            {"rb_splits_search", "splits = search;"},
            {"rb_splits_all", "splits = all;"}};
        for (const auto& [button, line] : choices) {
            child<QRadioButton>(button)->click();
            QVERIFY2(window->script().contains(QLatin1String(line)), line);
        }
    }

    void defaultValuesRestoreTheWholeForm() {
        openWindowWithAlignment();
        const QString defaults = window->script();
        child<QRadioButton>("rb_gapMode_missing")->click();
        child<QRadioButton>("rb_splits_all")->click();
        child<QRadioButton>("rb_comparison_consensus")->click();
        for (const char* slider : {"slider_Consensus", "slider_MaxIg", "slider_MaxOg",
                                   "slider_MaxIgToOg", "slider_MaxOgToIg", "slider_nbest"})
            child<QSlider>(slider)->setValue(77);
        child<QPlainTextEdit>("textEdit_exTaxa")->setPlainText(QStringLiteral("1"));
        // An unusable entry on purpose: the reset has to clear the form's problem too, not just
        // its values.
        child<QPlainTextEdit>("textEdit_exSites")->setPlainText(QStringLiteral("1--2"));
        QVERIFY(!runEnabled());

        child<QPushButton>("pushButton_setDefault")->click();
        // Comparing the whole script also covers the settings that are not checked one by one
        // below.
        QCOMPARE(window->script(), defaults);
        QCOMPARE(child<QSlider>("slider_Consensus")->value(), 50);
        QCOMPARE(child<QSlider>("slider_MaxOgToIg")->value(), 25);
        QCOMPARE(child<QSlider>("slider_nbest")->value(), 150);
        QVERIFY(child<QPlainTextEdit>("textEdit_exTaxa")->toPlainText().isEmpty());
        QVERIFY(runEnabled());
    }

    void settingsOutliveTheWindow() {
        const QDir base(scratch.path());
        base.mkpath(QStringLiteral("work"));
        // The engine has to be a real file, since a stored path that no longer exists is replaced
        // by the default.
        const QString engine =
            test::writeShellScript(base, QStringLiteral("stored-engine"), QStringLiteral("exit 0"));
        openWindow(test::scratchLayout(base));
        window->setDataDir(QDir(base.filePath(QStringLiteral("work"))));
        window->setLoxaFilePath(engine);
        openWindow(test::scratchLayout(base)); // the first one stores its settings
        QCOMPARE(window->getDataDir().path(), base.filePath(QStringLiteral("work")));
        QCOMPARE(window->getLoxaFilePath(), engine);

        // Stored places that are gone give way to the defaults.
        QFile::remove(engine);
        // rmdir() removes only an empty directory, so nothing may be written to work before this
        // point.
        base.rmdir(QStringLiteral("work"));
        openWindow(test::scratchLayout(base));
        QCOMPARE(window->getLoxaFilePath(), window->getDefaultEnginePath());
        QCOMPARE(window->getDataDir().path(), window->getDefaultDataDir().path());
    }

    void documentationOpensInTheProgram() {
        const QDir base(scratch.path());
        QFile guide(base.filePath(QStringLiteral("guide.md")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("# Using LOXA\n\nSee the *split spectrum*.\n");
        // Closing flushes the text to disk before the help window reads it.
        guide.close();
        InstallLayout layout = test::scratchLayout(base);
        layout.docPath = guide.fileName();
        openWindow(layout);
        window->findChild<QAction*>(QStringLiteral("actionDoc"))->trigger();
        auto* help = window->findChild<HelpWindow*>();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->browser()->toPlainText().contains(QLatin1String("Using LOXA")));
        // A heading without its # shows that the guide was rendered as Markdown and not shown as
        // plain text.
        QVERIFY(!help->browser()->toPlainText().contains(QLatin1Char('#')));

        layout.docPath.clear();
        openWindow(layout);
        window->findChild<QAction*>(QStringLiteral("actionDoc"))->trigger();
        // Exactly one warning also means that the first window, which had a guide, gave none.
        QCOMPARE(dialogs.warnings.size(), 1);
    }
};

} // namespace loxa::gui

// Supplies main() with the application object that widgets need. The class is defined in a source
// file, so its moc output has to be included here as well.
QTEST_MAIN(loxa::gui::LoxaWindowTest)
#include "loxawindow_test.moc"
