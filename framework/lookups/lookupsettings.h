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
    /// Where XlFilter was written, named when it is refused; empty: the
    /// lookup of the table.
    QString filterDesign;

    static LookupSettings of(const core::CodeLookup &lookup)
    {
        return {lookup.table, QString(), lookup.filter, lookup.order, lookup.key, QString()};
    }

    bool isColourField() const { return table.toUpper() == QLatin1String("XCOLOR"); }

    /// The lookup list's request: these settings, `record` for the
    /// filter's placeholders and `searchText` in the search box.
    LookupRequest request(const platform::Dataset *record, const QString &searchText) const
    {
        LookupRequest r;
        r.table = table;
        r.filter = filter;
        r.filterDesign = filterDesign;
        r.condition = condition;
        r.order = order;
        r.keyField = key;
        r.dataset = record;
        r.searchText = searchText;
        return r;
    }
};

/// The lookup settings as a lookup edit publishes them (its XlTable,
/// XlFilter, XlOrder and XlKey properties read and write these).
class LookupSettingsAccess
{
public:
    QString XlTable() const { return m_settings.table; }
    void setXlTable(const QString &table) { m_settings.table = table; }
    QString XlFilter() const { return m_settings.filter; }
    void setXlFilter(const QString &filter) { m_settings.filter = filter; }
    /// Where XlFilter was written (LookupSettings::filterDesign).
    void setFilterDesign(const QString &design) { m_settings.filterDesign = design; }
    QString XlOrder() const { return m_settings.order; }
    void setXlOrder(const QString &order) { m_settings.order = order; }
    QString XlKey() const { return m_settings.key; }
    void setXlKey(const QString &key) { m_settings.key = key; }
    /// Table, order, key and the bound filter of a code lookup (XlFilter
    /// becomes empty).
    void setCodeLookup(const core::CodeLookup &lookup) { m_settings = LookupSettings::of(lookup); }
    const LookupSettings &lookupSettings() const { return m_settings; }

protected:
    LookupSettings m_settings;
};

} // namespace vexa::framework
