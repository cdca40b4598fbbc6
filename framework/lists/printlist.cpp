#include "framework/lists/printlist.h"

#include "core/counters/counterlock.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/lists/designseed.h"
#include "platform/db/transaction.h"

namespace vexa::framework {

namespace {

/// Copies the shipped designs of a code and kind when the firm has no header
/// of them. Two workstations printing first at once would both count none;
/// the count and the copy therefore run under the lock of the counter that
/// keys the copies, and the second one counts the first one's copy. The
/// count outside the lock spares every later print the write lock.
void seedDesigns(core::Session &session, const QString &code, const QString &kind)
{
    platform::Database &db = session.DBConn;
    const platform::SqlParams key{{QStringLiteral("RKODU"), code}, {QStringLiteral("SECDIZ"), kind}};
    const auto seeded = [&db, &key] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = :RKODU AND "
                                        "COALESCE(SECTIP, '') = 'M' AND SECDIZ = :SECDIZ"),
                         key)
                   .toInt()
            > 0;
    };
    if (seeded())
        return;
    platform::Transaction tx(db);
    core::lockCounter(db, QStringLiteral("RAPHARNO"));
    if (!seeded())
        RaporSatirAktar(session, platform::SqlCondition(QStringLiteral("RKODU = :RKODU AND SECDIZ = :SECDIZ"), key));
    tx.commit();
}

} // namespace

bool RaporListesiAc(core::Session &session, const PrintListRequest &request)
{
    // A copy, so that the opener may replace the registration while it runs.
    const PrintListOpener opener = session.registry().part<PrintList>().opener;
    if (!opener) {
        core::UyariGoster(QStringLiteral("Rapor listesi kullanılamıyor"));
        return false;
    }
    seedDesigns(session, request.FRkodu, request.FcSecDiz);
    opener(session, request);
    return true;
}

} // namespace vexa::framework
