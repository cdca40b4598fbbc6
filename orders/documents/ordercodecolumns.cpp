/*
 * Keeps the one table of an order line's coded columns and hands it to the invoicing lookup, so
 * the lists offered and the codes accepted follow the same rows.
 */
#include "orders/documents/ordercodecolumns.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

using Column = invoicing::SlipCodeColumn;

std::span<const invoicing::SlipCodeColumn> orderCodeColumns()
{
    using F = Column::Filter;
    using M = Column::Missing;
    // A row names the line column, then the table and key field its code is sought in, then the
    // filter. Six columns share OKOD and differ only by group: a MARKA code is sought in group
    // PANEL, a MODEL code in BOYLER. The array is static because the returned span only points at
    // it.
    static const Column columns[] = {
        {u"DOVKOD"_s, u"DOVIZ"_s, u"DOVKOD"_s},
        {u"RENKKOD"_s, u"RENK"_s, u"RENKKOD"_s},
        {u"OZELKOD"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"STHAR"_s},
        {u"ISLEMKOD"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"ISLEM"_s},
        {u"MARKA"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"PANEL"_s},
        {u"MODEL"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"BOYLER"_s},
        {u"URUN"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"BRULOR"_s},
        {u"DONEM"_s, u"OKOD"_s, u"OKOD"_s, F::Group, u"DONEM"_s},
        {u"RAFKODU"_s, u"STOKRAF"_s, u"RAFKODU"_s},
        {u"LOTNO"_s, u"STOKLOT"_s, u"LOTNO"_s, F::Item},
        {u"ADRESKOD"_s, u"KARTADRES"_s, u"ADRESKOD"_s, F::Account},
        {u"PRJNO"_s, u"TEKPROJE"_s, u"PRJNO"_s, F::None, {}, M::Offer, true},
        {u"ITHKODU"_s, u"ITHM"_s, u"ITHKODU"_s, F::None, {}, M::Offer, true},
    };
    return columns;
}

std::optional<core::CodeLookup> orderLineLookup(core::Session &session, const QString &column, const QString &stockCode,
                                                const QString &account)
{
    return invoicing::slipLineLookup(session, column, QString(), stockCode, account, orderCodeColumns());
}

} // namespace vexa::orders
