/*
 * Ends a failed check by throwing, and lets the connection's transaction depth decide whether the
 * text is shown here or travels in the exception.
 */
#include "core/messages/refusal.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/usererror.h"

namespace vexa::core {

void refuse(const platform::Database &connection, const QString &text, const QString &caption)
{
    // An outer transaction begun by a distant caller counts as well.
    if (connection.transactionDepth() > 0)
        throw platform::UserError(text, caption);
    if (caption.isEmpty())
        UyariGoster(text);
    else
        MesajGoster(text, caption, MesajTipi::Tamam);
    // runTellingFailures shows nothing for Abort, so the user reads the text once.
    throw platform::Abort();
}

void refuse(const Session &session, const QString &text, const QString &caption)
{
    refuse(session.DBConn, text, caption);
}

void abortUnless(bool passed)
{
    if (!passed)
        throw platform::Abort();
}

} // namespace vexa::core
