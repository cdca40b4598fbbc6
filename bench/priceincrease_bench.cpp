// A price increase batch applied, on SQLite and on PostgreSQL: a batch of
// 10,000 material cards (a tenth of them priced in dollars) and 1,000
// package cards of ten components each.
//
// - Apply/applyBatch: the apply (the batch claimed, the cards' sales prices
//   from the lines, every package row read with its component's prices
//   converted into the package's currency, its shares, the rows and the
//   package cards written), in one transaction;
// - Apply/BareStatements: the same statements on the raw driver in one
//   transaction, the package rows read with their prices converted by the
//   same SELECT, their shares and the cards' sums taken in plain doubles.
//
//     vexa_priceincrease_bench      (target: at most 1.5× the bare statements)
//
// Each run starts from the batch reopened, untimed. The set-up checks that
// both variants leave the same prices.

#include "bench/benchmain.h"
#include "bench/firmfunctions.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "stock/priceincrease/priceincrease.h"
#include "treasury/rates/paracevir.h"

#include <QSqlError>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int Cards = bench::scaled(10000);
const int Packages = Cards / 10;
constexpr int Components = 10;

QString card(int n)
{
    return u"M%1"_s.arg(n, 6, 10, QLatin1Char('0'));
}

void createRows(Database &db)
{
    Transaction tx(db);
    for (const auto &[day, rate] : {std::pair{QDate(2024, 1, 2), 30.0}, std::pair{QDate(2024, 3, 1), 31.5}})
        db.exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('USD', :T, :R, :R)"_s,
                {{u"T"_s, platform::civilDateTime(day)}, {u"R"_s, rate}});
    bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, "
                                "MFIYAT) VALUES"_s,
                            u"(?, ?, ?, ?, ?, ?, ?, ?)"_s);
    bench::BulkInsert lines(db, u"INSERT INTO FGUNCELLEH (REFNO, STOKKOD, CINSI, ESKIALIS, ESKISATIS, MONTAJ, SATFIYAT, "
                                "GIRPCNS, SATPCNS) VALUES"_s,
                            u"(1, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (int n = 1; n <= Cards; ++n) {
        const QString currency = n % 10 == 0 ? u"USD"_s : u"TL"_s;
        const double purchase = 10 + n % 50;
        const double sales = purchase * 1.4;
        cards.add({card(n), card(n), u"M"_s, purchase, currency, sales, currency, double(n % 3)});
        // Every hundredth line has no new price and keeps the old one.
        lines.add({card(n), card(n), purchase, sales, double(n % 3), n % 100 == 0 ? 0.0 : sales * 1.1, currency, currency});
    }
    bench::BulkInsert rows(db, u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, ORAN, ALISFIYAT, ALISORAN, "
                               "SIRANO) VALUES"_s,
                           u"(?, ?, ?, 0, 0, 0, 0, ?)"_s);
    for (int p = 1; p <= Packages; ++p) {
        const QString package = u"P%1"_s.arg(p, 5, 10, QLatin1Char('0'));
        cards.add({package, package, u"P"_s, 0.0, u"TL"_s, 0.0, u"TL"_s, 0.0});
        for (int k = 0; k < Components; ++k) {
            const int component = (p - 1) * Components + k + 1;
            rows.add({package, card(component), double(1 + k % 3), double(component)});
        }
    }
    cards.finish();
    lines.finish();
    rows.finish();
    db.exec(u"INSERT INTO FGUNCELLEM (REFNO, TARIH, UYGULANDI) VALUES (1, :T, 'H')"_s,
            {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

void reopen(Database &db)
{
    db.exec(u"UPDATE FGUNCELLEM SET UYGULANDI = 'H' WHERE REFNO = 1"_s);
}

/// The apply's statements on the raw driver in one transaction: the batch
/// claimed, the cards' new prices, the packages' rows priced from their
/// components at the day's rates, each row's prices and shares and each
/// package card's sums written back, the shares and sums taken in plain
/// doubles.
class Bare
{
public:
    explicit Bare(Database &db)
        : m_raw(db)
    {
    }

    void run()
    {
        bench::RawTransaction tx(m_raw);
        const QDateTime today = platform::civilDateTime(QDate(2024, 3, 5));
        if (m_raw.run(u"UPDATE FGUNCELLEM SET UYGULANDI = 'E', TARIH = :TARIH WHERE REFNO = :REFNO AND "
                      "COALESCE(UYGULANDI, 'H') <> 'E'"_s,
                      {{u"TARIH"_s, today}, {u"REFNO"_s, 1.0}})
            != 1)
            qFatal("the batch was applied before");
        m_raw.run(u"UPDATE STOK SET SATFIYAT = (SELECT CASE WHEN H.SATFIYAT > 0 THEN H.SATFIYAT ELSE H.ESKISATIS END FROM "
                  "FGUNCELLEH H WHERE H.REFNO = :REFNO AND H.STOKKOD = STOK.STOKKOD) WHERE STOKKOD IN (SELECT STOKKOD FROM "
                  "FGUNCELLEH WHERE REFNO = :REFNO)"_s,
                  {{u"REFNO"_s, 1.0}});
        struct Row
        {
            QString component;
            double quantity, price, purchase;
        };
        struct Package
        {
            QString code;
            bool card = false;
            double rate = 1, assembly = 0;
            std::vector<Row> rows;
        };
        std::vector<Package> packages;
        m_raw.run(u"SELECT P.STOKKOD, P.ALTSTOKKOD, P.MIKTAR, paracevir(COALESCE(C.SATPCNS, ''), COALESCE(K.SATPCNS, ''), "
                  ":GUN, C.SATFIYAT) AS FIYAT, paracevir(COALESCE(C.GIRPCNS, ''), COALESCE(K.SATPCNS, ''), :GUN, C.GIRFIYAT) "
                  "AS ALISFIYAT, C.MFIYAT, K.STOKTIPI, paracevir(COALESCE(K.SATPCNS, ''), COALESCE(K.GIRPCNS, ''), :GUN, 1.0) "
                  "AS ALISKUR FROM STOKPAKET P LEFT OUTER JOIN STOK C ON C.STOKKOD = P.ALTSTOKKOD LEFT OUTER JOIN STOK K ON "
                  "K.STOKKOD = P.STOKKOD ORDER BY P.STOKKOD, P.ALTSTOKKOD"_s,
                  {{u"GUN"_s, today}}, [&](const bench::RawRow &row) {
                      const QString code = row.text(0);
                      if (packages.empty() || packages.back().code != code)
                          packages.push_back({code, row.text(6) == u"P"_s, row.number(7), 0, {}});
                      Package &package = packages.back();
                      package.rows.push_back({row.text(1), row.number(2), row.number(3), row.number(4)});
                      package.assembly += row.number(2) * row.number(5);
                  });
        const auto share = [](double part, double total) { return total == 0 ? 0 : part / total; };
        for (const Package &package : packages) {
            double sales = 0, purchase = 0;
            for (const Row &r : package.rows) {
                sales += r.quantity * r.price;
                purchase += r.quantity * r.purchase;
            }
            for (const Row &r : package.rows)
                m_raw.run(u"UPDATE STOKPAKET SET FIYAT = :FIYAT, ALISFIYAT = :ALISFIYAT, ORAN = :ORAN, ALISORAN = :ALISORAN "
                          "WHERE STOKKOD = :STOKKOD AND ALTSTOKKOD = :ALTSTOKKOD"_s,
                          {{u"FIYAT"_s, r.price},
                           {u"ALISFIYAT"_s, r.purchase},
                           {u"ORAN"_s, share(r.quantity * r.price, sales)},
                           {u"ALISORAN"_s, share(r.quantity * r.purchase, purchase)},
                           {u"STOKKOD"_s, package.code},
                           {u"ALTSTOKKOD"_s, r.component}});
            if (package.card && sales > 0)
                m_raw.run(u"UPDATE STOK SET SATFIYAT = :SATFIYAT, GIRFIYAT = :GIRFIYAT, MFIYAT = :MFIYAT WHERE STOKKOD = :STOKKOD"_s,
                          {{u"SATFIYAT"_s, sales},
                           {u"GIRFIYAT"_s, purchase * package.rate},
                           {u"MFIYAT"_s, package.assembly},
                           {u"STOKKOD"_s, package.code}});
        }
        tx.commit();
    }

private:
    bench::RawConnection m_raw;
};

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
    }

    bench::Workstation workstation;
    std::unique_ptr<Bare> bare;
};

