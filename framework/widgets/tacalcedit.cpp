/*
 * Keeps a number as the formatted text of a line edit, with no second copy of the value. value()
 * parses the text, setValue() formats it back, and the validator regroups the thousands at each
 * edit in between. Changing the decimals or leaving the edit sends the text through both, so a
 * half-typed one settles into the full form, and a text that is no number, such as a lone minus,
 * becomes 0.
 */
#include "framework/widgets/tacalcedit.h"

#include "framework/widgets/calculator.h"

#include "platform/data/displayformatter.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace vexa::framework {

namespace {

// Integer digits beyond this would not survive a double.
constexpr int MaxIntegerDigits = 15;

/// Keeps the text a number of the edit's decimals and puts the thousands
/// dots in while the user types, the cursor staying after the same digit.
class NumberValidator : public QValidator
{
public:
    explicit NumberValidator(TaCalcEdit &edit)
        : QValidator(&edit)
        , m_edit(edit)
    {
    }

    // Works on the text without its dots and sets them anew, so a digit typed or deleted anywhere
    // regroups the whole number. "1.2345" with the cursor at 6 becomes "12345" with 5 characters
    // before the cursor, then "12.345" with the cursor at 6 again.
    State validate(QString &input, int &pos) const override
    {
        QString raw;
        int rawPos = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i] == QLatin1Char('.'))
                continue;
            raw += input[i];
            if (i < pos)
                ++rawPos;
        }
        static const QRegularExpression shape(QStringLiteral("^(-?)([0-9]*)(,([0-9]*))?$"));
        const QRegularExpressionMatch m = shape.match(raw);
        if (!m.hasMatch())
            return Invalid;
        const QString sign = m.captured(1);
        QString digits = m.captured(2);
        const bool comma = m.capturedLength(3) > 0;
        const QString decimals = m.captured(4);
        if ((comma && m_edit.decimals() == 0) || decimals.size() > m_edit.decimals()
            || digits.size() > MaxIntegerDigits)
            return Invalid;

        // The last digit stays even when it is 0: "007" becomes "7", "000" becomes "0". Without
        // digits size() - 1 is -1, and the signed type ends the loop at once.
        qsizetype lead = 0;
        while (lead < digits.size() - 1 && digits[lead] == QLatin1Char('0'))
            ++lead;
        digits.remove(0, lead);
        if (rawPos > sign.size())
            rawPos -= int(std::min<qsizetype>(lead, rawPos - sign.size()));
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char('.'));
        input = sign + digits + (comma ? QLatin1Char(',') + decimals : QString());

        int newPos = 0;
        for (int counted = 0; newPos < input.size() && counted < rawPos; ++newPos) {
            if (input[newPos] != QLatin1Char('.'))
                ++counted;
        }
        pos = newPos;
        // A lone minus may still become a number; an empty text passes, since readNumber() takes
        // it as 0.
        return input == sign && !sign.isEmpty() ? Intermediate : Acceptable;
    }

private:
    TaCalcEdit &m_edit;
};

} // namespace

TaCalcEdit::TaCalcEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumberValidator(*this));
    setValue(0);
}

TaCalcEdit::~TaCalcEdit() = default;

void TaCalcEdit::setDecimals(int decimals)
{
    // Set before the text is rewritten, because setValue() and the validator both read the new
    // count.
    m_decimals = std::max(0, decimals);
    setValue(value());
}

double TaCalcEdit::value() const
{
    return readNumber(text()).value_or(0);
}

void TaCalcEdit::setValue(double value)
{
    setText(
        platform::DisplayFormatter::formatNumber(value, QStringLiteral(",0.") + QString(m_decimals, QLatin1Char('0'))));
}

std::optional<double> TaCalcEdit::readNumber(const QString &text)
{
    QString plain = text.trimmed().remove(QLatin1Char('.'));
    if (plain.isEmpty())
        return 0.0;
    // At least one digit is needed on either side of the comma: "5," and ",5" match, "," and "-"
    // do not.
    static const QRegularExpression shape(QStringLiteral("^-?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    if (!shape.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = QLocale::c().toDouble(plain.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok)
        return std::nullopt;
    // "-0" is 0, not a negative zero.
    return number + 0.0;
}

void TaCalcEdit::openCalculator()
{
    if (const std::optional<double> result = framework::openCalculator(value(), this))
        setValue(*result);
    // Runs after a cancel too; with all selected, the next digit typed replaces the value.
    setFocus();
    selectAll();
}

void TaCalcEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        openCalculator();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TaCalcEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    setValue(value());
}

} // namespace vexa::framework
