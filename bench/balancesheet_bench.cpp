// A balance sheet template's side evaluated over 1,000,000 voucher lines
// against its aggregate statements run bare, on SQLite and on PostgreSQL:
// 100 main accounts (100 … 199) of ten sub-accounts each, the lines on the
// sub-accounts over 2024, and a side of 122 rows (ten groups of ten
// account rows under a total group, two range rows, subtotals, a grand
// total and formulas). The evaluation of the year (the chart's main
// accounts through its view, the lines summed per account in one GROUP BY,
// the rows' amounts, groups, totals and formulas, the result rows) against
// the same two statements on the raw driver, their rows read.
//
//     vexa_balancesheet_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the grand total is the lines' balance.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "ledger/statements/accountamounts.h"
#include "ledger/statements/evaluation.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vexa;
using ledger::statements::TemplateRow;

namespace {

constexpr int MainAccounts = 100;
constexpr int PerMain = 10;
const int Lines = bench::scaled(1000000);
const QDate FirstDay(2024, 1, 1);
const QDate LastDay(2024, 12, 31);

// The code of sub-account n, counted from 0 through all main accounts: n = 0 gives 100.01, n = 999
// gives 199.10.
QString subAccount(int n)
{
    return u"%1.%2"_s.arg(100 + n / PerMain).arg(n % PerMain + 1, 2, 10, QLatin1Char('0'));
}

void fill(platform::Database &db)
{
    platform::Transaction tx(db);
    {
        bench::BulkInsert chart(db, u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES"_s, u"(?, ?, 'E')"_s);
        for (int main = 0; main < MainAccounts; ++main)
            chart.add(QVariantList{QString::number(100 + main), u"ANA HESAP %1"_s.arg(main)});
        for (int n = 0; n < MainAccounts * PerMain; ++n)
            chart.add(QVariantList{subAccount(n), u"ALT HESAP %1"_s.arg(n)});
        chart.finish();
    }
    bench::BulkInsert lines(db, u"INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, DOVKOD, BORC, ALACAK, "
                                "BORCTL, ALACAKTL) VALUES"_s,
                            u"(?, ?, ?, ?, ?, ?, 'TL', ?, ?, ?, ?)"_s);
    const int accounts = MainAccounts * PerMain;
    // Both end days count, so the leap year 2024 gives 366; the last line's offset of 365 days
    // then falls on LastDay.
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    for (int n = 0; n < Lines; ++n) {
        // Amounts run from 10 to 1255 in steps of 1.25, which a double holds exactly, so summing
        // adds no rounding noise to the set-up's comparison.
        const double amount = 10 + (n % 997) * 1.25;
        // One line in three is a credit, so the lines do not cancel out and the grand total to
        // compare is not zero.
        const bool debit = n % 3 != 0;
        lines.add({double(n + 1), double(n / 20 + 1), double(n % 20 + 1),
                   platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Lines)), u"54"_s,
                   subAccount(int(qint64(n) * 7919 % accounts)), debit ? amount : 0.0, debit ? 0.0 : amount,
                   debit ? amount : 0.0, debit ? 0.0 : amount});
    }
    lines.finish();
    tx.commit();
    bench::analyzeFilledTables(db);
}

// A row with a last account is a range row and is marked "İşlem Yok" (no operation), the others
// "Eklenecek" (to be added). The ranges repeat accounts that have rows of their own, so adding
// them too would count those twice.
TemplateRow templateRow(int sira, const QString &kind, const QString &code, const QString &first = {},
                        const QString &last = {})
{
    TemplateRow r;
    r.SIRA = sira;
    r.SATIRTURU = kind;
    r.RAPORKODU = code;
    r.ACIKLAMA = kind + u' ' + code;
    r.HESAPKODU1 = first;
    r.HESAPKODU2 = last;
    r.ISLEMTURU = last.isEmpty() ? u"Eklenecek"_s : u"İşlem Yok"_s;
    r.HESKARAKTER = u"Borç"_s;
    r.TUTARTURU = u"Bakiye"_s;
    r.GOSTERIM = kind == u"Hesap"_s ? u"1.Sütun"_s : u"2.Sütun"_s;
    r.GRUPKODU = u"Aktif"_s;
    return r;
}

