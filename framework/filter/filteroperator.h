#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vexa::framework {

enum class FilterFieldKind;

/// The operators of a condition row; the design's texts are what the
/// operator box shows and what stored filters keep.
enum class FilterOperator {
    Between, ///< "ARASINDA": the first value to the second
    Contains, ///< "İÇİNDE": text fields only
    Greater, ///< ">"
    Less, ///< "<"
    Equal, ///< "="
    GreaterOrEqual, ///< ">="
    LessOrEqual, ///< "<="
    NotEqual, ///< "<>"
};

QString operatorText(FilterOperator op);
/// The operator of a text, exactly as operatorText gives it, or none.
std::optional<FilterOperator> operatorFromText(const QString &text);
/// The operators a field of `kind` offers, in the operator box's order.
QList<FilterOperator> operatorsFor(FilterFieldKind kind);
/// A new row's operator: "ARASINDA" for numbers and dates, "İÇİNDE" for text.
FilterOperator defaultOperator(FilterFieldKind kind);

} // namespace vexa::framework
