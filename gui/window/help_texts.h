#ifndef LOXA_GUI_WINDOW_HELP_TEXTS_H
#define LOXA_GUI_WINDOW_HELP_TEXTS_H

/**
 * @file
 * @brief The tooltips and What's This texts of the parameter form and the plot controls.
 */

#include <QString>

namespace loxa::gui::help {

QString gapModeTip();
QString gapNewStateTip();
QString gapMissingTip();
QString consensusTip();
QString maxIngroupTip();
QString maxOutgroupTip();
QString excludeTaxaTip();
QString excludeSitesTip();
QString splitsOccurringTip();
QString splitsSearchTip();
QString splitsAllTip();
QString splitsTip();
QString nbestTip();
QString splitsToPlotTip();
QString binaryNoisyTip();
QString totalSupportTip();
QString compatibilityTip();

/// The What's This texts: the tooltips' words as rich text, headings in bold.
QString gapModeWhatsThis();
QString gapNewStateWhatsThis();
QString gapMissingWhatsThis();
QString consensusWhatsThis();
QString excludeTaxaWhatsThis();
QString excludeSitesWhatsThis();
QString splitsWhatsThis();

} // namespace loxa::gui::help

#endif
