#pragma once

#include "platform/db/sqlparam.h"

#include <QString>
#include <stdexcept>

class QSqlError;

namespace vexa::platform {

/// A statement or connection failure: the statement, its bound values and the
/// driver's text, for the log. `text()` is what the user may be shown.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        /// The statement failed; the connection and its transaction stand.
        Statement,
        /// The connection could not be made, or the server dropped it (with
        /// any transaction that was open on it).
        Connection,
        /// A prepared statement outlived a change of its tables by another
        /// workstation; it has been dropped, and the statement runs when
        /// prepared again.
        SchemaChanged,
        /// The statement ran past the time limit of its scope.
        TimeLimit,
    };

    DbError(Kind kind, const QString &driverText, const QString &statement = QString(),
            const SqlParams &params = SqlParams());

    static DbError fromSqlError(const QSqlError &error, const QString &statement, const SqlParams &params, Kind kind);

    Kind kind() const { return m_kind; }
    bool connectionLost() const { return m_kind == Kind::Connection; }
    /// True when running the whole operation again from its start may
    /// succeed: the connection was lost, or a statement was stale.
    bool isRetryable() const { return m_kind == Kind::Connection || m_kind == Kind::SchemaChanged; }
    QString text() const;
    QString driverText() const { return m_driverText; }
    QString statement() const { return m_statement; }
    const SqlParams &params() const { return m_params; }
    /// Statement, values and driver text in one block for the log.
    QString details() const;

private:
    Kind m_kind;
    QString m_driverText;
    QString m_statement;
    SqlParams m_params;
};

} // namespace vexa::platform
