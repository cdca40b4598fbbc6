/*
 * Builds one grouped SELECT that spreads a year's movement lines over twelve month columns and a
 * total. monthlyKinds gives the slip kind that adds and the one that subtracts, and the options
 * decide the filters, joins, grouping and order. The parts are collected separately and joined at
 * the end, so a condition on K or F relies on the join chosen further down. The month bounds are
 * bound once and shared by the columns and the WHERE.
 */
#include "stock/analysis/monthlydistribution.h"

#include "core/text/textroutines.h"
#include "framework/lists/rangeconditions.h"
#include "platform/db/civiltime.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

std::pair<QString, QString> monthlyKinds(const QString &kind)
{
    // Only an exact "A" means purchases; an empty or lower-case kind gives sales.
    if (kind == u"A"_s)
        return {u"Alış"_s, u"İade verilen"_s};
    return {u"Satış"_s, u"İade alınan"_s};
}

framework::SqlStatement monthlyDistributionStatement(const MonthlyDistributionOptions &o)
{
    const auto [counted, subtracted] = monthlyKinds(o.kind);
    // Without a valid date the current year is used.
    const int year = (o.year.isValid() ? o.year : QDate::currentDate()).year();
    const QString measure = o.amounts ? u"COALESCE(H.NETTUTAR, 0.0)"_s : u"COALESCE(H.MIKTAR, 0.0)"_s;
    // Sales of 10 and returns of 3 give 7. The ELSE needs no test of its own, because the WHERE
    // admits just these two kinds.
    const QString signedMeasure =
        u"CASE WHEN H.FISTURU = :FISTURU THEN %1 ELSE -(%1) END"_s.arg(measure);

    platform::SqlParams params{{u"FISTURU"_s, counted}};
    QString columns;
    // Each month runs from its first day up to, but not including, the next month's first, so a
    // line late on 31 January still counts in January.
    for (int month = 1; month <= 12; ++month) {
        const QString name = u"AY%1"_s.arg(month);
        params.append({name, platform::civilDateTime(QDate(year, month, 1))});
        columns += u", SUM(CASE WHEN H.TARIH >= :AY%1 AND H.TARIH < :AY%2 THEN %3 ELSE 0.0 END) AS %4"_s.arg(
            QString::number(month), QString::number(month + 1), signedMeasure, core::AyAdi(month));
    }
    // Closes December and the year: for 2024 it is 1 January 2025.
    params.append({u"AY13"_s, platform::civilDateTime(QDate(year + 1, 1, 1))});
    columns += u", SUM("_s + signedMeasure + u") AS TOPLAM"_s;

    // COALESCE keeps lines without an ACIKLAMA, as NULL <> 'DEVİR' is not true in SQL.
    SqlCondition where = SqlCondition::in(u"H.FISTURU"_s, {counted, subtracted})
                         && SqlCondition(u"H.TARIH >= :AY1 AND H.TARIH < :AY13"_s)
                         && SqlCondition(u"COALESCE(H.ACIKLAMA, '') <> :DEVIR"_s, {{u"DEVIR"_s, u"DEVİR"_s}})
                         && SqlCondition(u"H.FISNO > 0"_s);
    if (!o.depot.isEmpty())
        where = where && SqlCondition::equals(u"H.DEPOKOD"_s, o.depot);
    const struct
    {
        const char *column;
        const QString &value;
    } equal[] = {{"S.SGRUP1", o.stockGroup}, {"S.MARKA", o.brand},        {"S.OK1", o.code1},
                 {"S.OK2", o.code2},         {"S.OK3", o.code3},          {"K.GRKOD", o.accountGroup},
                 {"K.BOLGEKOD", o.region},   {"F.PKODU", o.representative}};
    for (const auto &c : equal)
        if (!c.value.isEmpty())
            where = where && SqlCondition::equals(QLatin1String(c.column), c.value);
    if (!o.account.isEmpty())
        where = where && SqlCondition(u"COALESCE(H.KODU, '') = :KODU"_s, {{u"KODU"_s, o.account}});
    where = where && framework::textRange(u"H.STOKKOD"_s, u"STOKKOD"_s, o.stockFrom, o.stockTo);
    // The account range works for account rows only; the other layouts ignore it.
    if (o.rows == MonthlyRows::Account)
        where = where && framework::textRange(u"H.KODU"_s, u"KODU"_s, o.accountFrom, o.accountTo);
    if (o.rows == MonthlyRows::AccountGroup)
        where = where && SqlCondition(u"K.GRKOD IS NOT NULL AND K.GRKOD <> ''"_s);

    // KART is an inner join and drops lines whose account has no card, so stock rows take it only
    // when a filter needs K.
    const bool accounts = o.rows != MonthlyRows::Stock || !o.accountGroup.isEmpty() || !o.region.isEmpty();
    QString from = u" FROM STOKHAR H"_s;
    if (o.rows == MonthlyRows::Stock)
        from += u" INNER JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s;
    if (accounts)
        from += u" INNER JOIN KART K ON K.KODU = H.KODU"_s;
    if (!o.representative.isEmpty())
        from += u" INNER JOIN STKFIS F ON F.FISNO = H.FISNO"_s;

    QString head, tail;
    switch (o.rows) {
    case MonthlyRows::Stock:
        // The balance subquery has its own alias B, so neither the year nor the filters narrow it.
        head = u"SELECT H.STOKKOD, MAX(S.CINSI) AS CINSI, (SELECT SUM(CASE WHEN B.GC = 'G' THEN B.MIKTAR * B.BCARPAN "
               "WHEN B.GC = 'C' THEN -(B.MIKTAR * B.BCARPAN) ELSE 0.0 END) FROM STOKHAR B "
               "WHERE B.STOKKOD = H.STOKKOD) AS XSTOKBAKIYE"_s;
        tail = u" GROUP BY H.STOKKOD"_s;
        break;
    case MonthlyRows::Account:
        head = u"SELECT H.KODU, MAX(K.FIRMA) AS FIRMA, MAX(K.GRKOD) AS GRKOD"_s;
        tail = u" GROUP BY H.KODU"_s;
        break;
    case MonthlyRows::AccountGroup:
        // The empty KODU and FIRMA give group rows the same leading columns as account rows.
        head = u"SELECT '' AS KODU, '' AS FIRMA, K.GRKOD"_s;
        tail = u" GROUP BY K.GRKOD"_s;
        break;
    }
    // Counts lines, not amounts: a sale of 5 with a return of 5 stays with total 0, while returns
    // alone give no row.
    tail += u" HAVING SUM(CASE WHEN H.FISTURU = :FISTURU THEN 1 ELSE 0 END) > 0"_s;
    // The code settles the order of stocks with equal totals.
    if (o.rows == MonthlyRows::Stock)
        tail += o.byCode ? u" ORDER BY H.STOKKOD"_s : u" ORDER BY TOPLAM DESC, H.STOKKOD"_s;
    else if (o.rows == MonthlyRows::AccountGroup)
        tail += u" ORDER BY K.GRKOD"_s;

    const QString sql = head + columns + from + where.where() + tail;
    params << where.params();
    return {sql, params};
}

} // namespace vexa::stock
