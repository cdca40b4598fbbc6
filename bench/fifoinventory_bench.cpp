// The periodic FIFO inventory against its statements run bare, on SQLite and
// on PostgreSQL: 1,000 cards of 100 movement lines each (100,000 in all, a
// year and a half of purchases and sales in two depots), the inventory of
// 2024 with every card's opening, entries, exits and closing valued first
// in, first out, against its three statements on the raw driver (the
// currency's name, the listed cards, the FIFO pass's lines), each card
// valued first in, first out in plain doubles.
//
//     vexa_fifoinventory_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the inventory and the bare statements list every
// card and close at the quantities and values of the lines walked here.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "platform/db/turkishtext.h"
#include "stock/fifoinventory/fifoinventory.h"
#include "stock/prices/fifowalk.h"

#include <QHash>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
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

const QString CardsSql = QStringLiteral(
    "SELECT A.STOKKOD, A.CINSI, A.BIRIM, A.SGRUP1, A.SATICIKOD, A.GIRPCNS, A.GIRFIYAT, A.SATFIYAT, A.SATPCNS, A.KRTSTOK, "
    "A.KDV, (SELECT X.KODU FROM STOKHAR X WHERE X.STOKKOD = A.STOKKOD AND X.FISTURU = 'Alış' AND X.TARIH IS NOT NULL "
    "ORDER BY X.TARIH DESC NULLS FIRST, X.REFNO DESC NULLS FIRST LIMIT 1) FROM STOK A "
    "WHERE (EXISTS (SELECT 1 FROM STOKHAR B WHERE B.STOKKOD = A.STOKKOD)) ORDER BY A.STOKKOD");
/// The FIFO pass's statement over every line.
const QString LinesSql = QStringLiteral(
    "SELECT H.STOKKOD, H.TARIH, H.REFNO, H.GC, H.FISNO, H.FISTURU, COALESCE(H.MIKTAR * H.BCARPAN, 0), H.NETFIYATD2, "
    "H.NETTUTARD2, H.DOVKOD, 1 FROM STOKHAR_M_VIEW H WHERE (H.STOKKOD IS NOT NULL AND H.TARIH IS NOT NULL) "
    "ORDER BY H.STOKKOD NULLS LAST, H.TARIH NULLS LAST, H.REFNO");

/// A card of the inventory as the bare walk keeps it.
struct BareCard
{
    QString STOKKOD, CINSI, BIRIM, SGRUP1, SATICIKOD, GIRPCNS, SATPCNS, XKODU;
    double GIRFIYAT = 0, SATFIYAT = 0, KRTSTOK = 0;
    double opening = 0, entries = 0, entryValue = 0, exits = 0, closing = 0;
    double openingValue = 0, exitCost = 0, closingValue = 0;
};

/// A line of a stock as the bare walk keeps it.
struct BareLine
{
    qint64 day = 0;
    bool entry = false, exit = false, layer = false, slip = false;
    double quantity = 0, amount = 0;
};

/// One stock's sums and FIFO values of 2024, in plain doubles: its
/// purchases laid as layers oldest first, the exits before the year and
/// in it taken from them in turn.
void valueBare(const std::vector<BareLine> &lines, BareCard &c)
{
    const qint64 from = platform::civilDateTime(QDate(2024, 1, 1)).toMSecsSinceEpoch();
    const qint64 to = platform::civilDateTime(QDate(2024, 12, 31)).toMSecsSinceEpoch();
    std::vector<std::pair<double, double>> layers; // quantity, amount
    double before = 0, during = 0, entriesBefore = 0, entriesAll = 0;
    for (const BareLine &l : lines) {
        const double signedQuantity = l.entry ? l.quantity : l.exit ? -l.quantity : 0;
        if (l.day < from)
            c.opening += signedQuantity;
        if (l.day <= to)
            c.closing += signedQuantity;
        if (l.day >= from && l.day <= to) {
            if (l.entry) {
                c.entries += l.quantity;
                c.entryValue += l.amount;
            } else if (l.exit) {
                c.exits += l.quantity;
            }
        }
        if (l.layer && l.day <= to)
            layers.emplace_back(l.quantity, l.amount);
        if (l.exit && l.slip)
            (l.day < from ? before : during) += l.quantity;
        if (l.entry && l.slip) {
            entriesAll += l.amount;
            if (l.day <= from)
                entriesBefore += l.amount;
        }
    }
    double consumedBefore = 0, consumedDuring = 0;
    for (const auto &[quantity, amount] : layers) {
        const double price = quantity > 0 ? amount / quantity : 0;
        const double early = std::min(before, quantity);
        before -= early;
        consumedBefore += early * price;
        const double late = std::min(during, quantity - early);
        during -= late;
        consumedDuring += late * price;
    }
    c.openingValue = entriesBefore - consumedBefore;
    c.exitCost = consumedDuring;
    c.closingValue = entriesAll - consumedBefore - consumedDuring;
}

