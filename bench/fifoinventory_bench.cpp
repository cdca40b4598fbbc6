// The periodic FIFO inventory against the ordered SELECT of the lines it
// reads, on SQLite and on PostgreSQL: 1,000 cards of 100 movement lines
// each (100,000 in all, a year and a half of purchases and sales in two
// depots), the inventory of 2024 with every card's opening, entries, exits
// and closing valued first in, first out, against the bare SELECT of the
// same lines in the same order walked with QSqlQuery, reading every value.
//
//     vexa_fifoinventory_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the inventory lists every card and that its
// closing quantities and values are those of the lines walked here.

#include "bench/barequery.h"
#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "stock/fifoinventory/fifoinventory.h"
#include "stock/prices/fifowalk.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

constexpr int Cards = 1000;
const int Lines = bench::scaled(100000);
const QDate FirstDay(2023, 7, 1);
const qint64 Days = FirstDay.daysTo(QDate(2024, 12, 30)) + 1;

QString cardCode(int card)
{
    return u"STK%1"_s.arg(card, 4, 10, QLatin1Char('0'));
}

/// Line `n`: two in five a purchase, a card's lines in date order.
struct Line
{
    explicit Line(int n)
        : card(n % Cards)
        , entry(n / Cards % 5 < 2)
        , quantity(entry ? 10 + n % 7 : 3 + n % 4)
        , price(5 + (n % 13) * 0.5)
        , day(FirstDay.addDays(qint64(n) * Days / Lines))
    {
    }
    int card;
    bool entry;
    double quantity;
    double price;
    QDate day;
};

void createLines(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"DELETE FROM DOVIZ"_s);
    db.exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Lira')"_s);
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, KDV) VALUES"_s,
                                u"(?, ?, 'ADET', 5, 'TL', 20)"_s);
        for (int c = 0; c < Cards; ++c)
            cards.add({cardCode(c), u"Kart %1"_s.arg(c)});
        cards.finish();
    }
    bench::BulkInsert insert(db, u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, TARIH, MIKTAR, BCARPAN, "
                                 "NETFIYATD, NETTUTARD, DOVKOD, DEPOKOD, RAFKODU, KODU) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 'TL', ?, '', 'S1')"_s);
    for (int n = 0; n < Lines; ++n) {
        const Line l(n);
        insert.add({double(n + 1), double(n / 10 + 1), cardCode(l.card), l.entry ? u"G"_s : u"C"_s, l.entry ? u"Alış"_s : u"Satış"_s,
                    platform::civilDateTime(l.day), l.quantity, l.price, l.price * l.quantity, n % 2 ? u"DEPO2"_s : u"MERKEZ"_s});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

const QString BareSelect = QStringLiteral(
    "SELECT H.STOKKOD, H.TARIH, H.REFNO, H.GC, H.FISNO, H.FISTURU, H.MIKTAR, H.BCARPAN, H.NETFIYATD2, H.NETTUTARD2, H.DOVKOD "
    "FROM STOKHAR_M_VIEW H WHERE H.TARIH IS NOT NULL ORDER BY H.STOKKOD, H.TARIH, H.REFNO");

/// Walks the bare SELECT, reading every value; gives the rows.
int bareWalk(QSqlQuery &q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < 11; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    q.finish();
    return rows;
}

stock::FifoInventoryOptions year2024()
{
    stock::FifoInventoryOptions o;
    o.from = QDate(2024, 1, 1);
    o.to = QDate(2024, 12, 31);
    o.currency = u"TL"_s;
    return o;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.DovKod1 = u"TL"_s;
        f.StkMikDec = 2;
    }
    bench::Workstation workstation;
};

void inventory(benchmark::State &state, Runs &runs)
{
    framework::Progress progress;
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::runFifoInventory(runs.workstation.session, year2024(), progress));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    QSqlQuery q = bench::preparedBare(runs.workstation.session.DBConn, BareSelect);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareWalk(q));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        // Every line lies before the year's end: what remains is the
        // purchases less what every sale took, oldest first.
        std::vector<std::vector<stock::FifoLayer>> layers(Cards);
        std::vector<double> issued(Cards, 0.0), bought(Cards, 0.0), onHand(Cards, 0.0);
        for (int n = 0; n < Lines; ++n) {
            const Line l(n);
            if (l.entry) {
                layers[l.card].push_back({l.quantity, l.price});
                bought[l.card] += l.quantity * l.price;
                onHand[l.card] += l.quantity;
            } else {
                issued[l.card] += l.quantity;
                onHand[l.card] -= l.quantity;
            }
        }
        double value = 0, quantity = 0;
        for (int c = 0; c < Cards; ++c) {
            value += bought[c] - stock::fifoWalk(layers[c], issued[c], 0).consumedCost;
            quantity += onHand[c];
        }
        framework::Progress progress;
        const std::vector<stock::FifoInventoryRow> rows = stock::runFifoInventory(runs->workstation.session, year2024(), progress);
        double listedValue = 0, listedQuantity = 0;
        for (const stock::FifoInventoryRow &r : rows) {
            listedValue += r.XCFIFO;
            listedQuantity += r.XDSADET;
        }
        QSqlQuery q = bench::preparedBare(runs->workstation.session.DBConn, BareSelect);
        const int walked = bareWalk(q);
        if (int(rows.size()) != Cards || walked != Lines)
            qFatal("%s: the inventory lists %d cards, the bare walk %d lines", backend, int(rows.size()), walked);
        if (std::abs(listedValue - value) > 1e-6 * value || std::abs(listedQuantity - quantity) > 1e-6)
            qFatal("%s: the inventory closes at %.2f (%.2f units), the walk at %.2f (%.2f)", backend, listedValue, listedQuantity,
                   value, quantity);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"FifoInventory/BareOrderedSelect", bareSelect},
                             {"FifoInventory/Inventory", inventory},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createLines, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
