#ifndef LOXA_GUI_WINDOW_COUPLED_FIELD_H
#define LOXA_GUI_WINDOW_COUPLED_FIELD_H

/**
 * @file
 * @brief A line edit and a slider that show one parameter of the form and follow each other.
 */

#include <QObject>
#include <QString>

class QLineEdit;
class QSlider;

namespace loxa::gui {

class CoupledField : public QObject {
    Q_OBJECT

public:
    enum class Kind {
        /// A value from 0 to 1; the slider counts hundredths (fraction_text.h).
        Fraction,
        /// A whole number within the slider's range; the script takes the slider's value.
        Count,
    };

    CoupledField(QLineEdit* edit, QSlider* slider, Kind kind, QObject* parent);

    /**
     * @brief The value as the script writes it: a fraction's text when it is usable
     * (isUsable), else the slider's hundredths; a count's slider position.
     */
    QString scriptText() const;

    /// False for a fraction whose text is not a number from 0 to 1 (such as "1.5").
    bool isUsable() const;

    /// Shows @p text and lets the slider follow, as if the user had typed it.
    void reset(const QString& text);

signals:
    /// The value changed, by the slider or by typing.
    void changed();

private slots:
    void sliderMoved(int position);
    void textEdited(const QString& text);

private:
    QLineEdit* edit_;
    QSlider* slider_;
    Kind kind_;
};

} // namespace loxa::gui

#endif
