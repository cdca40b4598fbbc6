// 1,000 barcode labels of the shipped layout, laid out on label sheets and
// written to PDF by the label engine, against drawing the same texts at the
// same places and the same barcodes' bars with a bare QPainter on a
// QPdfWriter. The engine's time covers reading the layout, checking its
// fields, formatting and measuring every text, encoding every barcode, the
// sheets and the PDF; the bare loop encodes the barcodes and draws. Target:
// within twice the bare loop.

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagerenderer.h"
#include "printing/labels/barcodebars.h"
#include "printing/labels/bartypes.h"
#include "printing/labels/labellayout.h"
#include "printing/labels/labelsettings.h"
#include "printing/labels/labelsheet.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vexa;
using namespace vexa::printing;
using namespace vexa::platform::report;

namespace {

constexpr int Labels = 1000;

// The input both benchmarks share: the label rows, the barcode symbology and one finished layout.
// The engine lays the rows out again in each run, while the bare loop replays the texts of the
// stored model and so spends no time on measuring.
struct Sheets
{
    Sheets()
    {
        rows.addField(QStringLiteral("STOKKOD"), platform::FieldType::Text, 30);
        rows.addField(QStringLiteral("CINSI"), platform::FieldType::Text, 255);
        rows.addField(QStringLiteral("STBARKOD"), platform::FieldType::Text, 50);
        rows.addField(QStringLiteral("SATFIYAT"), platform::FieldType::Float);
        rows.addField(QStringLiteral("DOVADI"), platform::FieldType::Text, 30);
        rows.open();
        for (int n = 1; n <= Labels; ++n) {
            rows.append();
            rows.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("STK%1").arg(n, 5, 10, QLatin1Char('0')));
            rows.fieldByName(QStringLiteral("CINSI")).setValue(QStringLiteral("Çelik vida M%1 ğüşıöç").arg(n % 40));
            // Twelve digits, an EAN-13 number without its check digit: n = 7 gives 869000000007.
            rows.fieldByName(QStringLiteral("STBARKOD")).setValue(QStringLiteral("869%1").arg(n, 9, 10, QLatin1Char('0')));
            rows.fieldByName(QStringLiteral("SATFIYAT")).setValue(n * 1.25);
            rows.fieldByName(QStringLiteral("DOVADI")).setValue(QStringLiteral("TL"));
            rows.post();
        }
        // Has to be set before pages() is called, which passes it to the layout together with the
        // filled rows.
        symbology = barTypeSymbology(QStringLiteral("bcCodeEAN13"));
        model = pages();
    }
    // Loads the layout file on every call, so reading it counts in the engine's time. The path is
    // fixed at build time, so the program needs the source tree when it runs.
    PageModel pages()
    {
        const LabelSettings settings;
        return layoutLabels(loadLabelLayout(QStringLiteral(VEXA_SOURCE_ROOT "/resources/forms/stok_barkod.vfl")),
                            LabelGeometry::fromSettings(settings), symbology, rows);
    }
    platform::MemoryDataset rows;
    int symbology = 0;
    PageModel model;
    QTemporaryDir dir;
};

// Built on first use, inside a benchmark function but ahead of its timed loop, and so after main
// has made the QGuiApplication that fonts depend on.
Sheets &sheets()
{
    static Sheets s;
    return s;
}

void engine(benchmark::State &state)
{
    Sheets &s = sheets();
    const QString file = s.dir.filePath(QStringLiteral("labels.pdf"));
    for (auto _ : state) {
        const PageModel model = s.pages();
        writePdf(model, file);
        benchmark::DoNotOptimize(model.pageCount());
    }
    state.counters["Pages"] = s.model.pageCount();
    state.SetItemsProcessed(state.iterations() * Labels);
}

/// The texts the engine placed, drawn straight, and each label's barcode
/// encoded and its bars filled at the layout's box.
void barePainter(benchmark::State &state)
{
    Sheets &s = sheets();
    const QString file = s.dir.filePath(QStringLiteral("bare.pdf"));
    // From layout units to the 1200 dpi a QPdfWriter has by default: a position of UnitsPerInch
    // lands on 1200. Setting another resolution on the writer would need the same number here.
    const double scale = 1200 / UnitsPerInch;
    const LabelGeometry geometry = LabelGeometry::fromSettings(LabelSettings());
    // The barcode's place within one label, written out by hand: 8 mm in, 12 mm down, 74 by 15 mm.
    // A barcode moved in the layout file has to be moved here too.
    const QRectF box(8 * UnitsPerMm, 12 * UnitsPerMm, 74 * UnitsPerMm, 15 * UnitsPerMm);
    for (auto _ : state) {
        QPdfWriter writer(file);
        // Set before the painter begins, which starts the first page. Without margins the
        // painter's origin is the corner of the paper.
        writer.setPageLayout(QPageLayout(s.model.setup.pageSize(), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Points into the stored model, which outlives the loop. It starts at null in each run
        // because a new painter has not yet been given a font.
        const QFont *font = nullptr;
        int label = 0;
        // The previous run left the rows at their end.
        s.rows.first();
        for (std::size_t p = 0; p < s.model.pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (const PlacedText &t : s.model.pages[p].texts) {
                if (t.lines.empty())
                    continue;
                // Sets the font only when it changes from one text to the next.
                if (!font || *font != t.font) {
                    font = &t.font;
                    painter.setFont(t.font);
                }
                for (const TextLine &line : t.lines)
                    painter.drawText(line.origin * scale, line.text);
            }
            // n is the place on this sheet, while the row cursor runs on from sheet to sheet. With
            // 24 labels a sheet, the 1,000 rows would fill 41 sheets and end after 16 labels on
            // the next.
            for (int n = 0; n < geometry.labelsPerPage() && !s.rows.eof(); ++n, ++label, s.rows.next()) {
                const BarcodeBars bars = barcodeBars(s.symbology, s.rows.fieldByName(QStringLiteral("STBARKOD")).asString());
                const QRectF at = box.translated(geometry.labelOrigin(n));
                // Stretches the symbol to the box on each axis: in a symbol 100 units wide, a bar
                // at x = 50 starts 37 mm from the box's left edge.
                const double sx = at.width() / bars.size.width();
                const double sy = at.height() / bars.size.height();
                for (const QRectF &bar : bars.bars)
                    painter.fillRect(QRectF((at.left() + bar.x() * sx) * scale, (at.top() + bar.y() * sy) * scale,
                                            bar.width() * sx * scale, bar.height() * sy * scale),
                                     Qt::black);
            }
        }
        // Completes the PDF within the timed run.
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QGuiApplication, which picks its platform when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argv first, so the check for unrecognized arguments does not
    // stop on them.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("LabelsPdf/Engine/Memory", engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LabelsPdf/BarePainter/Memory", barePainter)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
