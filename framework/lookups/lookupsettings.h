#pragma once

#include "core/rights/codelookup.h"
#include "framework/lookups/lookuprequest.h"

#include <QString>

namespace vexa::framework {

/// What a lookup edit looks its code up in (its XlTable, XlFilter, XlOrder
/// and XlKey), and, for an edit set from a core::CodeLookup, the
/// condition whose values that lookup bound already.
struct LookupSettings
{
    /// XlTable; "XCOLOR" (in any case) makes a colour field.
    QString table;
    /// XlFilter: design text, whose `:NAME` placeholders take the values of
    /// the same-named fields of the edit's record.
    QString filter;
    /// Joined to `filter` with AND.
    platform::SqlCondition condition;
    QString order;
    QString key;

    static LookupSettings of(const core::CodeLookup &lookup)
    {
        return {lookup.table, QString(), lookup.filter, lookup.order, lookup.key};
    }

    bool isColourField() const { return table.toUpper() == QLatin1String("XCOLOR"); }

    /// The lookup list's request: these settings, `record` for the
    /// filter's placeholders and `searchText` in the search box.
    LookupRequest request(const platform::Dataset *record, const QString &searchText) const
    {
        LookupRequest r;
        r.table = table;
        r.filter = filter;
        r.condition = condition;
        r.order = order;
        r.keyField = key;
        r.dataset = record;
        r.searchText = searchText;
        return r;
    }
};

} // namespace vexa::framework
