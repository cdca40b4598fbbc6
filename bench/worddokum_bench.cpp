// The Word output of a 1,000-line quotation into a template of a few
// bookmarks (number, date, account, total, the total in words) and one line
// table of seven columns, against a bare pugixml and libzip loop writing the
// same rows, on SQLite and on PostgreSQL.
//
// - WordMerge/Engine: the merge's settings read from the firm as the output
//   reads them, the template read as a DocxDocument, filled by
//   mergeDocument (the bookmarks, the table's template row copied per line
//   and its cells written in their display formats) and saved.
// - WordMerge/BarePugixmlLibzip: the template's parts read with libzip, the
//   body parsed with pugixml, the bookmarks' values put after their starts
//   and the bookmarks removed, the template row copied once per line and its
//   cells' texts set, the parts written back with libzip.
//
// Both read the same template and write the whole file. The target is 2
// times the bare loop.
//
//     build-bench/bench/vexa_worddokum_bench --benchmark_repetitions=5

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/workstation.h"
#include "core/text/amountwords.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/printingparameters.h"
#include "printing/word/docxdocument.h"
#include "printing/word/wordmerge.h"
#include "tests/printing/docxfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zip.h>

using namespace vexa;
using platform::FieldType;
namespace docx = vexa::testing::docx;

