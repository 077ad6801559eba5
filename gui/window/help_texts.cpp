/*
 * Supplies the wording of the form's help in two versions. The tip functions return plain text
 * with line breaks; the What's This functions send such text through richText, which escapes it
 * and marks the headings. Longer texts are joined from shorter ones, so an option reads the same
 * in its own tip and in the combined one. Headings are found by exact match, so rewording one in a
 * tip means rewording it where it is handed to richText as well.
 */
#include "gui/window/help_texts.h"

#include <QStringList>

namespace loxa::gui::help {

namespace {

/// Rich text from a tooltip: @p headings in bold, "Examples:" in italics, lines kept.
QString richText(const QString& plain, const QStringList& headings) {
    // Escaping has to come first: it turns the angle brackets around set-of-taxa into entities,
    // and if run later it would also turn the tags added below into visible text.
    QString html = plain.toHtmlEscaped();
    for (const QString& heading : headings) {
        // The heading is escaped too, because it is looked up in text that is already escaped.
        // Every occurrence becomes bold, so a heading must not recur in the body; the colon in
        // "missing:" is what keeps "missing characters" in the same tip plain.
        const QString escaped = heading.toHtmlEscaped();
        html.replace(escaped, QStringLiteral("<b>") + escaped + QStringLiteral("</b>"));
    }
    html.replace(QStringLiteral("Examples:"), QStringLiteral("<i>Examples:</i>"));
    // HTML treats a newline as a blank, so the breaks of the plain text have to become explicit
    // ones.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p>") + html + QStringLiteral("</p>");
}

// Ends in an empty line so that the options follow as a paragraph of their own. Only splitsTip
// uses it; splitsWhatsThis has its own opening.
QString splitsIntro() {
    return QStringLiteral(
        "If the number of taxa is large, it becomes impossible to determine supporting "
        "positions. \nWith the splits options, it is possible to specify the set of splits that "
        "are to be analysed.\n\n");
}

// Has no line break at either end, so the caller's opening must supply the gap before it.
QString splitsOptions() {
    return splitsOccurringTip() + QStringLiteral("\n\n") + splitsSearchTip() +
           QStringLiteral("\n\n") + splitsAllTip();
}

// Each entry has to equal the start of one of the three option tips to the letter, colon included.
// An entry that matches nothing raises no error; its heading just stays plain.
const QStringList kSplitHeadings = {QStringLiteral("splits=occurring (default):"),
                                    QStringLiteral("splits=search:"),
                                    QStringLiteral("splits=all:")};

} // namespace

// The line breaks in mid-sentence set the width of the tip. richText keeps them, so they also show
// in the What's This version.
QString gapModeTip() {
    return QStringLiteral(
               "The gapMode parameter controls how gaps are treated in molecular \nsequence data. "
               "Note "
               "that this parameter effects the result of every \nanalysis in LOXA, including the "
               "determination of base frequencies.\n\n") +
           gapNewStateTip() + QStringLiteral("\n\n") + gapMissingTip();
}

QString gapNewStateTip() {
    return QStringLiteral("newState: \nGaps are treated as an additional state, i.e. as a fifth "
                          "state in the case of DNA-data.");
}

QString gapMissingTip() {
    return QStringLiteral("missing: \nGaps are treated as missing characters.");
}

QString consensusTip() {
    return QStringLiteral(
        "The value of the consensusThreshold parameter is relevant\nwhenever a consensus "
        "sequence has to be computed for a \nset of taxa during an analysis. \nThis is done as "
        "follows: \nFor each site, the occurring characters are counted. \nIf the most frequent "
        "character of a site occurs with a \nproportion larger than or equal to "
        "consensusThreshold, \nand if no other character occurs with this same proportion, "
        "\nthis character is chosen as the consensus character. \nOtherwise the consensus "
        "character is set to the missing symbol.");
}

// The 75% is 1 - 0.25, where 0.25 is the value LoxaWindow's default button gives maxIgField. If
// that default changes, both numbers in this text have to change.
QString maxIngroupTip() {
    return QStringLiteral(
        "Value for the split quality \"noisy in- and outgroup\" (default = 0.25):\nThis means, "
        "the ingroup must have ant least 75% identy of the predominant base.");
}

// The 25% is likewise the 0.25 that the default button gives maxOgField.
QString maxOutgroupTip() {
    return QStringLiteral(
        "Value for the split quality \"noisy outgroup\" anf \"noisy in- and outgroup\" (default "
        "= 0.25):\nThis means, the predominant base of the ingroup is allowed to occurr within "
        "the outgroup up to 25%.");
}

// The examples have to stay readable for readExclusionList. It turns the second one into
// Ornithorhynchus_anatinus and 'Tachyglossus aculeatus': the comma separates the names, and the
// blank inside the second name makes it quoted.
QString excludeTaxaTip() {
    return QStringLiteral(
        "Exclude Taxa\nExclude one taxon or a set of taxa from the analysis. \nThe <set-of-taxa> "
        "can be any set of valid taxon names or numbers.\n\nExamples:\n1-5, 7, "
        "10\nOrnithorhynchus_anatinus, Tachyglossus aculeatus");
}

QString excludeSitesTip() {
    return QStringLiteral(
        "Exclude Sites\nExclude one or a set of character positions from the analysis. \nThe "
        "<set-of-character-positions> can be any set of valid position names or "
        "numbers.\n\nExamples:\n1-5, 7, 10, 20-200");
}

QString splitsOccurringTip() {
    return QStringLiteral(
        "splits=occurring (default): \nOnly the splits that occur in the data are analysed.");
}

QString splitsSearchTip() {
    return QStringLiteral(
        "splits=search: \nIn a first step, all splits are analysed which occur in the data. In a "
        "second step, a \nspecified proportion of the best occurring splits is used as starting "
        "points for a search, \nin which taxa are added and removed from the in-groups of "
        "splits, with the aim of finding \nsplits not explicitly occurring in the data, but "
        "having a high number of supporting positions.");
}

// With the 2 to the power n splits named in splitsWhatsThis, 15 taxa already give 32768.
QString splitsAllTip() {
    return QStringLiteral(
        "splits=all: \nAll possible splits are analysed. Since the number of splits increases "
        "exponentially with \nthe number of taxa, this option is only allowed if the number of "
        "taxa is <= 15.");
}

QString splitsTip() {
    return splitsIntro() + splitsOptions();
}

QString nbestTip() {
    return QStringLiteral("The amount of splits which should be analysed.");
}

QString splitsToPlotTip() {
    return QStringLiteral("Amount of splits which should be plotted.");
}

// Repeats the 25% and 75% of the two noise tips as fixed words, so a value changed in the form
// does not show here.
QString binaryNoisyTip() {
    return QStringLiteral(
        "Shows the split support for three different split qualities.\n\nbinary "
        "splits:\nin- and outgroup have identical bases, but bases of the groups "
        "differ\n\nnoisy outgroup:\ningroup is homogen and base which is predominant within "
        "the ingroup is \nallowed to occur in other group up to 25% (default)\n\nnoisy in- & "
        "outgroup:\ningroup must have at least 75% identity and the base which is "
        "predominant \nwithin the ingroup is allowed to occur in outgroup up to 25% "
        "(default)\n");
}

QString totalSupportTip() {
    return QStringLiteral(
        "Shows the split support, the three different split qualities are summed up.");
}

QString compatibilityTip() {
    return QStringLiteral("Shows which splits are compatible with the best split or \nall "
                          "splits fitting together as tree, starting with the best split.");
}

QString gapModeWhatsThis() {
    return richText(gapModeTip(), {QStringLiteral("newState:"), QStringLiteral("missing:")});
}

QString gapNewStateWhatsThis() {
    return richText(gapNewStateTip(), {QStringLiteral("newState:")});
}

QString gapMissingWhatsThis() {
    return richText(gapMissingTip(), {QStringLiteral("missing:")});
}

// There is no heading to mark, so richText only escapes the text and converts its line breaks.
QString consensusWhatsThis() {
    return richText(consensusTip(), {});
}

QString excludeTaxaWhatsThis() {
    return richText(excludeTaxaTip(), {QStringLiteral("Exclude Taxa")});
}

QString excludeSitesWhatsThis() {
    return richText(excludeSitesTip(), {QStringLiteral("Exclude Sites")});
}

QString splitsWhatsThis() {
    return richText(QStringLiteral("If the number of taxa, denoted n, is large, supporting "
                                   "positions cannot be determined for all 2\u207F possible "
                                   "splits. \nWith the splits options, it is possible to specify "
                                   "the set of splits that are to be analysed.\n\n") +
                        splitsOptions(),
                    kSplitHeadings);
}

} // namespace loxa::gui::help
