/*
 * Builds the SQL for two views of the invoices: totals per month, and the list of single invoices.
 * Both take their filters from invoiceConditions and read STKFIS with its account card, so the
 * same options select the same slips, except that only the list follows the chosen kind. Each
 * statement is returned with the parameters of the condition that is in its text.
 */
#include "invoicing/reports/invoiceanalysis.h"

#include "core/text/textroutines.h"
#include "invoicing/reports/reportconditions.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::SqlCondition;

namespace {

/// The sum of `amount` over the invoices of `kinds`, 0 when there is none.
QString sumOver(const QString &amount, const QStringList &kinds)
{
    // The kind names go into the text as quoted literals, not as parameters, so they must be fixed
    // names without an apostrophe. Two kinds give IN ('Satış', 'Gelir Faturası').
    return u"SUM(CASE WHEN A.FISTURU IN ('%1') THEN COALESCE(A.%2, 0.0) ELSE 0.0 END)"_s.arg(kinds.join(u"', '"_s), amount);
}

QString monthCase()
{
    // Month 3 adds WHEN 3 THEN '03-' followed by its name from AyAdi. There is no ELSE, so a slip
    // without a date has a null month.
    QString sql = u"CASE MONTH(A.TARIH)"_s;
    for (int month = 1; month <= 12; ++month)
        sql += u" WHEN %1 THEN '%2'"_s.arg(month).arg(analysisMonth(month));
    return sql + u" END"_s;
}

SqlCondition invoiceConditions(const InvoiceAnalysisOptions &o, const QString &kind)
{
    // The second argument of each range is a name of its own, which keeps the four ranges apart
    // within one statement.
    SqlCondition where = dateRange(u"A.TARIH"_s, u"TARIH"_s, o.from, o.to)
        && dateRange(u"A.SEVKTAR"_s, u"SEVKTAR"_s, o.dispatchFrom, o.dispatchTo)
        && textRange(u"A.EVRAKNO"_s, u"EVRAKNO"_s, o.numberFrom, o.numberTo)
        && textRange(u"A.KODU"_s, u"KODU"_s, o.accountFrom, o.accountTo);
    // The entries refer to the texts in `o` without copying them, which holds because `o` outlives
    // this local table. An empty text sets no filter.
    const struct
    {
        const char *column;
        const QString &value;
    } equal[] = {{"A.OK1", o.code1},         {"A.OK2", o.code2},         {"B.OZELKOD1", o.accountCode1},
                 {"B.OZELKOD2", o.accountCode2}, {"B.OZELKOD3", o.accountCode3}, {"A.DOVKOD", o.currency}};
    for (const auto &e : equal)
        if (!e.value.isEmpty())
            where = where && SqlCondition::equals(QLatin1String(e.column), e.value);
    // Without a kind the rows are limited to the eight invoice kinds, since STKFIS also holds
    // transfers, counts and production slips.
    if (kind.isEmpty()) {
        QVariantList kinds;
        for (const QString &k : invoiceAnalysisKinds())
            kinds << k;
        where = where && SqlCondition::in(u"A.FISTURU"_s, kinds);
    } else {
        where = where && SqlCondition::equals(u"A.FISTURU"_s, kind);
    }
    // The rate is typed text: "18" filters on FKDV 18, while a blank, "0" or text that is no whole
    // number reads as 0 and leaves all rates in.
    if (const int rate = o.vatRate.trimmed().toInt(); rate != 0)
        where = where && SqlCondition::equals(u"A.FKDV"_s, rate);
    return where;
}

// The left join keeps slips without a KART row, though a filter on B.OZELKOD1 to 3 drops them.
const QString Join = u" FROM STKFIS A LEFT JOIN KART B ON B.KODU = A.KODU"_s;

} // namespace

const QStringList &invoiceAnalysisKinds()
{
    static const QStringList kinds{u"Alış"_s,           u"Satış"_s,          u"İade alınan"_s,    u"İade verilen"_s,
                                   u"Konsinye giriş"_s, u"Konsinye çıkış"_s, u"Gider Faturası"_s, u"Gelir Faturası"_s};
    return kinds;
}

QString analysisMonth(int month)
{
    // The month is padded to two digits, so the texts also sort in calendar order: "02-" comes
    // before "10-".
    return u"%1-%2"_s.arg(month, 2, 10, QLatin1Char('0')).arg(core::AyAdi(month));
}

framework::SqlStatement invoiceAnalysisStatement(const InvoiceAnalysisOptions &o)
{
    // The choice affects the totals per kind and FTOP; the VAT columns read KDVTOP either way.
    const QString x = o.withoutVat ? u"ARATUTAR"_s : u"GENTOP"_s;
    const QString vatIn = u"SUM("_s + amountOfDirection("KDVTOP", true) + u')';
    const QString vatOut = u"SUM("_s + amountOfDirection("KDVTOP", false) + u')';
    // Returns count by the way the goods move: those given back add to the gains, those received
    // back to the costs. Consignment slips pass the filter but enter none of these sums.
    const QString gains = sumOver(x, {u"Satış"_s, u"Gelir Faturası"_s, u"İade verilen"_s});
    const QString costs = sumOver(x, {u"Alış"_s, u"Gider Faturası"_s, u"İade alınan"_s});
    // The empty kind makes the monthly view cover all invoice kinds, whatever o.kind holds.
    const SqlCondition where = invoiceConditions(o, QString());
    // FKDV here is the outgoing VAT less the incoming, not the rate column A.FKDV that the filter
    // uses. Grouping is by month number alone, so a range over several years adds the same months
    // together.
    return {u"SELECT "_s + monthCase() + u" AS AY, "_s + vatIn + u" AS GKDV, "_s + vatOut + u" AS CKDV, "_s + vatOut
                + u" - "_s + vatIn + u" AS FKDV, "_s + sumOver(x, {u"Alış"_s}) + u" AS GTOP, "_s
                + sumOver(x, {u"İade alınan"_s}) + u" AS GITOP, "_s + sumOver(x, {u"Gider Faturası"_s})
                + u" AS GIDTOP, "_s + sumOver(x, {u"Satış"_s}) + u" AS CTOP, "_s + sumOver(x, {u"İade verilen"_s})
                + u" AS CITOP, "_s + sumOver(x, {u"Gelir Faturası"_s}) + u" AS GELTOP, "_s + gains + u" - "_s + costs
                + u" AS FTOP"_s + Join + where.where() + u" GROUP BY MONTH(A.TARIH) ORDER BY MONTH(A.TARIH)"_s,
            where.params()};
}

framework::SqlStatement invoiceListStatement(const InvoiceAnalysisOptions &o)
{
    const SqlCondition where = invoiceConditions(o, o.kind);
    // ARATUTAR is shown three ways, as incoming, outgoing and signed, while GENTOPC is in the
    // slip's own currency and so needs DOVKOD beside it. FISNO orders the slips of equal date.
    return {u"SELECT A.FISNO, A.TARIH, A.EVRAKNO, A.FISTURU, A.KODU, B.FIRMA, A.FKDV, A.KDVTOP, "_s
                + amountOfDirection("ARATUTAR", true) + u" AS ALISFAT, "_s + amountOfDirection("ARATUTAR", false)
                + u" AS SATISFAT, "_s + signedAmount("ARATUTAR") + u" AS ARATUTAR, "_s + signedAmount("GENTOPC")
                + u" AS GENTOPC, A.DOVKOD"_s + Join + where.where() + u" ORDER BY A.TARIH, A.FISNO"_s,
            where.params()};
}

} // namespace vexa::invoicing
