/*
 * Describes which table, key and filter stand behind the code columns of a quotation line.
 * quotationCodeColumns gives the fixed set of rules for codes, including what happens when one is
 * missing; quotationLineLookup builds the lookup for a single column, narrowed by the line's stock
 * or account where needed. The two tables are separate and differ in places, so a change to a
 * column may be needed in both.
 */
#include "quotations/document/quotationcodecolumns.h"

#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using Column = invoicing::SlipCodeColumn;
using platform::SqlCondition;

// The span points into a static array, so it stays valid after the call.
std::span<const invoicing::SlipCodeColumn> quotationCodeColumns()
{
    using F = Column::Filter;
    using M = Column::Missing;
    // The fifth value is the OKOD group and is filled only for F::Group. PRJNO alone sets the last
    // flag; the other rows leave it at its default.
    static const Column columns[] = {
        {u"PRJNO"_s, u"TEKPROJE"_s, u"PRJNO"_s, F::None, {}, M::Offer, true},
        {u"DOVKOD"_s, u"DOVIZ"_s, u"DOVKOD"_s, F::None, {}, M::Offer},
        {u"PKODU"_s, u"PERS"_s, u"PKODU"_s, F::None, {}, M::Offer},
        {u"OZELKOD"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"STHAR"_s, M::Refuse},
        {u"FOZELKOD"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"MOKOD1"_s, M::Refuse},
        {u"FIRMA"_s, u"KART"_s, u"KODU"_s, F::None, {}, M::Refuse},
        {u"TEKGRUP"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"TEKHARGRUP"_s, M::Offer},
        {u"TEKGRUP1"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"STOKTEKGRUP1"_s, M::Offer},
        {u"ADRESKOD"_s, u"KARTADRES"_s, u"ADRESKOD"_s, F::Account, {}, M::Offer},
        {u"MODEL"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"BOYLER"_s, M::Refuse},
        {u"URUN"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"BRULOR"_s, M::Refuse},
    };
    return columns;
}

// Column names match regardless of case, and a column not in the table, such as FIRMA, gives
// nullopt. For "birim" and stock "A1" the result is STOKBIRIM limited to STOKKOD "A1", with BIRIM
// as key.
std::optional<core::CodeLookup> quotationLineLookup(const QString &column, const QString &stockCode, const QString &account)
{
    enum class Filter { None, Group, Stock, Account, Open, Sales };
    static const struct
    {
        QString column;
        QString table;
        QString key;
        Filter filter;
        QString group;
    } lookups[] = {
        {u"STOKKOD"_s, u"STOK"_s, u"STOKKOD"_s, Filter::None, {}},
        {u"BIRIM"_s, u"STOKBIRIM"_s, u"BIRIM"_s, Filter::Stock, {}},
        {u"PRJNO"_s, u"TEKPROJE"_s, u"PRJNO"_s, Filter::Open, {}},
        {u"DOVKOD"_s, u"DOVIZ"_s, u"DOVKOD"_s, Filter::None, {}},
        {u"PKODU"_s, u"PERS"_s, u"PKODU"_s, Filter::Sales, {}},
        {u"OZELKOD"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"STHAR"_s},
        {u"FOZELKOD"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"MOKOD1"_s},
        {u"TEKGRUP1"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"STOKTEKGRUP1"_s},
        {u"MODEL"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"BOYLER"_s},
        {u"URUN"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"BRULOR"_s},
        {u"TEKGRUP"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"TEKHARGRUP"_s},
        {u"MAHAL"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"TEKHARMAHAL"_s},
        {u"ADRESKOD"_s, u"KARTADRES"_s, u"ADRESKOD"_s, Filter::Account, {}},
        {u"SVTQBIRIM"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"STOKBIRIM"_s},
        {u"SVTHBIRIM"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"STOKBIRIM"_s},
        {u"SVTNBIRIM"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"STOKBIRIM"_s},
        {u"SVTP2BIRIM"_s, u"OKOD"_s, u"OKOD"_s, Filter::Group, u"STOKBIRIM"_s},
    };
    for (const auto &l : lookups) {
        if (l.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        // Stays a default condition for Filter::None.
        SqlCondition filter;
        switch (l.filter) {
        case Filter::None:
            break;
        case Filter::Group:
            filter = SqlCondition::equals(u"FALAN"_s, l.group);
            break;
        case Filter::Stock:
            filter = SqlCondition::equals(u"STOKKOD"_s, stockCode);
            break;
        case Filter::Account:
            filter = SqlCondition::equals(u"KODU"_s, account);
            break;
        // A NULL in KAPALI counts as 'H', so the row stays in the list; comparing NULL directly
        // with 'E' would drop it.
        case Filter::Open:
            filter = SqlCondition(u"COALESCE(KAPALI, 'H') <> 'E'"_s);
            break;
        case Filter::Sales:
            filter = SqlCondition::equals(u"SATELEMAN"_s, u"E"_s);
            break;
        }
        // The key column fills both of the last two members.
        return core::CodeLookup{l.table, filter, l.key, l.key};
    }
    return std::nullopt;
}

} // namespace vexa::quotations
