/*
 * Pins the text of the LOXA command script that analysisScript builds from an AnalysisSettings
 * value, and the output paths that scriptFilesFor derives from an alignment path. The script tests
 * fill a settings value, generate the text and compare it whole or by fragments, so the order of
 * the commands and the white space between them are checked too. The path test is data driven: Qt
 * calls the slot ending in _data first, then the slot of the same name once per row. The tests
 * share no state.
 */
#include <QTest>

#include "gui/script/analysis_script.h"

namespace loxa::gui {

class AnalysisScriptTest : public QObject {
    Q_OBJECT

private slots:
    // Only the alignment path is set, so the other values in the expected text are the defaults of
    // AnalysisSettings. With nothing excluded, the script has neither a delete nor an exclude
    // line.
    void defaultsGiveTheWholeScript() {
        AnalysisSettings settings;
        settings.alignmentPath = QStringLiteral("C:/data/primates.nex");
        // Comparing the whole text also fixes details that are easy to lose in an edit: the blank
        // after SetVoruraParameters and the missing line break after the final endblock.
        QCOMPARE(analysisScript(settings),
                 QStringLiteral("#nexus\n"
                                "\n"
                                "begin LOXA;\n"
                                "\n"
                                "log start\n"
                                "   replace\n"
                                "   file='C:/data/primates_loxa_split_support_analysis.log';\n"
                                "\n"
                                "exe 'C:/data/primates.nex';\n"
                                "\n"
                                "SetGlobalParameters\n"
                                "   gapMode = newState\n"
                                "   consensusThreshold = 0.50;\n"
                                "\n"
                                "SetVoruraParameters \n"
                                "   MaxIngroupNoise = 0.25\n"
                                "   MaxOutgroupNoise = 0.25\n"
                                "   MaxSimIgToOg = 0.25\n"
                                "   MaxSimOgToIg = 0.25\n"
                                "   SequenceComparison = pairwise;\n"
                                "\n"
                                "VoruraMultiSplitsDetSupPos\n"
                                "   splits = occurring;\n"
                                "PrVoruraMultiSplitsSupPos\n"
                                "   file='C:/data/primates_loxa_split_support_analysis.dat' "
                                "replace nbest = 150;\n"
                                "\n"
                                "quit;\n"
                                "\n"
                                "endblock;"));
    }

    // Each value differs from its default, and the four noise and similarity limits differ from
    // one another, so two swapped fields would show.
    void everyChoiceReachesTheScript() {
        AnalysisSettings s;
        s.alignmentPath = QStringLiteral("/d/a.nex");
        s.gapMode = GapMode::Missing;
        s.consensusThreshold = QStringLiteral("0.7");
        s.maxIngroupNoise = QStringLiteral("0.10");
        s.maxOutgroupNoise = QStringLiteral("0.20");
        s.maxSimIgToOg = QStringLiteral("0.30");
        s.maxSimOgToIg = QStringLiteral("0.40");
        s.comparison = SequenceComparison::Consensus;
        // The double blank comes out unchanged in the delete command: analysisScript copies this
        // text as it stands.
        s.excludedTaxa = QStringLiteral("1-5  7 10");
        s.excludedSites = QStringLiteral("'site one' 20-200");
        s.splits = SplitChoice::Search;
        s.nbest = 500;
        const QString script = analysisScript(s);
        // The second fragment runs from the noise limits to the splits choice, which fixes the
        // place of delete and exclude: after the parameters and before the split search. A failing
        // fragment is printed as the message.
        for (const char* part :
             {"gapMode = missing\n   consensusThreshold = 0.7;\n\n",
              "MaxIngroupNoise = 0.10\n   MaxOutgroupNoise = 0.20\n   MaxSimIgToOg = 0.30\n"
              "   MaxSimOgToIg = 0.40\n   SequenceComparison = consensus;\n\n"
              "delete 1-5  7 10;\n\nexclude 'site one' 20-200;\n\nVoruraMultiSplitsDetSupPos\n"
              "   splits = search;\n",
              "replace nbest = 500;\n"})
            QVERIFY2(script.contains(QLatin1String(part)), part);
        s.splits = SplitChoice::All;
        QVERIFY(analysisScript(s).contains(QLatin1String("splits = all;")));
    }

    // Inside a quoted NEXUS token blanks, brackets and semicolons are plain characters; the quote
    // alone has to be doubled, so it's becomes it''s. The derived table path needs the same
    // quoting as the alignment path.
    void pathsAreQuotedTokens() {
        AnalysisSettings settings;
        settings.alignmentPath = QStringLiteral("/home/x/it's [new]; data.nex");
        const QString script = analysisScript(settings);
        QVERIFY(script.contains(QLatin1String("exe '/home/x/it''s [new]; data.nex';")));
        QVERIFY(script.contains(QLatin1String(
            "file='/home/x/it''s [new]; data_loxa_split_support_analysis.dat' replace")));
    }

    void fileNamesCutFourCharacters_data() {
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("table");
        QTest::newRow("nexus") << "C:/data/primates.nex"
                               << "C:/data/primates_loxa_split_support_analysis_script.nex"
                               << "C:/data/primates_loxa_split_support_analysis.dat";
        // The cut counts characters and does not look for a dot: data.fasta without its last four
        // characters is data.f.
        QTest::newRow("longer extension") << "/d/data.fasta"
                                          << "/d/data.f_loxa_split_support_analysis_script.nex"
                                          << "/d/data.f_loxa_split_support_analysis.dat";
        // Three characters are fewer than the cut, so nothing is left of a.n and the names consist
        // of the suffix alone.
        QTest::newRow("shorter than four") << "a.n"
                                           << "_loxa_split_support_analysis_script.nex"
                                           << "_loxa_split_support_analysis.dat";
    }

    void fileNamesCutFourCharacters() {
        QFETCH(QString, alignment);
        const ScriptFiles files = scriptFilesFor(alignment);
        QTEST(files.script, "script");
        QTEST(files.table, "table");
        // The log has no column of its own: it is the table path with .dat replaced by .log.
        QCOMPARE(files.log, files.table.chopped(4) + QStringLiteral(".log"));
    }
};

} // namespace loxa::gui

QTEST_APPLESS_MAIN(loxa::gui::AnalysisScriptTest)
#include "analysis_script_test.moc"
