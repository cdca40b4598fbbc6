/*
 * Builds the list's SELECT in two steps: the fixed sales condition and the date range first, then
 * one equality per filled option, with the values kept as parameters beside the text.
 */
#include "stock/costlist/costliststatement.h"

#include "framework/lists/rangeconditions.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

framework::SqlStatement costListStatement(const CostListOptions &o)
{
    // COALESCE makes a null FISNO count as 0, so such lines are left out.
    SqlCondition where = SqlCondition(u"H.FISTURU = 'Satış' AND COALESCE(H.FISNO, 0) > 0"_s)
        && framework::dateRange(u"H.TARIH"_s, u"XTARIH"_s, o.from, o.to);
    const struct
    {
        const char *column;
        const QString &value;
    } equal[] = {{"H.KODU", o.account},      {"K.TEMSILCI", o.accountRepresentative}, {"F.PKODU", o.invoiceRepresentative},
                 {"H.STOKKOD", o.stock},     {"S.SGRUP1", o.stockGroup},              {"S.OK1", o.stockCode1},
                 {"S.OK2", o.stockCode2},    {"S.OK3", o.stockCode3},                 {"S.OK4", o.stockCode4}};
    // A blank or all-space option adds nothing. A filter on K, F or S also drops lines without a
    // matching joined row, since the LEFT JOIN leaves those columns null.
    for (const auto &e : equal)
        if (!e.value.trimmed().isEmpty())
            where = where && SqlCondition::equals(QLatin1String(e.column), e.value.trimmed());
    return {u"SELECT H.*, S.CINSI AS STOKADI, F.EVRAKNO AS FATEVRAKNO, F.PKODU AS FATPKODU, K.FIRMA "
            "FROM STOKHAR H LEFT JOIN STKFIS F ON F.FISNO = H.FISNO LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
            "LEFT JOIN KART K ON K.KODU = H.KODU"_s
                + where.where() + u" ORDER BY H.TARIH, H.REFNO"_s,
            where.params()};
}

} // namespace vexa::stock
