#pragma once

#include <QString>
#include <memory>

namespace vexa::platform {
class Database;
class Query;
class StatementUpdater;
} // namespace vexa::platform

namespace vexa::core {

class Session;

/// The insert, modify and delete statements of one table, written from its
/// dictionary one part a line. Placeholders name the columns; the key
/// conditions use ":OLD_" + key, the key's value as read, so a row whose key
/// was edited is still found.
struct UpdateStatements
{
    QString insertSql;
    QString modifySql;
    QString deleteSql;

    /// The write-back of a query dataset over the table.
    std::unique_ptr<platform::StatementUpdater> updater() const;
};

/// The statements of `table` from its dictionary columns (YSAHA order) and
/// primary key; all empty for a blank table name. A table the dictionary
/// does not know throws DbError; one without a primary key gets modify and
/// delete statements that the server refuses.
UpdateStatements UpdateSQLOlusturConn(const QString &table, platform::Database &db);
/// The same on the session's connection.
UpdateStatements UpdateSQLOlustur(Session &session, const QString &table);

/// Prepares the table's insert statement on `query`, for the caller to bind
/// and run (the query may be on another connection than the dictionary).
void InsertSQLAyarlaConn(const QString &table, platform::Query &query, platform::Database &db);
void InsertSQLAyarla(Session &session, const QString &table, platform::Query &query);

} // namespace vexa::core
