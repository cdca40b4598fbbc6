#include "core/locks/recordlocks.h"

#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

namespace vexa::core {

using platform::Database;
using platform::DbError;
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

/// Takes the lock; returns the refusal to show, or empty text when the lock
/// is held. The warning is shown by the caller after the transaction, so no
/// writer waits on a message box.
QString takeLock(Session &session, const QString &table, const QString &key)
{
    Database &db = session.DBConn;
    const QString id = workstationSessionId(session);
    const SqlParams record{{QStringLiteral("DOSYA"), table}, {QStringLiteral("XWHERE"), key}};
    Transaction tx(db);
    // A holder who releases between the insert and the look-up leaves
    // nothing to report; the lock is then tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QVariant tableHolder =
            db.scalar(QStringLiteral("SELECT KNO FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :TUMU"),
                      {{QStringLiteral("DOSYA"), table}, {QStringLiteral("TUMU"), table}});
        if (tableHolder.isValid())
            return QStringLiteral("Dosya şu an kullanımdadır.\nKullanıcı kodu: ") + tableHolder.toString();
        const int inserted = db.execCount(
            QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) "
                           "VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM) ON CONFLICT (DOSYA, XWHERE) DO NOTHING"),
            record + SqlParams{{QStringLiteral("KNO"), session.KullaniciKodu},
                               {QStringLiteral("TARIH"), session.Bugun},
                               {QStringLiteral("OTURUM"), id}});
        if (inserted > 0) {
            tx.commit();
            return QString();
        }
        const QVariant holder =
            db.scalar(QStringLiteral("SELECT KNO FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE"), record);
        if (holder.isValid())
            return QStringLiteral("Kayıt şu an kullanımdadır.\nKullanıcı kodu: ") + holder.toString();
    }
    throw DbError(DbError::Kind::Statement, QStringLiteral("%1 kaydı kilitlenemedi: %2").arg(table, key));
}

} // namespace

bool KayitKilitle(Session &session, const QString &table, const platform::Dataset &data, const QStringList &keys)
{
    if (table.trimmed().isEmpty())
        return true;
    const QString refusal = takeLock(session, table, lockKey(data, keys));
    if (refusal.isEmpty())
        return true;
    UyariGoster(refusal);
    return false;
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
