#pragma once

#include "platform/db/sqldialect.h"

#include <QByteArray>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSqlDatabase;
struct pg_conn;

namespace vexa::platform {

class Database;

/// The client library's connection under a QPSQL connection; null when the
/// driver holds none.
pg_conn *postgresConnection(const QSqlDatabase &handle);

/// A PostgreSQL statement prepared under a name of its own (PQprepare) and
/// run with its values as parameters (PQexecPrepared). The driver would run
/// it as EXECUTE with every value written into the text, which the server
/// parses and evaluates again at each run: twice the server's time over a
/// statement of many values. Only for a statement that returns no rows, so
/// nothing is read through the driver. Deallocated when it goes, on the
/// connection it was prepared on if that is still open.
class PostgresStatement final : public ServerStatement
{
public:
    /// Null unless `sql` changes rows and returns none (INSERT, UPDATE or
    /// DELETE without RETURNING).
    static std::unique_ptr<PostgresStatement> of(Database &db, const QString &sql);
    ~PostgresStatement() override;

    const QStringList &names() const override { return m_names; }
    bool prepare() override;
    bool exec(const QVariantList &values) override;
    int rowsAffected() const override { return m_rowsAffected; }
    QSqlError error() const override { return m_error; }

private:
    PostgresStatement(Database &db, QByteArray sql, QStringList names);

    Database &m_db;
    QByteArray m_sql;
    QStringList m_names;
    QByteArray m_name;
    quint64 m_openSerial = 0;
    /// The parameters' type ids, once asked for.
    std::vector<unsigned int> m_types;
    int m_rowsAffected = -1;
    QSqlError m_error;
};

} // namespace vexa::platform
