#pragma once

#include "platform/db/connectionsetup.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// One SQL function of the program's own, as the module that owns the tables
/// it reads gives it. PostgreSQL keeps a function in the firm's database,
/// SQLite in each connection: the function says how it is made on each.
struct SqlFunction
{
    /// The name statements call it by; also the key of its connection set-up.
    QString name;
    /// What makes it in a PostgreSQL database, in order (a helper it calls
    /// first): CREATE OR REPLACE, the same text every time, so that every
    /// upgrade may run it again.
    QStringList postgres;
    /// Registers it on one open SQLite connection.
    platform::ConnectionSetup sqlite;
    /// Releases what it keeps of an SQLite connection before the connection
    /// closes; empty when it keeps nothing.
    platform::ConnectionSetup sqliteTeardown;
};

/// The program's own SQL functions (paracevir, FIFO_OrtFiyat, …): a part of
/// the application's registry, filled by the module that owns the tables
/// each one reads. The schema upgrade makes each one in the firm, after the
/// dictionary copy and before the views, which may call them; the connection
/// routine (VeritabaniBaglan) registers them on every SQLite connection. A
/// test registers those of the modules it reaches, as the program's modules
/// do. The platform's own T-SQL functions (ISNULL, GETDATE, …) are not here:
/// every connection has them (docs/sql-portability.md).
///
///     registry.part<core::SqlFunctions>().add(treasury::paracevirFunction());
class SqlFunctions
{
public:
    /// Adds `function`, in place of one of the same name.
    void add(SqlFunction function);
    /// In the order added.
    const QList<SqlFunction> &all() const { return m_functions; }

    /// Makes `function` available on `db`: created in the database on
    /// PostgreSQL, registered on this connection on SQLite. Throws DbError.
    static void install(platform::Database &db, const SqlFunction &function);
    /// The same for every function, in order.
    void install(platform::Database &db) const;
    /// Registers every function on each SQLite connection that opens or
    /// reconnects from now on (platform::addConnectionSetup, under its name).
    void setUpConnections() const;

private:
    QList<SqlFunction> m_functions;
};

} // namespace vexa::core
