/*
 * Holds what the database dialects share: the default ways to run statements, read rows and
 * convert values, the rules for names in SQL, and the choice of the dialect object. Statement text
 * passes through nativeSql and bound values through toDriver; both drop trailing blanks, so that a
 * literal and a bound text compare alike. Rows come back through readRows, which shows each one to
 * a callback as ResultValues. A dialect overrides the steps its server needs done differently and
 * may fall back on these, as SqliteDialect::readRows does.
 */
#include "platform/db/sqldialect.h"

#include "platform/db/boundtext.h"
#include "platform/db/civiltime.h"
#include "platform/db/comparedliterals.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/keptblanks.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/sqlitedialect.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QSet>

namespace vexa::platform {

// Virtual because the lock is owned through a FirmLock pointer: deleting it must reach the derived
// class, whose members release the lock (SQLite's QLockFile, for one).
FirmLock::~FirmLock() = default;

SqlDialect::~SqlDialect() = default;

ServerStatement::~ServerStatement() = default;

SqlDialect::ExecOutcome SqlDialect::execServerStatement(ServerStatement &statement, const QVariantList &values, bool) const
{
    // This default never answers Stale, so a dialect whose own statements can outlive a change of
    // their tables must override it.
    return statement.exec(values) ? ExecOutcome::Done : ExecOutcome::Failed;
}

QVariant SqlDialect::fromDriver(const QSqlQuery &query, const QSqlRecord &, int i) const
{
    return query.value(i);
}

QSqlRecord SqlDialect::resultRecord(const QSqlQuery &query) const
{
    return query.record();
}

namespace {

/// Values as the dialect hands them on, for drivers read through QSqlQuery.
class DriverValues final : public ResultValues
{
public:
    // Keeps references only: the dialect, query and record must outlive the object. It reads
    // whatever row the query stands on, so one object serves all rows.
    DriverValues(const SqlDialect &dialect, const QSqlQuery &query, const QSqlRecord &record)
        : m_dialect(dialect)
        , m_query(query)
        , m_record(record)
    {
    }

    // A value that is not null is just Other, since the driver's value is not examined for a type
    // here. A reader then has to take it through value(); utf8() and civilDateTime() have nothing
    // to offer on this path.
    Kind kind(int column) const override { return m_query.isNull(column) ? Kind::Null : Kind::Other; }
    qint64 integer(int column) const override { return value(column).toLongLong(); }
    double real(int column) const override { return value(column).toDouble(); }
    std::string_view utf8(int) const override { return {}; }
    QVariant value(int column) const override { return m_dialect.fromDriver(m_query, m_record, column); }
    std::optional<qint64> civilDateTime(int) const override { return std::nullopt; }

private:
    const SqlDialect &m_dialect;
    const QSqlQuery &m_query;
    const QSqlRecord &m_record;
};

} // namespace

QSqlError SqlDialect::readRows(QSqlQuery &query, const QSqlRecord &record, const ResultRowReader &reader) const
{
    // Lives only for this call, so a reader must copy what it wants to keep and not hold on to the
    // object.
    const DriverValues values(*this, query, record);
    return forEachRow(query, [&] { reader(values); });
}

QSqlError SqlDialect::forEachRow(QSqlQuery &query, const std::function<void()> &onRow)
{
    try {
        while (query.next())
            onRow();
    } catch (...) {
        // The callback may throw; the statement is finished first, so that it does not stay open
        // on the connection with rows unread.
        query.finish();
        throw;
    }
    // Taken before finish(), which resets the query's error. A query that is no longer active
    // reports no error.
    const QSqlError error = query.isActive() ? query.lastError() : QSqlError();
    query.finish();
    return error;
}

QString SqlDialect::nativeSql(const QString &sql) const
{
    // The trimming comes first, so the server's rewrite already sees 'ABC' where the statement
    // compared with 'ABC '. Dialects change serverSql, not this order.
    return serverSql(withComparedLiteralsTrimmed(sql));
}

QVariant SqlDialect::toDriver(const QVariant &value) const
{
    // Tested ahead of the switch because the type id of KeptBlanks is registered at run time and
    // cannot be a case label. The text inside goes out untouched.
    if (value.metaType() == QMetaType::fromType<KeptBlanks>())
        return value.value<KeptBlanks>().text;
    // An invalid date or date-time is NULL; Qt 6 does not count it as null.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // The NULL is typed as a string, the same type that a valid date-time travels as.
        return dt.isValid() ? QVariant(civilText(dt)) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(civilText(d)) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QString: {
        // Reads the string in place without copying it; the case label has established that the
        // variant holds a QString, which this cast relies on.
        const QString &text = *static_cast<const QString *>(value.constData());
        const QString bound = withoutTrailingBlanks(text);
        // Equal sizes mean nothing was cut, so the original variant goes on and a null text stays
        // null. 'ABC ' shrinks from 4 characters to 3 and is sent as 'ABC'.
        return bound.size() == text.size() ? value : QVariant(bound);
    }
    default:
        return value;
    }
}

