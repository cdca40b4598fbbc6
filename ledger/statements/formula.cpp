/*
 * Evaluates an arithmetic formula over numbers and bracketed report codes, calculating while it
 * parses instead of building a tree. Control descends from sums through products to operands,
 * which gives the usual precedence, and the parser's methods share one position in the text. Codes
 * are resolved through the caller's callback. Any syntax error or division by zero leaves as a
 * FormulaError.
 */
#include "ledger/statements/formula.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

// The base class holds the reason as UTF-8 for what(), and the member keeps the QString for
// messages shown to the user.
FormulaError::FormulaError(const QString &reason)
    : std::runtime_error(reason.toStdString())
    , m_reason(reason)
{
}

namespace {

// ASCII digits only; QChar::isDigit would also accept those of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Recursive descent: sum := product (("+" | "-") product)*,
// product := operand (("*" | "/") operand)*,
// operand := ("+" | "-") operand | number | "[" code "]" | "(" sum ")".
class Parser
{
public:
    Parser(QStringView text, const FormulaReference &reference)
        : m_text(text)
        , m_reference(reference)
    {
        skipBlanks();
    }

    double formula()
    {
        const double value = sum();
        // A complete sum may still leave text behind: in "2 3" the parser stops after the 2 and
        // reports the "3" as character 3.
        if (!atEnd())
            unexpected();
        return value;
    }

private:
    // Every token taken skips the blanks after it, so that the next one
    // starts at m_at.
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    bool atEnd() const { return m_at >= m_text.size(); }

    /// Takes `c` when it comes next.
    bool take(char16_t c)
    {
        if (atEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        skipBlanks();
        return true;
    }

    [[noreturn]] void unexpected()
    {
        if (atEnd())
            throw FormulaError(u"formül eksik bitiyor"_s);
        throw FormulaError(u"%1. karakterde beklenmeyen \"%2\""_s.arg(m_at + 1).arg(m_text[m_at]));
    }

    double sum()
    {
        // Looping, rather than recursing on the right side, groups from the left: 10-4-3 is 3, not
        // 9.
        double value = product();
        for (;;) {
            if (take(u'+'))
                value += product();
            else if (take(u'-'))
                value -= product();
            else
                return value;
        }
    }

    double product()
    {
        double value = operand();
        for (;;) {
            if (take(u'*')) {
                value *= operand();
            } else if (take(u'/')) {
                const double divisor = operand();
                // Tested before dividing, since a floating-point division by zero would yield
                // infinity or NaN instead of an error.
                if (divisor == 0)
                    throw FormulaError(u"sıfıra bölünüyor"_s);
                value /= divisor;
            } else {
                return value;
            }
        }
    }

    double operand()
    {
        // A sign applies to the operand right after it, so "2*-3" gives -6 and "--3" gives 3.
        if (take(u'+'))
            return operand();
        if (take(u'-'))
            return -operand();
        if (take(u'(')) {
            const double value = sum();
            if (!take(u')'))
                unexpected();
            return value;
        }
        if (atEnd())
            unexpected();
        if (m_text[m_at] == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_at + 1);
            if (close < 0)
                throw FormulaError(u"%1. karakterdeki \"[\" kapanmıyor"_s.arg(m_at + 1));
            // The code is passed on exactly as written, inner blanks included. For "[1.10]" at
            // position 0 the bracket closes at 5, the code is the 4 characters between, and
            // parsing resumes at 6.
            const QStringView code = m_text.sliced(m_at + 1, close - m_at - 1);
            m_at = close + 1;
            skipBlanks();
            return m_reference(code);
        }
        // A number has to begin with a digit, so ".5" is rejected here.
        if (!isDigit(m_text[m_at]))
            unexpected();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isDigit(m_text[m_at]))
            ++m_at;
        // The decimal separator is a point in any locale. In "2,5" the scan ends at the comma,
        // which is then reported as unexpected.
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            while (m_at < m_text.size() && isDigit(m_text[m_at]))
                ++m_at;
        }
        const QStringView number = m_text.sliced(start, m_at - start);
        skipBlanks();
        return number.toDouble();
    }

    // The text and the callback are borrowed, not copied, so both must outlive the parser.
    QStringView m_text;
    const FormulaReference &m_reference;
    qsizetype m_at = 0;
};

} // namespace

double FormulHesapla(QStringView formula, const FormulaReference &reference)
{
    return Parser(formula, reference).formula();
}

} // namespace vexa::ledger::statements
