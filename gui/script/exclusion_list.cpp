#include "gui/script/exclusion_list.h"

#include <QRegularExpression>

#include "gui/script/nexus_words.h"

namespace loxa::gui {

namespace {

/// Blanks of every kind count as blanks, as QString::trimmed counts them.
constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;

bool isSeparator(QChar ch) {
    return ch == u',' || ch == u';' || ch == u':' || ch == u'\n' || ch == u'\r' ||
           ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator;
}

/// Only digits, ".", "-", "\" and blanks: the item is meant as numbers and ranges.
bool looksNumeric(const QString& item) {
    static const QRegularExpression chars(QStringLiteral("^[0-9.\\-\\\\\\s]+$"), kUnicode);
    return chars.match(item).hasMatch();
}

/// Numbers, "." (the last one) and ranges with an optional step, separated by blanks.
bool isNumberList(const QString& item) {
    static const QRegularExpression list(
        QStringLiteral("^(?:\\d+|\\.)(?:\\s*-\\s*(?:\\d+|\\.))?(?:\\s*\\\\\\s*\\d+)?"
                       "(?:\\s+(?:\\d+|\\.)(?:\\s*-\\s*(?:\\d+|\\.))?(?:\\s*\\\\\\s*\\d+)?)*$"),
        kUnicode);
    return list.match(item).hasMatch();
}

/// Blanks in place of @p whitespace, so that no other kind of space reaches the script.
QString blanks(const QString& whitespace) {
    static const QRegularExpression space(QStringLiteral("\\s"), kUnicode);
    return QString(whitespace).replace(space, QStringLiteral(" "));
}

} // namespace

ExclusionList readExclusionList(const QString& field) {
    ExclusionList result;
    QString text;
    qsizetype start = 0;
    while (start <= field.size()) {
        qsizetype end = start;
        while (end < field.size() && !isSeparator(field[end])) ++end;
        const QString piece = field.mid(start, end - start);
        const QString item = piece.trimmed();
        if (item.isEmpty()) {
            text += blanks(piece);
        } else {
            const qsizetype lead = piece.indexOf(item);
            text += blanks(piece.left(lead));
            if (!looksNumeric(item))
                text += wordOrQuotedToken(item);
            else if (isNumberList(item))
                text += blanks(item);
            else
                result.unusable.append(item);
            text += blanks(piece.mid(lead + item.size()));
        }
        if (end < field.size()) text += QLatin1Char(' ');
        start = end + 1;
    }
    result.nexus = text.trimmed();
    return result;
}

} // namespace loxa::gui
