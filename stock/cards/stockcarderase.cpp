/*
 * Decides whether a stock card may be deleted and removes the rows that belong to it.
 * checkStockCardErase runs first and stops at the first place that still names the card: the fixed
 * guards, then the columns the dictionary links to STOK.STOKKOD. eraseStockCardRows checks nothing
 * itself and leaves the STOK row to its caller. A table listed in OwnRows is deleted by STOKKOD
 * and skipped by the dictionary pass.
 */
#include "stock/cards/stockcarderase.h"

#include "core/dictionary/sqlliterals.h"
#include "core/dictionary/tabledictionary.h"
#include "core/history/eventlog.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

namespace {

/// A column that names cards, with the warning that refuses a card's
/// deletion while it does.
struct Guard
{
    const char *table;
    const char *column;
    // Held as UTF-8 and decoded with fromUtf8, because the Turkish letters would come out wrong as
    // Latin-1.
    const char *warning;
};

// Array order is check order, so it decides which warning shows when several tables name the card.
// STOKPAKET and STOKALT are guarded by ALTSTOKKOD, the card as part of another; their rows under
// its own STOKKOD are deleted with it.
const Guard NamedGuards[] = {
    {"STOKHAR", "STOKKOD", "Stok hareket kayıtları var!"},
    {"STOKPAKET", "ALTSTOKKOD", "Stok Paket elamanı !"},
    {"STOKALT", "ALTSTOKKOD", "Alt Stok elamanı !"},
    {"TEKHAR", "STOKKOD", "Teklif hareket kayıtları var!"},
    {"SIPH", "STOKKOD", "Sipariş hareket kayıtları var!"},
    {"SAYIM", "STOKKOD", "Sayım hareket kayıtları var!"},
    {"STOKHAR_PRM", "URUN", "Aktivite tanıtım kayıtları var!"},
    {"STOKHAR_ARZ", "STOKKOD", "Servis kullanılan malzeme kayıtları var!"},
};

/// The rows that go with the card, by STOKKOD, in the order they are deleted.
const char *const OwnRows[] = {"STOKBIRIM", "STOKBARKOD", "STOKPAKET", "STOKALT", "STOKARZKOD", "STOKF"};

bool ownTable(const QString &table)
{
    return std::any_of(std::begin(OwnRows), std::end(OwnRows), [&](const char *own) { return table == QLatin1String(own); });
}

// Matches table and column together, so another marked column of a guarded table, such as a second
// one in SIPH, is still checked by the dictionary pass.
bool named(const QString &table, const QString &column)
{
    return std::any_of(std::begin(NamedGuards), std::end(NamedGuards), [&](const Guard &guard) {
        return table == QLatin1String(guard.table) && column == QLatin1String(guard.column);
    });
}

} // namespace

void checkStockCardErase(core::Session &session, const QString &stokkod)
{
    platform::Database &db = session.DBConn;
    const auto holds = [&](const QString &table, const QString &column) {
        // A missing table or column counts as holding nothing, which keeps the query below from
        // failing on it.
        if (!core::TableDictionary::read(db, table).column(column))
            return false;
        SqlCondition where = SqlCondition::equals(column, stokkod);
        // A card naming itself holds nothing back.
        if (table == u"STOK"_s)
            where = where && !SqlCondition::equals(u"STOKKOD"_s, stokkod);
        // One row is enough to refuse, so the search ends at the first hit.
        platform::Query q(db, u"SELECT 1 FROM "_s + table + where.where() + u" LIMIT 1"_s);
        q.bind(where.params()).exec();
        return q.next();
    };
    for (const Guard &guard : NamedGuards) {
        if (holds(QLatin1String(guard.table), QLatin1String(guard.column)))
            core::refuse(session, QString::fromUtf8(guard.warning), u"Uyarı"_s);
    }
    // The left join keeps marked columns whose table has no YDOSYAL entry; their warning then
    // lacks a caption, but the card is still held back.
    platform::Query marked(db, u"SELECT S.DOSYA, S.SADI, D.ADI FROM YSAHA S LEFT JOIN YDOSYAL D ON D.DOSYA = S.DOSYA"
                               " WHERE S.PDOSYA = :PDOSYA AND S.PSAHA = :PSAHA ORDER BY S.DOSYA, S.SIRA"_s);
    marked.bind(u"PDOSYA"_s, u"STOK"_s).bind(u"PSAHA"_s, u"STOKKOD"_s).exec();
    struct Reference
    {
        QString table, column, caption;
    };
    // All references are collected before the first is checked, so the queries in holds do not run
    // while this one is still being read.
    QList<Reference> references;
    // Names are trimmed and upper-cased because named and ownTable compare them exactly with
    // upper-case literals.
    while (marked.next())
        references.append({marked.text(u"DOSYA"_s).trimmed().toUpper(), marked.text(u"SADI"_s).trimmed().toUpper(),
                           marked.text(u"ADI"_s).trimmed()});
    for (const Reference &reference : std::as_const(references)) {
        if (named(reference.table, reference.column) || ownTable(reference.table))
            continue;
        // Both names come from table data and become part of the SQL text, where they can't be
        // bound as parameters, so they are checked as identifiers first.
        SqlCondition::checkIdentifier(reference.table);
        SqlCondition::checkIdentifier(reference.column);
        if (holds(reference.table, reference.column))
            core::refuse(session, reference.caption + u" kayıtları var!"_s, u"Uyarı"_s);
    }
}

void eraseStockCardRows(core::Session &session, const QString &stokkod, const QString &cinsi)
{
    platform::Database &db = session.DBConn;
    // Each table is looked up in the dictionary first, so one that is absent or has no STOKKOD is
    // passed over and does not break the delete.
    for (const char *table : OwnRows) {
        if (core::TableDictionary::read(db, QLatin1String(table)).column(u"STOKKOD"_s))
            db.exec(u"DELETE FROM "_s + QLatin1String(table) + u" WHERE STOKKOD = :STOKKOD"_s, {{u"STOKKOD"_s, stokkod}});
    }
    // The event is written even when no row was deleted above. The key is stored as a condition
    // with the code as an SQL literal, for example STOKKOD='A1'.
    core::LogBilgiYaz(session, u"STOK"_s, u"D"_s, u"STOKKOD="_s + core::SqlMetin(stokkod), QString(),
                      u"Stok Kod: "_s + stokkod + u",Cinsi: "_s + cinsi);
}

} // namespace vexa::stock
