/*
 * Builds the SQL that ranks items, or items per customer, by the net quantity sold in a period,
 * and reads the design columns that extend it. The statement nests three selects: the inner one
 * sums invoice lines per key into sales and returns, the middle one subtracts them and joins the
 * stock card, the outer one filters and sorts. A design column enters the SQL text only after its
 * name has matched a key, a sum or a column of STOK.
 */
#include "stock/analysis/totalsales.h"

#include "core/dictionary/designdictionary.h"
#include "framework/lists/listlayout.h"
#include "framework/lists/rangeconditions.h"
#include "platform/usererror.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using platform::SqlCondition;

// The middle select computes these in any case, so they count as seen before the design's columns
// are gone through.
const QStringList ComputedColumns{u"XMIKTAR"_s, u"XTUTAR"_s, u"XTUTARD"_s};
// These have to match the aliases of the inner select, since they are taken from it as G.<name>.
const QStringList SumColumns{u"SMIKTAR"_s, u"IAMIKTAR"_s, u"STUTAR"_s, u"IATUTAR"_s, u"STUTARD"_s, u"IATUTARD"_s};

} // namespace

QString totalSalesDesign(TotalSalesBasis basis)
{
    return basis == TotalSalesBasis::Customer ? u"L_STOK_TOPLAMSATRAKAMCARI"_s : u"L_STOK_TOPLAMSATRAKAM"_s;
}

QStringList totalSalesDesignColumns(platform::Database &db, TotalSalesBasis basis)
{
    QStringList columns;
    const framework::ListLayout layout =
        framework::readListLayout(db, totalSalesDesign(basis), framework::ListGrid::View, framework::HistoryColumns::Omit);
    // An expression takes the place of the field name; totalSalesStatement then accepts it only if
    // it is a known column name.
    for (const framework::ListColumn &c : layout.columns)
        columns << (c.expression.isEmpty() ? c.field : c.expression);
    return columns;
}

framework::SqlStatement totalSalesStatement(platform::Database &db, const TotalSalesOptions &o, const QStringList &columns)
{
    const bool perCustomer = o.basis == TotalSalesBasis::Customer;
    const QStringList keys = perCustomer ? QStringList{u"STOKKOD"_s, u"KODU"_s} : QStringList{u"STOKKOD"_s};
    const QSet<QString> card = core::DesignDictionary::readTable(db, u"STOK"_s).tables.value(u"STOK"_s);
    QStringList selected;
    QSet<QString> seen(ComputedColumns.begin(), ComputedColumns.end());
    for (const QString &column : columns) {
        // Trimmed and in capitals, so " cinsi" and "CINSI" are one column and the second is
        // skipped; a repeated name would be ambiguous in the outer select.
        const QString name = column.trimmed().toUpper();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        // Keys are tested before the card: STOKKOD taken from G has a value even where the left
        // join finds no card.
        if (keys.contains(name) || SumColumns.contains(name))
            selected << u"G."_s + name;
        else if (card.contains(name))
            selected << u"S."_s + name;
        else
            throw platform::UserError(u"Liste tasarımında geçersiz alan: %1 (%2)"_s.arg(column.left(100), totalSalesDesign(o.basis)));
    }

    const QString sale = u"Satış"_s, returned = u"İade alınan"_s;
    SqlCondition where = SqlCondition(u"H.KAYNAK = 'F' AND H.FISTURU IN (:XSATIS, :XIADE)"_s,
                                      {{u"XSATIS"_s, sale}, {u"XIADE"_s, returned}})
        && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to) && framework::equalWhenGiven(u"H.STOKKOD"_s, o.stock);
    if (perCustomer)
        where = where && SqlCondition(u"H.KODU IS NOT NULL AND H.KODU <> ''"_s);
    // One pass sums both kinds side by side: sales of 10 and 5 and a return of 3 give SMIKTAR 15
    // and IAMIKTAR 3, hence XMIKTAR 12.
    const auto sumOf = [](const char *kind, const QString &value) {
        return u"SUM(CASE WHEN H.FISTURU = :%1 THEN COALESCE(%2, 0) ELSE 0 END)"_s.arg(QLatin1String(kind), value);
    };
    // Rounded as decimals, since PostgreSQL rounds no double to places.
    const auto rounded = [](const QString &sum) { return u"ROUND(CAST(%1 AS DECIMAL(20, 6)), 2)"_s.arg(sum); };
    // Each line is converted at its own date before summing; rounding comes after the sum, so line
    // fractions are not lost one by one.
    const QString dollars = u"paracevir(:XYEREL, :XDOLAR, H.TARIH, H.NETTUTAR)"_s;
    QStringList grouped;
    for (const QString &key : keys)
        grouped << u"H."_s + key;
    const QString inner = u"SELECT "_s + grouped.join(u", "_s) + u", "_s + sumOf("XSATIS", u"H.MIKTAR"_s) + u" AS SMIKTAR, "_s
        + sumOf("XIADE", u"H.MIKTAR"_s) + u" AS IAMIKTAR, "_s + sumOf("XSATIS", u"H.NETTUTAR"_s) + u" AS STUTAR, "_s
        + sumOf("XIADE", u"H.NETTUTAR"_s) + u" AS IATUTAR, "_s + rounded(sumOf("XSATIS", dollars)) + u" AS STUTARD, "_s
        + rounded(sumOf("XIADE", dollars)) + u" AS IATUTARD FROM STOKHAR H"_s + where.where() + u" GROUP BY "_s
        + grouped.join(u", "_s);

    // These stand in the WHERE after the left join, so with a group or brand given, items without
    // a card drop out.
    const SqlCondition cardWhere = framework::equalWhenGiven(u"S.SGRUP1"_s, o.group) && framework::equalWhenGiven(u"S.MARKA"_s, o.brand);
    const QString middle = u"SELECT G.SMIKTAR - G.IAMIKTAR AS XMIKTAR, G.STUTAR - G.IATUTAR AS XTUTAR, "
                           "G.STUTARD - G.IATUTARD AS XTUTARD"_s
        + (selected.isEmpty() ? QString() : u", "_s + selected.join(u", "_s)) + u" FROM ("_s + inner
        + u") G LEFT JOIN STOK S ON S.STOKKOD = G.STOKKOD"_s + cardWhere.where();

    platform::SqlParams params = where.params();
    params.append({u"XYEREL"_s, o.localCurrency});
    params.append({u"XDOLAR"_s, u"D"_s});
    params.append(cardWhere.params());
    // The extra level lets WHERE and ORDER BY use the alias XMIKTAR. An item returned as often as
    // sold has 0 and is not listed.
    return {u"SELECT * FROM ("_s + middle + u") T WHERE T.XMIKTAR > 0 ORDER BY T.XMIKTAR DESC"_s, params};
}

} // namespace vexa::stock
