/*
 * Inserts one unread reminder row into UYARI for a failed backup, in a transaction of its own.
 */
#include "shell/backup/backupreminder.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "shell/shellparameters.h"

namespace vexa::shell {

void YedekHataUyari(core::Session &session, const QString &text)
{
    // SAAT and SAAT2 carry only a time of day, so their date part is a fixed one; the actual day
    // goes into TARIH.
    const QDateTime nine = platform::civilDateTime(QDate(1899, 12, 30), QTime(9, 0));
    // Opened before NoAl is called for the row's number, and committed only once the insert has
    // succeeded.
    platform::Transaction tx(session.DBConn);
    session.DBConn.exec(
        QStringLiteral("INSERT INTO UYARI (REFNO, KNO, ACIKLAMA, SAAT, SAAT2, TARIH, GRUP, REFFTUR, REFFNO, OKUNDU) "
                       "VALUES (:REFNO, :KNO, :ACIKLAMA, :SAAT, :SAAT2, :TARIH, :GRUP, :REFFTUR, :REFFNO, :OKUNDU)"),
        {{QStringLiteral("REFNO"), core::NoAl(session, QStringLiteral("REFNO_U"), QStringLiteral("UYARI"), QStringLiteral("REFNO"))},
         {QStringLiteral("KNO"), parameters::BackupWarningUser.read(session)},
         {QStringLiteral("ACIKLAMA"), text.left(255)},
         {QStringLiteral("SAAT"), nine},
         {QStringLiteral("SAAT2"), nine},
         {QStringLiteral("TARIH"), platform::civilDateTime(QDate::currentDate())},
         {QStringLiteral("GRUP"), QStringLiteral("Backup")},
         {QStringLiteral("REFFTUR"), QString()},
         {QStringLiteral("REFFNO"), 0},
         {QStringLiteral("OKUNDU"), QStringLiteral("H")}});
    tx.commit();
}

} // namespace vexa::shell