// The rows come to 1 + 1 + 10 + 100 + 2 + 2 + 1 + 5 = 122: heading, total group, groups, accounts,
// subtotals, ranges, grand total and formulas.
QList<TemplateRow> side()
{
    QList<TemplateRow> rows;
    const auto add = [&](const QString &kind, const QString &code, const QString &first = {}, const QString &last = {}) {
        // SIRA follows the order of appending, from 1 without gaps.
        rows.append(templateRow(int(rows.size()) + 1, kind, code, first, last));
    };
    add(u"Açıklama"_s, {});
    add(u"Grup"_s, u"1"_s);
    for (int group = 0; group < 10; ++group) {
        add(u"Grup"_s, u"1.%1"_s.arg(group + 1));
        // Each main account gets exactly one row: group 2 with k = 4 is row 1.3.05 on account 124.
        for (int k = 0; k < 10; ++k)
            add(u"Hesap"_s, u"1.%1.%2"_s.arg(group + 1).arg(k + 1, 2, 10, QLatin1Char('0')),
                QString::number(100 + group * 10 + k));
        // A subtotal follows the fifth and the tenth group.
        if (group % 5 == 4)
            add(u"Ara Toplam"_s, {});
    }
    add(u"Hesap"_s, u"8"_s, u"100"_s, u"149"_s);
    add(u"Hesap"_s, u"9"_s, u"150"_s, u"199"_s);
    add(u"Genel Toplam"_s, u"T"_s);
    // The bracketed names are the RAPORKODU of rows above, so a changed code must be changed here
    // too.
    for (const QString &f : {u"[1.1]+[1.2]+[1.3]+[1.4]"_s, u"[1]-[1.1]-[1.2]"_s, u"[8]+[9]-[T]"_s, u"[T]/2"_s,
                             u"([1.1]-[1.2])*3"_s}) {
        add(u"Formül"_s, {});
        // The add helper takes no formula, so it is set on the row just appended.
        rows.last().FORMUL = f;
    }
    return rows;
}

const QString BareChart = u"SELECT HESAPKODU, ANAHESAPKODU FROM MHHESAPPLANVIEW"_s;
// The upper bound is the day after the last and is itself excluded, so a time of day on the last
// day would still count.
const QString BareSums = u"SELECT HESAPKODU, SUM(BORCTL), SUM(ALACAKTL) FROM MHFISH WHERE TARIH >= :DAY_FROM AND "
                         "TARIH < :DAY_AFTER GROUP BY HESAPKODU"_s;

/// The bare statements' balance of every line.
double bareStatements(bench::RawConnection &raw)
{
    // Each row is read though nothing is kept, so that the time includes fetching the chart.
    raw.run(BareChart, {}, [](const bench::RawRow &row) { row.readEach(); });
    double balance = 0;
    raw.run(BareSums,
            {{u"DAY_FROM"_s, platform::civilDateTime(FirstDay)}, {u"DAY_AFTER"_s, platform::civilDateTime(LastDay.addDays(1))}},
            [&](const bench::RawRow &row) {
                row.readEach();
                // Debit less credit, the sign the template's "Borç" rows are compared with.
                balance += row.number(1) - row.number(2);
            });
    return balance;
}

struct Runs
{
    explicit Runs(platform::Database &db)
        : workstation(db)
        , rows(side())
    {
        // Both ways are run once before any timing; a difference above half a hundredth ends the
        // program, so no times are reported for unequal results.
        const double total = evaluate();
        bench::RawConnection raw(workstation.session.DBConn);
        const double bare = bareStatements(raw);
        if (std::abs(total - bare) > 0.005) {
            std::fprintf(stderr, "the grand total %.2f is not the lines' balance %.2f\n", total, bare);
            std::abort();
        }
    }

    /// The side evaluated; its grand total.
    double evaluate()
    {
        // The result set is new on each call, so no iteration meets the rows of an earlier one.
        // Its fields must be defined before it is opened.
        platform::MemoryDataset result;
        ledger::statements::MaliTabloSonucAlanlari(result);
        result.open();
        // The last day is passed as it is, unlike the bare statement's bound, which is the day
        // after.
        ledger::statements::VoucherLineAmounts amounts(workstation.session.DBConn, FirstDay, LastDay);
        ledger::statements::MaliTabloHesapla(rows, result, 2, amounts);
        // Moves to the row with code T, the only one the side has, so that BAKIYE is read from the
        // grand total.
        result.locate(u"RAPORKODU"_s, u"T"_s);
        return result.fieldByName(u"BAKIYE"_s).asFloat();
    }

    // The workstation is declared before the rows and so built first; the constructor's check
    // needs both.
    bench::Workstation workstation;
    QList<TemplateRow> rows;
};

void evaluation(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runs.evaluate());
}

void bare(benchmark::State &state, Runs &runs)
{
    // Opened outside the loop, so that connecting is not timed.
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareStatements(raw));
}

void registerFor(const char *backend, platform::Database &db)
{
    // Building the runs already performs the check, before the benchmarks are registered. They are
    // shared because both benchmarks use the same ones after this function has returned.
    auto runs = std::make_shared<Runs>(db);
    bench::registerTimed(backend, runs,
                         {
                             {"BalanceSheet/BareStatements", bare},
                             {"BalanceSheet/Evaluation", evaluation},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema, bench::Filling::CopiedFromFirstRun);
}
