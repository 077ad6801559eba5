#include "gui/script/nexus_words.h"

namespace loxa::gui {

namespace {

/// The characters that end a NEXUS word or start a comment or a quoted token.
constexpr QStringView kPunctuation = u"()[]{}/\\,;:=*'\"`+-<>";

} // namespace

QString quotedToken(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isPlainWord(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar ch : text)
        if (ch.isSpace() || ch.category() == QChar::Other_Control || kPunctuation.contains(ch))
            return false;
    return true;
}

QString wordOrQuotedToken(const QString& text) {
    return isPlainWord(text) ? text : quotedToken(text);
}

} // namespace loxa::gui
