// The pivot against a plain grouping of its rows, on SQLite and on
// PostgreSQL: 100,000 movement lines of 500 stocks in 8 depots and 4 kinds,
// arranged with the stock and the depot in rows, the kind in columns and
// four sums. Model takes the pivot's copy of the rows its caller hands over
// open (read as a list) and arranges it, against BareGroup, the same rows
// in plain lines grouped by stock, depot and kind in a plain loop;
// ReadAndModel reads the rows first, as the caller does, against
// BareReadAndGroup, the same SELECT read on the raw driver into plain lines
// and grouped so.
//
//     vexa_pivot_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that the pivot and the plain grouping give the same
// grand total and cell count.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "framework/lists/listquery.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/transaction.h"
#include "printing/pivot/pivotmodel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using printing::pivot::PivotFieldSpec;
using printing::pivot::PivotModel;

namespace {

const int Lines = vexa::bench::scaled(100000);

const QString Select = u"SELECT STOKKOD, DEPOKOD, FISTURU, GMIKTAR, CMIKTAR, GTUTAR, CTUTAR FROM PIVOTHAR"_s;

void createLines(Database &db)
{
    db.exec(u"CREATE TABLE PIVOTHAR (REFNO INTEGER PRIMARY KEY, STOKKOD VARCHAR(30), DEPOKOD VARCHAR(10), "
            "FISTURU VARCHAR(30), GMIKTAR FLOAT, CMIKTAR FLOAT, GTUTAR FLOAT, CTUTAR FLOAT)"_s);
    platform::Transaction tx(db);
    const char *kinds[] = {"Alış", "Satış", "İade alınan", "Depo Transferi"};
    bench::BulkInsert insert(db,
                             u"INSERT INTO PIVOTHAR (REFNO, STOKKOD, DEPOKOD, FISTURU, GMIKTAR, CMIKTAR, GTUTAR, "
                             "CTUTAR) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (int n = 0; n < Lines; ++n) {
        const bool in = n % 4 != 1;
        const double quantity = 1 + n % 17, amount = quantity * (10 + (n % 91) * 0.37);
        insert.add({double(n + 1), u"ST%1"_s.arg(n % 500, 5, 10, QChar(u'0')), u"D%1"_s.arg(n % 8),
                    QString::fromUtf8(kinds[n % 4]), in ? quantity : 0.0, in ? 0.0 : quantity, in ? amount : 0.0,
                    in ? 0.0 : amount});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

const QList<PivotFieldSpec> Fields{{u"STOKKOD"_s, u"Stok Kod"_s, 1, 1},   {u"DEPOKOD"_s, u"Depo"_s, 1, 1},
                                   {u"FISTURU"_s, u"Fiş Türü"_s, 0, 1},   {u"GMIKTAR"_s, u"Gir.Miktar"_s, 3, 0},
                                   {u"CMIKTAR"_s, u"Çık.Miktar"_s, 3, 0}, {u"GTUTAR"_s, u"Gir.Tutar"_s, 3, 0},
                                   {u"CTUTAR"_s, u"Çık.Tutar"_s, 3, 0}};

struct Result
{
    double total = 0;
    int cells = 0;
};

/// The rows as the caller hands them over: read as a list.
std::unique_ptr<platform::QueryDataset> read(Database &db)
{
    auto rows = std::make_unique<platform::QueryDataset>(db);
    rows->setSql(Select);
    framework::openListQuery(*rows);
    return rows;
}

/// The pivot over the caller's open rows: the copy taken and arranged.
Result pivot(const platform::Dataset &rows)
{
    PivotModel model(rows, Fields);
    Result r;
    r.total = model.value(0, 0, 2).value_or(0);
    for (std::size_t n = 0; n < model.rowTree().size(); ++n)
        if (model.rowTree()[n].level == 2)
            for (std::size_t c = 0; c < model.columnTree().size(); ++c)
                if (model.columnTree()[c].level == 1 && model.value(int(n), int(c), 0))
                    ++r.cells;
    return r;
}

/// The lines grouped in a plain loop by stock, depot and kind, the four
/// sums added up: the cells the pivot shows at its finest level.
Result groupLines(const bench::RawRows &lines)
{
    struct Cell
    {
        double sums[4] = {};
    };
    std::unordered_map<std::u16string, Cell> cells;
    std::u16string key;
    for (int r = 0; r < lines.size(); ++r) {
        key.clear();
        for (int c = 0; c < 3; ++c) {
            const QStringView text = lines.text(r, c);
            key.append(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
            key.push_back(u'\x1f');
        }
        Cell &cell = cells[key];
        for (int i = 0; i < 4; ++i)
            cell.sums[i] += lines.number(r, 3 + i);
    }
    Result r;
    for (const auto &[text, cell] : cells) {
        r.total += cell.sums[2];
        ++r.cells;
    }
    return r;
}

/// The same 100,000 rows read on the raw driver into plain lists.
const bench::RawRows &readPlain(bench::RawConnection &raw, bench::RawRows &lines)
{
    lines.clear();
    raw.run(Select, {}, [&](const bench::RawRow &row) { lines.add(row); });
    return lines;
}

void registerFor(const char *backend, Database &db)
{
    auto raw = std::make_shared<bench::RawConnection>(db);
    auto lines = std::make_shared<bench::RawRows>();
    readPlain(*raw, *lines);
    std::shared_ptr<platform::QueryDataset> rows = read(db);
    const Result expected = groupLines(*lines), got = pivot(*rows);
    if (expected.cells != got.cells || std::abs(expected.total - got.total) > 1e-6 * std::abs(expected.total))
        qFatal("%s: the pivot has %d cells and %.2f, the plain grouping %d and %.2f", backend, got.cells, got.total,
               expected.cells, expected.total);
    bench::registerTimed(backend, {{"Pivot/BareGroup", [lines](benchmark::State &state) {
                                        for (auto _ : state)
                                            benchmark::DoNotOptimize(groupLines(*lines));
                                    }},
                                   {"Pivot/BareReadAndGroup", [raw](benchmark::State &state) {
                                        bench::RawRows lines;
                                        for (auto _ : state)
                                            benchmark::DoNotOptimize(groupLines(readPlain(*raw, lines)));
                                    }},
                                   {"Pivot/Model", [rows](benchmark::State &state) {
                                        for (auto _ : state)
                                            benchmark::DoNotOptimize(pivot(*rows));
                                    }},
                                   {"Pivot/ReadAndModel", [&db](benchmark::State &state) {
                                        for (auto _ : state)
                                            benchmark::DoNotOptimize(pivot(*read(db)));
                                    }}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createLines, registerFor);
}
