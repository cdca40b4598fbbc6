// The cheque pick list of a voucher against its SELECT run bare, on SQLite
// and on PostgreSQL: 100,000 cheques entered on 1,000 "51" vouchers of 100
// accounts, every other one sent on to one of ten banks by a "53" voucher.
// A "53" voucher's list (the items still in the portfolio, each with its
// latest movement, the voucher that made it and the account's name, and
// the marks of the voucher's own items) read into the list's rows, against
// the same SELECT on the raw driver, every column of every row read.
//
//     vexa_portfoliopick_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same rows in the same order.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "treasury/cheques/portfoliopicklist.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using treasury::PortfolioFamily;

namespace {

const int Items = vexa::bench::scaled(100000);
constexpr int PerVoucher = 100;
constexpr int Accounts = 100;
constexpr int Banks = 10;

void createPortfolio(Database &db)
{
    platform::Transaction tx(db);
    {
        bench::BulkInsert accounts(db, u"INSERT INTO KART (KODU, FIRMA) VALUES"_s, u"(?, ?)"_s);
        for (int n = 0; n < Accounts; ++n)
            accounts.add({u"C%1"_s.arg(n, 3, 10, QLatin1Char('0')), u"Firma %1"_s.arg(n)});
        accounts.finish();
    }
    const QDate first(2024, 1, 1);
    bench::BulkInsert vouchers(db, u"INSERT INTO CEKB (BOREFNO, ISLEMTUR, TARIH, KODU, BKODU) VALUES"_s,
                               u"(?, ?, ?, ?, ?)"_s);
    const int entries = (Items + PerVoucher - 1) / PerVoucher;
    // Vouchers 1 … entries enter the items, the next ones send every other
    // item of a voucher to a bank.
    for (int v = 1; v <= entries; ++v) {
        vouchers.add({double(v), u"51"_s, platform::civilDateTime(first.addDays(v % 300)),
                      u"C%1"_s.arg(v % Accounts, 3, 10, QLatin1Char('0')), QString()});
        vouchers.add({double(entries + v), u"53"_s, platform::civilDateTime(first.addDays(v % 300 + 5)), QString(),
                      u"B%1"_s.arg(v % Banks)});
    }
    vouchers.finish();
    bench::BulkInsert items(db, u"INSERT INTO CEKM (EREFNO, FIRCEK, BORCLU, BANKA, SUBE, HESAPNO, CEKNO, VADE, TUTAR, "
                                "DOVKOD, DOVKUR, TUTARTL) VALUES"_s,
                            u"(?, 'H', ?, 'Banka', 'Şube', ?, ?, ?, ?, 'TL', 1, ?)"_s);
    bench::BulkInsert movements(db, u"INSERT INTO CEKH (EHREFNO, EREFNO, BOREFNO, DURUM) VALUES"_s, u"(?, ?, ?, ?)"_s);
    double movement = 0;
    for (int n = 1; n <= Items; ++n) {
        const double amount = 100 + n % 900;
        items.add({double(n), u"Borçlu %1"_s.arg(n % 5000), u"TR%1"_s.arg(n), u"%1"_s.arg(n),
                   platform::civilDateTime(first.addDays(30 + n % 365)), amount, amount});
        const int voucher = (n - 1) / PerVoucher + 1;
        movements.add({++movement, double(n), double(voucher), u"PO"_s});
        if (n % 2 == 0)
            movements.add({++movement, double(n), double(entries + voucher), u"TK"_s});
    }
    items.finish();
    movements.finish();
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
    }
    bench::Workstation workstation;
};

/// A "53" voucher holding three items already.
const treasury::PortfolioPickRequest &request()
{
    static const treasury::PortfolioPickRequest r{.family = PortfolioFamily::Cheque,
                                                  .kind = u"53"_s,
                                                  .account = {},
                                                  .bank = u"B1"_s,
                                                  .date = QDate(2024, 6, 1),
                                                  .items = {1, 3, 5}};
    return r;
}

/// The list as the window reads it: its rows' keys in order.
QList<double> listed(Runs &runs)
{
    platform::MemoryDataset rows;
    treasury::readPortfolioList(runs.workstation.session, rows, PortfolioFamily::Cheque,
                                treasury::PortfolioListMode::Pick, request());
    QList<double> keys;
    keys.reserve(rows.recordCount());
    const int key = rows.fieldByName(u"EREFNO"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        keys << rows.floatAt(recNo, key);
    return keys;
}

/// The list's statement on the raw driver, every column of every row read
/// outside a transaction, as the list reads it: the keys in order.
QList<double> bare(bench::RawConnection &raw)
{
    static const treasury::PortfolioListStatement statement =
        treasury::portfolioListStatement(PortfolioFamily::Cheque, treasury::PortfolioListMode::Pick, request());
    return raw.readList(statement.sql, statement.params, u"EREFNO"_s, false);
}

void pickList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
    state.SetItemsProcessed(state.iterations() * Items);
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw));
    state.SetItemsProcessed(state.iterations() * Items);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const QList<double> expected = bare(raw), got = listed(*runs);
        const int inPortfolio = Items - Items / 2;
        if (got.size() != inPortfolio || got != expected)
            qFatal("%s: %d rows in the list, %d in the bare SELECT, %d expected", backend, int(got.size()),
                   int(expected.size()), inPortfolio);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"PortfolioPick/BareSelect", bareSelect},
                             {"PortfolioPick/PickList", pickList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createPortfolio, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
