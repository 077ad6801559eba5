#ifndef LOXA_GUI_SCRIPT_EXCLUSION_LIST_H
#define LOXA_GUI_SCRIPT_EXCLUSION_LIST_H

/**
 * @file
 * @brief The text of an exclusion field (taxa or sites) turned into the set that follows
 * `delete` or `exclude` in the script.
 */

#include <QString>
#include <QStringList>

namespace loxa::gui {

/// An exclusion field as the script writes it.
struct ExclusionList {
    /// The items as NEXUS, separated as in the field; empty when the field names nothing.
    QString nexus;
    /// Items that are neither numbers, ranges nor names (such as "1--5"); left out of nexus.
    QStringList unusable;
};

/**
 * @brief Reads an exclusion field.
 *
 * Items are separated by commas, semicolons, colons or line breaks; each separator becomes a
 * blank and the blanks around an item are kept. An item of digits, ".", "-" and "\" is a
 * list of numbers and ranges ("1-5 7", "10-.\3") and is written as it is, or is unusable
 * when it is not well formed. Any other item is one name (of a taxon, a character or a set,
 * or "all"): a plain word as it is, otherwise quoted, so that blanks, quotes, brackets and
 * punctuation in a name stay part of it.
 */
ExclusionList readExclusionList(const QString& field);

} // namespace loxa::gui

#endif
