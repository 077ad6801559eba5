#include "gui/script/fraction_text.h"

#include <QRegularExpression>

#include <cmath>

namespace loxa::gui {

int fractionSliderPosition(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) return 0;
    if (value >= 1) return 100;
    // A decimal such as 0.29 is stored a little below itself; the tolerance keeps the cut
    // from taking it down to the hundredth below.
    return static_cast<int>(std::floor(value * 100 + 1e-6));
}

QString fractionText(int position) {
    return QString::number(position / 100.0, 'f', 2);
}

bool isScriptFraction(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^(?:\\d+\\.?\\d*|\\.\\d+)$"));
    return decimal.match(text).hasMatch() && text.toDouble() <= 1;
}

} // namespace loxa::gui
