/*
 * Runs the plotting command in process with captured streams and checks its exit status, its
 * messages and the pictures it writes. Good commands write into a temporary folder that is removed
 * with the test object; refused ones come from a table that pairs an argument list with a fragment
 * of the expected message. The last test starts the built program as a separate process instead,
 * because the environment it is launched with is what matters there.
 */
#include <QImageReader>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

#include "gui/cli/plot_command.h"

namespace loxa::gui {

const QString kTable = QStringLiteral(LOXA_SOURCE_DIR "/tests/gui/fixtures/primates.dat");

class PlotCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;

    QString file(const char* name) const {
        return QDir(scratch.path()).filePath(QLatin1String(name));
    }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // The program name goes in front, as in a real argument list. Taking the list by value lets it
    // be changed without touching the caller's.
    static Result run(QStringList arguments) {
        arguments.prepend(QStringLiteral("loxagui"));
        std::ostringstream out, err;
        const int status = runPlotCommand(arguments, out, err);
        return {status, out.str(), err.str()};
    }

private slots:
    void figuresAreWritten() {
        Result r =
            run({QStringLiteral("--plot"), kTable, QStringLiteral("--output"), file("f.png")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.empty());
        // 50 splits at scale 5: (10 * 50 + 110) * 5 wide.
        QCOMPARE(QImageReader(file("f.png")).size(), QSize(3050, 5 * 260));

        // The table is joined to its option with an equals sign here, where the first run passed
        // it as a separate argument; both spellings must work.
        r = run({QStringLiteral("--plot=") + kTable, QStringLiteral("--output"), file("f.svg"),
                 QStringLiteral("--splits"), QStringLiteral("12"), QStringLiteral("--mode"),
                 QStringLiteral("total-support"), QStringLiteral("--compatibility"),
                 QStringLiteral("tree"), QStringLiteral("--scale"), QStringLiteral("2")});
        QCOMPARE(r.status, 0);
        // 12 splits give 10 * 12 + 110 = 230 units of width, so scale 2 makes the view box 460 by
        // 520. The height of 260 units is the same as for 50 splits.
        QCOMPARE(QSvgRenderer(file("f.svg")).viewBox().size(), QSize(2 * 230, 2 * 260));
        QVERIFY(run({QStringLiteral("--plot"), kTable, QStringLiteral("--output"), file("f.BMP")})
                    .status == 0);
    }

    // Qt Test calls this slot first and then runs badCommandsAreRefused once per row. The column
    // names must match the QFETCH variables there.
    void badCommandsAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString table = kTable;
        // Rows that fail for some other reason name this picture, so the test can check that a
        // refused command leaves no file behind. It must not exist beforehand.
        const QString out = QStringLiteral("/tmp/never-written.svg");
        QTest::newRow("no output") << QStringList{"--plot", table} << "--output FILE";
        QTest::newRow("unknown format") << QStringList{"--plot", table, "--output", "f.gif"}
                                        << "must end in .svg, .png or .bmp";
        QTest::newRow("negative splits")
            << QStringList{"--plot", table, "--output", out, "--splits", "-1"} << "--splits";
        QTest::newRow("mode") << QStringList{"--plot", table, "--output", out, "--mode", "bars"}
                              << "--mode is binary-noisy or total-support";
        QTest::newRow("compatibility")
            << QStringList{"--plot", table, "--output", out, "--compatibility", "yes"}
            << "--compatibility is none";
        QTest::newRow("scale") << QStringList{"--plot", table, "--output", out, "--scale", "1e9"}
                               << "--scale takes a number from 0.1 to 20";
        QTest::newRow("unknown option") << QStringList{"--plot", table, "--colour"} << "colour";
        QTest::newRow("missing table")
            << QStringList{"--plot", "/no/such.dat", "--output", out} << "cannot be read";
        // This file is there to be read, so the refusal has to come from its content, unlike the
        // missing table above.
        QTest::newRow("not a table")
            << QStringList{"--plot", QStringLiteral(LOXA_SOURCE_DIR "/examples/primates.nex"),
                           "--output", out}
            << "holds no split support table";
        // Only the folder of the picture is wrong here, so the command gets past its arguments and
        // the table and fails on writing.
        QTest::newRow("unwritable picture")
            << QStringList{"--plot", table, "--output", "/no/such/dir/f.png"}
            << "cannot be written";
    }

    void badCommandsAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Result r = run(arguments);
        QCOMPARE(r.status, 2);
        // Matching a fragment leaves the rest of the wording free; on failure the whole error text
        // is printed.
        QVERIFY2(QString::fromStdString(r.err).contains(message), r.err.c_str());
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/never-written.svg")));
    }

    void programDrawsWithoutADisplay() {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform chosen for the test run, such as offscreen, would be inherited and hide
        // whether the program manages without one.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LOXAGUI), {QStringLiteral("--plot"), kTable,
                                                QStringLiteral("--output"), file("p.svg")});
        // False means that the program did not start or ran longer than 30 seconds; the exit code
        // means something only after it has finished.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardError().isEmpty());
        QVERIFY(QSvgRenderer(file("p.svg")).isValid());
    }
};

} // namespace loxa::gui

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(loxa::gui::PlotCommandTest)
#include "plot_command_test.moc"
