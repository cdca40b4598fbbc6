/*
 * Maps operators to their texts and back and decides which of them a kind of field offers. Both
 * the search by text and the offered list walk AllOperators, so the two cover the same set.
 */
#include "framework/filter/filteroperator.h"

#include "framework/filter/filterdictionary.h"

#include <array>

namespace vexa::framework {

namespace {

// The order here is the order operatorsFor() returns. A new operator must be added here as well as
// to operatorText(), or its stored text will not be recognised.
constexpr std::array AllOperators
    = {FilterOperator::Between, FilterOperator::Contains,       FilterOperator::Greater,     FilterOperator::Less,
       FilterOperator::Equal,   FilterOperator::GreaterOrEqual, FilterOperator::LessOrEqual, FilterOperator::NotEqual};

bool isText(FilterFieldKind kind)
{
    return kind == FilterFieldKind::Text || kind == FilterFieldKind::Lookup;
}

} // namespace

QString operatorText(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Between: return QStringLiteral("ARASINDA");
    case FilterOperator::Contains: return QStringLiteral("İÇİNDE");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::Equal: return QStringLiteral("=");
    case FilterOperator::GreaterOrEqual: return QStringLiteral(">=");
    case FilterOperator::LessOrEqual: return QStringLiteral("<=");
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    }
    // Reached only by a value outside the enum.
    return QString();
}

std::optional<FilterOperator> operatorFromText(const QString &text)
{
    for (const FilterOperator op : AllOperators) {
        // Compared exactly: "arasında" or a text with a space around it gives none.
        if (operatorText(op) == text)
            return op;
    }
    return std::nullopt;
}

QList<FilterOperator> operatorsFor(FilterFieldKind kind)
{
    QList<FilterOperator> ops;
    for (const FilterOperator op : AllOperators) {
        // Numbers and dates get seven operators, texts and lookups all eight.
        if (op != FilterOperator::Contains || isText(kind))
            ops << op;
    }
    return ops;
}

FilterOperator defaultOperator(FilterFieldKind kind)
{
    return isText(kind) ? FilterOperator::Contains : FilterOperator::Between;
}

} // namespace vexa::framework
