#include "schema/firmschema.h"

#include "core/prices/fifofunction.h"
#include "core/rates/paracevir.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "schema/dictionarycopy.h"
#include "schema/firmviews.h"
#include "schema/schemaupgrade.h"
#include "schema/schemaversion.h"

namespace vexa::schema {

void FirmSchema::build(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log)
{
    if (!SchemaUpgrade(firm, definition, log).SemaGuncelle())
        throw platform::Abort();
    DictionaryCopy copy(firm, definition, log);
    copy.copyTableDictionary();
    copy.copyShippedTables();
    copy.copyMissingParameters();
    // The views come from the YVIEW rows just copied, and may call the
    // program's functions.
    core::ParacevirOlusturConn(firm);
    core::FifoFonksiyonOlusturConn(firm);
    FirmViews::ViewlariOlustur(firm);
    markVersion(firm);
}

void FirmSchema::markVersion(platform::Database &firm)
{
    const platform::SqlParams params{{QStringLiteral("VERSNO"), QString::fromLatin1(SchemaVersion)},
                                     {QStringLiteral("URUNKODU"), QString::fromLatin1(ProductCode)}};
    platform::Transaction tx(firm);
    if (firm.execCount(QStringLiteral("UPDATE SERVIS SET VERSNO = :VERSNO, URUNKODU = :URUNKODU"), params) == 0)
        firm.exec(QStringLiteral("INSERT INTO SERVIS (VERSNO, URUNKODU) VALUES (:VERSNO, :URUNKODU)"), params);
    tx.commit();
}

} // namespace vexa::schema
