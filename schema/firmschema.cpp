/*
 * Runs the upgrade without a window, turning an unfinished run into an exception, and writes the
 * version mark into SERVIS.
 */
#include "schema/firmschema.h"

#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "schema/schemaversion.h"

namespace vexa::schema {

void FirmSchema::build(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log, UpgradeOptions options)
{
    if (UpgradeRun(firm, definition, log, std::move(options)).run() != UpgradeRun::Outcome::Finished)
        throw platform::Abort();
}

void FirmSchema::markVersion(platform::Database &firm)
{
    const platform::SqlParams params{{QStringLiteral("VERSNO"), QString::fromLatin1(SchemaVersion)},
                                     {QStringLiteral("URUNKODU"), QString::fromLatin1(ProductCode)}};
    platform::Transaction tx(firm);
    // Without a WHERE clause the update marks whatever row SERVIS holds; a count of 0 means the
    // table is empty, and only then is a row inserted.
    if (firm.execCount(QStringLiteral("UPDATE SERVIS SET VERSNO = :VERSNO, URUNKODU = :URUNKODU, SURUMDEG = ''"), params) == 0)
        firm.exec(QStringLiteral("INSERT INTO SERVIS (VERSNO, URUNKODU, SURUMDEG) VALUES (:VERSNO, :URUNKODU, '')"), params);
    tx.commit();
}

} // namespace vexa::schema