namespace {

// Both loops and the fixture share this count: the dataset holds this many lines, bare copies this
// many rows, and the reported item rate is based on it.
const int LineCount = vexa::bench::scaled(1000);
// The order is a contract: position c is field c of the lines dataset and cell c + 1 of the
// template row, whose first cell holds the line number. A column added or moved here has to change
// in the constructor's addField and setValue calls too.
const char *const Columns[] = {"STOKKOD", "CINSI", "MIKTAR", "BIRIM", "NETFIYAT", "NETTUTAR"};

// One backend's fixture, shared by both benchmarks: three in-memory datasets and the template
// file, built once so that neither loop's time includes making them.
struct Quotation
{
    explicit Quotation(platform::Database &db) : workstation(db)
    {
        // Fields go in the order of Columns. The display formats matter to both measurements,
        // since bare formats its Float cells through the same fields.
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.addField(QStringLiteral("CINSI"), FieldType::Text, 60);
        lines.addField(QStringLiteral("MIKTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.##"));
        lines.addField(QStringLiteral("BIRIM"), FieldType::Text, 10);
        lines.addField(QStringLiteral("NETFIYAT"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        lines.addField(QStringLiteral("NETTUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        lines.open();
        for (int n = 0; n < LineCount; ++n) {
            lines.append();
            lines.field(0).setValue(QStringLiteral("STK%1").arg(n, 5, 10, QLatin1Char('0')));
            lines.field(1).setValue(QStringLiteral("Ürün açıklaması %1").arg(n));
            // Quantities cycle through 1 to 7 and the amount is quantity times price: for n = 8
            // that is 2 × 18.25 = 36.5.
            lines.field(2).setValue(1 + n % 7);
            lines.field(3).setValue(QStringLiteral("ADET"));
            lines.field(4).setValue(10.25 + n);
            lines.field(5).setValue((1 + n % 7) * (10.25 + n));
            lines.post();
        }
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        header.addField(QStringLiteral("TARIH"), FieldType::Text, 20);
        header.addField(QStringLiteral("GENTOP"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        // No display format, because bare reads this field as a number and puts it into words; the
        // printed total comes from GENTOP.
        header.addField(QStringLiteral("ARATUTAR"), FieldType::Float);
        header.open();
        header.append();
        header.field(0).setValue(QStringLiteral("T-12"));
        header.field(1).setValue(QStringLiteral("05.03.2024"));
        header.field(2).setValue(123456.5);
        header.field(3).setValue(102880.42);
        header.post();
        account.addField(QStringLiteral("FIRMA"), FieldType::Text, 60);
        account.open();
        account.append();
        account.field(0).setValue(QStringLiteral("Deneme Ticaret Ltd."));
        account.post();

        const auto value = [](const char *name) { return docx::run(QString::fromLatin1(name)); };
        QStringList heading{value("Sıra")};
        // Each cell of the template row names its source as dataset__column, so the second cell
        // reads tekhar__STOKKOD. DETSIRA is no field of the dataset; bare writes the running line
        // number there.
        QStringList row{value("tekhar__DETSIRA")};
        for (const char *column : Columns) {
            heading << value(column);
            row << value((std::string("tekhar__") + column).c_str());
        }
        // The bookmark names must match the values table in bare, and the table's heading must
        // come before the template row, because bare takes the second row as its template.
        vexa::testing::writeDocx(
            templatePath(),
            docx::paragraph(docx::run(QStringLiteral("Teklif ")) + docx::bookmark(1, QStringLiteral("teklif__EVRAKNO"))
                            + docx::run(QStringLiteral(" ")) + docx::bookmark(2, QStringLiteral("teklif__TARIH")))
                + docx::paragraph(docx::bookmark(3, QStringLiteral("kart__FIRMA"))) + docx::table({heading, row})
                + docx::paragraph(docx::run(QStringLiteral("Toplam "))
                                  + docx::bookmark(4, QStringLiteral("teklif__GENTOP")))
                + docx::paragraph(docx::bookmark(5, QStringLiteral("teklif__PARAYAZTL"))));
    }

    QString templatePath() const { return dir.filePath(QStringLiteral("teklif.docx")); }
    // Both benchmarks write this same file, so each iteration replaces the output of the one
    // before.
    QString outputPath() const { return dir.filePath(QStringLiteral("cikti.docx")); }

    bench::Workstation workstation;
    QTemporaryDir dir;
    platform::MemoryDataset lines;
    platform::MemoryDataset header;
    platform::MemoryDataset account;
};

void engine(benchmark::State &state, Quotation &q)
{
    for (auto _ : state) {
        printing::WordMergeData data;
        // The keys are the prefixes before the double underscore in the template's names. The map
        // holds plain pointers, so the fixture has to outlive the merge.
        data.datasets = {{QStringLiteral("teklif"), &q.header},
                         {QStringLiteral("tekhar"), &q.lines},
                         {QStringLiteral("kart"), &q.account}};
        data.keepTextFormat = printing::parameters::ExcelKeepsDescriptionFormat.read(q.workstation.session);
        data.lineNumberPrefix = printing::parameters::WordLineNumberPrefix.read(q.workstation.session);
        printing::DocxDocument document(q.templatePath());
        printing::mergeDocument(data, document);
        document.save(q.outputPath());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}

class Writer : public pugi::xml_writer
{
public:
    // pugixml hands over the document in several chunks, so each call appends and none may replace
    // what is already there.
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), size); }
    std::string bytes;
};

std::string utf8(const QString &text)
{
    // pugixml takes UTF-8 in its char mode, while QString holds UTF-16.
    return text.toStdString();
}

/// The text of the cell's first text element set to `text`.
void setCell(pugi::xml_node cell, const std::string &text)
{
    // The query compares the prefixed name literally, so no namespace has to be registered. A cell
    // without a text element is left unchanged, as pugixml ignores writes to null nodes.
    cell.select_node(".//w:t").node().text().set(text.c_str());
}

// Every part is held in memory between the two archives. Only the body is parsed and replaced; the
// others pass through byte for byte and in their original order.
void bare(benchmark::State &state, Quotation &q)
{
    for (auto _ : state) {
        int error = 0;
        zip_t *in = zip_open(QFile::encodeName(q.templatePath()).constData(), ZIP_RDONLY, &error);
        std::vector<std::pair<std::string, std::string>> parts;
        for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(in, zip_uint64_t(i), 0, &st);
            zip_file_t *f = zip_fopen_index(in, zip_uint64_t(i), 0);
            // The size is the uncompressed one, so a single read can fill the buffer.
            std::string data(st.size, '\0');
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
            parts.emplace_back(st.name, std::move(data));
        }
        // The names and bytes have been copied into parts, so the archive can be closed here;
        // discarding it writes nothing back.
        zip_discard(in);
        for (auto &[name, data] : parts) {
            if (name != "word/document.xml")
                continue;
            pugi::xml_document body;
            // The extra flag keeps whitespace that is an element's only content. By default
            // pugixml would drop the single space between the number and the date.
            body.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
            const std::pair<const char *, std::string> values[]
                = {{"teklif__EVRAKNO", utf8(q.header.field(0).asString())},
                   {"teklif__TARIH", utf8(q.header.field(1).asString())},
                   {"kart__FIRMA", utf8(q.account.field(0).asString())},
                   {"teklif__GENTOP",
                    utf8(platform::DisplayFormatter::displayText(q.header.field(2), q.header.field(2).value()))},
                   {"teklif__PARAYAZTL",
                    utf8(core::TutarYaziyla_Tl(q.header.field(3).asFloat(), core::AmountUnit::Write))}};
            for (const auto &[bookmark, value] : values) {
                pugi::xml_node start = body.find_node([&](pugi::xml_node n) {
                    return std::string_view(n.name()) == "w:bookmarkStart"
                           && n.attribute("w:name").value() == std::string_view(bookmark);
                });
                // The new run goes directly after the bookmark's start, which places the value
                // where the bookmark stands. The preserve attribute keeps leading and trailing
                // spaces.
                pugi::xml_node t = start.parent().insert_child_after("w:r", start).append_child("w:t");
                t.append_attribute("xml:space") = "preserve";
                t.text().set(value.c_str());
            }
            // The bookmarks go only after all values are in, since their starts are the anchors.
            // The search begins afresh after each removal because the removed node is no longer
            // valid, and ends on a null node.
            for (const char *mark : {"w:bookmarkStart", "w:bookmarkEnd"})
                while (pugi::xml_node n
                       = body.find_node([&](pugi::xml_node n) { return std::string_view(n.name()) == mark; }))
                    n.parent().remove_child(n);
            pugi::xml_node table = body.document_element().child("w:body").child("w:tbl");
            // The first row is the heading and stays as it is.
            pugi::xml_node templateRow = table.child("w:tr").next_sibling("w:tr");
            pugi::xml_node last = templateRow;
            for (int n = 1; n <= LineCount; ++n) {
                // The copy is taken from the untouched template but placed after the latest row,
                // which keeps the lines in order: row 1 follows the template, row 2 follows row 1.
                last = table.insert_copy_after(templateRow, last);
                pugi::xml_node cell = last.child("w:tc");
                setCell(cell, std::to_string(n));
                for (int c = 0; c < int(std::size(Columns)); ++c) {
                    // Stepping before writing skips the number cell: c = 0 fills the second cell,
                    // c = 5 the seventh.
                    cell = cell.next_sibling("w:tc");
                    const platform::Field &f = q.lines.field(c);
                    const QVariant v = q.lines.valueAt(n, c);
                    setCell(cell, utf8(f.type() == FieldType::Float ? platform::DisplayFormatter::displayText(f, v)
                                                                    : v.toString()));
                }
            }
            // The template row has to stay until here, being the source of every copy and the
            // anchor of the first.
            table.remove_child(templateRow);
            Writer w;
            // Raw format adds no indentation or line breaks to the body.
            body.save(w, "", pugi::format_raw);
            data = std::move(w.bytes);
        }
        zip_t *out = zip_open(QFile::encodeName(q.outputPath() + QStringLiteral(".new")).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &error);
        // With a last argument of 0 libzip neither copies nor frees the buffer, and it reads it
        // only in zip_close, so parts must stay alive and unchanged until then.
        for (const auto &[name, data] : parts)
            zip_file_add(out, name.c_str(), zip_source_buffer(out, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
        zip_close(out);
        // QFile::rename does not overwrite an existing file, so the previous output has to go
        // first.
        QFile::remove(q.outputPath());
        QFile::rename(q.outputPath() + QStringLiteral(".new"), q.outputPath());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}

void registerFor(const char *backend, platform::Database &db)
{
    // Both benchmarks get the same fixture, so they read identical lines and the same template.
    bench::registerTimed(backend, std::make_shared<Quotation>(db),
                         {{"WordMerge/Engine", engine}, {"WordMerge/BarePugixmlLibzip", bare}});
}

} // namespace

int main(int argc, char **argv)
{
    // The preparation is empty because the quotation lives in memory datasets; engine goes to the
    // session only for its two settings.
    return bench::runOnBothBackends(
        argc, argv, [](platform::Database &) {}, registerFor, bench::FirmContent::Schema);
}
