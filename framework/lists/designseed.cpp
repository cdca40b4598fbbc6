/*
 * Copies shipped design rows from YRAPHARM into YRAPHAR. seedDesigns is the guarded way in: it
 * counts header rows, takes the counter lock, counts again, and only then hands a key filter to
 * RaporSatirAktar, which reads the rows, renumbers them and inserts them. The copy runs inside the
 * transaction that seedDesigns already holds, so its rows stay only once that outer commit is
 * reached.
 */
#include "framework/lists/designseed.h"

#include "core/counters/counterlock.h"
#include "core/counters/keys.h"
#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "platform/db/transaction.h"
#include "schema/rowcopy.h"

namespace vexa::framework {

int RaporSatirAktar(core::Session &session, const platform::SqlCondition &filter)
{
    platform::Database &db = session.DBConn;
    const schema::RowCopy copy(db, QStringLiteral("YRAPHARM"), db, core::TableDictionary::read(db, QStringLiteral("YRAPHAR")),
                               schema::NullValues::Blank, {}, {QStringLiteral("LSIRA"), QStringLiteral("GETDEC")});
    QList<schema::RowCopy::Row> rows = copy.read(filter, {QStringLiteral("RAPHARNO")});

    platform::Transaction tx(db);
    // Numbers are drawn in the order the rows were read, so the shipped sequence of header and
    // columns carries over.
    for (schema::RowCopy::Row &row : rows)
        row.insert(QStringLiteral("RAPHARNO"),
                   core::NoAl(session, QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO")));
    copy.insert(rows);
    tx.commit();
    return int(rows.size());
}

bool seedDesigns(core::Session &session, const QString &code, const QString &kind)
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
    // The count outside the lock spares every later opening the write lock;
    // the second one under it sees another workstation's copy.
    if (seeded())
        return false;
    platform::Transaction tx(db);
    core::lockCounter(db, QStringLiteral("RAPHARNO"));
    // A copy that found no shipped rows also gives false, and with no header stored the next call
    // tries again.
    const bool copied = !seeded()
                        && RaporSatirAktar(session, platform::SqlCondition(QStringLiteral("RKODU = :RKODU AND SECDIZ = :SECDIZ"), key))
                               > 0;
    tx.commit();
    return copied;
}

} // namespace vexa::framework
