/*
 * Builds the single SQL statement behind the quotation cost report, together with the list of
 * states the report can filter by. The statement is nested from the inside out: converted line
 * figures, their sums per quotation, the header and account columns joined on, and finally the
 * profit figures. Line conditions go into the innermost query and header conditions into the
 * joined one, so each filter applies where its table alias exists. Nothing is run here; the caller
 * gets the text and its parameters.
 */
#include "quotations/tools/costreport/quotationcostreport.h"

#include "quotations/quotationsmessages.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/lists/rangeconditions.h"

using namespace Qt::StringLiterals;
using vexa::platform::SqlCondition;

namespace vexa::quotations {

const QList<QuotationCostState> &quotationCostStates()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. A
    // window can use an entry's position as its combo box index, so the order matters.
    static const QList<QuotationCostState> states{
        {u"Tamamı"_s, {}},
        {u"Takipte"_s, u"TAKIPTE"_s},
        {u"Vazgeçildi"_s, u"VAZGECILDI"_s},
        {u"Rakip Sattı"_s, u"RAKIPSAT"_s},
        {u"Kabul Edildi"_s, u"TEKKABUL"_s},
        {u"Eş Teklif"_s, u"ESTEKLIF"_s},
    };
    return states;
}

framework::SqlStatement quotationCostStatement(core::Session &session, const QuotationCostOptions &o)
{
    const SqlCondition lines = SqlCondition(u"H.FISTURU = :FISTURU"_s, {{u"FISTURU"_s, messages::Given}})
                               && SqlCondition(u"COALESCE(H.REFNOK, 0) = 0"_s)
                               && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to);
    // An empty or unknown stateFlag matches no entry below and adds no condition. "TAKIPTE" adds
    // T.TAKIPTE = :DURUM with "E" bound.
    SqlCondition headers = framework::equalWhenGiven(u"T.KODU"_s, o.account);
    // The flag's column is one of quotationCostStates(), never the caller's text.
    for (const QuotationCostState &state : quotationCostStates())
        if (!state.flag.isEmpty() && state.flag == o.stateFlag)
            headers = headers && SqlCondition(u"T."_s + state.flag + u" = :DURUM"_s, {{u"DURUM"_s, u"E"_s}});
    const platform::SqlParams currencies{{u"YEREL"_s, session.slot<core::Formats>().DovKod1}, {u"RAPOR"_s, o.currency}};
    // %1 stands twice in the pattern and one arg() fills both, so the converted total keeps its
    // column's name. A null total converts as 0.
    const auto header = [](const char *column) {
        return u"paracevir(:YEREL, :RAPOR, T.TARIH, COALESCE(T.%1, 0.0)) AS %1"_s.arg(QLatin1String(column));
    };
    // Each line's figures in the report currency at the line's date: its
    // net amount, and what its goods cost on their card (a line without a
    // card costs nothing).
    const QString perLine = u"SELECT H.FISNO, paracevir(COALESCE(H.DOVKOD, ''), :RAPOR, H.TARIH, H.NETTUTARD) AS NET, "
                            "CASE WHEN S.STOKKOD IS NULL THEN 0.0 ELSE paracevir(COALESCE(S.GIRPCNS, ''), :RAPOR, H.TARIH, "
                            "COALESCE(S.GIRFIYAT, 0.0)) * COALESCE(H.MIKTAR, 0.0) * COALESCE(H.BCARPAN, 1.0) END AS MALIYET, "
                            "COALESCE(S.MASRAFYUZDE, 0.0) AS MASRAF FROM TEKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
                            + lines.where();
    // Expense is worked out per line before summing, because each card has its own percentage: a
    // cost of 200 at 5 adds 10 to ALISMASRAF.
    const QString perQuotation = u"SELECT L.FISNO, COALESCE(SUM(L.NET), 0.0) AS NETTUTAR, COALESCE(SUM(L.MALIYET), 0.0) AS GIRFIYAT, "
                                 "COALESCE(SUM(L.MALIYET * L.MASRAF / 100.0), 0.0) AS ALISMASRAF FROM ("_s
                                 + perLine + u") L GROUP BY L.FISNO"_s;
    // The inner join drops quotations without a line that met the conditions. The left join keeps
    // those whose account has no card, with FIRMA null.
    const QString quotations = u"SELECT T.FISNO, T.KODU, T.TARIH, T.EVRAKNO, T.HAZIRLAYAN, T.OK1, K.FIRMA, "_s
                               + header("TOPTUTAR") + u", "_s + header("ISKTUTAR") + u", "_s + header("ARATUTAR") + u", "_s
                               + header("GENTOP")
                               + u", M.NETTUTAR, M.GIRFIYAT, M.ALISMASRAF, M.GIRFIYAT + M.ALISMASRAF AS ALISNET FROM ("_s
                               + perQuotation
                               + u") M JOIN TEKLIF T ON T.FISNO = M.FISNO LEFT JOIN KART K ON K.KODU = T.KODU"_s
                               + headers.where();
    // With ARATUTAR 200 and ALISNET 150, KAR is 50, KARY 25 and KARNORM 0.25. The CASE keeps a
    // zero or negative ARATUTAR out of the division. Parameters are matched by name, so one RAPOR
    // entry serves every :RAPOR in the nested text.
    return {u"SELECT X.*, X.ARATUTAR - X.ALISNET AS KAR, "
            "CASE WHEN X.ARATUTAR > 0 THEN (X.ARATUTAR - X.ALISNET) / X.ARATUTAR * 100.0 ELSE 100.0 END AS KARY, "
            "CASE WHEN X.ARATUTAR > 0 THEN 1.0 - X.ALISNET / X.ARATUTAR ELSE 100.0 END AS KARNORM FROM ("_s
                + quotations + u") X ORDER BY X.FISNO"_s,
            lines.params() + currencies + headers.params()};
}

} // namespace vexa::quotations
