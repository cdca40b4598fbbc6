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
    enum class Kind { Statement, Connection };

    DbError(Kind kind, const QString &driverText, const QString &statement = QString(),
            const SqlParams &params = SqlParams());

    static DbError fromSqlError(const QSqlError &error, const QString &statement,
                                const SqlParams &params, bool connectionLost);

    Kind kind() const { return m_kind; }
    bool connectionLost() const { return m_kind == Kind::Connection; }
    QString text() const { return m_driverText; }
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
