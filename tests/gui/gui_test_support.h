#ifndef LOXA_TESTS_GUI_GUI_TEST_SUPPORT_H
#define LOXA_TESTS_GUI_GUI_TEST_SUPPORT_H

// Shared pieces of the front-end tests: a private settings store, scripted dialogs and a
// window set up in a scratch folder.

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

#include "gui/install/install_layout.h"
#include "gui/window/user_dialogs.h"

namespace loxa::gui::test {

/// The descendant of @p root named @p name; ends the test program when there is none.
template <typename Widget> Widget* namedChild(const QObject* root, const char* name) {
    auto* widget = root->findChild<Widget*>(QLatin1String(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
}

/// Points the settings store of this test program at a folder of its own, for its lifetime.
class PrivateSettings {
public:
    PrivateSettings();

private:
    QTemporaryDir dir_;
};

/// Dialogs that answer from queues and record what they were asked.
struct ScriptedDialogs {
    QStringList openAnswers;
    QStringList saveAnswers;
    /// The filter a save dialog reports as selected; empty keeps the one proposed.
    QString saveFilter;
    QStringList directoryAnswers;
    QStringList openCaptions;
    QStringList openStarts;
    QStringList saveProposals;
    QStringList warnings;

    /// Dialogs that read and write this object, which must outlive them.
    UserDialogs dialogs();
};

/// A layout in @p dir: no engine unless @p enginePath is given, data folder @p dir.
InstallLayout scratchLayout(const QDir& dir, const QString& enginePath = {});

/// Copies @p name from examples/ into @p dir; returns the copy's path.
QString copyExample(const QString& name, const QDir& dir);

/// Writes an executable shell script @p name with @p body into @p dir; returns its path.
QString writeShellScript(const QDir& dir, const QString& name, const QString& body);

/// One row of a table written by writeSplitTable: its pattern and its counts (the side's
/// total, binary, noisy outgroup, noisy in- and outgroup).
struct TableRow {
    QByteArray pattern;
    std::array<int, 4> in{};
    std::array<int, 4> out{};
};

/// Writes a split support table with @p rows numbered from 1, as the engine lays it out.
QString writeSplitTable(const QDir& dir, const QString& name, const QList<TableRow>& rows);

/// The whole contents of a text file; empty when it cannot be read.
QString readText(const QString& path);

} // namespace loxa::gui::test

#endif
