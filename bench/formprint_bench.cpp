// The shipped invoice form of a stored 200-line invoice: its data read, laid
// out and written to PDF by the form print, against drawing the same texts
// at the same places with a bare QPainter on a QPdfWriter. The form print's
// time covers the header's and the lines' reads, the balances, the layout's
// reading, the number formats, measuring every text, the paging and the
// PDF; the bare loop only the PDF. Target: within twice the bare loop.

#include "bench/barepdf.h"
#include "bench/benchmain.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "platform/db/transaction.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"
#include "printing/formprint/formprintjob.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using bench::Workstation;
using namespace vexa::platform::report;

namespace {

constexpr int Lines = 200;
constexpr double Invoice = 10;

void createInvoice(platform::Database &db)
{
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, ADRES, SEHIR) VALUES ('C1', 'Deneme Ticaret A.Ş.', "
                           "'Atatürk Cad. No 1', 'İzmir')"));
    db.exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, TARIH, EVRAKNO, GENTOP, GENTOPC, ARATUTAR, "
                           "KDVTOP) VALUES (:F, 'Satış', 'C', 'C1', :T, 'A-1', 24000, 24000, 20000, 4000)"),
            {{QStringLiteral("F"), Invoice}, {QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime(10, 0))}});
    db.exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTARTL, KA, FISNO) "
                           "VALUES (1, 'C1', :T, 'B', 24000, 'F', :F)"),
            {{QStringLiteral("F"), Invoice}, {QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))}});
    for (int n = 1; n <= Lines; ++n)
        db.exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, ACIKLAMA, MIKTAR, BIRIM, FIYAT, DOVKUR, "
                               "TUTARTL) VALUES (:R, :F, :S, :A, :M, 'ADET', :P, :K, :T)"),
                {{QStringLiteral("R"), n},
                 {QStringLiteral("F"), Invoice},
                 {QStringLiteral("S"), QStringLiteral("STK%1").arg(n, 5, 10, QLatin1Char('0'))},
                 {QStringLiteral("A"), QStringLiteral("Ürün açıklaması %1 çeşit ğ").arg(n)},
                 {QStringLiteral("M"), n % 17 + 1},
                 {QStringLiteral("P"), n * 1.25},
                 {QStringLiteral("K"), n % 3 == 0 ? 32.5 : 0},
                 {QStringLiteral("T"), (n % 17 + 1) * n * 1.25}});
    tx.commit();
}

struct Form
{
    explicit Form(platform::Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        workstation.session.ExeYolu = QStringLiteral(VEXA_SOURCE_ROOT "/resources/");
        job = std::make_unique<printing::FormPrintJob>(workstation.session, printing::FormDocument::Invoice, Invoice);
        model = job->pages();
    }
    Workstation workstation;
    std::unique_ptr<printing::FormPrintJob> job;
    PageModel model;
    QTemporaryDir dir;
};

void formPrint(benchmark::State &state, Form &f)
{
    const QString file = f.dir.filePath(QStringLiteral("form.pdf"));
    for (auto _ : state) {
        const PageModel model = f.job->pages();
        writePdf(model, file);
        benchmark::DoNotOptimize(model.pageCount());
    }
    state.counters["Pages"] = f.model.pageCount();
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// The texts the form print laid out, drawn straight: the font and colour
/// set where they change, each text at its baseline, the lines.
void barePainter(benchmark::State &state, Form &f)
{
    const QString file = f.dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state)
        bench::drawBarePdf(f.model, file);
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, platform::Database &db)
{
    auto form = std::make_shared<Form>(db);
    const std::string suffix = std::string("/") + backend;
    const auto on = [form](void (*benchmark)(benchmark::State &, Form &)) {
        return [form, benchmark](benchmark::State &state) { benchmark(state, *form); };
    };
    for (benchmark::internal::Benchmark *b : {
             benchmark::RegisterBenchmark(("FormPdf/BarePainter" + suffix).c_str(), on(barePainter)),
             benchmark::RegisterBenchmark(("FormPdf/FormPrint" + suffix).c_str(), on(formPrint)),
         }) {
        b->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runOnBothBackends(argc, argv, createInvoice, registerFor, bench::FirmContent::Schema);
}
