#include "framework/lists/designseed.h"

#include "core/counters/keys.h"
#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "platform/db/transaction.h"
#include "schema/rowcopy.h"

namespace vexa::framework {

int RaporSatirAktar(core::Session &session, const platform::SqlCondition &filter)
{
    platform::Database &db = session.DBConn;
    // A copy starts without the shipped sort order and decimals: the firm
    // sets both in its own design editor.
    const schema::RowCopy copy(db, QStringLiteral("YRAPHARM"), db, core::TableDictionary::read(db, QStringLiteral("YRAPHAR")),
                               schema::NullValues::Blank, {QStringLiteral("LSIRA"), QStringLiteral("GETDEC")});
    QList<schema::RowCopy::Row> rows = copy.read(filter, {QStringLiteral("RAPHARNO")});

    platform::Transaction tx(db);
    for (schema::RowCopy::Row &row : rows)
        row.insert(QStringLiteral("RAPHARNO"),
                   core::NoAl(session, QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO")));
    copy.insert(rows);
    tx.commit();
    return int(rows.size());
}

} // namespace vexa::framework
