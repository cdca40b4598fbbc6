/*
 * Turns one condition typed by a user into a platform::SqlCondition. The texts pass through three
 * steps: the column is looked up in the dictionary, the operator text is matched, and the value is
 * converted to the type its column's kind asks for. Only then does compareField build the
 * condition, so refused input ends in the same UserError before any SQL is made.
 */
#include "framework/filter/freecondition.h"

#include "framework/filter/filterbuilder.h"
#include "framework/filter/filterdictionary.h"
#include "framework/filter/filteroperator.h"
#include "platform/data/edittext.h"
#include "platform/usererror.h"

#include <QDate>
#include <array>

namespace vexa::framework {

namespace {

constexpr std::array FreeOperators = {FilterOperator::Contains,       FilterOperator::Equal,
                                      FilterOperator::NotEqual,       FilterOperator::LessOrEqual,
                                      FilterOperator::GreaterOrEqual, FilterOperator::Less,
                                      FilterOperator::Greater};

platform::UserError wrongEntry()
{
    return platform::UserError(QStringLiteral("Hatalı bilgi girdiniz"));
}

/// The typed value as its column compares it.
QVariant typedValue(FilterFieldKind kind, const QString &text)
{
    switch (kind) {
    case FilterFieldKind::Number:
        if (const std::optional<double> number = platform::EditText::number(text))
            return *number;
        throw wrongEntry();
    case FilterFieldKind::Date:
        // The dotted form is tried first, then eight bare digits: "05032024" fails the first
        // format and is read by the second as 5 March 2024.
        for (const QString &format : {QStringLiteral("d.M.yyyy"), QStringLiteral("ddMMyyyy")}) {
            if (const QDate day = QDate::fromString(text, format); day.isValid())
                return day;
        }
        throw wrongEntry();
    case FilterFieldKind::Text:
    case FilterFieldKind::Lookup: break;
    }
    return text;
}

} // namespace

QStringList freeConditionOperators()
{
    QStringList texts;
    for (const FilterOperator op : FreeOperators)
        texts << operatorText(op);
    return texts;
}

platform::SqlCondition freeCondition(const FilterDictionary &fields, const FreeCondition &c, const QString &alias)
{
    const QString value = c.value.trimmed();
    // This comes before the checks below, so a row without a value is ignored even when its column
    // or operator is unknown.
    if (value.isEmpty())
        return {};
    const FilterField *field = fields.field(c.column.trimmed());
    const std::optional<FilterOperator> op = operatorFromText(c.op);
    // The null tests must stay first, as the later ones dereference field and op. FreeOperators
    // keeps out operators this list does not offer, such as Between; operatorsFor then drops those
    // that do not suit the column's kind.
    if (!field || !op || std::find(FreeOperators.begin(), FreeOperators.end(), *op) == FreeOperators.end()
        || !operatorsFor(field->kind()).contains(*op))
        throw wrongEntry();
    return compareField(*field, alias, *op, typedValue(field->kind(), value), QStringLiteral("FREE"));
}

} // namespace vexa::framework
