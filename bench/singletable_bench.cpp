// The village card (a single-table form with an edit buffer) over 100,000
// rows of KOY, on SQLite and on PostgreSQL, as user "99", who holds every
// right:
//
// - Open: constructing the card and its MasterShow, until its list holds
//   the rows (the window is not shown), against the statements the card
//   runs on the raw driver (its design's twenty reads and the list's
//   SELECT, every column of every row read);
// - Save: one edit of an existing row from the list page (the entry page,
//   one field changed, the save) with the list tab hidden, as on a card
//   opened on its entry page, against the statements it runs on the raw
//   driver: the row read by its key, the record lock taken, in one
//   transaction the history row and the one-column UPDATE, then the lock
//   released;
// - SaveAndList: the same edit with the list tab shown, after which the
//   card re-opens its list on the saved row, against the same statements
//   and the list's SELECT read again into plain lists, the saved row found
//   among them.
//
// The rows are written in key order. PostgreSQL sorts the list's rows
// (citext under the Turkish rules) far faster while they stand in that
// order, which the first update of a row ends: the save's re-opened list
// costs several times the Open group's.
//
// Run each group on its own (--benchmark_filter=^Open/, ^Save/ or ^SaveAndList/), so that
// scripts/bench.sh relates each variant to the bare one of its group.

#include "bench/benchsize.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawsteps.h"
#include "bench/windowbench.h"
#include "bench/workstation.h"
#include "framework/definitions/tfkoy.h"
#include "core/history/recordhistory.h"
#include "core/locks/workstationsession.h"
#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using framework::SqlStatement;
using framework::Tfkoy;
using platform::Database;
using platform::SqlParams;

