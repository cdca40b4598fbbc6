// A report of 10,000 rows and eight columns (a memory dataset), laid out by
// the report engine and written to PDF, against drawing the same texts at
// the same places with a bare QPainter on a QPdfWriter. The engine's time
// covers reading the fields, formatting the numbers, measuring every text,
// the paging, the aggregates and the PDF; the bare loop only the PDF.
// Target: the engine within twice the bare loop. `Layout` is the engine
// without the PDF, for reference.

#include "bench/benchsize.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

using namespace vexa::platform;
using namespace vexa::platform::report;

namespace {

// The dataset's size and the items counted by all three benchmarks, so their rates compare row for
// row.
const int Rows = vexa::bench::scaled(10000);

// One report column: the dataset field, its UTF-8 caption, the place across the page and the
// display format. An empty format is passed on for the plain text columns.
struct Column
{
    const char *field;
    const char *caption;
    double x;
    double width;
    Qt::Alignment alignment;
    QString format;
};

// Each x is the sum of the widths before it: 0 + 60 = 60, 60 + 170 = 230, and so on to 602 + 116 =
// 718. The summary repeats 602 and 116 and the footer repeats 718 as plain numbers, so a changed
// width must be carried over to them.
const std::vector<Column> &columns()
{
    static const std::vector<Column> all{
        {"KOD", "Kod", 0, 60, Qt::AlignLeft, QString()},
        {"ADI", "Stok adı", 60, 170, Qt::AlignLeft, QString()},
        {"TARIH", "Tarih", 230, 62, Qt::AlignLeft, QStringLiteral("dd.MM.yyyy")},
        {"HESAP", "Hesap", 292, 70, Qt::AlignLeft, QString()},
        {"MIKTAR", "Miktar", 362, 60, Qt::AlignRight, QStringLiteral(",0")},
        {"FIYAT", "Fiyat", 422, 90, Qt::AlignRight, QStringLiteral(",0.00")},
        {"KDV", "KDV", 512, 90, Qt::AlignRight, QStringLiteral(",0.00")},
        {"TUTAR", "Tutar", 602, 116, Qt::AlignRight, QStringLiteral(",0.00")},
    };
    return all;
}

// Writes rows that depend on n alone, so every run lays out the same report. The values are set by
// position, so field(0) to field(7) must follow the order of the addField calls.
void fill(MemoryDataset &ds)
{
    ds.addField(QStringLiteral("KOD"), FieldType::Text, 20);
    ds.addField(QStringLiteral("ADI"), FieldType::Text, 60);
    ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    ds.addField(QStringLiteral("HESAP"), FieldType::Text, 20);
    ds.addField(QStringLiteral("MIKTAR"), FieldType::Integer);
    ds.addField(QStringLiteral("FIYAT"), FieldType::Float);
    ds.addField(QStringLiteral("KDV"), FieldType::Float);
    ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
    ds.open();
    const QDateTime start = civilDateTime(QDate(2026, 1, 1));
    for (int n = 0; n < Rows; ++n) {
        ds.append();
        // Padded to six digits: n = 42 gives K000042.
        ds.field(0).setValue(QStringLiteral("K%1").arg(n, 6, 10, QLatin1Char('0')));
        ds.field(1).setValue(QStringLiteral("Ürün adı %1 çeşit ğ").arg(n));
        // Integer division gives 40 rows in a row the same day: rows 0 to 39 fall on 1 January,
        // row 40 starts 2 January.
        ds.field(2).setValue(start.addDays(n / 40));
        ds.field(3).setValue(QStringLiteral("120.%1").arg(n % 37, 2, 10, QLatin1Char('0')));
        ds.field(4).setValue(n % 1000);
        // Dividing by 7 gives long fractions for the two-decimal format to shorten: n = 3 gives
        // 1.428571..., and the KDV below, a fifth of it, 0.285714...
        ds.field(5).setValue((n % 1000) / 7.0 + 1);
        ds.field(6).setValue(((n % 1000) / 7.0 + 1) * 0.2);
        // Independent of quantity and price, which makes the sum easy to foretell: 10,000 rows add
        // up to 1.25 * 49,995,000 = 62,493,750.
        ds.field(7).setValue(n * 1.25);
        ds.post();
    }
    ds.first();
}

// Builds the report's description without laying it out. The report keeps only a pointer to ds, so
// ds must outlive it.
Report report(MemoryDataset &ds)
{
    Report r;
    r.name = QStringLiteral("Stok hareketleri");
    r.dataset = &ds;
    // The first argument is the name under which the summary asks for the aggregate below, so both
    // places must spell it alike.
    r.addAggregate(QStringLiteral("TUTAR"), AggregateKind::Sum, QStringLiteral("TUTAR"));
    r.addAggregate(QStringLiteral("ADET"), AggregateKind::Count, QString());
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    r.pageHeader.height = 20;
    r.detail.height = 15;
    for (const Column &c : columns()) {
        TextItem &caption = r.pageHeader.addText(QRectF(c.x, 0, c.width, 18),
                                                 TextContent::literal(QString::fromUtf8(c.caption)));
        caption.font = bold;
        caption.alignment = c.alignment;
        // The only frame in the report. barePainter draws a bottom line wherever any frame line is
        // set, so another side chosen here would make the two outputs differ.
        caption.frame.lines = FrameLine::Bottom;
        TextItem &value = r.detail.addText(QRectF(c.x, 0, c.width, 15),
                                           TextContent::field(QString::fromLatin1(c.field), c.format));
        value.font = QFont(QStringLiteral("Arial"), 8);
        value.alignment = c.alignment;
    }
    r.summary.height = 20;
    r.summary.addText(QRectF(0, 2, 300, 16), TextContent::aggregate(QStringLiteral("ADET"))
                                                 .withPattern(QStringLiteral("Listelenen kayıt sayısı : %1")));
    r.summary.addText(QRectF(602, 2, 116, 16), TextContent::aggregate(QStringLiteral("TUTAR"), QStringLiteral(",0.00")))
        .alignment = Qt::AlignRight;
    r.pageFooter.height = 20;
    r.pageFooter.addText(QRectF(0, 2, 718, 16), TextContent::pageNumber(QStringLiteral("Sayfa %1 / %2")))
        .alignment = Qt::AlignHCenter;
    return r;
}

// Holds what the benchmarks share: the filled dataset, one finished layout for barePainter to
// redraw and for the page count, and a directory for the PDFs that is removed with the fixture.
struct Fixture
{
    Fixture()
    {
        fill(ds);
        model = layoutReport(report(ds));
    }
    MemoryDataset ds;
    PageModel model;
    QTemporaryDir dir;
};

// Built at the first call, not at program start, because the layout needs fonts and so the
// QGuiApplication that main creates. The benchmarks call it ahead of their timed loops, so filling
// and the first layout are not measured.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Describes, lays out and writes the report anew in each iteration, always to the same file name.
void engine(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString file = f.dir.filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        const PageModel model = layoutReport(report(f.ds));
        writePdf(model, file);
        benchmark::DoNotOptimize(model.pageCount());
    }
    // Taken from the fixture's model, which was laid out from the same description and rows.
    state.counters["Pages"] = f.model.pageCount();
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same work as engine up to writePdf, so the difference between the two is the cost of the
// PDF.
void layoutOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const PageModel model = layoutReport(report(f.ds));
        benchmark::DoNotOptimize(model.pageCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

/// The texts the engine laid out, drawn straight: the font and colour set
/// where they change, each text at its baseline, the frame lines.
void barePainter(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString file = f.dir.filePath(QStringLiteral("bare.pdf"));
    // A QPdfWriter starts at 1200 dots per inch and none is set here, so UnitsPerInch model units
    // become 1200 device units. A call to setResolution would need the same number here.
    const double scale = 1200 / UnitsPerInch;
    for (auto _ : state) {
        QPdfWriter writer(file);
        // Set before the painter begins, because that opens the first page. Without margins the
        // coordinates count from the corner of the sheet.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Points into the fixture's model, which stays unchanged during the loop. Null makes the
        // first text set its font; color does the same by starting as an invalid QColor, which
        // equals no valid one.
        const QFont *font = nullptr;
        QColor color;
        for (std::size_t p = 0; p < f.model.pages.size(); ++p) {
            // The writer already begins with a page, so three pages need two calls.
            if (p > 0)
                writer.newPage();
            for (const PlacedText &t : f.model.pages[p].texts) {
                if (!font || *font != t.font) {
                    font = &t.font;
                    painter.setFont(t.font);
                }
                if (color != t.color) {
                    color = t.color;
                    painter.setPen(t.color);
                }
                for (const TextLine &line : t.lines)
                    painter.drawText(line.origin * scale, line.text);
                if (t.frame.lines)
                    painter.drawLine(t.rect.bottomLeft() * scale, t.rect.bottomRight() * scale);
            }
        }
        // Finishes the document within the iteration, so that its closing part is timed too.
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

// Picks the offscreen platform unless the environment names one, so the program runs without a
// display. This must precede QGuiApplication, which reads the variable as it is built. The
// application also takes its own options out of argv before the benchmark library refuses what it
// does not know.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("ReportPdf/Engine/Memory", engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReportPdf/BarePainter/Memory", barePainter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReportPdf/Layout/Memory", layoutOnly)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
