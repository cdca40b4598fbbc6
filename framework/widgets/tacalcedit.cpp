#include "framework/widgets/tacalcedit.h"

#include "platform/data/displayformatter.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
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
        return input == sign && !sign.isEmpty() ? Intermediate : Acceptable;
    }

private:
    TaCalcEdit &m_edit;
};

QString calculatorText(double value)
{
    return QString::number(value, 'g', MaxIntegerDigits).replace(QLatin1Char('.'), QLatin1Char(','));
}

/// The small calculator of the number edits: a pocket calculator that
/// works left to right. Digits, ",", "+ - * /", "=", Backspace and Delete
/// ("C") come from its keys or the keyboard; Enter computes and takes the
/// result, Esc leaves without one.
class Calculator : public QDialog
{
public:
    Calculator(double start, QWidget *parent)
        : QDialog(parent)
        , m_entry(calculatorText(start))
    {
        setObjectName(QStringLiteral("HesapMakinesi"));
        setWindowTitle(QStringLiteral("Hesap Makinesi"));
        auto *grid = new QGridLayout(this);
        m_display = new QLineEdit(this);
        m_display->setObjectName(QStringLiteral("Display"));
        m_display->setReadOnly(true);
        m_display->setAlignment(Qt::AlignRight);
        m_display->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(m_display, 0, 0, 1, 4);
        const char *keys[5][4] = {{"C", "\b", "/", "*"},
                                  {"7", "8", "9", "-"},
                                  {"4", "5", "6", "+"},
                                  {"1", "2", "3", "="},
                                  {"0", "00", ",", nullptr}};
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 4; ++column) {
                const char *key = keys[row][column];
                if (!key)
                    continue;
                const QString text = QLatin1String(key);
                auto *button = new QPushButton(text == QLatin1String("\b") ? QStringLiteral("←") : text, this);
                button->setFocusPolicy(Qt::NoFocus);
                button->setAutoDefault(false);
                connect(button, &QPushButton::clicked, this, [this, text] {
                    for (const QChar c : text)
                        press(c);
                });
                grid->addWidget(button, row + 1, column);
            }
        }
        auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
        ok->setFocusPolicy(Qt::NoFocus);
        ok->setAutoDefault(false);
        connect(ok, &QPushButton::clicked, this, &Calculator::take);
        grid->addWidget(ok, 5, 3);
        showEntry();
    }

    double result() const { return m_accumulator; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return: take(); return;
        case Qt::Key_Escape: reject(); return;
        case Qt::Key_Backspace: press(QLatin1Char('\b')); return;
        case Qt::Key_Delete: press(QLatin1Char('C')); return;
        default: break;
        }
        const QString text = event->text();
        if (text.size() == 1 && QStringLiteral("0123456789,.+-*/=").contains(text[0])) {
            press(text[0] == QLatin1Char('.') ? QLatin1Char(',') : text[0]);
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void press(QChar key)
    {
        if (key == QLatin1Char('C')) {
            m_accumulator = 0;
            m_pending = QChar();
            m_entry = QStringLiteral("0");
            m_typing = false;
            m_operand = true;
            m_failed = false;
        } else if (m_failed) {
            return;
        } else if (key.isDigit() || key == QLatin1Char(',')) {
            if (!m_typing)
                m_entry = QStringLiteral("0");
            m_typing = true;
            m_operand = true;
            if (key != QLatin1Char(','))
                m_entry = m_entry == QLatin1String("0") ? QString(key) : m_entry + key;
            else if (!m_entry.contains(key))
                m_entry += key;
        } else if (key == QLatin1Char('\b')) {
            if (m_typing)
                m_entry.chop(1);
            if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
                m_entry = QStringLiteral("0");
        } else {
            compute();
            m_pending = key == QLatin1Char('=') ? QChar() : key;
        }
        showEntry();
    }

    /// Applies the pending operator to the entry; an operator right after
    /// another only replaces it.
    void compute()
    {
        m_typing = false;
        if (!m_operand)
            return;
        m_operand = false;
        const double x = QLocale::c().toDouble(QString(m_entry).replace(QLatin1Char(','), QLatin1Char('.')));
        if (m_pending.isNull())
            m_accumulator = x;
        else if (m_pending == QLatin1Char('+'))
            m_accumulator += x;
        else if (m_pending == QLatin1Char('-'))
            m_accumulator -= x;
        else if (m_pending == QLatin1Char('*'))
            m_accumulator *= x;
        else if (x == 0)
            m_failed = true;
        else
            m_accumulator /= x;
        m_entry = calculatorText(m_accumulator);
    }

    void take()
    {
        compute();
        m_pending = QChar();
        if (m_failed)
            showEntry();
        else
            accept();
    }

    void showEntry() { m_display->setText(m_failed ? QStringLiteral("Hata") : m_entry); }

    QLineEdit *m_display;
    QString m_entry;
    double m_accumulator = 0;
    QChar m_pending;
    // Whether a digit goes on the entry (else it starts a new one), and
    // whether the entry is an operand not yet used.
    bool m_typing = false;
    bool m_operand = true;
    bool m_failed = false;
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
    Calculator calculator(value(), this);
    if (calculator.exec() == QDialog::Accepted)
        setValue(calculator.result());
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