namespace {

const int RowCount = vexa::bench::scaled(100000);
const QString Table = QStringLiteral("KOY");
/// The row the save cycles edit, in the middle of the list.
const QString EditedCode = QStringLiteral("K%1").arg(RowCount / 2, 6, 10, QLatin1Char('0'));

void createRows(Database &db)
{
    const QStringList districts{QStringLiteral("Üsküdar"), QStringLiteral("Çankaya"), QStringLiteral("Iğdır Merkez"),
                                QStringLiteral("Eceabat")};
    const QStringList cities{QStringLiteral("İstanbul"), QStringLiteral("Ankara"), QStringLiteral("Iğdır"),
                             QStringLiteral("Çanakkale")};
    platform::Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO KOY (KOY, ACIKLAMA, ILCE, SEHIR, POSTAKODU) VALUES"_s, u"(?, ?, ?, ?, ?)"_s);
    for (int n = 0; n < RowCount; ++n)
        insert.add({u"K%1"_s.arg(n, 6, 10, QLatin1Char('0')), u"Şirinköy ışık %1"_s.arg(n), districts[n % districts.size()],
                    cities[n / 7 % cities.size()], QString::number(10000 + n % 90000)});
    insert.finish();
    tx.commit();
}

std::unique_ptr<Tfkoy> openCard(core::Session &session)
{
    auto card = std::make_unique<Tfkoy>(session);
    card->MasterShow();
    return card;
}

void checkList(benchmark::State &state, const platform::Dataset &rows)
{
    if (rows.recordCount() != RowCount)
        state.SkipWithError("wrong number of rows");
    // The design's four columns, the key among them.
    else if (rows.fieldCount() != 4)
        state.SkipWithError("the list selects other columns");
}

/// What the card reads as it opens, before its list: its table's dictionary
/// twice, its form's items and its list design.
void readCardDesign(bench::RawConnection &raw)
{
    bench::rawDictionary(raw, Table);
    bench::rawDictionary(raw, Table);
    bench::rawFormItems(raw, u"fkoy"_s, u"1375"_s, u"99"_s);
    bench::rawListDesign(raw, u"L_KOY"_s, Table);
}

/// The card's opening statements on the raw driver: its design's reads,
/// the list's SELECT in a reading transaction, every column of every row
/// read, and the history mark.
void bareOpen(benchmark::State &state, Workstation &w, const SqlStatement &select)
{
    bench::RawConnection raw(w.session.DBConn);
    for (auto _ : state) {
        readCardDesign(raw);
        raw.beginReading();
        const int rows = raw.readAll(select.sql, select.params);
        raw.rollback();
        raw.readAll(u"SELECT LOGDOSYA AS FLD FROM YDOSYAL WHERE (DOSYA = :DOSYA) LIMIT 1"_s, {{u"DOSYA"_s, Table}});
        if (rows != RowCount)
            state.SkipWithError("wrong number of rows");
    }
}

void cardOpen(benchmark::State &state, Workstation &w, const SqlStatement &select)
{
    for (auto _ : state) {
        std::unique_ptr<Tfkoy> card = openCard(w.session);
        if (card->qry().sql() != select.sql)
            state.SkipWithError("the card builds another statement");
        checkList(state, card->qry());
        bench::pauseTiming(state);
        card.reset();
        bench::resumeTiming(state);
        if (w.failed(state))
            break;
    }
}

/// The value the next save writes, another at each one.
QString nextDescription()
{
    static int saves = 0;
    return QStringLiteral("Düzeltilmiş köy %1").arg(++saves);
}

/// Whether the database holds `description` for the edited row.
void checkSaved(benchmark::State &state, Database &db, const QString &description)
{
    if (db.scalar(QStringLiteral("SELECT ACIKLAMA FROM KOY WHERE KOY = :KOY"), {{QStringLiteral("KOY"), EditedCode}})
            .toString()
        != description)
        state.SkipWithError("the change was not saved");
}

/// The save's statements on the raw driver: the row read by its key, the
/// record lock taken in its transaction, in another the history row and
/// the one-column UPDATE, then the lock released. With `list`, the list's
/// SELECT is read again after each save in a reading transaction, its rows
/// kept in plain lists and the saved row found among them, as the card
/// re-opens its list on it.
void bareSave(benchmark::State &state, Workstation &w, const SqlStatement *list)
{
    core::Session &s = w.session;
    bench::RawConnection raw(s.DBConn);
    bench::RawHistory history(raw, Table, s.KullaniciKodu);
    const QString sessionId = core::workstationSessionId(s);
    const SqlParams lock{{QStringLiteral("DOSYA"), Table}, {QStringLiteral("XWHERE"), EditedCode}};
    const SqlParams key{{u"KOY"_s, EditedCode}};
    QString description;
    bench::RawRows rows;
    for (auto _ : state) {
        description = nextDescription();
        if (raw.run(u"SELECT * FROM KOY WHERE (KOY = :KOY)"_s, key, [](const bench::RawRow &row) { row.readEach(); }) != 1)
            state.SkipWithError("the row is missing");
        {
            bench::RawTransaction tx(raw);
            benchmark::DoNotOptimize(raw.scalar(u"SELECT KNO FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :TUMU"_s,
                                                {{u"DOSYA"_s, Table}, {u"TUMU"_s, Table}}));
            raw.run(u"INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) VALUES (:DOSYA, :XWHERE, :KNO, :TARIH, :OTURUM) "
                    "ON CONFLICT (DOSYA, XWHERE) DO NOTHING"_s,
                    lock + SqlParams{{u"KNO"_s, s.KullaniciKodu}, {u"TARIH"_s, s.Bugun}, {u"OTURUM"_s, sessionId}});
            tx.commit();
        }
        {
            bench::RawTransaction tx(raw);
            history.write(u" WHERE (KOY = :KOY)"_s, key, u"U"_s);
            raw.run(u"UPDATE KOY SET ACIKLAMA = :V_ACIKLAMA WHERE (KOY = :KOY)"_s, key + SqlParams{{u"V_ACIKLAMA"_s, description}});
            tx.commit();
        }
        // The lock goes after the commit, as the form releases it.
        raw.run(u"DELETE FROM YKILIT WHERE DOSYA = :DOSYA AND XWHERE = :XWHERE AND OTURUM = :OTURUM"_s,
                lock + SqlParams{{u"OTURUM"_s, sessionId}});
        if (list) {
            rows.clear();
            raw.beginReading();
            raw.run(list->sql, list->params, [&](const bench::RawRow &row) { rows.add(row); });
            raw.rollback();
            int found = 0;
            while (found < rows.size() && rows.text(found, 0) != EditedCode)
                ++found;
            if (found == rows.size())
                state.SkipWithError("the row is missing from the list");
        }
    }
    checkSaved(state, s.DBConn, description);
}

/// With `listHidden` the list tab is hidden while the record is saved, as
/// on a card opened on its entry page: the save then leaves the list alone,
/// and what remains is the form's cost over its statements.
void cardSave(benchmark::State &state, Workstation &w, bool listHidden)
{
    std::unique_ptr<Tfkoy> card = openCard(w.session);
    if (!card->qry().locate(QStringLiteral("KOY"), EditedCode)) {
        state.SkipWithError("the row is missing");
        return;
    }
    QString description;
    for (auto _ : state) {
        description = nextDescription();
        card->btneditClick();
        card->dSet.fieldByName(QStringLiteral("ACIKLAMA")).setValue(description);
        if (listHidden) {
            bench::pauseTiming(state);
            card->PageControl1->setTabVisible(0, false);
            bench::resumeTiming(state);
        }
        card->btnpostClick();
        bench::pauseTiming(state);
        card->PageControl1->setTabVisible(0, true);
        // Back to the list, on the row it re-opened on.
        card->btnCikisClick();
        const bool onRow = card->qry().fieldByName(QStringLiteral("KOY")).asString() == EditedCode;
        bench::resumeTiming(state);
        if (w.failed(state))
            return;
        if (!onRow) {
            state.SkipWithError("the list left the saved row");
            return;
        }
    }
    checkSaved(state, w.session.DBConn, description);
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    // Each benchmark holds the workstation; they are cleared before the databases go.
    auto workstation = std::make_shared<Workstation>(db, &messages);
    core::Session &session = workstation->session;
    // The statement the card opens its list with, for the bare open.
    const std::unique_ptr<Tfkoy> card = openCard(session);
    const SqlStatement select{card->qry().sql(), card->qry().params()};
    const SqlStatement ordered = card->listStatement().ordered(card->orderColumn());
    if (ordered.sql != select.sql)
        qFatal("the card's list is not its statement ordered by its first column: %s", qPrintable(select.sql));

    const auto opening = [workstation, select](void (*benchmark)(benchmark::State &, Workstation &, const SqlStatement &)) {
        return [workstation, select, benchmark](benchmark::State &state) { benchmark(state, *workstation, select); };
    };
    const auto saving = [workstation](auto benchmark) {
        return [workstation, benchmark](benchmark::State &state) { benchmark(state, *workstation); };
    };
    bench::registerTimed(
        backend, {
                     {"Open/BareStatements", opening(bareOpen)},
                     {"Open/Tfkoy", opening(cardOpen)},
                     {"Save/BareStatements", saving([](benchmark::State &state, Workstation &w) { bareSave(state, w, nullptr); })},
                     {"Save/TfkoyListHidden", saving([](benchmark::State &state, Workstation &w) { cardSave(state, w, true); })},
                     {"SaveAndList/BareStatements",
                      saving([select](benchmark::State &state, Workstation &w) { bareSave(state, w, &select); })},
                     {"SaveAndList/Tfkoy", saving([](benchmark::State &state, Workstation &w) { cardSave(state, w, false); })},
                 });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWindowsOnBothBackends(argc, argv, createRows, registerFor, bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
