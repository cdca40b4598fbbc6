#pragma once

#include "platform/db/resultvalues.h"
#include "platform/db/sqlparam.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace vexa::platform {

class Database;
class ServerStatement;

/// A prepared statement on a Database: `:NAME` placeholders bound as typed
/// values, results read in order, field look-up by name ignoring case. A
/// result stays readable while other statements run on the connection, so
/// a walk may update what it walks.
///
///     Query q(db, "SELECT ADI FROM KART WHERE KODU = :KODU");
///     q.bind("KODU", kod).exec();
///     while (q.next()) names << q.text("ADI");
class Query
{
public:
    explicit Query(Database &db);
    Query(Database &db, const QString &sql);
    ~Query();
    Query(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void prepare(const QString &sql);
    /// Binds a value; the name may be given with or without its colon.
    Query &bind(const QString &name, const QVariant &value);
    Query &bind(const SqlParams &params);
    /// Runs the statement; throws DbError.
    Query &exec();
    Query &exec(const SqlParams &params);

    /// The next row; false after the last. A failure while reading rows
    /// throws DbError, never ends the walk as if the rows had run out.
    bool next();
    /// Reads every remaining row at once, straight from the server's result
    /// where the dialect can (a dataset's open); `reader` runs per row. The
    /// statement is finished after. Throws DbError as next() does.
    void readRows(const ResultRowReader &reader);
    bool isActive() const { return m_query.isActive(); }
    int fieldCount() const { return m_record.count(); }
    QString fieldName(int i) const { return m_record.fieldName(i); }
    int indexOf(const QString &field) const { return m_record.indexOf(field); }
    const QSqlRecord &record() const { return m_record; }

    QVariant value(int i) const;
    /// The field's value; throws DbError for a field the result lacks.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    double number(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    QDateTime dateTime(const QString &field) const { return toDateTime(value(field)); }

    int rowsAffected() const;
    /// Ends the result, so that a statement kept for later runs holds
    /// nothing (on SQLite, no open write) until then.
    void finish() { m_query.finish(); }
    QString sql() const { return m_sql; }

    /// A date-time from what a driver returns (SQLite returns ISO text).
    static QDateTime toDateTime(const QVariant &value);

private:
    enum class Outcome { Done, Failed, Stale };
    Outcome run();
    /// The values of a server statement in the order of its names.
    QVariantList serverValues();
    QSqlError lastError() const;
    bool ownsStatement() const;
    void newStatement();
    /// Lets go of the driver's statement; the next run prepares it again on
    /// the connection then open.
    void release();
    /// Hands a prepared statement to the connection for the next Query of
    /// the same SQL; true when it did.
    bool giveBackStatement();

    Database &m_db;
    QSqlQuery m_query;
    /// The server's own statement that runs this one past the driver, when
    /// the dialect has one for it (m_query is then unused).
    std::unique_ptr<ServerStatement> m_server;
    /// For each of m_server's names, its value's place in m_bound (-1: none).
    std::vector<qsizetype> m_serverOrder;
    QSqlRecord m_record;
    QString m_sql;
    SqlParams m_bound;
    /// The bound names as the statement writes them (":NAME").
    QStringList m_placeholders;
    /// The places of m_bound's names, once they are many.
    QHash<QString, qsizetype> m_boundIndex;
    /// Where the next bind starts its search.
    qsizetype m_nextBound = 0;
    bool m_prepared = false;
    QString m_preparedSql;
    quint64 m_openSerial = 0;
    quint64 m_schemaSerial = 0;
};

} // namespace vexa::platform
