// The stock profit and loss list against its grouped SELECT run bare, on
// SQLite and on PostgreSQL: 100,000 invoice lines of the six kinds (and
// lines of waybills and other slips) over 1,000 stocks in 2024, listed for
// the whole year by the average of all purchases: the grouped rows read
// into the list's memory and each stock's sale costed by the shared
// routine, against the same statements on the raw driver (the grouped
// SELECT, every column read, and the costs' three statements for each 250
// stocks), the costs taken in plain doubles.
//
//     vexa_profitlist_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same sales and costs.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "platform/db/turkishtext.h"
#include "stock/profit/profitlist.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <memory>
#include <vector>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

const int Lines = vexa::bench::scaled(100000);
/// A hundred lines a stock, so that a smaller run keeps every stock listed.
const int Stocks = Lines / 100;
const QDate FirstDay(2024, 1, 1);
const QDate LastDay(2024, 12, 31);

QString stockCode(int n)
{
    return u"STK%1"_s.arg(n, 5, 10, QLatin1Char('0'));
}

void createLines(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('D', :T, 30, 30)"_s,
            {{u"T"_s, platform::civilDateTime(FirstDay)}});
    {
        bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1, GIRFIYAT, GIRPCNS) VALUES"_s,
                                u"(?, ?, 'M', ?, ?, ?)"_s);
        for (int n = 0; n < Stocks; ++n)
            cards.add({stockCode(n), u"Stok %1"_s.arg(n), u"G%1"_s.arg(n % 20), 5.0 + n % 50,
                       n % 10 == 0 ? u"D"_s : u"TL"_s});
        cards.finish();
    }
    // A tenth of the stocks is never bought, so their sales take the card
    // price; one line in twelve is not an invoice's or not of the six kinds.
    const struct
    {
        const char *kind, *gc, *source;
    } kinds[] = {{"Satış", "C", "F"},          {"Satış", "C", "F"},          {"Satış", "C", "F"},
                 {"Alış", "G", "F"},           {"Alış", "G", "F"},           {"İade alınan", "G", "F"},
                 {"İade verilen", "C", "F"},   {"Gider Faturası", "G", "F"}, {"Gelir Faturası", "C", "F"},
                 {"Satış", "C", "I"},          {"Depo Transferi", "C", "F"}, {"Satış", "C", "F"}};
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db,
                             u"INSERT INTO STOKHAR (REFNO, FISNO, KAYNAK, FISTURU, GC, STOKKOD, MIKTAR, BCARPAN, TARIH, "
                             "DOVKOD, NETTUTAR, NETTUTARD, KDV, FOZELKOD) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, 1, ?, 'TL', ?, ?, 20, '')"_s);
    for (int n = 0; n < Lines; ++n) {
        const auto &k = kinds[n % 12];
        int stock = (n / 12) % Stocks;
        if (stock % 10 == 0 && QByteArray(k.kind) == "Alış")
            stock += 1;
        const double quantity = 1 + n % 7;
        const double amount = quantity * (10 + (n % 300) * 0.25);
        insert.add({double(n + 1), double(n / 3 + 1), QLatin1String(k.source), QString::fromUtf8(k.kind),
                    QLatin1String(k.gc), stockCode(stock), quantity,
                    platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Lines), QTime(10, 0)), amount,
                    amount});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

stock::ProfitListOptions wholeYear()
{
    stock::ProfitListOptions o;
    o.from = FirstDay;
    o.to = LastDay;
    o.method = stock::CostMethod::AverageAll;
    return o;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
        , list(workstation.session)
    {
        auto &formats = workstation.session.slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        formats.StkMikDec = 2;
    }
    bench::Workstation workstation;
    stock::ProfitList list;
};

struct Totals
{
    int rows = 0;
    double sales = 0;
    double costs = 0;
};

/// The list as the window runs it.
Totals listed(Runs &runs)
{
    framework::Progress progress;
    runs.list.load(wholeYear(), progress);
    platform::MemoryDataset &rows = runs.list.rows();
    Totals t;
    t.rows = rows.recordCount();
    const int sales = rows.fieldByName(u"SATISTUTAR"_s).index(), costs = rows.fieldByName(u"SATMALIYET"_s).index();
    for (int recNo = 1; recNo <= t.rows; ++recNo) {
        t.sales += rows.floatAt(recNo, sales);
        t.costs += rows.floatAt(recNo, costs);
    }
    return t;
}

