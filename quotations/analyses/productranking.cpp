/*
 * Looks up a ranking mode by its code in a fixed table and builds the one SELECT that feeds that
 * mode's list. Modes "0" and "1" join quotation lines to their stock and header and sum MIKTAR per
 * stock item, while mode "2" turns the same line conditions into an exclusion over the stock
 * cards. The period and group conditions are therefore built once, ahead of the branch.
 */
#include "quotations/analyses/productranking.h"

#include "framework/lists/rangeconditions.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

constexpr RankingMode Modes[] = {
    {"0", "En Çok Teklif Verilen Ürünler", "", "L_TEKHSAT0"},
    {"1", "En Çok Satılan Ürünler", "Bu raporda, \"Teslim Edilen\" işaretli olan tekliflerin stokları listelenir.",
     "L_TEKHSAT1"},
    {"2", "Hiç Satılmayan Ürünler", "Bu raporda, hiç teklif verilmeyen stoklar listelenir.", "L_TEKHSAT2"},
};

} // namespace

const RankingMode *rankingMode(const QString &code)
{
    // The pointer returned leads into the static table, so callers may keep it or bind a reference
    // to it for the whole run.
    for (const RankingMode &mode : Modes)
        if (code == QLatin1String(mode.code))
            return &mode;
    return nullptr;
}

framework::SqlStatement rankingStatement(const RankingMode &mode, const RankingConditions &c)
{
    const QString code = QLatin1String(mode.code);
    const platform::SqlCondition lines = framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, c.dateFrom, c.dateTo)
                                         && framework::equalWhenGiven(u"S.SGRUP1"_s, c.stockGroup.trimmed());
    platform::SqlParams params;
    QString sql;
    if (code == u"2"_s) {
        // A single null STOKKOD in the subquery would make NOT IN true for no card and empty the
        // list, hence the IS NOT NULL.
        const platform::SqlCondition cards =
            framework::equalWhenGiven(u"K.SGRUP1"_s, c.stockGroup.trimmed())
            && platform::SqlCondition(u"K.STOKKOD NOT IN (SELECT H.STOKKOD FROM TEKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
                                          + (lines && platform::SqlCondition(u"H.STOKKOD IS NOT NULL"_s)).where() + u")"_s,
                                      lines.params());
        sql = u"SELECT K.STOKKOD, K.CINSI, K.ACIKLAMA, K.SGRUP1 FROM STOK K"_s + cards.where() + u" ORDER BY K.STOKKOD"_s;
        params = cards.params();
    } else {
        platform::SqlCondition where = lines;
        // The same text serves SELECT and GROUP BY, so a column added here stays grouped.
        QString columns = u"S.STOKKOD, S.CINSI, S.ACIKLAMA, S.SGRUP1, S.BIRIM"_s;
        if (code == u"1"_s) {
            columns += u", S.USTOKKOD"_s;
            where = where && platform::SqlCondition::equals(u"T.FISTURU"_s, u"Verilen"_s)
                    && platform::SqlCondition::equals(u"T.TESLIMEDILDI"_s, u"E"_s);
        } else {
            where = where && framework::equalWhenGiven(u"T.HAZIRLAYAN"_s, c.representative.trimmed());
        }
        sql = u"SELECT SUM(H.MIKTAR) AS MIKTAR, "_s + columns
              + u" FROM TEKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD JOIN TEKLIF T ON T.FISNO = H.FISNO"_s + where.where()
              + u" GROUP BY "_s + columns + u" ORDER BY SUM(H.MIKTAR) DESC, S.STOKKOD"_s;
        params = where.params();
    }
    // A limit of 0 or -5 is bound as 1.
    params.append({u"SAYI"_s, std::max(1, c.limit)});
    return {sql + u" LIMIT :SAYI"_s, params};
}

} // namespace vexa::quotations
