// The general-ledger book against its statements, on SQLite and on
// PostgreSQL: a chart of 100 main accounts with 5,000 posting accounts
// under them, 1,000,000 voucher lines in the book's year (and 100,000
// before it, which the carried-forward sums read), and the book of the
// year read and laid out to its last page, against the book's three
// SELECTs on the raw driver in one reading transaction, their rows kept in
// the same plain structs and laid out by the same report.
//
//     vexa_generalledgerbook_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give every account the same lines and the
// book the same totals.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "ledger/books/generalledgerbook.h"
#include "ledger/books/generalledgerbookpages.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/report/pagemodel.h"

#include <QGuiApplication>
#include <QHash>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

// Times two ways of building a year's general ledger up to its laid-out pages: the program's own
// reader, and three plain SELECTs whose rows are filed into the same structs through a hash of
// main account codes. createLines writes a chart and vouchers computed from running numbers,
// registerFor builds the book once each way and stops the program on a difference, and only then
// registers the two timed loops. Both loops end in the same layout call, so their times differ by
// the reading. The fill, the date constants and the expected line count depend on one another and
// have to change together.
constexpr int MainAccounts = 100;
constexpr int SubAccounts = 5000;
const int Lines = vexa::bench::scaled(1000000);
const int EarlierLines = Lines / 10;
const QDate From(2024, 1, 1);
const QDate To(2024, 12, 31);
// A fixed print time keeps the pages independent of the clock.
const QDateTime PrintedAt = platform::civilDateTime(QDate(2025, 1, 5), QTime(10, 0));

// Codes run from 100 to 793 in steps of 7, all three digits long, so they sort as text in the
// order of the index.
QString mainCode(int m)
{
    return QString::number(100 + m * 7);
}

// The remainder by 100 picks the main account and the quotient the two lower levels, ten groups of
// five posting accounts under each main account. For s = 4321 the main index is 21 (code 247) and
// the quotient 43, giving group 03 and number 004: 247.03.004.
QString subCode(int s)
{
    return u"%1.%2.%3"_s.arg(mainCode(s % MainAccounts)).arg(s / MainAccounts % 10, 2, 10, QLatin1Char('0'))
        .arg(s / MainAccounts / 10, 3, 10, QLatin1Char('0'));
}

