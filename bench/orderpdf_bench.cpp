// The PDF of a stored 500-line order ("Pdf Dökümü") through the shipped
// layout. The order is held by its document as the form holds it (header,
// lines and their look-ups, the account, read once); the command's work is
// timed: its payment plan read, the layout read, the values set, the texts
// measured and paged and the PDF written, against drawing the same texts at
// the same places with a bare QPainter on a QPdfWriter. Target: within
// twice the bare loop.

#include "bench/barepdf.h"
#include "bench/benchmain.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "framework/forms/recordeditor.h"
#include "orders/documents/orderdocument.h"
#include "orders/outputs/orderoutputs.h"
#include "orders/save/ordereditor.h"
#include "platform/data/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"
#include "printing/formprint/layoutpdf.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vexa;
using bench::Workstation;
using namespace vexa::platform::report;

namespace {

// Sets how many rows createOrder inserts as well as the items each run counts, so the per-second
// figure stays per order line when it changes.
constexpr int Lines = 500;
constexpr double Order = 10;
// The path is fixed at build time from the source root, so the working directory does not matter,
// but the source tree must still be there when the benchmark runs.
const QString Layout = QStringLiteral(VEXA_SOURCE_ROOT "/resources/forms/siparis.vfl");

// Fills the database with one account, the order and an item per line, all in one transaction. The
// header's totals are constants and are not added up from the lines.
void createOrder(platform::Database &db)
{
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, ADRES, SEHIR, EMAIL) VALUES ('C1', 'Deneme Ticaret A.Ş.', "
                           "'Atatürk Cad. No 1', 'İzmir', 'a@example.com')"));
    db.exec(QStringLiteral("INSERT INTO SIPM (SIPNO, FISTURU, FISTURU2, KODU, TARIH, EVRAKNO, GENTOP, ARATUTAR, KDVTOP, "
                           "KAPALI, SIPIPTAL) VALUES (:F, 'Alınan', '', 'C1', :T, 'S-1', 24000, 20000, 4000, 'H', 'H')"),
            {{QStringLiteral("F"), Order}, {QStringLiteral("T"), QDateTime(QDate(2024, 3, 5), QTime(10, 0))}});
    for (int n = 1; n <= Lines; ++n) {
        // The number is padded to five digits: n = 7 gives STK00007.
        const QString stock = QStringLiteral("STK%1").arg(n, 5, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES (:S, :C, 'ADET')"),
                {{QStringLiteral("S"), stock}, {QStringLiteral("C"), QStringLiteral("Ürün %1 çeşit ğ").arg(n)}});
        // R is bound once and fills both SIPHNO and SIRANO. For n = 3 the quantity is 3 % 17 + 1 =
        // 4, the price 3.75, the amount 15 and the currency USD at 32.5; for n = 17 the quantity
        // wraps to 1.
        db.exec(QStringLiteral("INSERT INTO SIPH (SIPHNO, SIPNO, SIRANO, FISTURU, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, "
                               "DOVKOD, DOVKUR, TUTAR, TUTARTL, KAPALI, REZERVE, DURUM) VALUES (:R, :F, :R, 'Alınan', :S, "
                               ":M, 'ADET', 1, :P, :D, :K, :T, :T, 'H', 'H', 'S')"),
                {{QStringLiteral("R"), n},
                 {QStringLiteral("F"), Order},
                 {QStringLiteral("S"), stock},
                 {QStringLiteral("M"), n % 17 + 1},
                 {QStringLiteral("P"), n * 1.25},
                 {QStringLiteral("D"), n % 3 == 0 ? QStringLiteral("USD") : QStringLiteral("TL")},
                 {QStringLiteral("K"), n % 3 == 0 ? 32.5 : 1},
                 {QStringLiteral("T"), (n % 17 + 1) * n * 1.25}});
    }
    tx.commit();
}

// Holds the loaded order for both benchmarks of a backend. The constructor does the loading once,
// outside the timed loops; pages() can then be called repeatedly on the same document.
struct OrderPdf
{
    explicit OrderPdf(platform::Database &db)
        : workstation(db)
        , document(workstation.session, orders::OrderOpening{QStringLiteral("Alınan")})
        , editor(workstation.session, document)
    {
        core::Session &s = workstation.session;
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        f.DovKod2 = QStringLiteral("USD");
        s.ExeYolu = QStringLiteral(VEXA_SOURCE_ROOT "/resources/");
        document.sipm.open();
        document.siph.open();
        // The row handed to the editor carries only the key, SIPNO. The lines are loaded after it,
        // once the header is in place.
        platform::QueryDataset row(s.DBConn);
        row.setSql(QStringLiteral("SELECT SIPNO FROM SIPM WHERE SIPNO = :N"), {{QStringLiteral("N"), Order}});
        row.open();
        editor.editor().Data2Temp(row);
        document.loadLines();
        // This layout is what the bare painter draws, so the cost of laying out stays out of its
        // loop.
        model = pages();
    }

    /// The order laid out as "Pdf Dökümü" lays it out.
    PageModel pages()
    {
        core::Session &s = workstation.session;
        // Both datasets are new on each call, so the payment plan is read again in every timed
        // run. They live until layoutPdfPages has returned.
        platform::QueryDataset plans(s.DBConn);
        platform::QueryDataset instalments(s.DBConn);
        printing::LayoutPdfRequest pdf;
        orders::prepareOrderPdf(s, document, plans, instalments, pdf);
        return printing::layoutPdfPages(pdf, Layout);
    }

    // Must stay the first member: document and editor are built from its session and are destroyed
    // before it.
    Workstation workstation;
    orders::OrderDocument document;
    orders::OrderEditor editor;
    PageModel model;
    // Removes the written PDFs when the fixture is destroyed.
    QTemporaryDir dir;
};

// Times layout and writing together; every run writes to the same file name.
void orderPdf(benchmark::State &state, OrderPdf &f)
{
    const QString file = f.dir.filePath(QStringLiteral("order.pdf"));
    for (auto _ : state) {
        const PageModel model = f.pages();
        writePdf(model, file);
        benchmark::DoNotOptimize(model.pageCount());
    }
    // The page count comes from the constructor's layout, not from the timed runs.
    state.counters["Pages"] = f.model.pageCount();
    state.SetItemsProcessed(state.iterations() * Lines);
}

void barePainter(benchmark::State &state, OrderPdf &f)
{
    const QString file = f.dir.filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state)
        bench::drawBarePdf(f.model, file);
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, platform::Database &db)
{
    // Built at registration, before any timing. Each registered callable holds a copy of the
    // pointer, which keeps the fixture alive after this function returns.
    auto order = std::make_shared<OrderPdf>(db);
    const std::string suffix = std::string("/") + backend;
    const auto on = [order](void (*benchmark)(benchmark::State &, OrderPdf &)) {
        return [order, benchmark](benchmark::State &state) { benchmark(state, *order); };
    };
    for (benchmark::internal::Benchmark *b : {
             benchmark::RegisterBenchmark(("OrderPdf/BarePainter" + suffix).c_str(), on(barePainter)),
             benchmark::RegisterBenchmark(("OrderPdf/OrderOutput" + suffix).c_str(), on(orderPdf)),
         }) {
        b->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin on construction. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runOnBothBackends(argc, argv, createOrder, registerFor, bench::FirmContent::Schema);
}
