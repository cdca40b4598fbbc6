#include "platform/db/postgresdialect.h"

#include "platform/db/connectionsettings.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresfunctions.h"
#include "platform/db/query.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>

namespace vexa::platform {

void PostgresDialect::configure(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=vexa").arg(settings.connectTimeoutSeconds));
}

void PostgresDialect::prepareConnection(Database &db) const
{
    db.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    refreshCollation(db);
}

void PostgresDialect::refreshCollation(Database &db)
{
    // The server's ICU library changed its Turkish rules since the indexes
    // were built (an operating-system upgrade): an index ordered under the
    // old rules silently misses rows, so they are rebuilt before any work.
    Query q(db, QStringLiteral("SELECT datname, datcollversion, pg_database_collation_actual_version(oid) AS ACTUAL "
                               "FROM pg_database WHERE datname = current_database()"));
    q.exec();
    if (!q.next() || q.value(1).isNull() || q.value(2).isNull() || q.value(1).toString() == q.value(2).toString())
        return;
    const QString name = QLatin1Char('"') + q.value(0).toString().replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    try {
        db.exec(QLatin1String("REINDEX DATABASE ") + name);
        db.exec(QLatin1String("ALTER DATABASE ") + name + QLatin1String(" REFRESH COLLATION VERSION"));
    } catch (const DbError &e) {
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Veritabanının Türkçe sıralama kuralları değişmiş; dizinler yenilenemedi: %1").arg(e.text()));
    }
}

QString PostgresDialect::columnType(QChar tip, int) const
{
    // citext compares through lower() under the database's ICU tr-TR rules;
    // it carries no length, so V and C sizes are the dictionary's to keep.
    switch (tip.toUpper().unicode()) {
    case 'V':
    case 'C':
    case 'T': return QStringLiteral("CITEXT");
    case 'F': return QStringLiteral("DOUBLE PRECISION");
    case 'I': return QStringLiteral("INTEGER");
    case 'D': return QStringLiteral("TIMESTAMP(3)");
    case 'R': return QStringLiteral("BYTEA");
    case 'B': return QStringLiteral("BOOLEAN");
    default: return QString();
    }
}

bool PostgresDialect::tableExists(Database &db, const QString &table) const
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                    "WHERE table_schema = current_schema() AND upper(table_name) = upper(:NAME)"),
                     {{QStringLiteral("NAME"), table}})
               .toInt()
        > 0;
}

QStringList PostgresDialect::columns(Database &db, const QString &table) const
{
    QStringList names;
    Query q(db, QStringLiteral("SELECT column_name FROM information_schema.columns "
                               "WHERE table_schema = current_schema() AND upper(table_name) = upper(:NAME) "
                               "ORDER BY ordinal_position"));
    q.bind(QStringLiteral("NAME"), table).exec();
    while (q.next())
        names << q.value(0).toString().toUpper();
    return names;
}

bool PostgresDialect::isConnectionLost(const QSqlError &error) const
{
    if (error.type() == QSqlError::ConnectionError)
        return true;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    static const char *const markers[] = {"server closed the connection", "no connection to the server",
                                          "terminating connection", "could not receive data",
                                          "connection to server", "SSL connection has been closed"};
    for (const char *m : markers)
        if (text.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

QString PostgresDialect::createDatabaseSql(const QString &name)
{
    if (!SqlDialect::isIdentifier(name))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz veritabanı adı: %1").arg(name));
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                          "LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C'")
        .arg(name.toLower());
}

void PostgresDialect::installServerObjects(Database &db)
{
    db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    for (const QString &statement : postgresFunctionStatements())
        db.exec(statement);
}

} // namespace vexa::platform
