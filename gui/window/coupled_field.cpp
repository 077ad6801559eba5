#include "gui/window/coupled_field.h"

#include <QLineEdit>
#include <QSlider>

#include "gui/script/fraction_text.h"

namespace loxa::gui {

CoupledField::CoupledField(QLineEdit* edit, QSlider* slider, Kind kind, QObject* parent)
    : QObject(parent), edit_(edit), slider_(slider), kind_(kind) {
    connect(slider_, &QSlider::valueChanged, this, &CoupledField::sliderMoved);
    connect(edit_, &QLineEdit::textEdited, this, &CoupledField::textEdited);
}

QString CoupledField::scriptText() const {
    if (kind_ == Kind::Count) return QString::number(slider_->value());
    return isUsable() ? edit_->text() : fractionText(slider_->value());
}

bool CoupledField::isUsable() const {
    return kind_ == Kind::Count || isScriptFraction(edit_->text());
}

void CoupledField::reset(const QString& text) {
    edit_->setText(text);
    textEdited(text);
}

void CoupledField::sliderMoved(int position) {
    edit_->setText(kind_ == Kind::Fraction ? fractionText(position) : QString::number(position));
    emit changed();
}

void CoupledField::textEdited(const QString& text) {
    if (kind_ == Kind::Fraction) {
        // When the position does not change the typed text stays, as typed.
        slider_->setValue(fractionSliderPosition(text));
    } else {
        slider_->setValue(text.toInt());
        // A number the slider cannot take is shown as the value the script will use.
        if (text.toInt() != slider_->value()) edit_->setText(QString::number(slider_->value()));
    }
    emit changed();
}

} // namespace loxa::gui
