/*
 * Builds one SQL statement that gives projects their computed totals beside their stored columns.
 * Figures holds the base query; projectFiguresStatement nests it, filters and limits it and
 * gathers the parameters, while figureColumns names the columns that were added.
 */
#include "quotations/projects/projectfigures.h"

#include "quotations/projects/projectparameters.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations::projects {

namespace {

// Each total is summed to one row per PRJNO before it is joined; joining the raw lines would
// multiply them, as 3 work lines and 2 quotation lines would make 6 rows. NULLIF avoids a division
// by zero: 30 worked of 40 estimated hours give 75, an estimate of 0 or null gives 0. Without
// lines CALSAAT, TEKLIFTOP, GIDERTOP and PLANSAAT stay null, while AMALIYET becomes 0.
const QString Figures = u"SELECT P.*, K.FIRMA, K.TELEFON, K.FAX, K.EMAIL, W.CALSAAT, Q.TEKLIFTOP, "
                        "COALESCE(C.AMALIYET, 0.0) AS AMALIYET, G.GIDERTOP, PL.PLANSAAT, "
                        "COALESCE(W.CALSAAT * 100 / NULLIF(P.TAHSAAT, 0), 0.0) AS XPRJTCORAN, "
                        "COALESCE(PL.PLANSAAT * 100 / NULLIF(P.TAHSAAT, 0), 0.0) AS XPRJPCORAN, "
                        "W.CALSAAT AS XPRJCALSURE "
                        "FROM TEKPROJE P "
                        "LEFT JOIN KART K ON K.KODU = P.KODU "
                        "LEFT JOIN (SELECT PRJNO, SUM(SURE) AS CALSAAT FROM TEKPRJSH GROUP BY PRJNO) W "
                        "ON W.PRJNO = P.PRJNO "
                        "LEFT JOIN (SELECT H.PRJNO, SUM(H.NETTUTAR) AS TEKLIFTOP FROM TEKHAR H "
                        "LEFT JOIN TEKLIF T ON T.FISNO = H.FISNO WHERE COALESCE(T.TEKKABUL, 'H') = 'E' "
                        "GROUP BY H.PRJNO) Q ON Q.PRJNO = P.PRJNO "
                        "LEFT JOIN (SELECT H.PRJNO, SUM(H.MIKTAR * paracevir(S.GIRPCNS, :YERELDOVIZ, H.TARIH, "
                        "S.GIRFIYAT)) AS AMALIYET FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                        "WHERE H.FISTURU = 'Satış' GROUP BY H.PRJNO) C ON C.PRJNO = P.PRJNO "
                        "LEFT JOIN (SELECT PRJNO, SUM(NETTUTAR) AS GIDERTOP FROM STOKHAR "
                        "WHERE FISTURU = 'Gider Faturası' GROUP BY PRJNO) G ON G.PRJNO = P.PRJNO "
                        "LEFT JOIN (SELECT PRJNO, SUM(MIKTAR) * :GUNSAAT AS PLANSAAT FROM TEKPRJPLN "
                        "GROUP BY PRJNO) PL ON PL.PRJNO = P.PRJNO"_s;

} // namespace

// These names must match the columns Figures selects beside P.*, so a column added there belongs
// here too.
QStringList figureColumns()
{
    return {u"FIRMA"_s,   u"TELEFON"_s,   u"FAX"_s,      u"EMAIL"_s,      u"CALSAAT"_s,    u"TEKLIFTOP"_s,
            u"AMALIYET"_s, u"GIDERTOP"_s, u"PLANSAAT"_s, u"XPRJTCORAN"_s, u"XPRJPCORAN"_s, u"XPRJCALSURE"_s};
}

framework::SqlStatement projectFiguresStatement(core::Session &session, const platform::SqlCondition &where,
                                                std::optional<int> maxRecords)
{
    framework::SqlStatement statement;
    statement.params = {{u"YERELDOVIZ"_s, session.slot<core::Formats>().DovKod1},
                        {u"GUNSAAT"_s, double(parameters::HoursPerPlannedDay.read(session))}};
    // The filter stands outside the derived table, so it can also test computed columns such as
    // CALSAAT.
    QString inner = u"SELECT * FROM ("_s + Figures + u") TEKPROJE"_s + where.where();
    statement.params += where.params();
    if (maxRecords) {
        // Ordering before the limit settles which projects remain: those with the lowest numbers.
        // Without a limit the statement sets no order.
        inner += u" ORDER BY PRJNO LIMIT :LISTE_ENCOK"_s;
        statement.params.append({u"LISTE_ENCOK"_s, *maxRecords});
    }
    statement.sql = u"SELECT * FROM ("_s + inner + u") TEKPROJE"_s;
    return statement;
}

} // namespace vexa::quotations::projects
