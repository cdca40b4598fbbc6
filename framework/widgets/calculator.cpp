/*
 * Runs a modal calculator dialog and hands back its total, or nothing when it is left. Button
 * clicks and keyboard input both come down to press, one character at a time: digits edit the
 * entry text, operators send it through compute, which folds it into the accumulator. The operator
 * just pressed waits in m_pending until the next operand is complete, so 12 + 5 * 2 gives 34. The
 * entry is text with a comma; only compute turns it into a number.
 */
#include "framework/widgets/calculator.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <limits>

namespace vexa::framework {

namespace {

// The digits a double keeps.
constexpr int Digits = std::numeric_limits<double>::digits10;

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0,3". From 1e15 on, the 'g'
// format switches to an exponent ("1e+15"), which compute still reads back.
QString calculatorText(double value)
{
    return QString::number(value, 'g', Digits).replace(QLatin1Char('.'), QLatin1Char(','));
}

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
        // Neither the display nor the buttons take the focus, so typed keys reach the dialog's
        // keyPressEvent.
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
                // Row 4, column 3 is empty: one row down in the grid, at (5, 3), is where Tamam
                // goes.
                if (!key)
                    continue;
                const QString text = QLatin1String(key);
                auto *button = new QPushButton(text == QLatin1String("\b") ? QStringLiteral("←") : text, this);
                button->setFocusPolicy(Qt::NoFocus);
                button->setAutoDefault(false);
                // "00" is pressed as two zeros; on an entry of "0" it stays "0".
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

    // Holds the total once take has accepted; before that, a typed operand may not be counted yet.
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
            // The first digit after an operator or the start value replaces the text; a comma
            // pressed first gives "0,".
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
            // The waiting operator is applied before the new one is stored. After "=" none waits,
            // so a typed number starts afresh while an operator carries on from the total.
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
        // In 5 + * 2 the "*" finds no new operand and takes the place of "+", giving 10.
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

    // Enter after 12 + 5 counts the 5 and returns 17; after 12 + alone it returns 12. On a failure
    // the dialog stays open with "Hata".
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
    // True from the beginning, so the start value counts as the first operand.
    bool m_operand = true;
    bool m_failed = false;
};

} // namespace

std::optional<double> openCalculator(double start, QWidget *parent)
{
    Calculator calculator(start, parent);
    if (calculator.exec() != QDialog::Accepted)
        return std::nullopt;
    return calculator.result();
}

} // namespace vexa::framework
