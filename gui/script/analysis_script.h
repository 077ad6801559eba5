#ifndef LOXA_GUI_SCRIPT_ANALYSIS_SCRIPT_H
#define LOXA_GUI_SCRIPT_ANALYSIS_SCRIPT_H

/**
 * @file
 * @brief The LOXA script that the parameter form stands for, and the files it names.
 */

#include <QString>

namespace loxa::gui {

enum class GapMode { NewState, Missing };
enum class SequenceComparison { Pairwise, Consensus };
enum class SplitChoice { Occurring, Search, All };

/// The files of one analysis, all beside the alignment.
struct ScriptFiles {
    QString script;
    QString log;
    QString table;
};

/**
 * @brief The files for @p alignmentPath: its last four characters (".nex") are replaced by
 * "_loxa_split_support_analysis" and then "_script.nex", ".log" and ".dat".
 */
ScriptFiles scriptFilesFor(const QString& alignmentPath);

/// Everything the script says; the texts are already valid NEXUS.
struct AnalysisSettings {
    QString alignmentPath;
    GapMode gapMode = GapMode::NewState;
    QString consensusThreshold = QStringLiteral("0.50");
    QString maxIngroupNoise = QStringLiteral("0.25");
    QString maxOutgroupNoise = QStringLiteral("0.25");
    QString maxSimIgToOg = QStringLiteral("0.25");
    QString maxSimOgToIg = QStringLiteral("0.25");
    SequenceComparison comparison = SequenceComparison::Pairwise;
    /// The set for `delete` and for `exclude`; no command when empty.
    QString excludedTaxa;
    QString excludedSites;
    SplitChoice splits = SplitChoice::Occurring;
    int nbest = 150;
};

/**
 * @brief The script: open the log, execute the alignment, set the parameters, delete and
 * exclude, analyse, write the table and quit. Paths are quoted tokens.
 */
QString analysisScript(const AnalysisSettings& settings);

} // namespace loxa::gui

#endif
