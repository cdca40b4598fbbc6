/*
 * Compares a connected server's version with its dialect's minimum and words the refusal; an empty
 * text means accepted.
 */
#include "shell/login/serverversion.h"

#include "core/messages/messageservice.h"
#include "platform/db/database.h"

namespace vexa::shell {

QString serverVersionRefusal(const platform::SqlDialect::ServerVersion &server, const QVersionNumber &minimum)
{
    // A null version fails first; otherwise, with a minimum of 15, 14.9 is refused and 15.0
    // accepted.
    if (!server.version.isNull() && server.version >= minimum)
        return QString();
    return QStringLiteral("%1 versiyon %2 ve yukarısı olmalıdır").arg(server.product, minimum.toString());
}

bool SqlVersiyonKontrol(platform::Database &db)
{
    const platform::SqlDialect &dialect = db.dialect();
    const QString refusal = serverVersionRefusal(dialect.serverVersion(db), dialect.minimumServerVersion());
    if (refusal.isEmpty())
        return true;
    core::UyariGoster(refusal);
    return false;
}

} // namespace vexa::shell
