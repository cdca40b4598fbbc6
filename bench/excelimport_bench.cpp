// The spreadsheet import against the statements it stands for, on SQLite
// and on PostgreSQL, over 20,000 stock cards:
//
// - Import/TableImport: 20,000 pasted rows (code, name, purchase price)
//   imported into STOK by "Düzelterek Aktar": the target and its columns
//   checked against the dictionary, every cell read by its field's type,
//   then in one transaction each row updated by its key (a row no stored
//   one has would change none).
// - Import/BareStatements: the same on the raw driver: the dictionary's
//   rows of the table, the cells read as the import reads them, and in one
//   transaction the same bound UPDATE for every row.
//
// Each run writes names of its own, so every UPDATE changes its row.
//
//     vexa_excelimport_bench      (target: at most 1.5× the bare statements)

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "edocuments/excelimport/importgrid.h"
#include "edocuments/excelimport/tableimport.h"
#include "platform/data/edittext.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using platform::Transaction;

namespace {

const int Cards = bench::scaled(20000);

QString card(int n)
{
    return u"M%1"_s.arg(n, 6, 10, QLatin1Char('0'));
}

void fill(Database &db)
{
    Transaction tx(db);
    bench::BulkInsert cards(db, u"INSERT INTO STOK (STOKKOD, CINSI, GIRFIYAT, GIRPCNS) VALUES"_s, u"(?, ?, ?, 'TL')"_s);
    for (int n = 1; n <= Cards; ++n)
        cards.add({card(n), card(n), double(n % 100)});
    cards.finish();
    tx.commit();
    vexa::bench::analyzeFilledTables(db);
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
    }

    /// The grid of a run's paste: every card with a name of that run.
    edocuments::ImportGrid nextGrid()
    {
        ++run;
        QStringList lines;
        lines.reserve(Cards);
        for (int n = 1; n <= Cards; ++n)
            lines << card(n) + u"\tKart "_s + QString::number(run) + u"\t"_s + QString::number(n % 100) + u",25"_s;
        edocuments::ImportGrid grid;
        grid.setColumns({u"STOKKOD"_s, u"CINSI"_s, u"GIRFIYAT"_s});
        grid.paste(lines.join(u"\r\n"_s));
        return grid;
    }

    bench::Workstation workstation;
    int run = 0;
};

void tableImport(benchmark::State &state, Runs &runs)
{
    const edocuments::TableImport import(runs.workstation.session, u"STOK"_s, edocuments::ImportMode::UpdateExisting);
    for (auto _ : state) {
        bench::pauseTiming(state);
        edocuments::ImportGrid grid = runs.nextGrid();
        bench::resumeTiming(state);
        const edocuments::ImportCounts counts = import.run(grid);
        if (counts.imported != Cards) {
            state.SkipWithError("not every row was imported");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Cards);
}

/// The import's statements on the raw driver: the target's dictionary rows,
/// the cells read, then in one transaction every row updated by its key.
void bareStatements(benchmark::State &state, Runs &runs)
{
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state) {
        bench::pauseTiming(state);
        const edocuments::ImportGrid grid = runs.nextGrid();
        bench::resumeTiming(state);
        raw.number(u"SELECT COUNT(*) FROM YDOSYAL WHERE DOSYA = :DOSYA"_s, {{u"DOSYA"_s, u"STOK"_s}});
        bench::rawDictionary(raw, u"STOK"_s);
        std::vector<platform::SqlParams> rows;
        rows.reserve(std::size_t(grid.rowCount()));
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QStringList &cells = grid.row(r);
            const QString name = cells[1].left(255);
            rows.push_back({{u"P0"_s, cells[0].left(30)},
                            {u"P1"_s, name},
                            {u"P2"_s, *platform::EditText::number(cells[2])},
                            {u"K0"_s, cells[0].left(30)}});
        }
        bench::RawTransaction tx(raw);
        int updated = 0;
        for (const platform::SqlParams &row : rows)
            updated += raw.run(u"UPDATE STOK SET STOKKOD = :P0, CINSI = :P1, GIRFIYAT = :P2 WHERE STOKKOD = :K0"_s, row);
        tx.commit();
        if (updated != Cards) {
            state.SkipWithError("not every row was updated");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Cards);
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    bench::registerTimed(backend, runs, {{"Import/BareStatements", bareStatements}, {"Import/TableImport", tableImport}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
