/*
 * Builds the SQL of two stock lists as text with its bound parameters; nothing is run here. The
 * filters become SqlConditions, and joining them with && carries text and parameters along
 * together. The first list looks for cards that have no matching movement line, the second sums
 * the lines by direction and keeps the groups with a balance.
 */
#include "stock/analysis/depotlists.h"

#include "framework/lists/rangeconditions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

namespace {

/// Σ MIKTAR × BCARPAN of the lines of direction `gc`, 0 without any.
QString quantityOf(const char *gc)
{
    // `gc` goes into the text unbound, so pass constants only. A missing BCARPAN counts as 1: an
    // incoming 3 without one adds 3, with a factor of 12 it adds 36.
    return u"SUM(CASE WHEN H.GC = '%1' THEN COALESCE(H.MIKTAR, 0.0) * COALESCE(H.BCARPAN, 1.0) ELSE 0.0 END)"_s.arg(
        QLatin1String(gc));
}

} // namespace

// The empty name for All makes equalWhenGiven drop the FISTURU condition.
QString nonMovingKindName(NonMovingKind kind)
{
    switch (kind) {
    case NonMovingKind::Sales:
        return u"Satış"_s;
    case NonMovingKind::Purchases:
        return u"Alış"_s;
    case NonMovingKind::All:
        break;
    }
    return {};
}

framework::SqlStatement nonMovingStockStatement(const NonMovingStockOptions &o, const QString &columnList)
{
    // With reference 31 March 2024 and 90 days the window starts on 1 January 2024.
    const int days = std::min(o.days, NonMovingMaxDays);
    // The kind is tested inside the subquery, so with Sales a card that was bought but not sold in
    // the window is still listed.
    SqlCondition moved = SqlCondition(u"H.STOKKOD = STOK.STOKKOD"_s)
        && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.reference.addDays(-days), o.reference)
        && framework::equalWhenGiven(u"H.FISTURU"_s, nonMovingKindName(o.kind));
    // NOT EXISTS rather than NOT IN: a line without a stock code would
    // otherwise empty the whole list.
    const SqlCondition where = SqlCondition(u"NOT EXISTS (SELECT 1 FROM STOKHAR H WHERE "_s + moved.sql() + u")"_s,
                                            moved.params())
        && framework::textRange(u"STOK.STOKKOD"_s, u"S"_s, o.stockFrom, o.stockTo)
        && framework::equalWhenGiven(u"STOK.SGRUP1"_s, o.group) && framework::equalWhenGiven(u"STOK.OK1"_s, o.code1)
        && framework::equalWhenGiven(u"STOK.OK2"_s, o.code2) && framework::equalWhenGiven(u"STOK.OK3"_s, o.code3);
    // The column list becomes part of the SQL text as it stands, unlike the filter values, which
    // are bound.
    const QString columns = columnList.trimmed().isEmpty() ? u"*"_s : columnList;
    return {u"SELECT "_s + columns + u" FROM STOK"_s + where.where(), where.params()};
}

framework::SqlStatement customerDepotStatement(const CustomerDepotOptions &o)
{
    const SqlCondition where = framework::textRange(u"H.DEPOKOD"_s, u"DKODU"_s, o.depotFrom, o.depotTo)
        && framework::equalWhenGiven(u"H.STOKKOD"_s, o.stock)
        && framework::textRange(u"H.ADRESKOD"_s, u"ADRESKOD"_s, o.addressFrom, o.addressTo)
        && framework::textRange(u"H.KODU"_s, u"KODU"_s, o.accountFrom, o.accountTo)
        && framework::equalWhenGiven(u"S.SGRUP1"_s, o.group);
    // Both sums are repeated in full for BAKIYE and HAVING instead of using their aliases. In
    // floating point 0.1 + 0.2 in and 0.3 out leave about 0.00000000000000006, which the HAVING
    // limit treats as zero.
    const QString in = quantityOf("G"), out = quantityOf("C");
    // Sums of fractions that cancel out are not exactly zero.
    return {u"SELECT H.DEPOKOD, H.STOKKOD, COALESCE(H.KODU, '') AS KODU, D.DEPOADI, S.CINSI, S.USTOKKOD, "
            "COALESCE(K.FIRMA, '') AS FIRMA, "_s
                + in + u" AS GMIKTAR, "_s + out + u" AS CMIKTAR, "_s + in + u" - "_s + out
                + u" AS BAKIYE FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                  "LEFT JOIN DEPO D ON D.DEPOKOD = H.DEPOKOD LEFT JOIN KART K ON K.KODU = H.KODU"_s
                + where.where()
                + u" GROUP BY H.DEPOKOD, H.STOKKOD, COALESCE(H.KODU, ''), D.DEPOADI, S.CINSI, COALESCE(K.FIRMA, ''), "
                  "S.USTOKKOD HAVING ABS("_s
                + in + u" - "_s + out + u") > 0.0000001 ORDER BY H.DEPOKOD, H.STOKKOD, COALESCE(H.KODU, '')"_s,
            where.params()};
}

} // namespace vexa::stock
