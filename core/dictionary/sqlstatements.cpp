/*
 * Passes a statement and its bound parameters to the session's connection, either throwing on
 * failure or returning it as false.
 */
#include "core/dictionary/sqlstatements.h"

#include "core/session/session.h"

namespace vexa::core {

void SqlCalistir(Session &session, const QString &sql, const platform::SqlParams &params)
{
    session.DBConn.exec(sql, params);
}

bool SqlCalistirDene(Session &session, const QString &sql, const platform::SqlParams &params)
{
    return session.DBConn.tryExec(sql, params);
}

} // namespace vexa::core
