#include "core/counters/counterlock.h"

#include "platform/db/database.h"

namespace vexa::core {

void lockCounter(platform::Database &db, const QString &counter)
{
    // An update that changes nothing still locks the row until the transaction ends.
    db.exec(QStringLiteral("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) "
                           "ON CONFLICT (FLAG) DO UPDATE SET FLAGNO = NOLAR.FLAGNO"),
            {{QStringLiteral("FLAG"), counter}});
}

} // namespace vexa::core
