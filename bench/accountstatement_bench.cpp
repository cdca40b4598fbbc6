// The account statement against the statements it runs, on SQLite and on
// PostgreSQL: 200 accounts with 100,000 movements in three currencies over
// ten years, and the statement of every account for the last month (its
// carried-forward amounts, about 850 movements with their running
// balances), against the same statements on the raw driver (the service
// table's columns and the firm's name, the server's clock, the carried-
// forward sums grouped by account and currency, the month's movements),
// the accounts and movements kept in plain structs and their running
// balances taken in plain doubles.
//
//     vexa_accountstatement_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that every account's closing balance in the statement
// is the bare statements'.

#include "bench/benchsize.h"
#include "accounts/statement/accountstatement.h"
#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Query;

namespace {

constexpr int Accounts = 200;
const int Movements = vexa::bench::scaled(100000);
const QDate FirstDay(2015, 1, 1);
const QDate LastDay(2024, 12, 31);

QString accountCode(int i)
{
    return QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
}

void createMovements(Database &db)
{
    platform::Transaction tx(db);
    Query card(db, QStringLiteral("INSERT INTO KART (KODU, FIRMA, EMAIL) VALUES (:KODU, :FIRMA, :EMAIL)"));
    for (int a = 0; a < Accounts; ++a)
        card.bind(QStringLiteral("KODU"), accountCode(a))
            .bind(QStringLiteral("FIRMA"), QStringLiteral("Cari %1").arg(a))
            .bind(QStringLiteral("EMAIL"), QStringLiteral("cari%1@ornek.com.tr").arg(a))
            .exec();
    const char *currencies[] = {"TL", "TL", "D", "E"};
    const double rates[] = {1, 1, 32, 35};
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db, u"INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, "
                                 "OZELKOD, CEVRAK, CACIKLAMA) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, 'F', 'C', ?, ?, ?)"_s);
    for (int n = 0; n < Movements; ++n) {
        const int c = n % 4;
        const double amount = 10 + (n % 1000) * 1.25;
        insert.add({double(n + 1), platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Movements)),
                    accountCode(n * 7 % Accounts), n % 3 == 0 ? u"A"_s : u"B"_s, amount, amount * rates[c],
                    QString::fromLatin1(currencies[c]), u"K%1"_s.arg(n % 5), u"FT-%1"_s.arg(n), u"Fatura %1"_s.arg(n)});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

accounts::StatementOptions lastMonth()
{
    accounts::StatementOptions o;
    o.from = QDate(LastDay.year(), LastDay.month(), 1);
    o.to = LastDay;
    return o;
}

/// The statement's carried-forward sums: each account's and currency's
/// amounts before the month and whether it moved in it.
const QString CarriedSql = QStringLiteral(
    "SELECT M.KODU, M.DOVKOD, M.DEV, M.DEVTL, M.ADET, K.FIRMA, K.EMAIL, K.EMAIL2 FROM (SELECT C.KODU, C.DOVKOD, "
    "SUM(CASE WHEN C.HTARIH < :EKSTRE_BAS1 THEN CASE WHEN C.BA = 'A' THEN C.TUTAR WHEN C.BA = 'B' THEN -C.TUTAR ELSE 0 END "
    "ELSE 0 END) AS DEV, SUM(CASE WHEN C.HTARIH < :EKSTRE_BAS2 THEN CASE WHEN C.BA = 'A' THEN C.TUTARTL WHEN C.BA = 'B' "
    "THEN -C.TUTARTL ELSE 0 END ELSE 0 END) AS DEVTL, SUM(CASE WHEN C.HTARIH < :EKSTRE_BAS3 THEN 0 ELSE 1 END) AS ADET "
    "FROM CARIHAR C WHERE (C.HTARIH < :SON) GROUP BY C.KODU, C.DOVKOD) M JOIN KART K ON K.KODU = M.KODU ORDER BY M.KODU");
/// The month's movements with their invoices' totals.
const QString MovementsSql = QStringLiteral(
    "SELECT C.KODU, C.HTARIH, C.CVADE, C.BA, C.CEVRAK, C.ICINSI, C.CACIKLAMA, C.TUTAR, C.TUTARTL, C.DOVKOD, C.FISNO, "
    "C.OZELKOD, F.ISKTUTAR AS ISKTOP, F.KDVTOP, F.TOPTUTAR FROM CARIHAR C JOIN KART K ON K.KODU = C.KODU LEFT JOIN STKFIS F "
    "ON F.FISNO = C.FISNO AND C.FISNO > 0 WHERE ((C.HTARIH < :SON) AND (C.HTARIH >= :EKSTRE_BAS)) "
    "ORDER BY C.KODU, C.HTARIH, C.CREFNO");

/// A movement of the month as the bare statement keeps it.
struct BareMovement
{
    qint64 HTARIH = 0, CVADE = 0;
    QString BA, CEVRAK, ICINSI, CACIKLAMA, DOVKOD, OZELKOD;
    double TUTAR = 0, TUTARTL = 0, FISNO = 0;
    QVariant ISKTOP, KDVTOP, TOPTUTAR;
    double balance = 0;
};

/// An account of the statement as the bare statement keeps it.
struct BareAccount
{
    QString KODU, FIRMA, EMAIL, EMAIL2;
    double carried[4] = {};
    double DEVTL = 0, tbakiye = 0;
    bool moved = false;
    std::vector<BareMovement> movements;
};

