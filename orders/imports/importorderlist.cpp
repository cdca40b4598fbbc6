/*
 * Builds the import order list as one grouped statement. Two conditions are prepared first, one
 * for the subquery that finds the purchase price and one for the order lines; both go into the
 * text, and their parameters are joined into one set.
 */
#include "orders/imports/importorderlist.h"

#include "framework/lists/rangeconditions.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::SqlCondition;

framework::SqlStatement importOrderListStatement(const ImportOrderListOptions &options)
{
    // X.STOKKOD = H.STOKKOD ties the subquery to the item of the outer group. Its dates are bound
    // as XTARIH, apart from TARIH of the order lines, so that the joined parameters keep distinct
    // names.
    const SqlCondition purchases = SqlCondition(u"X.STOKKOD = H.STOKKOD AND X.FISTURU = :ALIS"_s, {{u"ALIS"_s, u"Alış"_s}})
                                   && framework::dateRange(u"X.TARIH"_s, u"XTARIH"_s, options.from, options.to);
    const SqlCondition lines = SqlCondition(u"M.FISTURU2 = :ITHALAT"_s, {{u"ITHALAT"_s, u"T"_s}})
                               && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, options.from, options.to)
                               && framework::textRange(u"S.STOKKOD"_s, u"STOKKOD"_s, options.stockFrom.trimmed(),
                                                       options.stockTo.trimmed())
                               && framework::textRange(u"M.KODU"_s, u"KODU"_s, options.accountFrom.trimmed(),
                                                       options.accountTo.trimmed());
    platform::SqlParams params = purchases.params();
    params += lines.params();
    // Grouping includes the unit, so an item ordered in both KG and AD gives two rows, each with
    // the same XNETFIYAT.
    return {u"SELECT H.STOKKOD, S.CINSI, H.BIRIM, SUM(H.MIKTAR) AS MIKTAR, "
            "SUM(COALESCE(H.TESLIMEDILEN, 0)) AS TESLIMEDILEN, "
            "COALESCE((SELECT MIN(X.NETFIYAT) FROM STOKHAR X"_s
                + purchases.where()
                + u"), 0) AS XNETFIYAT "
                  "FROM SIPH H INNER JOIN SIPM M ON M.SIPNO = H.SIPNO "
                  "INNER JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
                + lines.where() + u" GROUP BY H.STOKKOD, S.CINSI, H.BIRIM ORDER BY H.STOKKOD, H.BIRIM"_s,
            params};
}

} // namespace vexa::orders
