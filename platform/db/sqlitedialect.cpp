#include "platform/db/sqlitedialect.h"

#include "platform/db/connectionsettings.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlitefunctions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>

namespace vexa::platform {

void SqliteDialect::configure(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    // mode=rw: a missing file is an error, never a new empty firm.
    QUrl url = QUrl::fromLocalFile(QFileInfo(settings.database).absoluteFilePath());
    url.setQuery(settings.readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1%2")
                             .arg(BusyTimeoutMs)
                             .arg(settings.readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
}

void SqliteDialect::prepareConnection(Database &db) const
{
    QSqlDatabase handle = db.handle();
    registerSqliteFunctions(handle);
    // A read-only connection may not change the journal mode.
    if (db.settings().readOnly)
        return;
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // An index ordered under other rules silently misses rows.
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() != TextCollationVersion) {
        db.exec(QStringLiteral("REINDEX TURKCE"));
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(TextCollationVersion));
    }
}

QString SqliteDialect::nativeSql(const QString &sql) const
{
    return sqliteNativeSql(sql);
}

QString SqliteDialect::columnType(QChar tip, int size) const
{
    const QString collate = QLatin1String(" COLLATE ") + QLatin1String(TextCollation);
    switch (tip.toUpper().unicode()) {
    case 'V': return QStringLiteral("VARCHAR(%1)").arg(size) + collate;
    case 'C': return QStringLiteral("CHAR(%1)").arg(size) + collate;
    case 'T': return QStringLiteral("TEXT") + collate;
    case 'F': return QStringLiteral("REAL");
    case 'I': return QStringLiteral("INTEGER");
    case 'D': return QStringLiteral("TIMESTAMP");
    case 'R': return QStringLiteral("BLOB");
    case 'B': return QStringLiteral("INTEGER");
    default: return QString();
    }
}

bool SqliteDialect::tableExists(Database &db, const QString &table) const
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') "
                                    "AND upper(name) = upper(:NAME)"),
                     {{QStringLiteral("NAME"), table}})
               .toInt()
        > 0;
}

QStringList SqliteDialect::columns(Database &db, const QString &table) const
{
    if (!SqlDialect::isIdentifier(table))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz tablo adı: %1").arg(table));
    QStringList names;
    Query q(db, QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    q.exec();
    while (q.next())
        names << q.value(0).toString().toUpper();
    return names;
}

bool SqliteDialect::isConnectionLost(const QSqlError &) const
{
    return false;
}

} // namespace vexa::platform
