#include "platform/db/postgresdialect.h"

#include "platform/db/civiltime.h"
#include "platform/db/connectionsettings.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/nullorder.h"
#include "platform/db/postgresfunctions.h"
#include "platform/db/postgresstatement.h"
#include "platform/db/query.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <libpq-fe.h>
#include <vector>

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
    // Acting as the firm's owner, so that what the connection creates is the owner's.
    if (const QString role = db.settings().role; !role.isEmpty()) {
        if (!SqlDialect::isIdentifier(role))
            throw DbError(DbError::Kind::Connection, QStringLiteral("Geçersiz rol adı: %1").arg(role));
        db.exec(QStringLiteral("SET ROLE \"%1\"").arg(role));
    }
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
        throw DbError(e.kind(),
                      QStringLiteral("Veritabanının Türkçe sıralama kuralları değişmiş; dizinler yenilenemedi: %1").arg(e.text()),
                      e.statement(), e.params());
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

SqlDialect::ServerVersion PostgresDialect::serverVersion(Database &db) const
{
    // server_version_num is major * 10000 + minor from version 10 on.
    bool ok = false;
    const int number = db.scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toString().toInt(&ok);
    return {QStringLiteral("PostgreSQL"), ok && number >= 100000 ? QVersionNumber(number / 10000, number % 10000) : QVersionNumber()};
}

QVersionNumber PostgresDialect::minimumServerVersion() const
{
    return QVersionNumber(15);
}

bool PostgresDialect::tableExists(Database &db, const QString &table) const
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                    "WHERE table_schema = current_schema() AND upper(table_name) = upper(:NAME)"),
                     {{QStringLiteral("NAME"), table}})
               .toInt()
        > 0;
}

