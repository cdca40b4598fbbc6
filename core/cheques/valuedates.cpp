/*
 * Shifts a date by the day count kept in VALOR of the account's KART row, as a date or as SQL
 * text.
 */
#include "core/cheques/valuedates.h"

#include "core/dictionary/sqlliterals.h"
#include "core/session/session.h"

namespace vexa::core {

QDate ValorTarihi(Session &session, const QString &accountCode, const QDate &date)
{
    const QVariant valor = session.DBConn.scalar(QStringLiteral("SELECT VALOR FROM KART WHERE KODU = :KODU LIMIT 1"),
                                                 {{QStringLiteral("KODU"), accountCode}});
    bool whole = false;
    const int days = valor.toString().trimmed().toInt(&whole);
    // Text that is no whole number, blank included, leaves the date as it is; "30" adds thirty
    // days.
    return whole ? date.addDays(days) : date;
}

QString ValorTarihSql(Session &session, const QString &accountCode, const QDate &date)
{
    return SqlTarih(ValorTarihi(session, accountCode, date));
}

} // namespace vexa::core
