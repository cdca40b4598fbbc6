// The registered-taxpayer list's account search against one bare query, on
// SQLite and on PostgreSQL: 20,000 directory entries over 50,000 account
// cards (customers, dealers and suppliers; one number in ten stored with
// blanks, half the directory's numbers on a card), the search's statements
// with the cards kept by entry, against one SELECT of the cards whose
// number without its blanks is one of the same numbers, all of them bound,
// on the raw driver.
//
//     vexa_taxpayers_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both find the same cards.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "edocuments/taxpayers/taxpayeraccounts.h"
#include "framework/progress/progress.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using edocuments::taxpayers::TaxpayerEntry;

namespace {

const int Accounts = vexa::bench::scaled(50000);
const int Entries = vexa::bench::scaled(20000);
constexpr qint64 FirstNumber = 3000000000;

/// Card n's tax number: every tenth written with blanks.
QString storedNumber(int n)
{
    const QString number = QString::number(FirstNumber + n);
    return n % 10 == 3 ? number.left(3) + u' ' + number.mid(3, 3) + u' ' + number.mid(6) : number;
}

void createAccounts(Database &db)
{
    platform::Transaction tx(db);
    bench::BulkInsert cards(db, u"INSERT INTO KART (KODU, FIRMA, CKP, VNUMARA) VALUES"_s, u"(?, ?, ?, ?)"_s);
    static const QString kinds[] = {u"K"_s, u"B"_s, u"K"_s, u"T"_s};
    for (int n = 0; n < Accounts; ++n)
        cards.add({u"C%1"_s.arg(n, 6, 10, QLatin1Char('0')), u"Firma %1"_s.arg(n), kinds[n % 4], storedNumber(n)});
    cards.finish();
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
}

/// Every other entry a card's number, the others numbers no card holds.
QList<TaxpayerEntry> directory()
{
    QList<TaxpayerEntry> entries;
    entries.reserve(Entries);
    for (int n = 0; n < Entries; ++n) {
        const qint64 number = n % 2 ? FirstNumber + qint64(n) * Accounts / Entries : FirstNumber + Accounts + n;
        entries << TaxpayerEntry{QString::number(number), u"Unvan %1"_s.arg(n), u"urn:mail:%1@pk"_s.arg(n), n % 5 == 0};
    }
    return entries;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
        , entries(directory())
    {
        QStringList placeholders;
        for (const TaxpayerEntry &entry : std::as_const(entries)) {
            placeholders << u"?"_s;
            numbers << entry.ID;
        }
        bareSql = u"SELECT KODU, FIRMA, REPLACE(VNUMARA, ' ', '') AS XVNUMARA FROM KART WHERE CKP IN ('K', 'B') "
                  "AND REPLACE(VNUMARA, ' ', '') IN ("_s +
                  placeholders.join(u", "_s) + u")"_s;
    }
    bench::Workstation workstation;
    QList<TaxpayerEntry> entries;
    QVariantList numbers;
    QString bareSql;
};

QStringList searched(Runs &runs)
{
    framework::Progress progress;
    QStringList codes;
    for (const edocuments::taxpayers::TaxpayerAccount &account :
         edocuments::taxpayers::findTaxpayerAccounts(runs.workstation.session.DBConn, runs.entries, progress))
        codes << account.KODU;
    return codes;
}

/// The one SELECT over all the numbers, bound by place, each card's code
/// kept; PostgreSQL plans it with the numbers known, as a statement run
/// once.
QStringList bare(Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    bench::RawStatement select(raw, runs.bareSql, bench::RawStatement::Unprepared);
    QStringList codes;
    select.runPositional(runs.numbers, [&](const bench::RawRow &row) { codes << row.text(0); });
    return codes;
}

void accountSearch(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(searched(runs));
    state.SetItemsProcessed(state.iterations() * Entries);
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(runs));
    state.SetItemsProcessed(state.iterations() * Entries);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        QStringList got = searched(*runs), expected = bare(*runs);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        if (got.isEmpty() || got != expected)
            qFatal("%s: the search found %d cards, the bare SELECT %d", backend, int(got.size()), int(expected.size()));
    }
    bench::registerTimed(backend, runs,
                         {
                             {"AccountSearch/BareSelect", bareSelect},
                             {"AccountSearch/Search", accountSearch},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createAccounts, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
