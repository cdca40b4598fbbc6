// The bulk add of a card's sub-items against the inserts it stands for, on
// SQLite and on PostgreSQL, among 100,000 stored sub-items:
//
// - AddSubItems: 1,000 pasted lines added to a card in one transaction
//   (the lines split and measured, each inserted unless the card has it).
// - BareInserts: the same statements on the raw driver: the table's
//   dictionary, then in one transaction the 1,000 rows 25 to an INSERT.
//
// Each run adds to a card of its own, so both always insert every row.
//
//     vexa_subitems_bench --benchmark_enable_random_interleaving=true

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "platform/db/transaction.h"
#include "stock/subitems/subitems.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int StoredSubItems = vexa::bench::scaled(100000);
constexpr int PerCard = 10;
constexpr int Lines = 1000;

QString code(int n)
{
    return QStringLiteral("PARCA%1").arg(n, 7, 10, QLatin1Char('0'));
}

void fill(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert rows(db, u"INSERT INTO STOKALT (STOKKOD, ALTSTOKKOD, TIPI) VALUES"_s, u"(?, ?, 'A')"_s);
    for (int n = 0; n < StoredSubItems; ++n)
        rows.add({QStringLiteral("KART%1").arg(n / PerCard), code(n)});
    rows.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        QStringList lines;
        for (int n = 0; n < Lines; ++n)
            lines << code(n);
        pasted = lines.join(u"\r\n"_s);
    }
    /// A card no run has added to yet.
    QString nextCard() { return QStringLiteral("YENI%1").arg(++cards); }

    bench::Workstation workstation;
    QString pasted;
    int cards = 0;
};

void service(benchmark::State &state, Runs &runs)
{
    core::Session &session = runs.workstation.session;
    for (auto _ : state) {
        const stock::BulkAddResult result = stock::addSubItems(session, runs.nextCard(), u"A"_s, runs.pasted);
        if (result.added != Lines) {
            state.SkipWithError("not every line was added");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// The add's statements on the raw driver: the table's dictionary, then in
/// one transaction the lines 25 to a statement, each inserted unless the
/// card has it.
void bareInserts(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    const QStringList lines = runs.pasted.split(u"\r\n"_s);
    constexpr int PerStatement = 25;
    const auto statement = [](qsizetype rows) {
        QStringList values;
        for (qsizetype r = 0; r < rows; ++r)
            values << u"(?, ?, ?)"_s;
        return u"INSERT INTO STOKALT (STOKKOD, TIPI, ALTSTOKKOD) VALUES %1 ON CONFLICT (STOKKOD, TIPI, ALTSTOKKOD) "
               "DO NOTHING"_s.arg(values.join(u", "_s));
    };
    for (auto _ : state) {
        const QString card = runs.nextCard();
        bench::rawDictionary(raw, u"STOKALT"_s);
        bench::RawTransaction tx(raw);
        for (qsizetype from = 0; from < lines.size(); from += PerStatement) {
            const qsizetype rows = std::min<qsizetype>(PerStatement, lines.size() - from);
            QVariantList values;
            for (qsizetype r = from; r < from + rows; ++r)
                values << card << u"A"_s << lines.at(r);
            raw.runPositional(statement(rows), values);
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    bench::registerTimed(backend, runs, {{"Add/BareInserts", bareInserts}, {"Add/AddSubItems", service}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
