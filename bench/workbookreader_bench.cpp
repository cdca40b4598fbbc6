// The workbook reader over a 10,000-row workbook of quotation lines as a
// spreadsheet program saves it (shared strings, a date style), against a
// bare parse of its cells.
//
// - WorkbookRead/Reader: openWorkbook (the package's relations, the
//   workbook, shared strings, styles and sheet parsed, the cells kept), then
//   every cell of every line read as the import reads it: codes and names
//   as text, quantities, prices and the date as numbers.
// - WorkbookRead/BarePugixmlLibzip: the shared strings and the sheet read
//   straight from the zip by their known names and parsed with pugixml, the
//   shared strings made texts, and the cells walked in order into the same
//   values (a text for a string cell, a double for the others).
//
// The target is 2 times the bare parse.
//
//     build-bench/bench/vexa_workbookreader_bench --benchmark_repetitions=5

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "platform/heappolicy.h"
#include "printing/excel/workbookreader.h"
#include "tests/printing/xlsxfixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zip.h>

using namespace vexa;

namespace {

const int Lines = vexa::bench::scaled(10000);
constexpr int Columns = 8;

/// Writes the workbook: a heading row, then per line a code, a name, a
/// quantity, a price, a unit, a discount, a delivery date and a group.
void writeLines(const QString &path)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    QStringList strings{"STOKKOD", "STOKADI", "MIKTAR", "FIYAT", "BIRIM", "ISKONTO", "TESLIM", "TEKGRUP",
                        "ADET", "KG", "METRE", "Montaj", "Malzeme"};
    QHash<QString, int> indexes;
    for (int i = 0; i < strings.size(); ++i)
        indexes.insert(strings[i], i);
    QByteArray sheet = "<worksheet xmlns=\"" + main + "\"><dimension ref=\"A1:H" + QByteArray::number(Lines + 1)
                       + "\"/><sheetData><row r=\"1\">";
    for (int c = 0; c < Columns; ++c)
        sheet += "<c r=\"" + QByteArray(1, char('A' + c)) + "1\" t=\"s\"><v>" + QByteArray::number(c) + "</v></c>";
    sheet += "</row>";
    for (int n = 0; n < Lines; ++n) {
        const QByteArray r = QByteArray::number(n + 2);
        const auto shared = [&](const char *column, const QString &text) -> QByteArray {
            const auto found = indexes.constFind(text);
            const int index = found != indexes.cend() ? *found : int(strings.size());
            if (found == indexes.cend()) {
                indexes.insert(text, index);
                strings << text;
            }
            return "<c r=\"" + QByteArray(column) + r + "\" t=\"s\"><v>" + QByteArray::number(index) + "</v></c>";
        };
        const auto number = [&](const char *column, double value, const char *style = nullptr) -> QByteArray {
            return "<c r=\"" + QByteArray(column) + r + "\"" + (style ? QByteArray(" s=\"") + style + "\"" : QByteArray())
                   + "><v>" + QByteArray::number(value, 'g', 17) + "</v></c>";
        };
        sheet += "<row r=\"" + r + "\" spans=\"1:8\">" + shared("A", QStringLiteral("STK%1").arg(n, 6, 10, QLatin1Char('0')))
                 + shared("B", QStringLiteral("Ürün açıklaması %1").arg(n)) + number("C", 1 + n % 17)
                 + number("D", 10.25 + n * 0.5) + shared("E", QString(strings[8 + n % 3])) + number("F", n % 4 * 2.5)
                 + number("G", 46000 + n % 300, "1") + shared("H", QString(strings[11 + n % 2])) + "</row>";
    }
    sheet += "</sheetData></worksheet>";
    QByteArray sst = "<sst xmlns=\"" + main + "\" count=\"" + QByteArray::number(strings.size()) + "\">";
    for (const QString &s : std::as_const(strings))
        sst += "<si><t>" + s.toUtf8() + "</t></si>";
    sst += "</sst>";
    vexa::testing::writeZip(
        path, {{"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
               {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                                   + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
               {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
                                       + "\"><sheets><sheet name=\"Kalemler\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                    + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel
                    + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" + rel
                    + "/styles\" Target=\"styles.xml\"/></Relationships>"},
               {"xl/styles.xml", "<styleSheet xmlns=\"" + main
                                     + "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
               {"xl/sharedStrings.xml", sst},
               {"xl/worksheets/sheet1.xml", sheet}});
}

struct Workbook
{
    Workbook() { writeLines(path); }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("kalemler.xlsx"));
};

void readWithReader(benchmark::State &state, Workbook &book)
{
    for (auto _ : state) {
        const printing::WorkbookOpening opened = printing::openWorkbook(book.path);
        const printing::WorkbookReader &sheet = *opened.sheet;
        double sum = 0;
        qsizetype length = 0;
        for (int row = 2; row <= sheet.rowCount(); ++row) {
            length += sheet.text(row, 1).size() + sheet.text(row, 2).size() + sheet.text(row, 5).size()
                      + sheet.text(row, 8).size();
            sum += sheet.number(row, 3) + sheet.number(row, 4) + sheet.number(row, 6) + sheet.number(row, 7);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
}

std::string zipPart(zip_t *zip, const char *name)
{
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    zip_stat_t stat;
    zip_stat_index(zip, zip_uint64_t(index), 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return bytes;
}

void readBare(benchmark::State &state, Workbook &book)
{
    for (auto _ : state) {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(book.path).constData(), ZIP_RDONLY, &error);
        std::string stringsXml = zipPart(zip, "xl/sharedStrings.xml");
        std::string sheetXml = zipPart(zip, "xl/worksheets/sheet1.xml");
        zip_discard(zip);
        pugi::xml_document strings;
        strings.load_buffer_inplace(stringsXml.data(), stringsXml.size());
        std::vector<QString> shared;
        for (pugi::xml_node si : strings.document_element().children("si"))
            shared.push_back(QString::fromUtf8(si.child_value("t")));
        pugi::xml_document sheet;
        sheet.load_buffer_inplace(sheetXml.data(), sheetXml.size());
        double sum = 0;
        qsizetype length = 0;
        for (pugi::xml_node row : sheet.document_element().child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) {
                const std::string_view v = c.child_value("v");
                if (std::string_view(c.attribute("t").value()) == "s") {
                    std::size_t index = 0;
                    std::from_chars(v.data(), v.data() + v.size(), index);
                    length += shared[index].size();
                } else {
                    double number = 0;
                    std::from_chars(v.data(), v.data() + v.size(), number);
                    sum += number;
                }
            }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does at its start.
    platform::keepFreedHeap();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const auto book = std::make_shared<Workbook>();
    bench::registerTimed("Xlsx", book,
                         {{"WorkbookRead/Reader", readWithReader}, {"WorkbookRead/BarePugixmlLibzip", readBare}});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    return 0;
}
