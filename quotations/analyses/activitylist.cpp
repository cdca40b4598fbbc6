/*
 * Builds the statements that read quotations, their lines and their activities, and adds up a
 * loaded quotation set by currency. Nothing is executed here: the callers run the statements, and
 * the totals only read the dataset they are given.
 */
#include "quotations/analyses/activitylist.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

framework::SqlStatement activityQuotationsStatement(const platform::SqlCondition &filter, int maxRecords)
{
    // The filter sits inside the subselect, where TEKLIF is the only table, so a column such as
    // KODU, which KART also has, is not ambiguous.
    QString sql = u"SELECT Q.*, K.FIRMA AS FIRMA_ISMI, K.FIRMA AS XFIRMA, Y.GOREVI FROM (SELECT * FROM TEKLIF"_s
                  + filter.where() + u") Q LEFT JOIN KART K ON K.KODU = Q.KODU "
                                     "LEFT JOIN KART Y ON Y.USTKODU = Q.KODU AND Y.KODU = Q.GORUSULEN ORDER BY Q.FISNO"_s;
    platform::SqlParams params = filter.params();
    if (maxRecords > 0) {
        sql += u" LIMIT :AKTLIMIT"_s;
        params.append({u"AKTLIMIT"_s, maxRecords});
    }
    return {sql, params};
}

framework::SqlStatement quotationLinesStatement(double fisno)
{
    return {u"SELECT H.*, S.CINSI AS XSTOKADI FROM TEKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
            "WHERE H.FISNO = :FISNO ORDER BY H.REFNO"_s,
            {{u"FISNO"_s, fisno}}};
}

framework::SqlStatement quotationActivitiesStatement(double fisno)
{
    // The window passes 0 when no quotation is current. Without the COALESCE test, that 0 would
    // match activities stored with TEKLIFNO 0.
    return {u"SELECT G.*, P.ADSOYAD FROM GORUSMELER G LEFT JOIN PERS P ON P.PKODU = G.GORUSEN "
            "WHERE COALESCE(G.TEKLIFNO, 0) > 0 AND G.TEKLIFNO = :FISNO ORDER BY G.TARIH DESC, G.GORUSNO DESC"_s,
            {{u"FISNO"_s, fisno}}};
}

CurrencyTotals currencyTotals(const platform::Dataset &quotations, const std::array<QString, 4> &codes)
{
    CurrencyTotals totals{codes, {}};
    const platform::Field *currency = quotations.findField(u"DOVKOD"_s);
    const platform::Field *amount = quotations.findField(u"GENTOP"_s);
    if (!currency || !amount)
        return totals;
    for (int recNo = 1; recNo <= quotations.recordCount(); ++recNo) {
        const QString code = quotations.valueTextAt(recNo, currency->index()).trimmed();
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (!code.isEmpty() && code == codes[i]) {
                // The first equal code takes the amount, so a code entered twice among the four is
                // not counted twice. Amounts in a blank or other currency enter no sum.
                totals.sums[i] += quotations.floatAt(recNo, amount->index());
                break;
            }
    }
    return totals;
}

} // namespace vexa::quotations
