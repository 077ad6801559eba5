/*
 * Builds small folder trees in temporary directories and checks which installation root, engine,
 * guide and data folder are derived from them. Each slot makes the tree it needs and the class has
 * no fields, so the slots share no state and can run in any order. Real files and permissions are
 * used because findEngine and installLayout answer from what is on the disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/install/install_layout.h"
#include "gui_test_support.h"

namespace loxa::gui {

class InstallLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void rootIsAboveTheNearestBin_data() {
        QTest::addColumn<QString>("appDir");
        QTest::addColumn<QString>("root");
        QTest::newRow("in bin") << "opt/bin"
                                << "opt";
        QTest::newRow("below bin") << "opt/bin/x64/release"
                                   << "opt";
        QTest::newRow("nearest bin wins") << "a/bin/b/bin/c"
                                          << "a/bin/b";
        // Bin differs from bin in case and does not count, so the fallback applies: the parent of
        // opt/Bin/build is opt/Bin.
        QTest::newRow("name must match exactly") << "opt/Bin/build"
                                                 << "opt/Bin";
        QTest::newRow("no bin: the parent") << "src/build"
                                            << "src";
    }

    void rootIsAboveTheNearestBin() {
        QFETCH(QString, appDir);
        QFETCH(QString, root);
        QTemporaryDir scratch;
        QDir base(scratch.path());
        // A bin somewhere above the scratch folder would change the answer.
        QVERIFY(!base.absolutePath().contains(QLatin1String("/bin")));
        QVERIFY(base.mkpath(appDir));
        QCOMPARE(installRoot(QDir(base.filePath(appDir))).absolutePath(),
                 QDir(base.filePath(root)).absolutePath());
    }

    // The root folder has no parent, so the upward search must end there and return it unchanged.
    void searchStopsAtTheFileSystemRoot() {
        QCOMPARE(installRoot(QDir(QStringLiteral("/"))).absolutePath(), QStringLiteral("/"));
    }

    void engineIsFoundInOrder() {
        QTemporaryDir scratch;
        const QDir base(scratch.path());
        QVERIFY(base.mkpath(QStringLiteral("root/bin/gui")));
        QVERIFY(base.mkpath(QStringLiteral("root/libexec/loxa")));
        QVERIFY(base.mkpath(QStringLiteral("path")));
        const QDir app(base.filePath(QStringLiteral("root/bin/gui")));
        const QDir root(base.filePath(QStringLiteral("root")));
        const QString onPath = base.filePath(QStringLiteral("path"));
        QCOMPARE(findEngine(app, root, onPath), QString());

        const QDir path(onPath);
        // Listed from the lowest precedence to the highest. Each pass adds an engine and leaves
        // the earlier ones in place, so the newest is returned only if its folder is searched
        // before theirs.
        const char* places[] = {"path", "root/libexec/loxa", "root/bin", "root/bin/gui"};
        for (const char* place : places) {
            const QString engine =
                test::writeShellScript(QDir(base.filePath(QLatin1String(place))),
                                       QStringLiteral("loxa"), QStringLiteral("exit 0"));
            QCOMPARE(findEngine(app, root, onPath), engine);
        }
        // A file that cannot be run is passed over.
        QFile(app.filePath(QStringLiteral("loxa"))).setPermissions(QFile::ReadOwner);
        // The search falls to the next place, root/bin, whose script is still there from the third
        // pass.
        QCOMPARE(findEngine(app, root, onPath), root.filePath(QStringLiteral("bin/loxa")));
    }

    void sourceTreeServesAsInstallation() {
        QTemporaryDir scratch;
        const QDir base(scratch.path());
        QVERIFY(base.mkpath(QStringLiteral("build")));
        QVERIFY(base.mkpath(QStringLiteral("examples")));
        QVERIFY(base.mkpath(QStringLiteral("docs")));
        QFile(base.filePath(QStringLiteral("README.md"))).open(QIODevice::WriteOnly);
        const QDir build(base.filePath(QStringLiteral("build")));
        InstallLayout layout = installLayout(build, QString());
        // No engine exists in this tree, yet the default path is still given: it names a place and
        // does not prove that a file is there.
        QCOMPARE(layout.defaultEnginePath, build.filePath(QStringLiteral("loxa")));
        QCOMPARE(layout.docPath, base.filePath(QStringLiteral("README.md")));
        QCOMPARE(layout.defaultDataDir.absolutePath(), base.filePath(QStringLiteral("examples")));

        QFile(base.filePath(QStringLiteral("docs/user-guide.md"))).open(QIODevice::WriteOnly);
        // The layout is computed again because the guide now exists and takes precedence over
        // README.md.
        layout = installLayout(build, QString());
        QCOMPARE(layout.docPath, base.filePath(QStringLiteral("docs/user-guide.md")));
    }
};

} // namespace loxa::gui

QTEST_APPLESS_MAIN(loxa::gui::InstallLayoutTest)
#include "install_layout_test.moc"