/// The inventory's three statements on the raw driver (the currency's
/// name, the listed cards, the FIFO pass's lines), every column the pass
/// reads read and a stock's code compared as its bytes, each card valued in
/// plain doubles; gives the cards and their closing value and quantity.
struct BareTotals
{
    int cards = 0;
    double value = 0, quantity = 0;
};

BareTotals bareInventory(bench::RawConnection &raw)
{
    benchmark::DoNotOptimize(raw.scalar(u"SELECT DOVADI FROM DOVIZ WHERE DOVKOD = :DOVKOD"_s, {{u"DOVKOD"_s, u"TL"_s}}));
    std::vector<BareCard> cards;
    raw.run(CardsSql, {}, [&](const bench::RawRow &v) {
        BareCard c;
        c.STOKKOD = v.text(0);
        c.CINSI = v.text(1);
        c.BIRIM = v.text(2);
        c.SGRUP1 = v.text(3);
        c.SATICIKOD = v.text(4);
        c.GIRPCNS = v.text(5);
        c.GIRFIYAT = v.number(6);
        c.SATFIYAT = v.number(7);
        c.SATPCNS = v.text(8);
        c.KRTSTOK = v.number(9);
        benchmark::DoNotOptimize(v.number(10));
        c.XKODU = v.text(11);
        cards.push_back(std::move(c));
    });
    QHash<QString, std::size_t> cardOf;
    for (std::size_t i = 0; i < cards.size(); ++i)
        cardOf.insert(platform::turkish::toLower(cards[i].STOKKOD), i);
    std::vector<BareLine> lines;
    std::string code, currency;
    QString stock;
    const auto flush = [&] {
        if (lines.empty())
            return;
        const auto found = cardOf.constFind(platform::turkish::toLower(stock));
        if (found != cardOf.cend())
            valueBare(lines, cards[*found]);
        lines.clear();
    };
    raw.run(LinesSql, {}, [&](const bench::RawRow &v) {
        if (v.utf8(0) != code) {
            flush();
            code = v.utf8(0);
            stock = v.text(0);
        }
        if (v.utf8(9) != currency)
            currency = v.utf8(9);
        BareLine l;
        l.day = v.dateTime(1);
        benchmark::DoNotOptimize(v.number(2));
        l.entry = v.utf8(3) == "G";
        l.exit = !l.entry && v.utf8(3) == "C";
        l.slip = v.number(4) > 0;
        l.layer = l.entry && (v.utf8(5) == "Alış" || v.utf8(5) == "Üretim işlem");
        l.quantity = v.number(6);
        benchmark::DoNotOptimize(v.number(7));
        l.amount = v.number(8);
        benchmark::DoNotOptimize(v.number(10));
        lines.push_back(l);
    });
    flush();
    BareTotals t;
    for (const BareCard &c : cards) {
        t.cards += c.opening != 0 || c.entries != 0 || c.exits != 0;
        t.value += c.closingValue;
        t.quantity += c.closing;
    }
    return t;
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

void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareInventory(raw));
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
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const BareTotals bare = bareInventory(raw);
        if (int(rows.size()) != Cards || bare.cards != Cards)
            qFatal("%s: the inventory lists %d cards, the bare statements %d", backend, int(rows.size()), bare.cards);
        for (const double closing : {value, bare.value})
            if (std::abs(listedValue - closing) > 1e-6 * closing || std::abs(listedQuantity - quantity) > 1e-6
                || std::abs(bare.quantity - quantity) > 1e-6)
                qFatal("%s: the inventory closes at %.2f (%.2f units), the walk at %.2f (%.2f), the bare statements at "
                       "%.2f (%.2f)", backend, listedValue, listedQuantity, value, quantity, bare.value, bare.quantity);
    }
    bench::registerTimed(backend, runs,
                         {
                             {"FifoInventory/BareStatements", bareStatements},
                             {"FifoInventory/Inventory", inventory},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createLines, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
