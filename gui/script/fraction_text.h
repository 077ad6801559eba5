#ifndef LOXA_GUI_SCRIPT_FRACTION_TEXT_H
#define LOXA_GUI_SCRIPT_FRACTION_TEXT_H

/**
 * @file
 * @brief The rules that couple a fraction field (a threshold or a noise level from 0 to 1)
 * to its slider, which counts hundredths from 0 to 100.
 */

#include <QString>

namespace loxa::gui {

/**
 * @brief The slider position for typed text: 100 from 1 up, 0 below 0 and for text that is
 * not a number, otherwise the hundredths cut toward zero (0.29 gives 29, 0.299 gives 29).
 */
int fractionSliderPosition(const QString& text);

/// The field text for a slider position: hundredths with two decimals (25 gives "0.25").
QString fractionText(int position);

/**
 * @brief True when @p text can go into the script as it is: digits with at most one
 * decimal point, and a value from 0 to 1.
 */
bool isScriptFraction(const QString& text);

} // namespace loxa::gui

#endif
