// A price increase batch applied, on SQLite and on PostgreSQL: a batch of
// 10,000 material cards (a tenth of them priced in dollars) and 1,000
// package cards of ten components each.
//
// - Apply/applyBatch: the apply (the batch claimed, the cards' sales prices
//   from the lines, every package row read with its component's prices
//   converted into the package's currency, its shares, the rows and the
//   package cards written), in one transaction;
// - Apply/BareStatements: the same UPDATEs run bare in one transaction, each
//   prepared once and bound by position, with the package rows' and cards'
//   values computed beforehand.
//
//     vexa_priceincrease_bench      (target: at most 1.5× the bare statements)
//
// Each run starts from the batch reopened, untimed. The set-up checks that
// both variants leave the same prices.

#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/firmfunctions.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "stock/priceincrease/priceincrease.h"
#include "treasury/rates/paracevir.h"

#include <QSqlError>
#include <QSqlQuery>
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

/// What the apply writes into the package rows and the package cards, read
/// once it has run.
struct PackageValues
{
    QList<QVariantList> rows;
    QList<QVariantList> cards;
};

PackageValues packageValues(Database &db)
{
    PackageValues values;
    platform::Query rows(db, u"SELECT FIYAT, ALISFIYAT, ORAN, ALISORAN, STOKKOD, ALTSTOKKOD FROM STOKPAKET "
                             "ORDER BY STOKKOD, ALTSTOKKOD"_s);
    rows.exec();
    while (rows.next())
        values.rows.append({rows.value(0), rows.value(1), rows.value(2), rows.value(3), rows.value(4), rows.value(5)});
    platform::Query cards(db, u"SELECT SATFIYAT, GIRFIYAT, MFIYAT, STOKKOD FROM STOK WHERE STOKTIPI = 'P' "
                              "ORDER BY STOKKOD"_s);
    cards.exec();
    while (cards.next())
        values.cards.append({cards.value(0), cards.value(1), cards.value(2), cards.value(3)});
    return values;
}

/// The apply's UPDATEs, prepared once and bound by position.
class Bare
{
public:
    Bare(Database &db, PackageValues values)
        : m_db(db)
        , m_values(std::move(values))
        , m_claim(bench::preparedBare(db, u"UPDATE FGUNCELLEM SET UYGULANDI = 'E', TARIH = ? "
                                          "WHERE REFNO = ? AND COALESCE(UYGULANDI, 'H') <> 'E'"_s))
        , m_cards(bench::preparedBare(db, u"UPDATE STOK SET SATFIYAT = (SELECT CASE WHEN H.SATFIYAT > 0 THEN "
                                          "H.SATFIYAT ELSE H.ESKISATIS END FROM FGUNCELLEH H WHERE H.REFNO = ? AND "
                                          "H.STOKKOD = STOK.STOKKOD) WHERE STOKKOD IN (SELECT STOKKOD FROM FGUNCELLEH "
                                          "WHERE REFNO = ?)"_s))
        , m_row(bench::preparedBare(db, u"UPDATE STOKPAKET SET FIYAT = ?, ALISFIYAT = ?, ORAN = ?, ALISORAN = ? "
                                        "WHERE STOKKOD = ? AND ALTSTOKKOD = ?"_s))
        , m_package(bench::preparedBare(db, u"UPDATE STOK SET SATFIYAT = ?, GIRFIYAT = ?, MFIYAT = ? WHERE STOKKOD = ?"_s))
    {
    }

    /// The statements in one transaction; the driver's text of the first
    /// that fails, or empty.
    QString run()
    {
        Transaction tx(m_db);
        const QVariant today = m_db.dialect().toDriver(platform::civilDateTime(QDate(2024, 3, 5)));
        QString failure = exec(m_claim, {today, 1.0});
        if (failure.isEmpty())
            failure = exec(m_cards, {1.0, 1.0});
        for (qsizetype i = 0; failure.isEmpty() && i < m_values.rows.size(); ++i)
            failure = exec(m_row, m_values.rows.at(i));
        for (qsizetype i = 0; failure.isEmpty() && i < m_values.cards.size(); ++i)
            failure = exec(m_package, m_values.cards.at(i));
        if (failure.isEmpty())
            tx.commit();
        return failure;
    }

private:
    static QString exec(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        return q.exec() ? QString() : q.lastError().text();
    }

    Database &m_db;
    PackageValues m_values;
    QSqlQuery m_claim, m_cards, m_row, m_package;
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
        if (const QString failure = runs.bare->run(); !failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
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
QList<double> priceSums(Database &db)
{
    QSqlQuery q = bench::preparedBare(db, u"SELECT (SELECT SUM(SATFIYAT) + SUM(GIRFIYAT) + SUM(MFIYAT) FROM STOK) + "
                                          "(SELECT SUM(FIYAT) + SUM(ALISFIYAT) + SUM(ORAN) + SUM(ALISORAN) FROM STOKPAKET) "
                                          "AS S"_s);
    return bench::bareColumn(q, {}, db, u"S"_s);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    core::Session &session = runs->workstation.session;
    reopen(db);
    stock::applyBatch(session, 1);
    const QList<double> byApply = priceSums(db);
    runs->bare = std::make_unique<Bare>(session.DBConn, packageValues(db));
    // The bare statements, on the package rows and cards as they were
    // before the first apply, leave what the apply left.
    db.exec(u"UPDATE STOK SET SATFIYAT = 0, GIRFIYAT = 0, MFIYAT = 0 WHERE STOKTIPI = 'P'"_s);
    db.exec(u"UPDATE STOKPAKET SET FIYAT = 0, ALISFIYAT = 0, ORAN = 0, ALISORAN = 0"_s);
    reopen(db);
    if (const QString failure = runs->bare->run(); !failure.isEmpty())
        qFatal("%s: %s", backend, qPrintable(failure));
    const QList<double> byBare = priceSums(db);
    if (byApply.isEmpty() || byApply.first() <= 0 || byBare.isEmpty() || std::abs(byBare.first() - byApply.first()) > 1e-6)
        qFatal("%s: the apply left the prices %f, the bare statements %f", backend, byApply.value(0), byBare.value(0));
    bench::registerTimed(backend, runs, {{"Apply/BareStatements", bareStatements}, {"Apply/applyBatch", apply}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithFirmFunctions(argc, argv, {treasury::paracevirFunction()}, createRows, registerFor);
}
