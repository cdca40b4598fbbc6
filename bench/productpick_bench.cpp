// The product picker's list over 20,000 stock cards, on SQLite and on
// PostgreSQL, as user "7", whose authorisation codes filter the cards:
//
// - ReRead: a quantity typed into a row (the row edited and posted), then
//   the list read again with the quantities typed so far put back and the
//   cursor returned to its card (`TmpSec`), against the list's own SELECT
//   on the raw driver, its rows kept in plain lists, the typed quantities
//   put back by card and the card found.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/messages/scriptedmessages.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/lines/productpick.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QStringView>
#include <vector>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using bench::Workstation;
using platform::Database;

namespace {

const int CardCount = vexa::bench::scaled(20000);

void createRows(Database &db)
{
    const QStringList groups{u"Bağlantı"_s, u"Çelik"_s, u"Işık"_s, u"İnşaat"_s};
    const QStringList codes{QString(), QString(), u"Y1"_s, u"Y2"_s};
    platform::Transaction tx(db);
    bench::BulkInsert insert(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1, OK1, OK2, YETKIKODU) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?)"_s);
    for (int n = 0; n < CardCount; ++n)
        insert.add({u"S%1"_s.arg(n, 6, 10, QLatin1Char('0')), u"Şaft ışık %1"_s.arg(n), u"ADET"_s, groups[n % groups.size()],
                    u"K%1"_s.arg(n % 20), u"L%1"_s.arg(n % 7), codes[n % codes.size()]});
    insert.finish();
    db.exec(u"INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"_s);
    tx.commit();
}

/// The picker with its list read, of a user holding Y1 of the codes.
struct Picker
{
    explicit Picker(Database &db, core::ScriptedMessages &messages)
        : workstation(db, &messages)
    {
        workstation.session.KullaniciKodu = u"7"_s;
        pick = std::make_unique<stock::ProductPick>(workstation.session, stock::PickSender::Order);
        pick->SorguAc();
    }

    Workstation workstation;
    std::unique_ptr<stock::ProductPick> pick;
    int typed = 0;
};

/// Whether the list holds the cards the user may see; a run that does not
/// is skipped.
bool checkCount(benchmark::State &state, int rows)
{
    if (rows == CardCount * 3 / 4)
        return true;
    const std::string text = "wrong number of rows: " + std::to_string(rows);
    state.SkipWithError(text.c_str());
    return false;
}

/// The list's SELECT on the raw driver, its rows kept in plain lists, the
/// quantities typed so far put back by card and the cursor's card found.
void bareSelect(benchmark::State &state, Picker &p)
{
    bench::RawConnection raw(p.workstation.session.DBConn);
    const auto &list = p.pick->list();
    const int code = list.fieldByName(u"STOKKOD"_s).index();
    // The typed cards' codes, looked up by the rows' texts where they stand.
    QStringList codes;
    for (int n = 1; n <= 20; ++n)
        codes << list.valueAt(1 + (n * 97) % list.recordCount(), code).toString();
    QHash<QStringView, double> typed;
    for (int n = 1; n <= codes.size(); ++n)
        typed.insert(codes.at(n - 1), n);
    const QString cursor = list.valueAt(list.recordCount() / 2, code).toString();
    bench::RawRows rows;
    std::vector<double> quantities;
    for (auto _ : state) {
        rows.clear();
        quantities.clear();
        int stock = -1, found = -1;
        raw.run(list.sql(), list.params(), [&](const bench::RawRow &row) {
            if (stock < 0)
                stock = row.indexOf(u"STOKKOD"_s);
            rows.add(row);
            const QStringView card = rows.text(rows.size() - 1, stock);
            quantities.push_back(typed.value(card));
            if (found < 0 && card == cursor)
                found = rows.size() - 1;
        });
        benchmark::DoNotOptimize(quantities);
        if (found < 0 || !checkCount(state, rows.size()))
            break;
    }
}

void reRead(benchmark::State &state, Picker &p)
{
    platform::Dataset &rows = p.pick->list();
    for (auto _ : state) {
        // A card further down each time, so the quantities kept grow.
        rows.setRecNo(1 + (p.typed * 97) % rows.recordCount());
        rows.edit();
        rows.fieldByName(u"TMIKTAR"_s).setValue(++p.typed);
        rows.post();
        p.pick->TmpSec();
        if (!checkCount(state, rows.recordCount()) || p.workstation.failed(state))
            break;
    }
}

void registerFor(const char *backend, Database &db, core::ScriptedMessages &messages)
{
    auto picker = std::make_shared<Picker>(db, messages);
    bench::registerTimed(backend, picker, {{"ReRead/BareSelect", &bareSelect}, {"ReRead/ProductPick", &reRead}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    core::ScriptedMessages messages;
    return bench::runOnBothBackends(
        argc, argv, createRows, [&messages](const char *backend, Database &db) { registerFor(backend, db, messages); },
        bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
