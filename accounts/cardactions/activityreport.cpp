/*
 * Gathers everything the activity report prints about one account through three separate queries
 * on the session's connection, with the account code bound as a parameter. The reads don't depend
 * on each other: a code without a KART row leaves the card's strings empty, yet its notes and
 * activities are still collected.
 */
#include "accounts/cardactions/activityreport.h"

#include "core/dictionary/tabledictionary.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "printing/text/rtfreader.h"

namespace vexa::accounts {

using platform::SqlCondition;

ActivityReport readActivityReport(core::Session &session, const QString &kodu)
{
    platform::Database &db = session.DBConn;
    const platform::SqlParams code{{QStringLiteral("KODU"), kodu}};
    ActivityReport report;

    platform::Query card(db, QStringLiteral("SELECT KODU, FIRMA, YETKILI, ADRES, SEMT, SEHIR, TELEFON, TELEFON2, FAX"
                                            " FROM KART WHERE KODU = :KODU"));
    card.exec(code);
    if (card.next()) {
        const auto text = [&card](int i) { return card.value(i).toString(); };
        // Filled by position, so the SELECT's column order must match the member order of
        // ActivityReportCard; text(8) is FAX.
        report.card = {text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8)};
    }

    platform::Query notes(db, QStringLiteral("SELECT YAZI FROM NOTYAZ WHERE YAZIKODU = :KODU ORDER BY NOTNO"));
    notes.exec(code);
    while (notes.next())
        report.notes << notes.value(0).toString();

    // The activities carry the user's authorisation codes once their table has the column.
    SqlCondition where = SqlCondition::equals(QStringLiteral("KODU"), kodu);
    if (core::TableDictionary::read(db, QStringLiteral("GORUSMELER")).column(QStringLiteral("YETKIKODU")))
        where = where && core::YetkiKoduFiltre(session, QString());
    // The text has no WHERE of its own: where.where() supplies it, and where.params() must
    // accompany it. GORUSNO orders activities that share the same TARIH.
    platform::Query activities(db, QStringLiteral("SELECT TARIH, GORUSEN, GORUSULEN, HANGI_YOLLA, AKTIVITE, PAZDURUM, ACIKLAMA,"
                                                  " GORUSDETAY FROM GORUSMELER")
                                       + where.where() + QStringLiteral(" ORDER BY TARIH DESC, GORUSNO DESC"));
    activities.exec(where.params());
    while (activities.next()) {
        const auto text = [&activities](int i) { return activities.value(i).toString(); };
        // TARIH is read by name to stay a date-time, so the positional texts start at 1, GORUSEN,
        // and end at 7, GORUSDETAY.
        report.activities.append({activities.dateTime(QStringLiteral("TARIH")), text(1), text(2), text(3), text(4),
                                  text(5), text(6), printing::rtfToPlainText(text(7))});
    }
    return report;
}

} // namespace vexa::accounts