void PostgresDialect::updateStatistics(Database &db) const
{
    // A bare ANALYZE also visits the catalogues the server shares between
    // its databases, which only a superuser may analyse.
    const QString tables = db.scalar(QStringLiteral("SELECT string_agg(quote_ident(tablename), ', ') FROM pg_tables "
                                                    "WHERE schemaname = current_schema()"))
                               .toString();
    if (!tables.isEmpty())
        db.exec(QLatin1String("ANALYZE ") + tables);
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

namespace {

/// A date-time as the server writes it, "yyyy-MM-dd HH:mm:ss" with up to six
/// fraction digits and, for a timestamp with time zone, the session's offset
/// after it: the wall clock with milliseconds, as Query::toDateTime reads it.
QString wallClock(const char *text, int length)
{
    constexpr int Seconds = 19;
    QString clock = QString::fromLatin1(text, std::min(length, Seconds));
    if (length > Seconds && text[Seconds] == '.') {
        QByteArray fraction;
        for (int p = Seconds + 1; p < length && text[p] >= '0' && text[p] <= '9'; ++p)
            fraction += text[p];
        fraction.append("000");
        clock += QLatin1Char('.') + QString::fromLatin1(fraction.left(3));
    }
    return clock;
}

// The server's type ids of the values read by hand (pg_type.oid).
constexpr Oid BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, Float4Oid = 700, Float8Oid = 701,
              TimestampOid = 1114, TimestampTzOid = 1184;

PGresult *resultOf(const QSqlQuery &query)
{
    const QVariant v = query.result() ? query.result()->handle() : QVariant();
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_result*") != 0 && qstrcmp(v.typeName(), "PGresult*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(v.constData());
}

} // namespace

QVariant PostgresDialect::fromDriver(const QSqlQuery &query, const QSqlRecord &record, int i) const
{
    PGresult *result = resultOf(query);
    // A forward-only walk holds one row a result.
    const int row = result && PQntuples(result) == 1 ? 0 : query.at();
    if (!result || row < 0 || row >= PQntuples(result) || i >= PQnfields(result)) {
        const QVariant value = query.value(i);
        return value.metaType().id() == QMetaType::QDateTime ? QVariant(civil(value.toDateTime())) : value;
    }
    const QMetaType type = record.field(i).metaType();
    if (PQgetisnull(result, row, i))
        return QVariant(type);
    // The result's text read by hand, as the driver types it; other types
    // (numeric, date, bytea) are left to the driver.
    const char *text = PQgetvalue(result, row, i);
    const int length = PQgetlength(result, row, i);
    switch (PQftype(result, i)) {
    case BoolOid:
        return text[0] == 't';
    case Int2Oid:
    case Int4Oid:
        if (int value = 0; std::from_chars(text, text + length, value).ec == std::errc())
            return value;
        break;
    case Int8Oid:
        if (qlonglong value = 0; std::from_chars(text, text + length, value).ec == std::errc())
            return value;
        break;
    case Float4Oid:
    case Float8Oid:
        if (double value = 0; std::from_chars(text, text + length, value).ec == std::errc())
            return value;
        break;
    case TimestampOid:
    case TimestampTzOid:
        return Query::toDateTime(wallClock(text, length));
    default:
        if (type.id() == QMetaType::QString)
            return QString::fromUtf8(text, length);
        break;
    }
    return query.value(i);
}

namespace {

/// The row of a result the driver stands on, read from the result's text.
class ResultTextValues final : public ResultValues
{
public:
    ResultTextValues(const PostgresDialect &dialect, const QSqlQuery &query, const QSqlRecord &record)
        : m_dialect(dialect)
        , m_query(query)
        , m_record(record)
    {
        for (int i = 0; i < record.count(); ++i)
            m_texts.push_back(record.field(i).metaType().id() == QMetaType::QString);
    }

    /// Follows the driver onto its next row.
    void moved()
    {
        m_result = resultOf(m_query);
        // A forward-only walk holds one row a result.
        m_row = m_result && PQntuples(m_result) == 1 ? 0 : m_query.at();
        if (m_result && (m_row < 0 || m_row >= PQntuples(m_result)))
            m_result = nullptr;
    }

    Kind kind(int column) const override
    {
        if (!m_result || column >= PQnfields(m_result))
            return m_query.isNull(column) ? Kind::Null : Kind::Other;
        if (PQgetisnull(m_result, m_row, column))
            return Kind::Null;
        switch (PQftype(m_result, column)) {
        case Int2Oid:
        case Int4Oid:
        case Int8Oid:
            return Kind::Integer;
        case Float4Oid:
        case Float8Oid:
            return Kind::Real;
        default:
            return m_texts[std::size_t(column)] ? Kind::Text : Kind::Other;
        }
    }
    qint64 integer(int column) const override { return number<qint64>(column); }
    double real(int column) const override { return number<double>(column); }
    std::string_view utf8(int column) const override
    {
        return {PQgetvalue(m_result, m_row, column), std::size_t(PQgetlength(m_result, m_row, column))};
    }
    QVariant value(int column) const override { return m_dialect.fromDriver(m_query, m_record, column); }
    std::optional<qint64> civilDateTime(int column) const override
    {
        if (!m_result || PQftype(m_result, column) != TimestampOid || PQgetisnull(m_result, m_row, column))
            return std::nullopt;
        return civilMsecs(utf8(column), SecondDecimals::OneToSix);
    }

private:
    template <typename Number>
    Number number(int column) const
    {
        const std::string_view text = utf8(column);
        Number value{};
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    const PostgresDialect &m_dialect;
    const QSqlQuery &m_query;
    const QSqlRecord &m_record;
    std::vector<bool> m_texts; ///< the columns the driver reads as text
    PGresult *m_result = nullptr;
    int m_row = 0;
};

} // namespace

QSqlError PostgresDialect::readRows(QSqlQuery &query, const QSqlRecord &record, const ResultRowReader &reader) const
{
    ResultTextValues values(*this, query, record);
    return forEachRow(query, [&] {
        values.moved();
        reader(values);
    });
}

QString PostgresDialect::beginTransactionSql(TransactionAccess access) const
{
    // A reader sees one snapshot for all its statements, as SQLite's deferred
    // transaction does from its first read: a report's lines and its sums agree.
    return access == TransactionAccess::ReadOnly ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                                 : QStringLiteral("BEGIN");
}

void PostgresDialect::transactionBegun(Database &db, TransactionAccess, std::chrono::milliseconds limit) const
{
    // SET takes no parameters; the number is ours. It ends with the transaction.
    if (limit.count() > 0)
        db.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qint64(limit.count())));
}

SqlDialect::ServerTransaction PostgresDialect::serverTransaction(const QSqlDatabase &handle) const
{
    PGconn *conn = postgresConnection(handle);
    switch (conn ? PQtransactionStatus(conn) : PQTRANS_UNKNOWN) {
    case PQTRANS_INTRANS:
    case PQTRANS_ACTIVE:
        return ServerTransaction::Open;
    case PQTRANS_INERROR:
        return ServerTransaction::Failed;
    default:
        return ServerTransaction::None;
    }
}

bool PostgresDialect::forwardOnlyResults() const
{
    // The driver reads a forward-only result row by row from the connection,
    // and any other statement run meanwhile ends that result after the row
    // in hand. The whole result comes at once otherwise.
    return false;
}

SqlDialect::ExecOutcome PostgresDialect::execPrepared(QSqlQuery &statement, bool reused) const
{
    if (statement.exec())
        return ExecOutcome::Done;
    // feature_not_supported is what the server answers a kept plan whose
    // result changed with its table ("cached plan must not change result
    // type"); a statement prepared just now has no plan to be stale.
    const bool stale = reused && statement.lastError().nativeErrorCode() == QLatin1String("0A000");
    return stale ? ExecOutcome::Stale : ExecOutcome::Failed;
}

