/*
 * Copies three child tables of an account card into memory datasets and writes them back. The
 * constructor builds the fields and opens the lists, load() fills them for one account, and
 * write() replaces that account's stored rows with what the lists then hold. Both directions run
 * through the same two helpers, steered by a SideTable constant for each table.
 */
#include "accounts/card/accountsidelists.h"

#include "core/dictionary/fielddictionary.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace vexa::accounts {

namespace {

// These names are joined into the SQL as text, because a statement parameter can stand for a value
// but not for a table or column.
struct SideTable
{
    const char *table;
    const char *order;
    /// The columns written back besides KODU.
    QStringList columns;
};

const SideTable Questions{"KARTSORU", "SORUKOD", {"SORUKOD", "SORU", "VARYOK", "SORUOKOD", "ACIKLAMA", "TARIH"}};
const SideTable Sectors{"KARTSEKTOR", "SEKTORKOD", {"SEKTORKOD"}};
const SideTable Products{"KARTPAZURUN", "PURUNKOD", {"PURUNKOD"}};

void loadRows(platform::Database &db, const SideTable &side, platform::MemoryDataset &list, const QString &kodu)
{
    const platform::HeldControls held(list);
    // Closing and reopening drops the former account's rows, so an empty code can return right
    // after it with an empty list.
    list.close();
    list.open();
    if (kodu.isEmpty())
        return;
    platform::Query rows(db, QLatin1String("SELECT * FROM ") + QLatin1String(side.table)
                                 + QLatin1String(" WHERE KODU = :KODU ORDER BY ") + QLatin1String(side.order));
    rows.bind(QStringLiteral("KODU"), kodu).exec();
    while (rows.next()) {
        list.append();
        for (int i = 0; i < list.fieldCount(); ++i) {
            platform::Field &field = list.field(i);
            // The list's fields come from the dictionary and the row from the table; a field the
            // query does not return is left as append() made it.
            if (rows.indexOf(field.name()) >= 0)
                AccountSideLists::writeShown(field, rows.value(field.name()));
        }
        list.post();
    }
    list.first();
}

void writeRows(platform::Database &db, const SideTable &side, platform::MemoryDataset &list, const QString &kodu,
               const char *requiredColumn)
{
    const QString table = QLatin1String(side.table);
    // Deleting first lets a row removed from the list disappear from the table as well, and keeps
    // a second save from storing the rows twice.
    db.exec(QLatin1String("DELETE FROM ") + table + QLatin1String(" WHERE KODU = :KODU"), {{QStringLiteral("KODU"), kodu}});
    if (!list.isActive())
        return;
    QStringList placeholders;
    for (const QString &column : side.columns)
        placeholders << QLatin1Char(':') + column;
    const QString insert = QLatin1String("INSERT INTO ") + table + QLatin1String(" (KODU, ") + side.columns.join(QLatin1String(", "))
                           + QLatin1String(") VALUES (:KODU, ") + placeholders.join(QLatin1String(", ")) + QLatin1Char(')');
    for (list.first(); !list.eof(); list.next()) {
        // A null requiredColumn turns this check off; otherwise a row whose column is blank or
        // only spaces is skipped, not refused.
        if (requiredColumn && list.fieldByName(QLatin1String(requiredColumn)).asString().trimmed().isEmpty())
            continue;
        platform::SqlParams params{{QStringLiteral("KODU"), kodu}};
        for (const QString &column : side.columns)
            params.append({column, list.fieldByName(column).value()});
        db.exec(insert, params);
    }
}

} // namespace

void AccountSideLists::writeShown(platform::Field &field, const QVariant &value)
{
    const bool readOnly = field.isReadOnly();
    // The read-only mark is lifted just for this assignment and then put back as it was, so the
    // user's restriction stays in force.
    field.setReadOnly(false);
    field.setValue(value);
    field.setReadOnly(readOnly);
}

AccountSideLists::AccountSideLists(core::Session &session, platform::Database &db)
    : m_db(db)
{
    core::AlanlariOlusturConn(session, QLatin1String(Questions.table), tmpKartSoru, db);
    core::AlanlariOlusturConn(session, QLatin1String(Sectors.table), tmpKartSektor, db);
    core::AlanlariOlusturConn(session, QLatin1String(Products.table), tmpKartPazUrun, db);
    tmpKartSoru.open();
    tmpKartSektor.open();
    tmpKartPazUrun.open();
}

void AccountSideLists::load(const QString &kodu)
{
    loadRows(m_db, Questions, tmpKartSoru, kodu);
    loadRows(m_db, Sectors, tmpKartSektor, kodu);
    loadRows(m_db, Products, tmpKartPazUrun, kodu);
}

void AccountSideLists::write(const QString &kodu)
{
    platform::Transaction transaction(m_db);
    writeRows(m_db, Sectors, tmpKartSektor, kodu, nullptr);
    writeRows(m_db, Products, tmpKartPazUrun, kodu, nullptr);
    writeRows(m_db, Questions, tmpKartSoru, kodu, "SORUKOD");
    // Reached only when all three lists were written; an exception from a statement leaves the
    // method before the commit.
    transaction.commit();
}

} // namespace vexa::accounts
