/*
 * Runs SQL text with named values, through the Qt driver or, where the dialect offers one, through
 * a server statement that bypasses it. prepare() only records the text. exec() calls run(), which
 * for a statement with bound values prepares it or takes an idle one from the Database, sends the
 * values and reports an outcome that exec() turns into a return, one retry or a DbError.
 * m_openSerial ties a statement to its connection and m_schemaSerial to the schema it was prepared
 * under. When a Query ends or gets new text, a prepared statement still valid goes back to the
 * Database for reuse.
 */
#include "platform/db/query.h"

#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>
#include <utility>

namespace vexa::platform {

Query::Query(Database &db)
    : m_db(db)
{
}

// The flag and the serial are taken out of other, so that its destructor finds nothing to give
// back and the statement reaches the Database only once.
Query::Query(Query &&other) noexcept
    : m_db(other.m_db)
    , m_query(std::move(other.m_query))
    , m_server(std::move(other.m_server))
    , m_serverOrder(std::move(other.m_serverOrder))
    , m_record(std::move(other.m_record))
    , m_sql(std::move(other.m_sql))
    , m_bound(std::move(other.m_bound))
    , m_placeholders(std::move(other.m_placeholders))
    , m_boundIndex(std::move(other.m_boundIndex))
    , m_nextBound(std::exchange(other.m_nextBound, 0))
    , m_prepared(std::exchange(other.m_prepared, false))
    , m_preparedSql(std::move(other.m_preparedSql))
    , m_openSerial(std::exchange(other.m_openSerial, 0))
    , m_schemaSerial(other.m_schemaSerial)
{
}

Query::~Query()
{
    giveBackStatement();
}

// Only a prepared statement of the connection now open is handed over, filed under the text it was
// prepared from. Both handles are moved out and the serial is zeroed, so ownsStatement() is false
// until run() obtains another.
bool Query::giveBackStatement()
{
    const bool given = m_prepared && ownsStatement() && m_db.isOpen();
    if (given) {
        m_db.keepIdleStatement(m_preparedSql, std::move(m_query), std::move(m_server));
        m_openSerial = 0;
    }
    m_prepared = false;
    return given;
}

// 0 marks no statement; any other serial must be that of the connection now open, since a reopened
// connection does not know the old statements.
bool Query::ownsStatement() const
{
    return m_openSerial != 0 && m_openSerial == m_db.openSerial();
}

void Query::newStatement()
{
    m_query = QSqlQuery(m_db.handle());
    // Qt wants this set before the query is prepared or executed.
    m_query.setForwardOnly(m_db.dialect().forwardOnlyResults());
    m_openSerial = m_db.openSerial();
}

// Unlike giveBackStatement(), drops the statement instead of keeping it for others. The text and
// the bound values stay, which lets exec() run it again.
void Query::release()
{
    m_query = QSqlQuery();
    m_server.reset();
    m_prepared = false;
    m_openSerial = 0;
}

Query::Query(Database &db, const QString &sql)
    : Query(db)
{
    prepare(sql);
}

void Query::prepare(const QString &sql)
{
    // Must come before m_server is reset, or a server statement would be destroyed instead of
    // kept. The moved-from query is replaced by an empty one.
    if (giveBackStatement())
        m_query = QSqlQuery();
    m_server.reset();
    m_sql = sql;
    m_bound.clear();
    m_placeholders.clear();
    m_boundIndex.clear();
    m_nextBound = 0;
    m_record = QSqlRecord();
    m_prepared = false;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    const QStringView bare = name.startsWith(QLatin1Char(':')) ? QStringView(name).sliced(1) : QStringView(name);
    // A statement run again is bound in the same order: the value after the
    // one bound last is looked at first, which finds each at once. Else a
    // few names are searched, and the many of a statement of many rows
    // found by their index.
    const qsizetype count = m_bound.size();
    const auto found = [&](qsizetype i) -> Query & {
        m_bound[i].value = value;
        m_nextBound = i + 1;
        return *this;
    };
    // The remainder wraps the guess round: once A, B and C are bound again in order, m_nextBound
    // is 3, and 3 % 3 = 0 looks at A first for the next run.
    if (count > 0 && m_bound[m_nextBound % count].name == bare)
        return found(m_nextBound % count);
    constexpr qsizetype Searched = 16;
    if (count <= Searched) {
        for (qsizetype i = 0; i < count; ++i)
            if (m_bound[i].name == bare)
                return found(i);
    } else {
        // Built when the guess first misses among more than 16 names; from then on the append
        // below keeps it up to date.
        if (m_boundIndex.isEmpty())
            for (qsizetype i = 0; i < count; ++i)
                m_boundIndex.insert(m_bound[i].name, i);
        if (const auto at = m_boundIndex.constFind(bare.toString()); at != m_boundIndex.cend())
            return found(*at);
    }
    // A new name goes to the end of m_bound and m_placeholders alike, since run() pairs the two by
    // position.
    m_bound.append({bare.toString(), value});
    m_placeholders.append(QLatin1Char(':') + m_bound.last().name);
    if (!m_boundIndex.isEmpty())
        m_boundIndex.insert(m_bound.last().name, count);
    // Back to the start, so that the first bind of the next run finds the first name at once.
    m_nextBound = 0;
    return *this;
}

Query &Query::bind(const SqlParams &params)
{
    for (const SqlParam &p : params)
        bind(p.name, p.value);
    return *this;
}

Query::Outcome Query::run()
{
    // The driver's statement is made when first needed, or taken from the
    // connection's prepared ones; one of a closed connection is useless, and
    // one prepared before a schema change of this connection may not fit.
    if (!ownsStatement() || m_schemaSerial != m_db.schemaSerial())
        m_prepared = false;
    const SqlDialect &dialect = m_db.dialect();
    // PostgreSQL cannot prepare DDL and other utility statements, so a
    // statement without placeholders runs directly.
    if (m_bound.isEmpty()) {
        static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (!ownsStatement())
            newStatement();
        if (!m_query.exec(dialect.nativeSql(m_sql)))
            return Outcome::Failed;
        // A successful CREATE, DROP or ALTER is reported to the connection, whose schema serial
        // decides above whether a prepared statement is still used.
        if (ddl.match(m_sql).hasMatch())
            m_db.noteSchemaChange();
        return Outcome::Done;
    }
    // Tells the dialect whether the statement was already prepared before this run, by this Query
    // or an earlier one.
    bool reused = m_prepared;
    if (!m_prepared) {
        // Kept by the text as written: the server's form follows from it.
        m_preparedSql = m_sql;
        m_server.reset();
        m_serverOrder.clear();
        if (m_db.takeIdleStatement(m_preparedSql, m_query, m_server)) {
            m_openSerial = m_db.openSerial();
            reused = true;
        } else {
            const QString native = dialect.nativeSql(m_sql);
            m_server = dialect.serverStatement(m_db, native);
            if (m_server) {
                m_query = QSqlQuery();
                // On failure m_server stays set, so lastError() reads its error, while m_prepared
                // stays false and keeps it from being given back.
                if (!m_server->prepare())
                    return Outcome::Failed;
                m_openSerial = m_db.openSerial();
            } else {
                newStatement();
                if (!m_query.prepare(native))
                    return Outcome::Failed;
            }
        }
        m_prepared = true;
        m_schemaSerial = m_db.schemaSerial();
    }
    if (m_server) {
        switch (dialect.execServerStatement(*m_server, serverValues(), reused)) {
        case SqlDialect::ExecOutcome::Done: return Outcome::Done;
        case SqlDialect::ExecOutcome::Stale: return Outcome::Stale;
        case SqlDialect::ExecOutcome::Failed: break;
        }
        return Outcome::Failed;
    }
    for (qsizetype i = 0; i < m_bound.size(); ++i)
        m_query.bindValue(m_placeholders.at(i), dialect.toDriver(m_bound.at(i).value));
    switch (dialect.execPrepared(m_query, reused)) {
    case SqlDialect::ExecOutcome::Done: return Outcome::Done;
    case SqlDialect::ExecOutcome::Stale: return Outcome::Stale;
    case SqlDialect::ExecOutcome::Failed: break;
    }
    return Outcome::Failed;
}

// With the names X, Y and the values bound as Y, X, the order becomes 1, 0. Places stay right
// between runs because bind() overwrites in place or appends. A name without a value yields a null
// QVariant.
QVariantList Query::serverValues()
{
    const QStringList &names = m_server->names();
    // Found once for the statement, each search starting after the last
    // found; a name bound later, or never, is looked for again.
    if (m_serverOrder.size() != std::size_t(names.size())
        || std::find(m_serverOrder.begin(), m_serverOrder.end(), -1) != m_serverOrder.end()) {
        m_serverOrder.assign(std::size_t(names.size()), -1);
        qsizetype from = 0;
        const qsizetype count = m_bound.size();
        for (qsizetype n = 0; n < names.size(); ++n) {
            // Starting at the place after the last match and wrapping round, names bound in the
            // statement's order are each found at the first step.
            for (qsizetype k = 0; k < count; ++k) {
                const qsizetype i = (from + k) % count;
                if (m_bound[i].name == names[n]) {
                    m_serverOrder[std::size_t(n)] = i;
                    from = i + 1;
                    break;
                }
            }
        }
    }
    const SqlDialect &dialect = m_db.dialect();
    QVariantList values;
    values.reserve(names.size());
    for (const qsizetype i : m_serverOrder)
        values << (i < 0 ? QVariant() : dialect.toDriver(m_bound.at(i).value));
    return values;
}

QSqlError Query::lastError() const
{
    return m_server ? m_server->error() : m_query.lastError();
}

int Query::rowsAffected() const
{
    return m_server ? m_server->rowsAffected() : m_query.numRowsAffected();
}

Query &Query::exec()
{
    m_db.ensureOpen();
    // At most two runs: both retries below ask for attempt 0, so a second failure throws.
    for (int attempt = 0;; ++attempt) {
        const bool inTransaction = m_db.transactionDepth() > 0;
        const Outcome outcome = run();
        if (outcome == Outcome::Done)
            break;
        // Copied before release(), which destroys the statement that holds it.
        const QSqlError error = lastError();
        if (outcome == Outcome::Stale) {
            // Dropped, never kept again: the next run prepares it afresh.
            // That may be now, unless the failure spoilt the transaction.
            release();
            if (attempt == 0 && (!inTransaction || !m_db.dialect().failedStatementAbortsTransaction()))
                continue;
            throw DbError::fromSqlError(error, m_sql, m_bound, DbError::Kind::SchemaChanged);
        }
        const DbError::Kind kind = m_db.dialect().classify(m_db.handle(), error);
        if (kind == DbError::Kind::Connection) {
            // Outside a transaction the statement runs once more on a fresh
            // connection. Inside one the work went with the connection and
            // only the caller can redo it.
            release();
            m_db.recoverLostConnection();
            if (attempt == 0 && !inTransaction && m_db.isOpen())
                continue;
        }
        throw DbError::fromSqlError(error, m_sql, m_bound, kind);
    }
    m_record = m_db.dialect().resultRecord(m_query);
    return *this;
}

Query &Query::exec(const SqlParams &params)
{
    bind(params);
    return exec();
}

bool Query::next()
{
    if (m_query.next())
        return true;
    // QSqlQuery::next() is false both at the end and on a failure; only the error tells them
    // apart. An inactive query counts as ended.
    const QSqlError error = m_query.lastError();
    if (error.isValid() && m_query.isActive())
        throw DbError::fromSqlError(error, m_sql, m_bound, m_db.dialect().classify(m_db.handle(), error));
    return false;
}

void Query::readRows(const ResultRowReader &reader)
{
    const QSqlError error = m_db.dialect().readRows(m_query, m_record, reader);
    if (error.isValid())
        throw DbError::fromSqlError(error, m_sql, m_bound, m_db.dialect().classify(m_db.handle(), error));
}

QVariant Query::value(int i) const
{
    return m_db.dialect().fromDriver(m_query, m_record, i);
}

// The look-up uses the record that exec() filled. prepare() empties it, so until the statement has
// run a field counts as missing and throws.
QVariant Query::value(const QString &field) const
{
    const int i = m_record.indexOf(field);
    if (i < 0)
        throw DbError(DbError::Kind::Statement, QStringLiteral("Sonuçta %1 alanı yok").arg(field), m_sql);
    return m_db.dialect().fromDriver(m_query, m_record, i);
}

// A QDateTime or QDate is converted directly and other types by parsing their text; null, an
// invalid date or text that civilMsecs() cannot read gives an invalid QDateTime.
QDateTime Query::toDateTime(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return civil(value.toDateTime());
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().isValid() ? civilDateTime(value.toDate()) : QDateTime();
    const std::optional<qint64> msecs = civilMsecs(QStringView(value.toString()));
    return msecs ? civilFromMsecs(*msecs) : QDateTime();
}

} // namespace vexa::platform