std::unique_ptr<ServerStatement> PostgresDialect::serverStatement(Database &db, const QString &sql) const
{
    return PostgresStatement::of(db, sql);
}

SqlDialect::ExecOutcome PostgresDialect::execServerStatement(ServerStatement &statement, const QVariantList &values,
                                                             bool reused) const
{
    if (statement.exec(values))
        return ExecOutcome::Done;
    // As execPrepared tells a stale plan.
    const bool stale = reused && statement.error().nativeErrorCode() == QLatin1String("0A000");
    return stale ? ExecOutcome::Stale : ExecOutcome::Failed;
}

DbError::Kind PostgresDialect::classify(const QSqlDatabase &handle, const QSqlError &error) const
{
    // The server's own SQLSTATE decides: class 08 is a connection failure,
    // 57P01 to 57P03 an ended or unavailable server, 57014 a cancelled
    // statement. Without one the failure happened in the client library,
    // and the connection's state tells whether it is still there.
    const QString state = error.nativeErrorCode();
    if (state.size() == 5) {
        if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
            || state == QLatin1String("57P03"))
            return DbError::Kind::Connection;
        if (state == QLatin1String("57014"))
            return DbError::Kind::TimeLimit;
        return DbError::Kind::Statement;
    }
    PGconn *conn = postgresConnection(handle);
    return !conn || PQstatus(conn) != CONNECTION_OK ? DbError::Kind::Connection : DbError::Kind::Statement;
}

namespace {

/// The first key of the program's advisory locks ("VEXA"); the second is
/// the lock's name hashed by the server.
constexpr int AdvisoryLockClass = 0x56455841;

/// Held by the connection's session: the server frees it when the session
/// ends, so only a lock of the session that took it is given back.
class AdvisoryLock final : public FirmLock
{
public:
    AdvisoryLock(Database &db, const QString &name)
        : m_db(db)
        , m_name(name)
        , m_session(db.openSerial())
    {
    }

    ~AdvisoryLock() override
    {
        if (!m_db.isOpen() || m_db.openSerial() != m_session)
            return;
        try {
            m_db.scalar(QStringLiteral("SELECT pg_advisory_unlock(CAST(:CLASS AS INTEGER), hashtext(:NAME))"),
                        {{QStringLiteral("CLASS"), AdvisoryLockClass}, {QStringLiteral("NAME"), m_name}});
        } catch (const DbError &) {
            // A session that cannot be reached any more holds no lock either.
        }
    }

private:
    Database &m_db;
    QString m_name;
    quint64 m_session;
};

} // namespace

std::unique_ptr<FirmLock> PostgresDialect::tryFirmLock(Database &db, const QString &name) const
{
    const QString checked = SqlDialect::checkedIdentifier(name);
    const bool taken = db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(CAST(:CLASS AS INTEGER), hashtext(:NAME))"),
                                 {{QStringLiteral("CLASS"), AdvisoryLockClass}, {QStringLiteral("NAME"), checked}})
                           .toBool();
    if (!taken)
        return nullptr;
    return std::make_unique<AdvisoryLock>(db, checked);
}

void PostgresDialect::lockUntilTransactionEnds(Database &db, const QString &name) const
{
    // The same class as the firm locks, but a lock of the transaction: the
    // server lets it go at the commit or rollback, or with the session.
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(:CLASS AS INTEGER), hashtext(:NAME))"),
              {{QStringLiteral("CLASS"), AdvisoryLockClass}, {QStringLiteral("NAME"), name}});
}

QString PostgresDialect::serverSql(const QString &sql) const
{
    return withNullOrderOfSqlServer(sql);
}

QString PostgresDialect::createDatabaseSql(const QString &name)
{
    if (!SqlDialect::isIdentifier(name))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz veritabanı adı: %1").arg(name));
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                          "LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C'")
        .arg(name.toLower());
}

QString PostgresDialect::passwordLiteral(Database &db, const QString &role, const QString &password)
{
    PGconn *conn = postgresConnection(db.handle());
    char *hash = conn ? PQencryptPasswordConn(conn, password.toUtf8().constData(), role.toUtf8().constData(), nullptr)
                      : nullptr;
    if (!hash)
        throw DbError(DbError::Kind::Statement, QStringLiteral("Şifre hazırlanamadı: %1")
                                                    .arg(conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString()));
    QSqlField literal(QString(), QMetaType(QMetaType::QString));
    literal.setValue(QString::fromLatin1(hash));
    PQfreemem(hash);
    return db.handle().driver()->formatValue(literal);
}

void PostgresDialect::installServerObjects(Database &db)
{
    db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    for (const QString &statement : postgresFunctionStatements())
        db.exec(statement);
}

} // namespace vexa::platform
