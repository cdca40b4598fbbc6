#pragma once

#include "framework/filter/filteroperator.h"
#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class FilterDictionary;
struct FilterField;

/// At most this many fields take part in one filter.
constexpr int MaxFilterFields = 9;
/// The row limit of a filter that names none.
constexpr int DefaultMaxRecords = 1000;

/// One condition row as its editors hold it. A value is a number (0 is no
/// value), a date (invalid or null: no value) or a text (blank after
/// trimming: no value), by the field's kind.
struct FilterRow
{
    QString field;
    FilterOperator op = FilterOperator::Equal;
    QVariant first;
    /// Read only for "ARASINDA".
    QVariant second = {};
};

/// What the filter hands the list: its condition, and the row limit for the
/// list to bind to its LIMIT.
struct FilterResult
{
    platform::SqlCondition where;
    int maxRecords = DefaultMaxRecords;
};

/// The condition of `rows`, one per row that has a value, ANDed in order.
/// Values are bound; column names are the dictionary's. Numbers compare as
/// COALESCE(field, 0), texts as if NULL were the empty text, dates by whole
/// days with a NULL date before every day (docs/filter.md has the table). Throws UserError for more than
/// MaxFilterFields rows ("9 adetten fazla alan seçemezsiniz.") and for "ARASINDA" with a first value but no second;
/// DbError for a field the dictionary lacks.
platform::SqlCondition buildFilter(const FilterDictionary &fields, const QList<FilterRow> &rows);

/// `field op value` (the field qualified by `alias` when that is not blank)
/// for a value that is given, whatever it is (0 and the empty text
/// compare too): a number or a date for those kinds, a text for the others,
/// compared as buildFilter compares them, under placeholders that begin
/// with `prefix`. One value takes no "ARASINDA", and "İÇİNDE" is for texts
/// only (LogicError).
platform::SqlCondition compareField(const FilterField &field, const QString &alias, FilterOperator op,
                                    const QVariant &value, const QString &prefix);

/// `where` with the user's row filters added: YetkiKoduFiltre when the table
/// has the field YETKIKODU, then KasaKoduFiltre when it has KASAKOD (none
/// for the administrator).
platform::SqlCondition withRowFilters(const core::Session &session, const FilterDictionary &fields,
                                      const platform::SqlCondition &where);

} // namespace vexa::framework
