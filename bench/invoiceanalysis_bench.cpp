// The invoice analysis against its grouped SELECT run bare, on SQLite and
// on PostgreSQL: 100,000 invoices of the eight invoice kinds (and slips of
// other kinds) over three years, analysed for the whole span: the
// statement built from the conditions, read into the window's dataset as a
// list and given its display formats, against the same SELECT with the
// same values on the raw driver (bench/rawstatements.h), every column of
// every row read in the same reading transaction.
//
//     vexa_invoiceanalysis_bench --benchmark_enable_random_interleaving=true
//
// The set-up checks that both give the same months and profit figures.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/listquery.h"
#include "invoicing/reports/invoiceanalysis.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/backend.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;

namespace {

const int Invoices = vexa::bench::scaled(100000);
const QDate FirstDay(2022, 1, 1);
const QDate LastDay(2024, 12, 31);

void createInvoices(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri'), ('320', 'Tedarikçi')"_s);
    const struct
    {
        const char *kind, *gc, *kodu;
    } kinds[] = {{"Satış", "C", "120"},          {"Satış", "C", "120"},          {"Alış", "G", "320"},
                 {"İade alınan", "G", "120"},    {"İade verilen", "C", "320"},   {"Konsinye giriş", "G", "320"},
                 {"Konsinye çıkış", "C", "120"}, {"Gider Faturası", "G", "320"}, {"Gelir Faturası", "C", "120"},
                 {"Depo Transferi", "C", "120"}};
    const qint64 days = FirstDay.daysTo(LastDay) + 1;
    bench::BulkInsert insert(db,
                             u"INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, TARIH, EVRAKNO, DOVKOD, FKDV, ARATUTAR, "
                             "KDVTOP, GENTOP, GENTOPC) VALUES"_s,
                             u"(?, ?, ?, ?, ?, ?, 'TL', 20, ?, ?, ?, ?)"_s);
    for (int n = 0; n < Invoices; ++n) {
        const auto &k = kinds[n % 10];
        const double subtotal = 100 + (n % 1000) * 1.5;
        insert.add({double(n + 1), QString::fromUtf8(k.kind), QLatin1String(k.gc), QLatin1String(k.kodu),
                    platform::civilDateTime(FirstDay.addDays(qint64(n) * days / Invoices)), u"F%1"_s.arg(n),
                    subtotal, subtotal * 0.2, subtotal * 1.2, subtotal * 1.2});
    }
    insert.finish();
    tx.commit();
    if (db.backend() == platform::Backend::Postgres)
        db.exec(u"ANALYZE"_s);
}

invoicing::InvoiceAnalysisOptions wholeSpan()
{
    invoicing::InvoiceAnalysisOptions o;
    o.from = FirstDay;
    o.to = LastDay;
    return o;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        workstation.session.slot<core::Formats>().CarDec = 2;
    }
    bench::Workstation workstation;
};

/// The analysis as the window reads it: the months' FTOP in order.
QList<double> analysis(Runs &runs)
{
    const framework::SqlStatement statement = invoicing::invoiceAnalysisStatement(wholeSpan());
    platform::QueryDataset rows(runs.workstation.session.DBConn);
    rows.setSql(statement.sql, statement.params);
    framework::openListQuery(rows);
    framework::FormatAyarlaUni(rows, runs.workstation.session);
    QList<double> profits;
    const int ftop = rows.fieldByName(u"FTOP"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        profits << rows.valueAt(recNo, ftop).toDouble();
    return profits;
}

/// The SELECT on the raw driver in a reading transaction, as the window
/// reads it, every column of every row read: the months' FTOP in order.
QList<double> bare(bench::RawConnection &raw, const framework::SqlStatement &statement)
{
    return raw.readList(statement.sql, statement.params, u"FTOP"_s);
}

void windowAnalysis(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis(runs));
}

void bareSelect(benchmark::State &state, Runs &runs)
{
    const framework::SqlStatement statement = invoicing::invoiceAnalysisStatement(wholeSpan());
    const Database &db = runs.workstation.session.DBConn;
    bench::RawConnection raw(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(raw, statement));
}

void registerFor(const char *backend, Database &db)
{
    auto runs = std::make_shared<Runs>(db);
    {
        const framework::SqlStatement statement = invoicing::invoiceAnalysisStatement(wholeSpan());
        bench::RawConnection raw(runs->workstation.session.DBConn);
        const QList<double> expected = bare(raw, statement), got = analysis(*runs);
        if (got.size() != 12 || got.size() != expected.size())
            qFatal("%s: %d months in the analysis, %d in the bare SELECT", backend, int(got.size()), int(expected.size()));
        for (int i = 0; i < got.size(); ++i)
            if (std::abs(got.at(i) - expected.at(i)) > 1e-6)
                qFatal("%s: month %d makes %.2f, the bare SELECT says %.2f", backend, i + 1, got.at(i), expected.at(i));
    }
    bench::registerTimed(backend, runs,
                         {
                             {"InvoiceAnalysis/BareGroupedSelect", bareSelect},
                             {"InvoiceAnalysis/Window", windowAnalysis},
                         });
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, createInvoices, registerFor, bench::FirmContent::Schema,
                                    bench::Filling::CopiedFromFirstRun);
}
