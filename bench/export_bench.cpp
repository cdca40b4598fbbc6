// The Excel export of a plain grid over 100,000 records of eight columns
// (texts, numbers, a date, a memo that is often null), against a bare
// libxlsxwriter loop that writes the same cells (the same texts, prepared
// beforehand, in the same text format and constant-memory mode) and closes
// the workbook. Both write the whole file; the export adds the save dialog's
// and the messages' scripted answers, the progress window, reading the
// dataset and turning each value into its text. The target is 1.3 times
// the bare loop.
//
//     build-bench/bench/vexa_export_bench --benchmark_repetitions=5

#include "bench/benchsize.h"
#include "core/messages/scriptedmessages.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/gridexcelexport.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/memorydataset.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>
#include <xlsxwriter.h>

using namespace vexa;
using platform::FieldType;

namespace {

// The number of records in the listing, and the row bound of the bare loop, whose prepared cells
// must match it.
const int RowCount = vexa::bench::scaled(100000);

/// Swallows the export's opening of the file it wrote.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    // Qt finds the slot by its name at run time, which is why the class needs Q_OBJECT and the moc
    // include at the end. The handler applies to the whole process.
    FileOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler must be withdrawn before the object dies, or Qt would keep a pointer to it.
    ~FileOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public Q_SLOTS:
    void open(const QUrl &) {}
};

// The records and the grid level over them, built once and shared by both benchmarks. The level is
// made last, when the fields it takes its columns from exist and the dataset stands on its first
// record.
struct Listing
{
    Listing()
    {
        rows.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        rows.addField(QStringLiteral("ADI"), FieldType::Text, 60);
        rows.addField(QStringLiteral("SEHIR"), FieldType::Text, 30);
        rows.addField(QStringLiteral("TUTAR"), FieldType::Float);
        rows.addField(QStringLiteral("ADET"), FieldType::Integer);
        rows.addField(QStringLiteral("ORAN"), FieldType::Float);
        rows.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        rows.addField(QStringLiteral("NOTU"), FieldType::Memo);
        rows.open();
        const QStringList cities{QStringLiteral("İstanbul"), QStringLiteral("Ankara"), QStringLiteral("İzmir"),
                                 QStringLiteral("Çanakkale")};
        const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
        for (int n = 0; n < RowCount; ++n) {
            rows.append();
            rows.field(0).setValue(QStringLiteral("K%1").arg(n, 6, 10, QLatin1Char('0')));
            rows.field(1).setValue(QStringLiteral("Müşteri Şirketi %1 Ltd. Şti.").arg(n));
            rows.field(2).setValue(cities[n % cities.size()]);
            rows.field(3).setValue(n * 12.75);
            rows.field(4).setValue(n % 1000);
            // The remainder is taken first: n = 105 gives 5 / 8.0 = 0.625.
            rows.field(5).setValue(n % 100 / 8.0);
            // One hour per record, so record 24 falls on 2 January at 09:00.
            rows.field(6).setValue(start.addSecs(qint64(n) * 3600));
            // Two records in three leave the memo unset, which gives the bare loop its blank
            // cells.
            if (n % 3 == 0)
                rows.field(7).setValue(QStringLiteral("Teslimat öncesi aranacak"));
            rows.post();
        }
        rows.first();
        level = std::make_unique<framework::GridLevel>(QStringLiteral("Liste"), rows);
        for (int f = 0; f < rows.fieldCount(); ++f)
            level->addColumn(rows.field(f).name());
    }

    platform::MemoryDataset rows;
    // Declared after the dataset it was built over, so it is destroyed before it.
    std::unique_ptr<framework::GridLevel> level;
};

Listing &listing()
{
    static Listing instance;
    return instance;
}

// The folder is static, so it lasts until the program ends and every call gives the same path. The
// bare loop adds a suffix to keep its file apart from the export's.
QString outputFile()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("liste.xlsx"));
}

void Export(benchmark::State &state)
{
    Listing &data = listing();
    const QString file = outputFile();
    FileOpener opener;
    core::ScriptedMessages messages;
    framework::ScriptedDialogs dialogs;
    for (auto _ : state) {
        // The answers are queued before the call, because the export asks for them while it runs
        // and nobody is there to reply.
        dialogs.answerPath(file);
        messages.answer(core::mesajSonucu::Evet);
        framework::ExportGridToExcel(*data.level, QString());
        // The last message is the only sign of success used here. Clearing the messages after each
        // round keeps an earlier success from hiding a later failure.
        if (!messages.lastText().startsWith(framework::ExcelExportDone)) {
            state.SkipWithError("the export failed");
            break;
        }
        messages.clear();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

void BareLibxlsxwriter(benchmark::State &state)
{
    Listing &data = listing();
    const platform::Dataset &rows = data.rows;
    // The cells' texts, as the export writes them; null cells stay empty.
    std::vector<std::string> titles;
    // All cells in one flat list, record by record. With eight columns, record 2 and column 3 are
    // found at (2 - 1) * 8 + 3 = 11.
    std::vector<std::string> cells;
    // Kept beside the texts, since an empty string alone would not tell a null from an empty text.
    std::vector<bool> nulls;
    for (int f = 0; f < rows.fieldCount(); ++f)
        titles.push_back(rows.field(f).name().toStdString());
    // Records are counted from 1 and fields from 0.
    for (int r = 1; r <= rows.recordCount(); ++r) {
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const QVariant value = rows.valueAt(r, f);
            nulls.push_back(value.isNull());
            cells.push_back(platform::fieldvalue::text(value, rows.field(f).type()).toStdString());
        }
    }
    const QByteArray file = QFile::encodeName(outputFile() + QStringLiteral(".bare"));
    const int width = rows.fieldCount();
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter flushes each row once the next begins, so cells have to be
        // written in row order, as the loops below do.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(file.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        lxw_format *text = workbook_add_format(book);
        // "@" is the spreadsheet's text format. The format belongs to the workbook and is freed
        // with it.
        format_set_num_format(text, "@");
        for (int c = 0; c < width; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), titles[std::size_t(c)].c_str(), nullptr);
        std::size_t i = 0;
        // Row 0 holds the titles, so record r lands on sheet row r. The running index i relies on
        // this loop visiting cells in the order they were prepared.
        for (int r = 1; r <= RowCount; ++r) {
            for (int c = 0; c < width; ++c, ++i) {
                if (nulls[i])
                    worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), text);
                else
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells[i].c_str(), text);
            }
        }
        // Closing writes the file and frees the workbook, so it belongs in the timed part and
        // nothing may use the book afterwards.
        if (workbook_close(book) != LXW_NO_ERROR) {
            state.SkipWithError("workbook_close failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

} // namespace


int main(int argc, char **argv)
{
    // Falls back to the offscreen platform when none is chosen, so no display is needed. It has to
    // come before QApplication, which reads the variable as it starts.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistake, and the program
    // ends before a long run begins.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Named kind/variant/source, as scripts/bench.sh sets a variant against the bare one.
    benchmark::RegisterBenchmark("Xlsx/BareLibxlsxwriter/Memory", BareLibxlsxwriter)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Wall-clock time is used, so waiting for the disk counts as well as processor time.
    benchmark::RegisterBenchmark("Xlsx/Export/Memory", Export)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "export_bench.moc"
