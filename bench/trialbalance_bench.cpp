// The trial balance against one bare GROUP BY, on SQLite and on
// PostgreSQL: 5,000 accounts (50 main accounts, 450 intermediate ones under
// them, 4,500 sub-accounts) and 1,000,000 voucher lines on the sub-accounts
// over 2024, a hundredth of them of special vouchers. The trial balance of
// the year at the deepest level (the chart through its view, the lines
// summed per account and rolled up the tree, the rows built) against the
// lines summed per account joined to the view in one GROUP BY on the raw
// driver, its rows read.
//
//     vexa_trialbalance_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same grand totals.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "ledger/reports/trialbalance.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vexa;

namespace {

constexpr int MainAccounts = 50;
constexpr int PerMain = 9;
constexpr int PerIntermediate = 10;
const int Lines = bench::scaled(1000000);
const QDate FirstDay(2024, 1, 1);
const QDate LastDay(2024, 12, 31);

QString subAccount(int n)
{
    const int main = n / (PerMain * PerIntermediate);
    const int middle = n / PerIntermediate % PerMain;
    return u"%1.%2.%3"_s.arg(100 + main).arg(middle + 1, 2, 10, QLatin1Char('0')).arg(n % PerIntermediate + 1, 3, 10, QLatin1Char('0'));
}

void fill(platform::Database &db)
{
    platform::Transaction tx(db);
    {
        bench::BulkInsert chart(db, u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES"_s, u"(?, ?, 'E')"_s);
        for (int main = 0; main < MainAccounts; ++main) {
            chart.add(QVariantList{QString::number(100 + main), u"ANA HESAP %1"_s.arg(main)});
            for (int middle = 0; middle < PerMain; ++middle)
                chart.add(QVariantList{u"%1.%2"_s.arg(100 + main).arg(middle + 1, 2, 10, QLatin1Char('0')), u"ARA HESAP"_s});
        }
        for (int n = 0; n < MainAccounts * PerMain * PerIntermediate; ++n)
            chart.add(QVariantList{subAccount(n), u"ALT HESAP %1"_s.arg(n)});
        chart.finish();
    }
    bench::BulkInsert lines(db, u"INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, DOVKOD, BORC, ALACAK, "
                                "BORCTL, ALACAKTL) VALUES"_s,
                            u"(?, ?, ?, ?, ?, ?, 'TL', ?, ?, ?, ?)"_s);
    const int accounts = MainAccounts * PerMain * PerIntermediate;
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    for (int n = 0; n < Lines; ++n) {
        const double amount = 10 + (n % 997) * 1.25;
        const bool debit = n % 2 == 0;
        lines.add({double(n + 1), double(n / 20 + 1), double(n % 20 + 1),
                   platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Lines)), n % 100 == 7 ? u"55"_s : u"54"_s,
                   subAccount(int(qint64(n) * 7919 % accounts)), debit ? amount : 0.0, debit ? 0.0 : amount,
                   debit ? amount : 0.0, debit ? 0.0 : amount});
    }
    lines.finish();
    tx.commit();
    bench::analyzeFilledTables(db);
}

ledger::TrialBalanceOptions year()
{
    ledger::TrialBalanceOptions o;
    o.from = FirstDay;
    o.to = LastDay;
    o.level = 3;
    return o;
}

const QString BareSql = u"SELECT V.HESAPKODU, V.HESAPADI, SUM(H.BORCTL), SUM(H.ALACAKTL) FROM MHHESAPPLANVIEW V "
                        "JOIN MHFISH H ON H.HESAPKODU = V.HESAPKODU WHERE H.TARIH >= :TAR1 AND H.TARIH <= :TAR2 "
                        "AND COALESCE(H.FISTURU, '') <> '55' GROUP BY V.HESAPKODU, V.HESAPADI"_s;

/// The bare GROUP BY's debit total.
double bareGroupBy(bench::RawConnection &raw)
{
    double debit = 0;
    raw.run(BareSql,
            {{u"TAR1"_s, platform::civilDateTime(FirstDay)}, {u"TAR2"_s, platform::civilDateTime(LastDay, QTime(23, 59, 59, 999))}},
            [&](const bench::RawRow &row) {
                row.readEach();
                debit += row.number(2);
            });
    return debit;
}

struct Runs
{
    explicit Runs(platform::Database &db)
        : workstation(db)
    {
        workstation.session.slot<core::Formats>().CarDec = 2;
        balance.run(workstation.session, year());
        bench::RawConnection raw(workstation.session.DBConn);
        const double bare = bareGroupBy(raw);
        if (std::abs(balance.totals().BORC - bare) > 0.005) {
            std::fprintf(stderr, "the trial balance's debit total %.2f is not the bare GROUP BY's %.2f\n", balance.totals().BORC,
                         bare);
            std::abort();
        }
    }

    bench::Workstation workstation;
    ledger::TrialBalance balance;
};

void trialBalance(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        runs.balance.run(runs.workstation.session, year());
        benchmark::DoNotOptimize(runs.balance.totals().BORC);
    }
}

void bare(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareGroupBy(raw));
}

void registerFor(const char *backend, platform::Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    bench::registerTimed(backend, runs,
                         {
                             {"TrialBalance/BareGroupBy", bare},
                             {"TrialBalance/TrialBalance", trialBalance},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
