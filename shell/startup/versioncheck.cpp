#include "shell/startup/versioncheck.h"

#include "core/connection/connection.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/sqldialect.h"
#include "schema/schemaversion.h"

namespace vexa::shell {

bool surum_kontrol(core::Session &session)
{
    const bool fits = session.DBConn.dialect().tableExists(session.DBConn, QStringLiteral("SERVIS"))
                   && core::ServisAlanOku(session, QStringLiteral("VERSNO")).trimmed()
                          == QLatin1String(schema::SchemaVersion);
    if (!fits)
        core::UyariGoster(QStringLiteral("Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz"));
    return fits;
}

} // namespace vexa::shell
