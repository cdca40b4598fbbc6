#pragma once

#include "platform/data/fieldtype.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::platform {

/// The conversions every field applies, in one place: what a field of each
/// type stores for a value it is given, and the text of a stored value.
namespace fieldvalue {

/// The range of an integer field: what the dictionary's I columns hold
/// (INTEGER, four bytes on PostgreSQL; SQLite would take eight).
constexpr qlonglong IntegerMin = -2147483648LL;
constexpr qlonglong IntegerMax = 2147483647LL;

/// `value` as a field of `type` stores it: QString (text, memo), double,
/// qlonglong, QDateTime, bool or QByteArray, and an invalid QVariant for
/// null (also for blank text given to a non-text field). Text given to a
/// number field may use the Turkish decimal comma with "." grouping
/// ("1.234,5") or a plain decimal point ("1234.5"); text given to a
/// date-time field may be ISO ("2026-12-15 14:30:00") or Turkish
/// ("15.12.2026 14:30"). A number field takes no NaN and no infinity; an
/// integer field no value outside IntegerMin … IntegerMax (a fraction is
/// rounded half away from zero first), on every backend alike.
/// std::nullopt when the value does not convert.
std::optional<QVariant> convert(const QVariant &value, FieldType type);

/// convert() in place, for reading many values: false (and `value` left as
/// it was) when the value does not convert.
bool normalize(QVariant &value, FieldType type);

/// What the user reads of a value field `label` does not take:
/// '"1e+308" değeri KDV alanına uygun değil'.
QString refusalText(const QVariant &value, const QString &label);

/// The text of a value stored by a field of `type`: numbers with the Turkish
/// decimal comma and no grouping ("1234,5"), date-times "dd.MM.yyyy
/// HH:mm:ss" (the date alone at midnight), booleans "True"/"False"; empty
/// for null.
QString text(const QVariant &stored, FieldType type);
/// text() of a stored integer and date-time (its civil milliseconds, as
/// civiltime.h counts them), for readers of a row store; a float's is
/// floatText().
QString integerText(qint64 value);
QString dateTimeText(qint64 civilMsecs);

/// True for the types whose values are text (text and memo).
inline bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

/// True for the types whose values are numbers (float and integer).
inline bool isNumber(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Integer;
}

} // namespace fieldvalue
} // namespace vexa::platform