void bareStatements(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        reopen(runs.workstation.session.DBConn);
        bench::resumeTiming(state);
        runs.bare->run();
    }
    state.SetItemsProcessed(state.iterations() * Cards);
}

void apply(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        bench::pauseTiming(state);
        reopen(runs.workstation.session.DBConn);
        bench::resumeTiming(state);
        stock::applyBatch(runs.workstation.session, 1);
    }
    state.SetItemsProcessed(state.iterations() * Cards);
}

/// The prices a run leaves, summed.
double priceSums(Database &db)
{
    return db.scalar(u"SELECT (SELECT SUM(SATFIYAT) + SUM(GIRFIYAT) + SUM(MFIYAT) FROM STOK) + "
                     "(SELECT SUM(FIYAT) + SUM(ALISFIYAT) + SUM(ORAN) + SUM(ALISORAN) FROM STOKPAKET) AS S"_s)
        .toDouble();
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    core::Session &session = runs->workstation.session;
    reopen(db);
    stock::applyBatch(session, 1);
    const double byApply = priceSums(db);
    runs->bare = std::make_unique<Bare>(session.DBConn);
    // The bare statements, on the package rows and cards as they were
    // before the first apply, leave what the apply left.
    db.exec(u"UPDATE STOK SET SATFIYAT = 0, GIRFIYAT = 0, MFIYAT = 0 WHERE STOKTIPI = 'P'"_s);
    db.exec(u"UPDATE STOKPAKET SET FIYAT = 0, ALISFIYAT = 0, ORAN = 0, ALISORAN = 0"_s);
    reopen(db);
    runs->bare->run();
    const double byBare = priceSums(db);
    if (byApply <= 0 || std::abs(byBare - byApply) > 1e-6)
        qFatal("%s: the apply left the prices %f, the bare statements %f", backend, byApply, byBare);
    bench::registerTimed(backend, runs, {{"Apply/BareStatements", bareStatements}, {"Apply/applyBatch", apply}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {treasury::paracevirFunction()}, createRows, registerFor);
}
