// The Excel output of a 1,000-line invoice into the shipped template
// (resources/templates/fatura.xlsx) through design F_XLSFAT1's field rows,
// against a bare pugixml and libzip loop writing the same cells.
//
// - ExcelFill/Engine: the template opened as an XlsxSheet, the field rows
//   written by fillSheet (master cells, the line block with its inserted
//   rows, the unit prices, the summary cells below the block) and the
//   workbook saved.
// - ExcelFill/BarePugixmlLibzip: the template's parts read with libzip, the
//   sheet parsed with pugixml, the same cells appended in row order (the
//   rows below the block moved once), the parts written back with libzip.
//
// Both start from the same copy of the template and write the whole file.
// The target is 2 times the bare loop.
//
//     build-bench/bench/vexa_exceldokum_bench --benchmark_repetitions=5

#include "bench/benchsize.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/designs/formdesign.h"
#include "printing/excel/excelfill.h"
#include "printing/excel/xlsxsheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <string>
#include <zip.h>

using namespace vexa;
using platform::FieldType;

namespace {

// The number of invoice lines. The fixture's loop and the bare loop's row shift both derive from
// it, so the two cannot drift apart.
const int LineCount = vexa::bench::scaled(1000);
const QString Template = QStringLiteral(VEXA_EXCEL_TEMPLATE);

// The invoice both benchmarks write: three in-memory datasets, the design rows that place their
// fields on the sheet, and the bundle handed to fillSheet. The bundle holds the addresses of the
// sibling datasets, so an Invoice must stay where it was built; a copy would still point into the
// first one.
struct Invoice
{
    Invoice()
    {
        // The order of these addField calls fixes the field numbers used below and in the bare
        // loop: 0 is STOKKOD, 2 MIKTAR, 3 FIYAT, 4 DOVKUR and 5 TUTAR. A field added in between
        // would shift them silently.
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.addField(QStringLiteral("STOKADI"), FieldType::Text, 60);
        for (const char *name : {"MIKTAR", "FIYAT", "DOVKUR", "TUTAR"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.open();
        for (int n = 0; n < LineCount; ++n) {
            lines.append();
            lines.field(0).setValue(QStringLiteral("STK%1").arg(n, 5, 10, QLatin1Char('0')));
            lines.field(1).setValue(QStringLiteral("Ürün açıklaması %1").arg(n));
            lines.field(2).setValue(1 + n % 7);
            lines.field(3).setValue(10.25 + n);
            // Every fifth line gets a rate and the others 0, so both branches of the unit price
            // are exercised.
            lines.field(4).setValue(n % 5 == 0 ? 32.5 : 0.0);
            // Quantity times price, without the rate. For n = 8 the quantity is 1 + 8 % 7 = 2 and
            // the price 18.25, which gives 36.5.
            lines.field(5).setValue((1 + n % 7) * (10.25 + n));
            lines.post();
        }
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        header.addField(QStringLiteral("TARIH"), FieldType::Text, 20);
        for (const char *name : {"TOPTUTAR", "KDVTOP", "GENTOP"})
            header.addField(QLatin1String(name), FieldType::Float);
        header.open();
        header.append();
        header.field(0).setValue(QStringLiteral("A-12"));
        header.field(1).setValue(QStringLiteral("05.03.2024"));
        // The totals are fixed figures, not the sum of the lines; the benchmark needs only numbers
        // to write.
        header.field(2).setValue(1000.0);
        header.field(3).setValue(200.0);
        header.field(4).setValue(1200.0);
        header.post();
        account.addField(QStringLiteral("FIRMA"), FieldType::Text, 60);
        account.addField(QStringLiteral("ADRES"), FieldType::Text, 60);
        account.open();
        account.append();
        account.field(0).setValue(QStringLiteral("Deneme Ticaret Ltd."));
        account.field(1).setValue(QStringLiteral("Atatürk Cad. No 5"));
        account.post();

        // Appends one design row. The last two arguments are the sheet row and then the column,
        // both from 1: FIRMA at 3, 2 is the cell the bare loop writes as B3.
        const auto item = [this](const char *doktip, const char *dosya, const char *saha, int yatay, int dikey) {
            printing::FormDesignItem i;
            i.DOKTIP = QLatin1String(doktip);
            i.DOSYA = QLatin1String(dosya);
            i.SAHA = QLatin1String(saha);
            i.YATAY = yatay;
            i.DIKEY = dikey;
            design.items << i;
        };
        item("", "kart", "FIRMA", 3, 2);
        item("", "kart", "ADRES", 4, 2);
        item("", "stkfis", "EVRAKNO", 3, 6);
        item("", "stkfis", "TARIH", 4, 6);
        // The line block is placed once, on row 7, in columns A to F. The bare loop writes the
        // same six columns for each line, counting on from row 7.
        item("H", "stokharu", "DETSIRA", 7, 1);
        item("H", "stokharu", "STOKKOD", 7, 2);
        item("H", "stokharu", "STOKADI", 7, 3);
        item("H", "stokharu", "MIKTAR", 7, 4);
        item("H", "GECFAT", "mbirfiyat", 7, 5);
        item("H", "stokharu", "TUTAR", 7, 6);
        item("S", "stkfis", "TOPTUTAR", 10, 6);
        item("S", "stkfis", "KDVTOP", 11, 6);
        item("S", "stkfis", "GENTOP", 12, 6);
        data = {&lines, QStringLiteral("stokharu"), &header,
                {{QStringLiteral("stkfis"), &header}, {QStringLiteral("stokharu"), &lines}, {QStringLiteral("kart"), &account}}};
    }

    platform::MemoryDataset lines;
    platform::MemoryDataset header;
    platform::MemoryDataset account;
    printing::FormDesign design;
    printing::ExcelData data;
};

// Built on the first call and then shared by both benchmarks, which call it before their timed
// loops, so filling the datasets is not measured.
Invoice &invoice()
{
    static Invoice i;
    return i;
}

QString freshCopy(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("fatura.xlsx"));
    // QFile::copy refuses to overwrite, so the workbook left by the last iteration has to go
    // first. Without this the next run would start from a filled sheet and not from the template.
    QFile::remove(path);
    QFile::copy(Template, path);
    return path;
}

void ExcelFill_Engine(benchmark::State &state)
{
    Invoice &doc = invoice();
    QTemporaryDir dir;
    // The session's ini path lies in the temporary folder. The folder is declared first and so
    // outlives the session.
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy(dir);
        state.ResumeTiming();
        // Opening, filling and saving are all timed; only the template copy above is left out. A
        // new sheet object is made for each iteration because each one starts from a new file.
        printing::XlsxSheet sheet(path);
        printing::fillSheet(session, doc.design, doc.data, sheet);
        sheet.save();
    }
}

class Writer : public pugi::xml_writer
{
public:
    // pugixml may hand over the document in several chunks, so each call appends to what is
    // already there.
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), size); }
    std::string bytes;
};

