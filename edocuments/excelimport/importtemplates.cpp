/*
 * Stores import templates as one EXIMPM header with an EXIMPD row per field, linked by MREFNO.
 * Saving and deleting share one helper that removes every template of the name, so a save is a
 * delete followed by fresh inserts under new keys. Each runs in a single transaction, so the old
 * template does not vanish unless the new one is complete.
 */
#include "edocuments/excelimport/importtemplates.h"

#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString Mrefno = u"MREFNO"_s;

// Deletes every template of the name, the rows of a name stored twice by
// an older program too; gives how many headers went.
int deleteTemplatesNamed(platform::Database &db, const QString &name)
{
    const platform::SqlParams byName{{u"BASLIK"_s, name}};
    // The fields go first, since they are found through their headers; deleting the headers first
    // would leave them orphaned.
    db.exec(u"DELETE FROM EXIMPD WHERE MREFNO IN (SELECT MREFNO FROM EXIMPM WHERE BASLIK = :BASLIK)"_s, byName);
    return db.execCount(u"DELETE FROM EXIMPM WHERE BASLIK = :BASLIK"_s, byName);
}

} // namespace

std::optional<ImportTemplate> findTemplate(core::Session &session, const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    platform::Database &db = session.DBConn;
    // Should a name be stored more than once, the header with the lowest key is used.
    platform::Query header(db, u"SELECT MREFNO, DOSYA, BASLIK FROM EXIMPM WHERE BASLIK = :BASLIK ORDER BY MREFNO"_s);
    header.exec({{u"BASLIK"_s, name}});
    if (!header.next())
        return std::nullopt;
    ImportTemplate found{header.number(Mrefno), header.text(u"DOSYA"_s).trimmed(), header.text(u"BASLIK"_s), {}};
    platform::Query fields(db, u"SELECT SADI FROM EXIMPD WHERE MREFNO = :MREFNO ORDER BY REFNO"_s);
    fields.exec({{Mrefno, found.MREFNO}});
    while (fields.next())
        found.fields << fields.text(u"SADI"_s).trimmed();
    return found;
}

void saveTemplate(core::Session &session, const QString &name, const QString &table, const QStringList &fields)
{
    platform::Database &db = session.DBConn;
    platform::Transaction tx(db);
    deleteTemplatesNamed(db, name);
    const double header = core::NoAl(session, u"EXIMPMREFNO"_s, u"EXIMPM"_s, Mrefno);
    db.exec(u"INSERT INTO EXIMPM (MREFNO, DOSYA, BASLIK) VALUES (:MREFNO, :DOSYA, :BASLIK)"_s,
            {{Mrefno, header}, {u"DOSYA"_s, table}, {u"BASLIK"_s, name}});
    if (!fields.isEmpty()) {
        // Reserves a run of keys in one call: with 41 as the first key, three fields get 41, 42
        // and 43. Because findTemplate sorts by REFNO, these rising keys are what preserves the
        // column order.
        const double first = core::NoAl(session, u"EXIMPDREFNO"_s, u"EXIMPD"_s, u"REFNO"_s, int(fields.size()));
        platform::Query insert(db, u"INSERT INTO EXIMPD (REFNO, MREFNO, SADI) VALUES (:REFNO, :MREFNO, :SADI)"_s);
        for (int i = 0; i < fields.size(); ++i)
            insert.exec({{u"REFNO"_s, first + i}, {Mrefno, header}, {u"SADI"_s, fields[i]}});
    }
    tx.commit();
}

bool deleteTemplate(core::Session &session, const QString &name)
{
    platform::Database &db = session.DBConn;
    platform::Transaction tx(db);
    // Counts headers, so a template stored without fields is still reported as deleted.
    const bool deleted = deleteTemplatesNamed(db, name) > 0;
    tx.commit();
    return deleted;
}

} // namespace vexa::edocuments
