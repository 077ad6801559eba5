#ifndef LOXA_GUI_SCRIPT_NEXUS_WORDS_H
#define LOXA_GUI_SCRIPT_NEXUS_WORDS_H

/**
 * @file
 * @brief How text typed by the user is written into a NEXUS command so that it stays one
 * token: plain words as they are, everything else in single quotes.
 */

#include <QString>

namespace loxa::gui {

/// @p text in single quotes with every inner single quote doubled, as NEXUS reads it back.
QString quotedToken(const QString& text);

/**
 * @brief True when @p text reads as one NEXUS word without quotes: not empty, and without
 * blanks, control characters, quotes, comment brackets or punctuation.
 */
bool isPlainWord(const QString& text);

/// @p text as it is when it is a plain word, else quoted.
QString wordOrQuotedToken(const QString& text);

} // namespace loxa::gui

#endif