/// The statement's five statements on the raw driver (the service table's
/// columns and the firm's name, the server's clock, the carried-forward
/// sums and the month's movements), the accounts and their movements kept
/// in plain structs and each account's running balances taken in plain
/// doubles: the closing local balances by account.
QHash<QString, double> bareStatement(bench::RawConnection &raw)
{
    const QStringList currencies{u"TL"_s, u"D"_s, u"E"_s, u"S"_s};
    const QDateTime start = platform::civilDateTime(lastMonth().from), end = platform::civilDateTime(LastDay.addDays(1));
    benchmark::DoNotOptimize(raw.columnsOf(u"SERVIS"_s));
    benchmark::DoNotOptimize(raw.scalar(u"SELECT FIRMAADI FROM SERVIS"_s));
    benchmark::DoNotOptimize(raw.scalar(u"SELECT GETDATE() AS BUGUN"_s));
    std::vector<BareAccount> accounts;
    raw.run(CarriedSql,
            {{u"EKSTRE_BAS1"_s, start}, {u"EKSTRE_BAS2"_s, start}, {u"EKSTRE_BAS3"_s, start}, {u"SON"_s, end}},
            [&](const bench::RawRow &v) {
                const QString kodu = v.text(0);
                if (accounts.empty() || accounts.back().KODU != kodu) {
                    BareAccount a;
                    a.KODU = kodu;
                    a.FIRMA = v.text(5);
                    a.EMAIL = v.text(6);
                    a.EMAIL2 = v.text(7);
                    accounts.push_back(std::move(a));
                }
                BareAccount &a = accounts.back();
                a.moved = a.moved || v.number(4) > 0;
                a.DEVTL += v.number(3);
                const QString currency = v.text(1).trimmed();
                const qsizetype c = currencies.indexOf(currency.isEmpty() ? currencies.first() : currency);
                if (c >= 0)
                    a.carried[c] += v.number(2);
            });
    std::erase_if(accounts, [](const BareAccount &a) { return !a.moved; });
    QHash<QString, BareAccount *> byCode;
    for (BareAccount &a : accounts)
        byCode.insert(a.KODU, &a);
    raw.run(MovementsSql, {{u"SON"_s, end}, {u"EKSTRE_BAS"_s, start}}, [&](const bench::RawRow &v) {
        BareAccount *a = byCode.value(v.text(0));
        if (!a)
            return;
        BareMovement m;
        m.HTARIH = v.dateTime(1);
        m.CVADE = v.isNull(2) ? m.HTARIH : v.dateTime(2);
        m.BA = v.text(3).trimmed();
        m.CEVRAK = v.text(4);
        m.ICINSI = v.text(5);
        m.CACIKLAMA = v.text(6);
        m.TUTAR = v.number(7);
        m.TUTARTL = v.number(8);
        m.DOVKOD = v.text(9).trimmed();
        m.FISNO = v.number(10);
        m.OZELKOD = v.text(11);
        m.ISKTOP = v.value(12);
        m.KDVTOP = v.value(13);
        m.TOPTUTAR = v.value(14);
        a->movements.push_back(std::move(m));
    });
    QHash<QString, double> closing;
    for (BareAccount &a : accounts) {
        double credit[4] = {}, debit[4] = {};
        for (int i = 0; i < 4; ++i)
            (core::roundedSign(2, a.carried[i]) > 0 ? credit[i] : debit[i]) = a.carried[i];
        a.tbakiye = a.DEVTL;
        for (BareMovement &m : a.movements) {
            const qsizetype c = currencies.indexOf(m.DOVKOD.isEmpty() ? currencies.first() : m.DOVKOD);
            if (m.BA == u"B"_s) {
                if (c >= 0)
                    debit[c] -= m.TUTAR;
                a.tbakiye -= m.TUTARTL;
            } else if (m.BA == u"A"_s) {
                if (c >= 0)
                    credit[c] += m.TUTAR;
                a.tbakiye += m.TUTARTL;
            }
            m.balance = a.tbakiye;
        }
        benchmark::DoNotOptimize(credit);
        benchmark::DoNotOptimize(debit);
        closing.insert(a.KODU, a.tbakiye);
    }
    return closing;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("D");
        f.DovKod3 = QStringLiteral("S");
        f.DovKod4 = QStringLiteral("E");
        f.CarDec = 2;
    }
    bench::Workstation workstation;
};

void statement(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(accounts::runStatement(runs.workstation.session, lastMonth()));
}

void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareStatement(raw));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const QHash<QString, double> bare = bareStatement(raw);
        const accounts::Statement st = accounts::runStatement(runs->workstation.session, lastMonth());
        // Every account that moved in the month: all of them at the full size.
        const int moved = db.scalar(u"SELECT COUNT(DISTINCT KODU) FROM CARIHAR WHERE HTARIH >= :ILK AND HTARIH < :SON"_s,
                                    {{u"ILK"_s, platform::civilDateTime(lastMonth().from)},
                                     {u"SON"_s, platform::civilDateTime(LastDay.addDays(1))}})
                              .toInt();
        if (st.accounts.size() != moved)
            qFatal("%s: %d accounts in the statement, %d moved in the month", backend, int(st.accounts.size()), moved);
        for (const accounts::StatementAccount &a : st.accounts)
            if (std::abs(a.tbakiye - bare.value(a.KODU)) > 1e-6)
                qFatal("%s: %s closes at %.2f, the bare statements say %.2f", backend, qPrintable(a.KODU), a.tbakiye,
                       bare.value(a.KODU));
    }
    bench::registerTimed(backend, runs,
                         {
                             {"Statement/BareStatements", bareStatements},
                             {"Statement/AccountStatement", statement},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createMovements, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
