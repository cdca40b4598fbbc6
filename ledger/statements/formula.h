#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <stdexcept>

namespace vexa::ledger::statements {

/// Why a statement row's formula could not be evaluated; `reason()` says
/// where, for the message that names the row.
class FormulaError : public std::runtime_error
{
public:
    explicit FormulaError(const QString &reason);
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

/// The amount a reference `[code]` stands for, the code as it stands
/// between the brackets.
using FormulaReference = std::function<double(QStringView code)>;

/// The value of a statement row's formula: numbers (digits with an
/// optional "." and decimals), references `[code]`, the operators + - * /
/// ("*" and "/" binding tighter, equal ranks from left to right), a leading
/// sign before an operand and parentheses; blanks between them are
/// ignored. Anything else, a formula that ends early and a division by zero
/// throw FormulaError. The text is evaluated here, never by the database.
double FormulHesapla(QStringView formula, const FormulaReference &reference);

} // namespace vexa::ledger::statements