// The shortest text that reads back as the same double, with a point as decimal separator whatever
// the system locale, as the sheet's XML requires: 10.25 becomes "10.25".
std::string number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toStdString();
}

// Adds a cell at the end of the row. Cells of a row must stand in column order, so callers write B
// before F. pugixml copies the reference, so a temporary string is fine here.
pugi::xml_node cell(pugi::xml_node row, const std::string &ref)
{
    pugi::xml_node c = row.append_child("c");
    c.append_attribute("r") = ref.c_str();
    return c;
}

void text(pugi::xml_node row, const std::string &ref, const QString &value)
{
    pugi::xml_node c = cell(row, ref);
    // An inline string keeps the text in the sheet itself, so the workbook's shared string part
    // can be written back unchanged.
    c.append_attribute("t") = "inlineStr";
    c.append_child("is").append_child("t").text().set(value.toStdString().c_str());
}

// A cell without a "t" attribute is numeric by default, so only the "v" child is needed.
void value(pugi::xml_node row, const std::string &ref, double v)
{
    cell(row, ref).append_child("v").text().set(number(v).c_str());
}

void ExcelFill_BarePugixmlLibzip(benchmark::State &state)
{
    Invoice &doc = invoice();
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy(dir);
        state.ResumeTiming();
        int error = 0;
        zip_t *in = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        // Each part's name and unpacked bytes, in archive order. The strings are copies, which is
        // what allows the archive to be discarded before they are used.
        std::vector<std::pair<std::string, std::string>> parts;
        for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(in, zip_uint64_t(i), 0, &st);
            zip_file_t *f = zip_fopen_index(in, zip_uint64_t(i), 0);
            std::string data(st.size, '\0');
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
            parts.emplace_back(st.name, std::move(data));
        }
        zip_discard(in);
        for (auto &[name, data] : parts) {
            // Only the first sheet is edited; the other parts pass through as they were read.
            if (name != "xl/worksheets/sheet1.xml")
                continue;
            pugi::xml_document sheet;
            sheet.load_buffer(data.data(), data.size());
            pugi::xml_node rows = sheet.document_element().child("sheetData");
            // The first line reuses the template's row 7, so one row fewer than the lines is
            // inserted. With 1,000 lines the shift is 999, and row 9 becomes row 1008.
            const int moved = LineCount - 1;
            // The rows below the line row move down once, by the lines past the first.
            for (pugi::xml_node r : rows.children("row"))
                if (r.attribute("r").as_int() > 7) {
                    const int n = r.attribute("r").as_int() + moved;
                    r.attribute("r") = n;
                    // Every cell carries its own full reference, so it has to follow its row: the
                    // column letters are kept and the new number is added, turning F9 into F1008.
                    for (pugi::xml_node c : r.children("c")) {
                        QString ref = QString::fromUtf8(c.attribute("r").value());
                        ref.truncate(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]"))));
                        c.attribute("r") = (ref + QString::number(n)).toUtf8().constData();
                    }
                }
            // These handles stay valid while rows are inserted later, because pugixml does not
            // move existing nodes.
            pugi::xml_node head3, head4, line7;
            for (pugi::xml_node r : rows.children("row")) {
                const int n = r.attribute("r").as_int();
                if (n == 3)
                    head3 = r;
                if (n == 4)
                    head4 = r;
                if (n == 7)
                    line7 = r;
            }
            text(head3, "B3", doc.account.field(0).asString());
            text(head4, "B4", doc.account.field(1).asString());
            text(head3, "F3", doc.header.field(0).asString());
            text(head4, "F4", doc.header.field(1).asString());
            pugi::xml_node at = line7;
            int n = 0;
            for (doc.lines.first(); !doc.lines.eof(); doc.lines.next(), ++n) {
                // Each new row goes straight after the previous line's row, which keeps the rows
                // in ascending order without another search.
                pugi::xml_node r = n == 0 ? line7 : rows.insert_child_after("row", at);
                // The first line drops the template's cells but keeps the row element and its
                // number 7; inserted rows start without attributes and need theirs set.
                if (n == 0)
                    r.remove_children();
                else
                    r.append_attribute("r") = 7 + n;
                at = r;
                const std::string row = std::to_string(7 + n);
                value(r, "A" + row, n + 1);
                text(r, "B" + row, doc.lines.field(0).asString());
                text(r, "C" + row, doc.lines.field(1).asString());
                value(r, "D" + row, doc.lines.field(2).asFloat());
                const double rate = doc.lines.field(4).asFloat();
                value(r, "E" + row, rate != 0 ? doc.lines.field(3).asFloat() * rate : doc.lines.field(3).asFloat());
                value(r, "F" + row, doc.lines.field(5).asFloat());
            }
            for (int s = 0; s < 3; ++s) {
                // The rows have already moved, so the search has to include the shift.
                const int target = 9 + s + moved;
                for (pugi::xml_node r : rows.children("row"))
                    if (r.attribute("r").as_int() == target)
                        value(r, QStringLiteral("F%1").arg(target).toStdString(), doc.header.field(2 + s).asFloat());
            }
            Writer w;
            // Raw format adds no indentation or line breaks, and pugixml's own XML declaration is
            // left out.
            sheet.save(w, "", pugi::format_raw | pugi::format_no_declaration);
            // load_buffer parsed a private copy, so the part's bytes can be replaced while the
            // document still exists.
            data = std::move(w.bytes);
        }
        // The result goes to a second file. libzip reads the buffers only when the archive is
        // closed, and the 0 passed to zip_source_buffer leaves them owned by "parts", which must
        // therefore outlive zip_close.
        zip_t *out = zip_open(QFile::encodeName(path + QStringLiteral(".new")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto &[name, data] : parts)
            zip_file_add(out, name.c_str(), zip_source_buffer(out, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
        zip_close(out);
        // QFile::rename does not replace an existing file, so the old workbook is removed first.
        QFile::remove(path);
        QFile::rename(path + QStringLiteral(".new"), path);
    }
}

BENCHMARK(ExcelFill_Engine)->Name("ExcelFill/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ExcelFill_BarePugixmlLibzip)->Name("ExcelFill/BarePugixmlLibzip")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark flags out of the arguments. The benchmarks themselves were registered by
    // the macros above before main began.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
