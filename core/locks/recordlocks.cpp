#include "core/locks/recordlocks.h"

#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

namespace vexa::core {

using platform::Database;
using platform::DbError;
using platform::Query;
using platform::SqlCondition;
using platform::SqlParams;
using platform::Transaction;

namespace {

QString lockKey(const platform::Dataset &data, const QStringList &keys)
{
    QStringList values;
    for (const QString &key : keys) {
        QString value = data.fieldByName(key).asString();
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
        values << value;
    }
    return values.join(QLatin1Char(';'));
}

/// How a request for a lock ended, and what the requester is told after the
/// transaction, so that no writer waits on a message box.
struct LockOutcome
{
    bool held = false;
    QString message;
    /// The user code of the one who holds it, when it was refused.
    QString holder;
};

/// Takes over the lock that `staleSession` (null: none recorded) held, when
/// it is still that session's and the session still has not beaten; one
/// statement, so of two programs asking at once exactly one gets it.
bool takeOver(Database &db, const SqlParams &record, const SqlParams &holder, const QString &staleSession)
{
    return db.execCount(QStringLiteral("UPDATE YKILIT SET KNO = :KNO, TARIH = :TARIH, OTURUM = :OTURUM "
                                       "WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND COALESCE(OTURUM, '') = COALESCE(:ESKI, '') "
                                       "AND NOT EXISTS (SELECT 1 FROM YOTURUM O WHERE O.OTURUM = YKILIT.OTURUM "
                                       "AND O.SONSINYAL >= DATEADD('MINUTE', :SURE, GETDATE()))"),
                        record + holder
                            + SqlParams{{QStringLiteral("ESKI"), staleSession},
                                        {QStringLiteral("SURE"), -SessionExpiryMinutes}})
        > 0;
}

LockOutcome takeLock(Session &session, const QString &table, const QString &key)
{
    Database &db = session.DBConn;
    const QString id = workstationSessionId(session);
    const SqlParams record{{QStringLiteral("DOSYA"), table}, {QStringLiteral("XWHERE"), key}};
    const SqlParams self{{QStringLiteral("KNO"), session.KullaniciKodu},
                         {QStringLiteral("TARIH"), session.Bugun},
                         {QStringLiteral("OTURUM"), id}};
    Transaction tx(db);
    // A holder who releases between the insert and the look-up leaves
    // nothing to report, and another program may take over a stale lock
    // first; the lock is then tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QVariant tableHolder =
            db.scalar(QStringLiteral("SELECT KNO FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :TUMU"),
                      {{QStringLiteral("DOSYA"), table}, {QStringLiteral("TUMU"), table}});
        if (tableHolder.isValid())
            return {false, QStringLiteral("Dosya şu an kullanımdadır.\nKullanıcı kodu: ") + tableHolder.toString(),
                    tableHolder.toString()};
        const int inserted = db.execCount(
            QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) "
                           "VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM) ON CONFLICT (DOSYA, XWHERE) DO NOTHING"),
            record + self);
        if (inserted > 0) {
            tx.commit();
            return {true, QString(), QString()};
        }
        // Stale: the holder's program has not beaten its heartbeat for
        // longer than the limit, is unknown to YOTURUM, or was not recorded.
        Query holder(db, QStringLiteral("SELECT L.KNO, L.OTURUM, O.MAKINE, CASE WHEN O.OTURUM IS NULL OR O.SONSINYAL IS NULL "
                                        "OR O.SONSINYAL < DATEADD('MINUTE', :SURE, GETDATE()) THEN 1 ELSE 0 END AS ESKI "
                                        "FROM YKILIT L LEFT JOIN YOTURUM O ON O.OTURUM = L.OTURUM "
                                        "WHERE L.DOSYA = :DOSYA AND L.XWHERE = :XWHERE"));
        holder.exec(record + SqlParams{{QStringLiteral("SURE"), -SessionExpiryMinutes}});
        if (!holder.next())
            continue;
        const QString user = holder.text(QStringLiteral("KNO"));
        const QString machine = holder.text(QStringLiteral("MAKINE"));
        const QString staleSession = holder.text(QStringLiteral("OTURUM"));
        // This program's own lock (another window) is never taken over,
        // even while its heartbeat is late.
        const bool stale = holder.integer(QStringLiteral("ESKI")) == 1 && staleSession != id;
        holder.finish();
        if (!stale)
            return {false, QStringLiteral("Kayıt şu an kullanımdadır.\nKullanıcı kodu: ") + user, user};
        if (takeOver(db, record, self, staleSession)) {
            tx.commit();
            QString told = QStringLiteral("Kayıt, çalışmayan bir programın kilidindeydi; kilit size geçti.\n"
                                          "Kullanıcı kodu: ")
                + user;
            if (!machine.isEmpty())
                told += QStringLiteral("\nMakine: ") + machine;
            return {true, told, QString()};
        }
    }
    throw DbError(DbError::Kind::Statement, QStringLiteral("%1 kaydı kilitlenemedi: %2").arg(table, key));
}

} // namespace

bool KayitKilitle(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys,
                  QString *holder)
{
    return takeRecordLock(session, table, data, keys, Notify::Show, holder);
}

bool takeRecordLock(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys,
                    Notify notify, QString *holder)
{
    if (table.trimmed().isEmpty())
        return true;
    const LockOutcome outcome = takeLock(session, table, lockKey(data, keys));
    if (!outcome.message.isEmpty() && notify == Notify::Show)
        UyariGoster(outcome.message);
    if (holder)
        *holder = outcome.holder;
    return outcome.held;
}

bool KayitKilitCoz(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys)
{
    if (table.trimmed().isEmpty())
        return true;
    session.DBConn.exec(QStringLiteral("DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"),
                        {{QStringLiteral("DOSYA"), table},
                         {QStringLiteral("XWHERE"), lockKey(data, keys)},
                         {QStringLiteral("OTURUM"), session.slot<WorkstationSession>().id}});
    return true;
}

bool KilitleriTemizle(Session &session)
{
    workstationSessionId(session);
    const QString user = session.KullaniciKodu;
    const QStringList ended = endedSessions(session, user);
    QVariantList endedIds;
    for (const QString &id : ended)
        endedIds << id;

    const SqlCondition stale = SqlCondition(QStringLiteral("KNO = :KNO"), {{QStringLiteral("KNO"), user}})
        && (SqlCondition::isNull(QStringLiteral("OTURUM")) || SqlCondition::in(QStringLiteral("OTURUM"), endedIds)
            || SqlCondition(QStringLiteral("NOT EXISTS (SELECT 1 FROM YOTURUM WHERE YOTURUM.OTURUM = YKILIT.OTURUM)")));
    const SqlCondition endedRows = SqlCondition::in(QStringLiteral("OTURUM"), endedIds);

    Transaction tx(session.DBConn);
    session.DBConn.exec(QLatin1String("DELETE FROM YKILIT") + stale.where(), stale.params());
    session.DBConn.exec(QLatin1String("DELETE FROM YOTURUM") + endedRows.where(), endedRows.params());
    tx.commit();
    return true;
}

} // namespace vexa::core
