/*
 * Gives GUI tests private settings, dialogs answered from a script, and small files to work on.
 * The dialogs take their answers from lists that a test fills beforehand and record what they were
 * asked, so no window waits for a user. The file helpers write into a folder chosen by the caller
 * and mostly return the full path, ready to be passed on.
 */
#include "gui_test_support.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace loxa::gui::test {

// Redirects both formats in both scopes. QSettings objects that already exist keep their old
// paths, so this has to be constructed before the code under test opens its settings.
PrivateSettings::PrivateSettings() {
    QStandardPaths::setTestModeEnabled(true);
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, dir_.path());
}

// The callbacks capture this object, so it must outlive the returned dialogs and stay where it is.
// Answers are used up from the front; an empty list yields an empty string, just as a cancelled
// file dialog does.
UserDialogs ScriptedDialogs::dialogs() {
    UserDialogs d;
    d.openFile = [this](QWidget*, const QString& caption, const QString& start, const QString&) {
        openCaptions.append(caption);
        openStarts.append(start);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    };
    d.saveFile = [this](QWidget*, const QString&, const QString& proposal, const QString&,
                        QString* selected) {
        saveProposals.append(proposal);
        // Without a scripted filter the caller's own selection stays as it was.
        if (selected && !saveFilter.isEmpty()) *selected = saveFilter;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    };
    d.existingDirectory = [this](QWidget*, const QString&, const QString&) {
        return directoryAnswers.isEmpty() ? QString() : directoryAnswers.takeFirst();
    };
    d.warning = [this](QWidget*, const QString&, const QString& text) { warnings.append(text); };
    return d;
}

InstallLayout scratchLayout(const QDir& dir, const QString& enginePath) {
    InstallLayout layout;
    layout.appDir = dir;
    layout.root = dir;
    layout.defaultEnginePath =
        enginePath.isEmpty() ? dir.filePath(QStringLiteral("loxa")) : enginePath;
    layout.defaultDataDir = dir;
    return layout;
}

QString copyExample(const QString& name, const QDir& dir) {
    const QString target = dir.filePath(name);
    // QFile::copy does not overwrite, so an earlier copy, perhaps changed by a test, has to go
    // first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(LOXA_SOURCE_DIR "/examples/") + name, target);
    return target;
}

QString writeShellScript(const QDir& dir, const QString& name, const QString& body) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    // Closed before it is made executable and run: Linux refuses to execute a file that is still
    // open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString writeSplitTable(const QDir& dir, const QString& name, const QList<TableRow>& rows) {
    QByteArray text = "*****\nTable of split support values:\n*****\n"
                      "    N split  occurence \"total support\" \"ingroup support\"\n";
    for (int i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        // A row is its number from 1, the pattern, and the occurrence, which is the sum of both
        // sides' first counts: 3 inside and 2 outside give 5. Then come all the inside counts,
        // followed by all the outside ones, each 18 wide.
        text += QByteArray::number(i + 1).rightJustified(5) + ' ' + row.pattern + "         o" +
                QByteArray::number(row.in[0] + row.out[0]).rightJustified(10);
        for (const auto* side : {&row.in, &row.out})
            for (int count : *side) text += QByteArray::number(count).rightJustified(18);
        text += '\n';
    }
    text += "\n*****\nList of splits numbered as in splits support table:\n*****\n";
    // Each split gets the same placeholder groups; only the numbering ties this list to the table.
    for (int i = 0; i < rows.size(); ++i) text += QByteArray::number(i + 1) + " (a), (b)\n";
    text += '\n';
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
    return path;
}

// A file that cannot be opened reads as an empty string, so the result alone does not tell it from
// an empty file.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace loxa::gui::test