QString SqlDialect::identifier(const QString &name)
{
    // PostgreSQL's reserved key words (also those that may name only a
    // function or type) and the key words SQLite takes for nothing else.
    static const QSet<QString> reserved{
        QStringLiteral("ADD"), QStringLiteral("ALL"), QStringLiteral("ALTER"), QStringLiteral("ANALYSE"),
        QStringLiteral("ANALYZE"), QStringLiteral("AND"), QStringLiteral("ANY"), QStringLiteral("ARRAY"),
        QStringLiteral("AS"), QStringLiteral("ASC"), QStringLiteral("ASYMMETRIC"), QStringLiteral("AUTHORIZATION"),
        QStringLiteral("AUTOINCREMENT"), QStringLiteral("BETWEEN"), QStringLiteral("BINARY"), QStringLiteral("BOTH"),
        QStringLiteral("CASE"), QStringLiteral("CAST"), QStringLiteral("CHECK"), QStringLiteral("COLLATE"),
        QStringLiteral("COLLATION"), QStringLiteral("COLUMN"), QStringLiteral("COMMIT"),
        QStringLiteral("CONCURRENTLY"), QStringLiteral("CONSTRAINT"), QStringLiteral("CREATE"),
        QStringLiteral("CROSS"), QStringLiteral("CURRENT_CATALOG"), QStringLiteral("CURRENT_DATE"),
        QStringLiteral("CURRENT_ROLE"), QStringLiteral("CURRENT_SCHEMA"), QStringLiteral("CURRENT_TIME"),
        QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("CURRENT_USER"), QStringLiteral("DEFAULT"),
        QStringLiteral("DEFERRABLE"), QStringLiteral("DELETE"), QStringLiteral("DESC"), QStringLiteral("DISTINCT"),
        QStringLiteral("DO"), QStringLiteral("DROP"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("ESCAPE"), QStringLiteral("EXCEPT"), QStringLiteral("EXISTS"), QStringLiteral("FALSE"),
        QStringLiteral("FETCH"), QStringLiteral("FOR"), QStringLiteral("FOREIGN"), QStringLiteral("FREEZE"),
        QStringLiteral("FROM"), QStringLiteral("FULL"), QStringLiteral("GRANT"), QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("ILIKE"), QStringLiteral("IN"), QStringLiteral("INDEX"),
        QStringLiteral("INITIALLY"), QStringLiteral("INNER"), QStringLiteral("INSERT"), QStringLiteral("INTERSECT"),
        QStringLiteral("INTO"), QStringLiteral("IS"), QStringLiteral("ISNULL"), QStringLiteral("JOIN"),
        QStringLiteral("LATERAL"), QStringLiteral("LEADING"), QStringLiteral("LEFT"), QStringLiteral("LIKE"),
        QStringLiteral("LIMIT"), QStringLiteral("LOCALTIME"), QStringLiteral("LOCALTIMESTAMP"),
        QStringLiteral("NATURAL"), QStringLiteral("NOT"), QStringLiteral("NOTHING"), QStringLiteral("NOTNULL"),
        QStringLiteral("NULL"), QStringLiteral("OFFSET"), QStringLiteral("ON"), QStringLiteral("ONLY"),
        QStringLiteral("OR"), QStringLiteral("ORDER"), QStringLiteral("OUTER"), QStringLiteral("OVERLAPS"),
        QStringLiteral("PLACING"), QStringLiteral("PRIMARY"), QStringLiteral("REFERENCES"),
        QStringLiteral("RETURNING"), QStringLiteral("RIGHT"), QStringLiteral("SELECT"),
        QStringLiteral("SESSION_USER"), QStringLiteral("SET"), QStringLiteral("SIMILAR"), QStringLiteral("SOME"),
        QStringLiteral("SYMMETRIC"), QStringLiteral("SYSTEM_USER"), QStringLiteral("TABLE"),
        QStringLiteral("TABLESAMPLE"), QStringLiteral("THEN"), QStringLiteral("TO"), QStringLiteral("TRAILING"),
        QStringLiteral("TRANSACTION"), QStringLiteral("TRUE"), QStringLiteral("UNION"), QStringLiteral("UNIQUE"),
        QStringLiteral("UPDATE"), QStringLiteral("USER"), QStringLiteral("USING"), QStringLiteral("VALUES"),
        QStringLiteral("VARIADIC"), QStringLiteral("VERBOSE"), QStringLiteral("WHEN"), QStringLiteral("WHERE"),
        QStringLiteral("WINDOW"), QStringLiteral("WITH"),
    };
    // The look-up ignores case: notnull comes back as "NOTNULL" in quotes, while kodu comes back
    // as it is. Quoting makes PostgreSQL compare case exactly, so tables must be created through
    // the same rule.
    return reserved.contains(name.toUpper()) ? QLatin1Char('"') + name.toUpper() + QLatin1Char('"') : name;
}

bool SqlDialect::isIdentifier(const QString &name)
{
    // \z, not $: a $ would also match before a final line break.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}\\z"));
    // One first character and up to 62 more make the limit of 63. An empty name fails, as do dots,
    // quotes, blanks and letters outside ASCII.
    return pattern.match(name).hasMatch();
}

QString SqlDialect::checkedIdentifier(const QString &name)
{
    // The check has to see the bare name, since the quotes that identifier() may add would fail
    // it. A qualified name such as K.KODU is refused here; SqlCondition::checkIdentifier splits it
    // first.
    if (!isIdentifier(name))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz tablo veya alan adı: %1").arg(name));
    return identifier(name);
}

void SqlDialect::updateStatistics(Database &db) const
{
    // Without a table name, ANALYZE covers the whole database on either server.
    db.exec(QStringLiteral("ANALYZE"));
}

std::unique_ptr<SqlDialect> SqlDialect::create(Backend backend)
{
    // Any backend other than Postgres gets the SQLite dialect, so a new Backend value needs its
    // own branch here.
    if (backend == Backend::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

} // namespace vexa::platform
