/*
 * Builds the text of a NEXUS command block from the settings by appending one command after
 * another. scriptFilesFor derives the output names from the alignment path; analysisScript puts
 * the log and table names into the text and returns it without writing a file. The log is opened
 * before the alignment is executed, and taxa and sites are removed before the splits are analysed.
 */
#include "gui/script/analysis_script.h"

#include "gui/script/nexus_words.h"

namespace loxa::gui {

namespace {

const char* name(GapMode mode) {
    return mode == GapMode::Missing ? "missing" : "newState";
}

const char* name(SequenceComparison comparison) {
    return comparison == SequenceComparison::Consensus ? "consensus" : "pairwise";
}

// Occurring leaves the switch for the final return, so a value outside the enumerators still
// yields a word.
const char* name(SplitChoice splits) {
    switch (splits) {
    case SplitChoice::Search:
        return "search";
    case SplitChoice::All:
        return "all";
    case SplitChoice::Occurring:
        break;
    }
    return "occurring";
}

} // namespace

ScriptFiles scriptFilesFor(const QString& alignmentPath) {
    // For /data/birds.nex the base is /data/birds plus the suffix. A path of four characters or
    // fewer leaves the suffix alone, a relative name.
    const QString base = alignmentPath.left(qMax<qsizetype>(0, alignmentPath.size() - 4)) +
                         QStringLiteral("_loxa_split_support_analysis");
    return {base + QStringLiteral("_script.nex"), base + QStringLiteral(".log"),
            base + QStringLiteral(".dat")};
}

QString analysisScript(const AnalysisSettings& s) {
    const ScriptFiles files = scriptFilesFor(s.alignmentPath);
    QString text;
    text += QStringLiteral("#nexus\n\nbegin LOXA;\n\n");
    text += QStringLiteral("log start\n   replace\n   file=") + quotedToken(files.log) +
            QStringLiteral(";\n\n");
    text += QStringLiteral("exe ") + quotedToken(s.alignmentPath) + QStringLiteral(";\n\n");
    text += QStringLiteral("SetGlobalParameters\n   gapMode = ") + QLatin1String(name(s.gapMode)) +
            QStringLiteral("\n   consensusThreshold = ") + s.consensusThreshold +
            QStringLiteral(";\n\n");
    // Unlike the paths, these texts go in as they stand, so each must already be a valid token.
    text += QStringLiteral("SetVoruraParameters \n   MaxIngroupNoise = ") + s.maxIngroupNoise +
            QStringLiteral("\n   MaxOutgroupNoise = ") + s.maxOutgroupNoise +
            QStringLiteral("\n   MaxSimIgToOg = ") + s.maxSimIgToOg +
            QStringLiteral("\n   MaxSimOgToIg = ") + s.maxSimOgToIg +
            QStringLiteral("\n   SequenceComparison = ") + QLatin1String(name(s.comparison)) +
            QStringLiteral(";\n\n");
    // An empty set leaves out the whole command, which would otherwise stand without an argument.
    if (!s.excludedTaxa.isEmpty())
        text += QStringLiteral("delete ") + s.excludedTaxa + QStringLiteral(";\n\n");
    if (!s.excludedSites.isEmpty())
        text += QStringLiteral("exclude ") + s.excludedSites + QStringLiteral(";\n\n");
    text += QStringLiteral("VoruraMultiSplitsDetSupPos\n   splits = ") +
            QLatin1String(name(s.splits)) + QStringLiteral(";\n");
    text += QStringLiteral("PrVoruraMultiSplitsSupPos\n   file=") + quotedToken(files.table) +
            QStringLiteral(" replace nbest = ") + QString::number(s.nbest) +
            QStringLiteral(";\n\n");
    text += QStringLiteral("quit;\n\nendblock;");
    return text;
}

} // namespace loxa::gui