void createLines(Database &db)
{
    platform::Transaction tx(db);
    bench::BulkInsert chart(db, u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES"_s, u"(?, ?)"_s);
    QSet<QString> intermediate;
    for (int m = 0; m < MainAccounts; ++m)
        chart.add({mainCode(m), u"Ana hesap %1"_s.arg(m)});
    for (int s = 0; s < SubAccounts; ++s) {
        const QString code = subCode(s);
        const QString parent = code.left(code.lastIndexOf(u'.'));
        // Five posting accounts share a parent such as 247.03; the set lets its chart row be
        // written once.
        if (!intermediate.contains(parent)) {
            intermediate.insert(parent);
            chart.add({parent, u"Ara hesap %1"_s.arg(parent)});
        }
        chart.add({code, u"Alt hesap %1"_s.arg(s)});
    }
    chart.finish();
    // Ten lines a voucher, every tenth voucher a special one left out.
    const int all = EarlierLines + Lines;
    bench::BulkInsert headers(db, u"INSERT INTO MHFISM (FISNO, TARIH, FISTURU, EVRAKNO, YEVMIYENO) VALUES"_s, u"(?, ?, ?, ?, ?)"_s);
    bench::BulkInsert lines(db, u"INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, TARIH, FISTURU, HESAPKODU, ACIKLAMA, BA, BORC, "
                                "ALACAK, BORCTL, ALACAKTL) VALUES"_s,
                            u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const QDate earlierFrom = From.addYears(-1);
    for (int n = 0; n < all; ++n) {
        const int voucher = n / 10;
        const bool earlier = n < EarlierLines;
        // The divisor is one more than the number of vouchers, which keeps the last one inside its
        // year: at full size 99,999 * 366 / 100,001 gives day 365, 31 December of the leap year
        // 2024, and the earlier vouchers end on 31 December 2023.
        const QDate day = earlier ? earlierFrom.addDays(qint64(voucher) * 365 / (EarlierLines / 10 + 1))
                                  : From.addDays(qint64(voucher - EarlierLines / 10) * 366 / (Lines / 10 + 1));
        const QString kind = voucher % 10 == 9 ? u"55"_s : u"54"_s;
        if (n % 10 == 0)
            headers.add({double(voucher + 1), platform::civilDateTime(day), kind, u"EV-%1"_s.arg(voucher), double(voucher + 1)});
        // Multiples of 0.25 are exact in a double, so the sums do not depend on the order of
        // adding.
        const double amount = 10 + (n % 1000) * 1.25;
        const bool credit = n % 2 == 1;
        // 7919 shares no factor with 5000, so 5,000 lines in a row reach every posting account
        // once; the product passes 8.7 billion at full size and needs qint64. The main account
        // follows from n % 100 alone, so each one gets only debits or only credits, and the ten
        // reached from remainders 90 to 99 get only lines of kind 55.
        lines.add({double(n + 1), double(voucher + 1), double(n % 10 + 1), platform::civilDateTime(day), kind,
                   subCode(int(qint64(n) * 7919 % SubAccounts)), u"Satır açıklaması %1"_s.arg(n), credit ? u"1"_s : u"0"_s,
                   credit ? 0.0 : amount, credit ? amount : 0.0, credit ? 0.0 : amount, credit ? amount : 0.0});
    }
    headers.finish();
    lines.finish();
    tx.commit();
    bench::analyzeFilledTables(db);
}

// The book's three statements as it runs them.
const QString MainAccountsSql = u"SELECT HESAPKODU, HESAPADI FROM MHHESAPPLANVIEW WHERE ANA = 'X' ORDER BY HESAPKODU"_s;
// COALESCE keeps lines whose FISTURU is null, which a bare <> would drop. The groups are posting
// accounts, so a main account can get several rows.
const QString CarriedSql = u"SELECT H.HESAPKODU, SUM(H.BORCTL), SUM(H.ALACAKTL) FROM MHFISH H WHERE "
                           "COALESCE(H.FISTURU, '') <> '55' AND H.TARIH < :DAY_BEFORE GROUP BY H.HESAPKODU"_s;
const QString LinesSql = u"SELECT H.HESAPKODU, H.TARIH, F.FISKOD, MH.EVRAKNO, MH.YEVMIYENO, H.ACIKLAMA, H.BORCTL, H.ALACAKTL "
                         "FROM MHFISH H LEFT JOIN MHFISM MH ON MH.FISNO = H.FISNO "
                         "LEFT JOIN STKFISTIP F ON F.FISNO = H.FISTURU WHERE COALESCE(H.FISTURU, '') <> '55' AND "
                         "H.TARIH >= :DAY_FROM AND H.TARIH < :DAY_AFTER ORDER BY H.TARIH, H.FISNO, H.SATIRNO, H.REFNO"_s;

QString mainAccountOf(const QString &code)
{
    const qsizetype dot = code.indexOf(u'.');
    return dot < 0 ? code : code.left(dot);
}

/// The three statements on the raw driver in one reading transaction, the
/// rows kept in the book's plain structs.
ledger::GeneralLedgerBook bareBook(bench::RawConnection &raw)
{
    ledger::GeneralLedgerBook book{.from = From, .to = To, .accounts = {}};
    bench::RawTransaction read(raw, bench::RawTransaction::Access::Read);
    // Code of a main account to its index in book.accounts, which stays valid while the list
    // grows.
    QHash<QString, qsizetype> place;
    raw.run(MainAccountsSql, {}, [&](const bench::RawRow &v) {
        place.insert(v.text(0), book.accounts.size());
        book.accounts.append({.HESAPKODU = v.text(0), .HESAPADI = v.text(1), .lines = {}});
    });
    raw.run(CarriedSql, {{u"DAY_BEFORE"_s, platform::civilDateTime(From)}}, [&](const bench::RawRow &v) {
        // value() gives 0 for an unknown code, which would book the sum on the first account; this
        // relies on every main account being in the chart.
        ledger::GeneralLedgerAccount &a = book.accounts[place.value(mainAccountOf(v.text(0)))];
        a.BAKBORC += v.number(1);
        a.BAKAL += v.number(2);
    });
    // The upper bound is the day after To, compared with <, so a line with a time on the last day
    // still counts.
    raw.run(LinesSql, {{u"DAY_FROM"_s, platform::civilDateTime(From)}, {u"DAY_AFTER"_s, platform::civilDateTime(To.addDays(1))}},
            [&](const bench::RawRow &v) {
                // Rows come in date order across all accounts; appending keeps that order within
                // each account.
                book.accounts[place.value(mainAccountOf(v.text(0)))].lines.append(
                    {.TARIH = platform::civilFromMsecs(v.dateTime(1)),
                     .FISKOD = v.text(2),
                     .EVRAKNO = v.text(3),
                     .YEVMIYENO = v.number(4),
                     .ACIKLAMA = v.text(5),
                     .BORCTL = v.number(6),
                     .ALACAKTL = v.number(7)});
            });
    return book;
}

struct Runs
{
    explicit Runs(Database &db)
        : db(db)
    {
    }
    Database &db;
};

void book(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        const ledger::GeneralLedgerBook b = ledger::readGeneralLedgerBook(runs.db, From, To);
        benchmark::DoNotOptimize(ledger::generalLedgerBookPages(b, false, PrintedAt).pages.size());
    }
}

void bareStatements(benchmark::State &state, Runs &runs)
{
    // Opened before the loop, so connecting is not timed.
    bench::RawConnection raw(runs.db);
    for (auto _ : state) {
        const ledger::GeneralLedgerBook b = bareBook(raw);
        benchmark::DoNotOptimize(ledger::generalLedgerBookPages(b, false, PrintedAt).pages.size());
    }
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(db);
        const ledger::GeneralLedgerBook bare = bareBook(raw);
        const ledger::GeneralLedgerBook b = ledger::readGeneralLedgerBook(db, From, To);
        // One voucher in ten is of kind 55: 900,000 of 1,000,000 lines remain. This is exact when
        // Lines is a multiple of 100.
        const qsizetype expected = Lines - Lines / 10;
        if (b.lineCount() != expected || bare.lineCount() != expected)
            qFatal("%s: %lld lines in the book, %lld bare, %lld expected", backend, qint64(b.lineCount()),
                   qint64(bare.lineCount()), qint64(expected));
        if (std::abs(b.totalDebit() - bare.totalDebit()) > 1e-4 || std::abs(b.totalCredit() - bare.totalCredit()) > 1e-4
            || b.accounts.size() != MainAccounts)
            qFatal("%s: the book's totals differ from the bare statements'", backend);
        // Accounts are compared by index, which needs both books in the same order of codes.
        for (qsizetype a = 0; a < b.accounts.size(); ++a)
            if (b.accounts[a].lines.size() != bare.accounts[a].lines.size())
                qFatal("%s: %s has other lines than the bare statements give it", backend, qPrintable(b.accounts[a].HESAPKODU));
    }
    bench::registerTimed(backend, runs,
                         {
                             {"GeneralLedgerBook/BareStatements", bareStatements},
                             {"GeneralLedgerBook/Book", book},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QGuiApplication is constructed, so the variable has to be set
    // before it; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runOnBothBackends(argc, argv, createLines, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