/// The list's statements on the raw driver, as the window runs them: the
/// grouped SELECT (every column read), then for each 250 stocks their
/// purchases' sums, the cards of those bought for nothing and the rate of a
/// card's currency; each sale costed at its stock's average in plain doubles.
Totals bare(bench::RawConnection &raw, const framework::SqlStatement &statement)
{
    struct Row
    {
        QString stock;
        double sales = 0, units = 0;
    };
    std::vector<Row> rows;
    raw.run(statement.sql, statement.params, [&](const bench::RawRow &row) {
        row.readEach();
        rows.push_back({row.text(0), row.number(4), row.number(6)});
    });
    const QDateTime day = platform::civilDateTime(LastDay);
    Totals t;
    t.rows = int(rows.size());
    for (std::size_t from = 0; from < rows.size(); from += 250) {
        const std::size_t to = std::min(rows.size(), from + 250);
        const auto in = [&](const QStringList &codes, platform::SqlParams &params) {
            QStringList names;
            for (qsizetype i = 0; i < codes.size(); ++i) {
                names << u":S%1"_s.arg(i);
                params.append({u"S%1"_s.arg(i), codes.at(i)});
            }
            return names.join(u',');
        };
        QStringList stocks;
        for (std::size_t i = from; i < to; ++i)
            stocks << rows[i].stock;
        // Amount and quantity per stock, keyed as the database compares codes.
        QHash<QString, std::pair<double, double>> costs;
        platform::SqlParams params;
        raw.run(u"SELECT STOKKOD, SUM(MIKTAR * BCARPAN) AS XMIKTAR, SUM(NETTUTAR) AS XTUTAR FROM STOKHAR WHERE GC = 'G' "
                "AND FISTURU = 'Alış' AND FISNO > 0 AND STOKKOD IN (%1) AND KAYNAK = 'F' GROUP BY STOKKOD"_s.arg(in(stocks, params)),
                params, [&](const bench::RawRow &row) {
                    costs.insert(platform::turkish::toLower(row.text(0)), {row.number(2), row.number(1)});
                });
        QStringList unpriced;
        for (const QString &stock : std::as_const(stocks))
            if (costs.value(platform::turkish::toLower(stock)).first == 0)
                unpriced << stock;
        if (!unpriced.isEmpty()) {
            struct Card
            {
                QString stock, currency;
                double price;
            };
            std::vector<Card> cards;
            platform::SqlParams ofCards;
            raw.run(u"SELECT STOKKOD, GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD IN (%1)"_s.arg(in(unpriced, ofCards)), ofCards,
                    [&](const bench::RawRow &row) {
                        cards.push_back({row.text(0), row.text(2).trimmed(), row.isNull(1) ? 1.0 : row.number(1)});
                    });
            // A card price in another currency at the currency's latest rate.
            QHash<QString, double> rates;
            for (const Card &card : cards) {
                double price = card.price;
                if (price != 0 && !card.currency.isEmpty() && card.currency != u"TL"_s) {
                    if (!rates.contains(card.currency))
                        rates.insert(card.currency,
                                     raw.number(u"SELECT SATIS FROM KUR WHERE DOVKOD = :DOVKOD AND SATIS > 0 AND SATIS <= "
                                                "1000000000 AND TARIH <= :TARIH ORDER BY TARIH DESC LIMIT 1"_s,
                                                {{u"DOVKOD"_s, card.currency}, {u"TARIH"_s, day}}));
                    price *= rates.value(card.currency) > 0 ? rates.value(card.currency) : 1.0;
                }
                costs.insert(platform::turkish::toLower(card.stock), {price, 1.0});
            }
        }
        for (std::size_t i = from; i < to; ++i) {
            const auto [amount, quantity] = costs.value(platform::turkish::toLower(rows[i].stock));
            const double cost = quantity > 0 ? rows[i].units * amount / quantity : 0;
            t.sales += rows[i].sales;
            t.costs += cost;
            benchmark::DoNotOptimize(rows[i].sales - cost);
        }
    }
    return t;
}

void windowList(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listed(runs));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    const framework::SqlStatement statement = stock::profitListStatement(wholeYear());
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw, statement));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        const framework::SqlStatement statement = stock::profitListStatement(wholeYear());
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const Totals expected = bare(raw, statement), got = listed(*runs);
        if (got.rows != Stocks || got.rows != expected.rows)
            qFatal("%s: %d stocks in the list, %d in the bare SELECT", backend, got.rows, expected.rows);
        if (std::abs(got.sales - expected.sales) > 1e-3 * std::abs(expected.sales))
            qFatal("%s: the list sells %.2f, the bare SELECT %.2f", backend, got.sales, expected.sales);
        if (std::abs(got.costs - expected.costs) > 1e-3 * std::abs(expected.costs))
            qFatal("%s: the list costs %.2f, the bare statements %.2f", backend, got.costs, expected.costs);
        if (!(got.costs > 0))
            qFatal("%s: the list costs nothing", backend);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"ProfitList/BareGroupedSelect", bareSelect},
                             {"ProfitList/Window", windowList},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createLines, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
