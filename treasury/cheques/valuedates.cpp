/*
 * Moves a date by the value days stored on an account's KART row, returning it as a date or as SQL
 * literal text.
 */
#include "treasury/cheques/valuedates.h"

#include "core/dictionary/sqlliterals.h"
#include "core/session/session.h"

namespace vexa::treasury {

QDate ValorTarihi(core::Session &session, const QString &accountCode, const QDate &date)
{
    const QVariant valor = session.DBConn.scalar(QStringLiteral("SELECT VALOR FROM KART WHERE KODU = :KODU LIMIT 1"),
                                                 {{QStringLiteral("KODU"), accountCode}});
    bool whole = false;
    // Text that is empty or not whole, such as "2.5", leaves whole false and the date unmoved; " 3
    // " turns 30 May into 2 June.
    const int days = valor.toString().trimmed().toInt(&whole);
    return whole ? date.addDays(days) : date;
}

QString ValorTarihSql(core::Session &session, const QString &accountCode, const QDate &date)
{
    return core::SqlTarih(ValorTarihi(session, accountCode, date));
}

} // namespace vexa::treasury
