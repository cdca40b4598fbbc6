/*
 * Brings a firm's database to this program's schema level: the schema upgrade first, then
 * dictionary, parameters and rights views, and the version mark last. A step that throws leaves
 * the mark unwritten, though dictionary steps already committed stay.
 */
#include "shell/schema/firmschema.h"

#include "core/rights/rightsviews.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "shell/schema/dictionarycopy.h"
#include "shell/schema/schemaupgrade.h"
#include "shell/schema/schemaversion.h"

namespace vexa::shell {

void FirmSchema::build(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log)
{
    // An upgrade that returns false stops here, before the dictionary copy.
    if (!SchemaUpgrade(firm, definition, log).SemaGuncelle())
        throw platform::Abort();
    DictionaryCopy copy(firm, definition, log);
    copy.copyTableDictionary();
    copy.copyMissingParameters();
    core::createRightsViews(firm);
    markVersion(firm);
}

void FirmSchema::markVersion(platform::Database &firm)
{
    const platform::SqlParams params{{QStringLiteral("VERSNO"), QString::fromLatin1(SchemaVersion)},
                                     {QStringLiteral("URUNKODU"), QString::fromLatin1(ProductCode)}};
    platform::Transaction tx(firm);
    // The UPDATE has no WHERE and marks every SERVIS row; a count of zero means an empty table, so
    // a row is inserted.
    if (firm.execCount(QStringLiteral("UPDATE SERVIS SET VERSNO = :VERSNO, URUNKODU = :URUNKODU"), params) == 0)
        firm.exec(QStringLiteral("INSERT INTO SERVIS (VERSNO, URUNKODU) VALUES (:VERSNO, :URUNKODU)"), params);
    tx.commit();
}

} // namespace vexa::shell
