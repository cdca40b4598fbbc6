/*
 * Opens .xls and .xlsx workbooks through openWorkbook and checks the cells they give or the reason
 * they are refused. Most .xlsx files are put together here as raw XML: relation and worksheet
 * build the pieces, writeReaderWorkbook adds the parts that a package needs and zips them, and the
 * fixture's open returns the reader. expectReadCells then compares cells with a ReadCell table by
 * address. The tests at the end work on WorkbookCells and WorkbookCell directly, without a file.
 * Addresses and cell(row, column) count from 1.
 */
#include "printing/excel/workbookreader.h"

#include "framework/export/xlsxbook.h"
#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookcells.h"
#include "tests/printing/xlsxfixture.h"
#include "tests/support/testpaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace vexa;
using printing::WorkbookCell;
using printing::WorkbookReader;
using Kind = WorkbookCell::Kind;

namespace {

const QString ReaderFixtures = vexa::testing::testPath("printingFixtureDir");

/// What a cell reads as: its kind, its text and its number (and whether
/// it is one).
struct ReadCell
{
    // Used to look the cell up on a sheet; left empty where a table is compared with cells that
    // are already at hand.
    const char *address;
    Kind kind;
    QString text;
    double number;
    // True by default, which also fits empty cells and blank text: they read as the number 0 and
    // count as valid. Text such as STOKKOD has to say false.
    bool isNumber = true;
};

void expectReadCells(const WorkbookReader &sheet, const QList<ReadCell> &expected)
{
    for (const ReadCell &e : expected) {
        SCOPED_TRACE(e.address);
        const WorkbookCell cell = sheet.cell(QString::fromLatin1(e.address));
        EXPECT_EQ(cell.kind, e.kind);
        EXPECT_EQ(cell.text(), e.text);
        // Starts as false so that the last check passes for a numeric cell only if number() really
        // set it. The tolerance of 1e-9 absorbs the rounding of day fractions such as 14.5 / 24.
        bool ok = false;
        EXPECT_NEAR(cell.number(&ok), e.number, 1e-9);
        EXPECT_EQ(ok, e.isNumber);
    }
}

const QByteArray SpreadsheetMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace of the r:id attributes in the workbook part, and as the beginning
// of the relationship types that relation() builds.
const QByteArray OfficeRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray PackageRelations = "http://schemas.openxmlformats.org/package/2006/relationships";

// The target is written as given. A relative one counts from the folder of the part that owns the
// relations, and one with a leading slash from the root of the package.
QByteArray relation(const char *id, const char *type, const char *target)
{
    return QByteArray("<Relationship Id=\"") + id + "\" Type=\"" + OfficeRelations + "/" + type + "\" Target=\""
           + target + "\"/>";
}

/// A workbook as a spreadsheet program saves it: the workbook part lists
/// `sheets` (its <sheets> element's inside) over the relations given, and
/// each part is written in the order given.
void writeReaderWorkbook(const QString &path, const QByteArray &workbookInside, const QByteArray &relations,
                         const QList<std::pair<const char *, QByteArray>> &parts)
{
    // The parts that any package needs go first and the caller's follow in list order. The zip
    // keeps that order, which the test of the first sheet relies on.
    QList<std::pair<const char *, QByteArray>> all{
        {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + PackageRelations + "\">"
                            + relation("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"" + SpreadsheetMain + "\" xmlns:r=\"" + OfficeRelations + "\">" + workbookInside + "</workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + PackageRelations + "\">" + relations + "</Relationships>"},
    };
    all += parts;
    vexa::testing::writeZip(path, all);
}

QByteArray worksheet(const QByteArray &sheetData)
{
    return "<worksheet xmlns=\"" + SpreadsheetMain + "\"><sheetData>" + sheetData + "</sheetData></worksheet>";
}

/// The old-format workbook at `path` with its shared strings' count (of the
/// SST record, 0x00FC) set past any workbook's.
QByteArray withHugeStringCount(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    // Takes the first place where the two bytes of the record's number occur, low byte first. This
    // holds for the fixtures as long as the pair does not turn up earlier in the file.
    const qsizetype sst = bytes.indexOf(QByteArray::fromHex("fc00"));
    // The record's number and length take 4 bytes and the total count 4 more, so offset 8 is the
    // count of distinct strings. Four bytes replace four, which leaves all later offsets in the
    // file as they were.
    bytes.replace(sst + 8, 4, QByteArray::fromHex("ffffffff"));
    return bytes;
}

class WorkbookReaderTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Moves the reader out of the opening result to the caller. After a failure the expectation
    // reports the error and the pointer may be null, so tests assert on it before use.
    std::unique_ptr<WorkbookReader> open(const QString &file)
    {
        printing::WorkbookOpening opened = printing::openWorkbook(file);
        EXPECT_EQ(opened.error, QString());
        return std::move(opened.sheet);
    }

    QTemporaryDir m_dir;
};

// The quotation lines of tests/printing/fixtures/teklif.xls, whose first
// sheet scripts/make-xls-fixtures.py lays out.
const QList<ReadCell> QuotationSheet{
    {"A1", Kind::Text, "STOKKOD", 0, false},
    {"E1", Kind::Text, "TESLİM", 0, false},
    {"A2", Kind::Text, "STK-001", 0, false},
    {"B2", Kind::Text, "Vida M8 çelik", 0, false},
    {"C2", Kind::Number, "12", 12},
    {"D2", Kind::Number, "3,75", 3.75},
    {"E2", Kind::Date, "05.03.2026", 46086},
    {"A3", Kind::Number, "12345", 12345},
    {"B3", Kind::Text, "Şerit ğüşıöç ÇĞİÖŞÜ", 0, false},
    {"C3", Kind::Number, "2,5", 2.5},
    {"D3", Kind::Number, "1234,5", 1234.5},
    {"E3", Kind::Date, "05.03.2026 14:30", 46086 + 14.5 / 24},
    {"A4", Kind::Empty, "", 0},
    {"A5", Kind::Text, "-", 0, false},
    {"D5", Kind::Text, "12,50", 12.5},
    {"G5", Kind::Number, "7", 7},
};

// Checks the .xls fixture and a workbook written here against one table, then compares the two
// readers cell by cell.
TEST_F(WorkbookReaderTest, TheSameSheetAsXlsAndAsXlsxGivesTheSameCells)
{
    const QString xlsx = path(QStringLiteral("teklif.xlsx"));
    {
        // The block ends the book's life before the file is opened for reading. The writer counts
        // rows and columns from 0, so writeNumber(4, 6, 7) fills G5.
        framework::XlsxBook book(xlsx);
        const auto day = book.numberStyle(QStringLiteral("dd.mm.yyyy"));
        const auto dayAndTime = book.numberStyle(QStringLiteral("dd.mm.yyyy hh:mm"));
        const QStringList heads{"STOKKOD", "STOKADI", "MIKTAR", "FIYAT", "TESLİM"};
        for (int column = 0; column < heads.size(); ++column)
            book.writeText(0, column, heads[column]);
        book.writeText(1, 0, QStringLiteral("STK-001"));
        book.writeText(1, 1, QStringLiteral("Vida M8 çelik"));
        book.writeNumber(1, 2, 12);
        book.writeNumber(1, 3, 3.75);
        // Midnight on this day is the serial number 46086, and the format without a time makes it
        // read as 05.03.2026. With 14:30 the value grows by 14.5 / 24 and the text shows the time
        // too.
        book.writeDateTime(1, 4, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), day);
        book.writeNumber(2, 0, 12345);
        book.writeText(2, 1, QStringLiteral("Şerit ğüşıöç ÇĞİÖŞÜ"));
        book.writeNumber(2, 2, 2.5);
        book.writeNumber(2, 3, 1234.5);
        book.writeDateTime(2, 4, QDateTime(QDate(2026, 3, 5), QTime(14, 30)), dayAndTime);
        // Sheet row 4 is skipped, so the row count of 5 is the number of the last used row and not
        // how many rows hold something.
        book.writeText(4, 0, QStringLiteral("-"));
        // Stored as text with a decimal comma: the cell keeps the kind Text but still gives 12.5
        // as its number.
        book.writeText(4, 3, QStringLiteral("12,50"));
        book.writeNumber(4, 6, 7);
        book.save();
    }
    const std::unique_ptr<WorkbookReader> fromXls = open(ReaderFixtures + QStringLiteral("/teklif.xls"));
    const std::unique_ptr<WorkbookReader> fromXlsx = open(xlsx);
    ASSERT_TRUE(fromXls && fromXlsx);
    for (const WorkbookReader *sheet : {fromXls.get(), fromXlsx.get()}) {
        SCOPED_TRACE(sheet == fromXls.get() ? "xls" : "xlsx");
        // The second sheet ("Diğer") is not read.
        EXPECT_EQ(sheet->rowCount(), 5);
        EXPECT_EQ(sheet->columnCount(), 7);
        expectReadCells(*sheet, QuotationSheet);
    }
    // Goes one row and one column past the used area of 5 by 7, so the readers must also agree on
    // cells outside it.
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 8; ++column) {
            const WorkbookCell a = fromXls->cell(row, column);
            const WorkbookCell b = fromXlsx->cell(row, column);
            EXPECT_TRUE(a.kind == b.kind && a.text() == b.text() && std::abs(a.value - b.value) < 1e-9)
                << row << "," << column << ": " << a.text().toStdString() << " / " << b.text().toStdString();
        }
    EXPECT_EQ(fromXls->cell(3, 5).dateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    EXPECT_EQ(fromXlsx->cell(3, 5).dateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
}

TEST_F(WorkbookReaderTest, XlsxCellsReadAsTheSpreadsheetHoldsThem)
{
    // A cell's s attribute is an index into cellXfs, which names the number format: s="2" leads to
    // 165, a date. Formats 14 and 20 are built in, a date and a time, and need no entry in
    // numFmts. Format 166 has a quoted word containing a d, which must not turn the number 12 into
    // a date.
    const QByteArray styles = "<styleSheet xmlns=\"" + SpreadsheetMain + "\"><numFmts count=\"3\">"
        "<numFmt numFmtId=\"165\" formatCode=\"[$-41F]d mmmm yyyy;@\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"0&quot; adet&quot;\"/>"
        "<numFmt numFmtId=\"168\" formatCode=\"#,##0.00\\ &quot;TL&quot;\"/></numFmts><cellXfs count=\"6\">"
        "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
        "<xf numFmtId=\"20\"/><xf numFmtId=\"168\"/></cellXfs></styleSheet>";
    // The second string is joined from its two runs, and the phonetic text in rPh stays out. In
    // the third, _x000D_ stands for a carriage return, while _x005F_ stands for an underscore, so
    // a_x005F_x000D_b reads as the literal a_x000D_b.
    const QByteArray strings = "<sst xmlns=\"" + SpreadsheetMain + "\"><si><t>STOKKOD</t></si>"
        "<si><r><t xml:space=\"preserve\">Kırmızı </t></r><r><rPr><b/></rPr><t>kalem</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></si>"
        "<si><t>Satır 1_x000D_\nSatır 2 a_x005F_x000D_b</t></si><si><t xml:space=\"preserve\"> </t></si></sst>";
    // Row 1 takes its text from the shared strings by index, apart from the inline B1. In row 4
    // the cell without an address is A4, and the one after D4 is E4; the row without a number
    // becomes row 5.
    const QByteArray sheet = worksheet(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>İç metin</t></is></c>"
        "<c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>2</v></c><c r=\"E1\" t=\"s\"><v>3</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>46086</v></c><c r=\"B2\" s=\"2\"><v>46086</v></c>"
        "<c r=\"C2\" s=\"3\"><v>12</v></c><c r=\"D2\" s=\"4\"><v>0.5</v></c><c r=\"F2\" s=\"5\"><v>1234.5</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c>"
        "<c r=\"C3\" t=\"e\"><v>#DIV/0!</v></c><c r=\"D3\" t=\"str\"><f>A1&amp;\"x\"</f><v>STOKKODx</v></c>"
        "<c r=\"E3\"><f>C2*2</f><v>24</v></c><c r=\"F3\" t=\"d\"><v>2026-03-05T14:30:00</v></c></row>"
        // Cells and rows without their place follow the one before.
        "<row r=\"4\"><c><v>1</v></c><c r=\"D4\"><v>4</v></c><c><v>5</v></c></row>"
        "<row><c r=\"B5\" t=\"inlineStr\"><is><t>satır numarasız</t></is></c></row>"
        // A cell with a style and no value is not used.
        "<row r=\"9\"><c r=\"Z9\" s=\"1\"/></row>");
    const QString file = path(QStringLiteral("kalemler.xlsx"));
    writeReaderWorkbook(file, "<sheets><sheet name=\"Kalemler\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                        relation("rId1", "worksheet", "worksheets/sheet1.xml")
                            + relation("rId2", "sharedStrings", "sharedStrings.xml")
                            + relation("rId3", "styles", "styles.xml"),
                        {{"xl/worksheets/sheet1.xml", sheet}, {"xl/sharedStrings.xml", strings}, {"xl/styles.xml", styles}});
    const std::unique_ptr<WorkbookReader> read = open(file);
    ASSERT_TRUE(read);
    // Z9 has a style but no value, so the used area ends at row 5 and at column F, the sixth.
    EXPECT_EQ(read->rowCount(), 5);
    EXPECT_EQ(read->columnCount(), 6);
    expectReadCells(*read, {
                               {"A1", Kind::Text, "STOKKOD", 0, false},
                               {"B1", Kind::Text, "İç metin", 0, false},
                               {"C1", Kind::Text, "Kırmızı kalem", 0, false},
                               {"D1", Kind::Text, "Satır 1\r\nSatır 2 a_x000D_b", 0, false},
                               {"E1", Kind::Text, " ", 0},
                               {"A2", Kind::Date, "05.03.2026", 46086},
                               {"B2", Kind::Date, "05.03.2026", 46086},
                               {"C2", Kind::Number, "12", 12},
                               {"D2", Kind::Date, "12:00", 0.5},
                               {"E2", Kind::Empty, "", 0},
                               {"F2", Kind::Number, "1234,5", 1234.5},
                               {"A3", Kind::Boolean, "DOĞRU", 1},
                               {"B3", Kind::Boolean, "YANLIŞ", 0},
                               {"C3", Kind::Error, "#DIV/0!", 0, false},
                               {"D3", Kind::Text, "STOKKODx", 0, false},
                               {"E3", Kind::Number, "24", 24},
                               {"F3", Kind::Date, "05.03.2026 14:30", 46086 + 14.5 / 24},
                               {"A4", Kind::Number, "1", 1},
                               {"B4", Kind::Empty, "", 0},
                               {"D4", Kind::Number, "4", 4},
                               {"E4", Kind::Number, "5", 5},
                               {"B5", Kind::Text, "satır numarasız", 0, false},
                           });
}

TEST_F(WorkbookReaderTest, TheFirstSheetIsTheWorkbooksFirstWorksheetWhateverTheZipsOrder)
{
    // A chart sheet comes first in the list, "Teklif" second (stored after
    // "Eski" in the zip, its elements with a prefix as some writers give
    // them, in the 1904 date system).
    const QString file = path(QStringLiteral("sirali.xlsx"));
    // The list order decides, not the sheetId or the place in the zip. rId4 is passed over because
    // its type is chartsheet, and its part is not even stored. rId3 comes next, with a target
    // given from the package root. In the 1904 system days count from 1462 days later, so the
    // stored 44624 becomes 44624 + 1462 = 46086.
    writeReaderWorkbook(
        file,
        "<workbookPr date1904=\"1\"/><sheets><sheet name=\"Grafik\" sheetId=\"3\" r:id=\"rId4\"/>"
        "<sheet name=\"Teklif\" sheetId=\"2\" r:id=\"rId3\"/><sheet name=\"Eski\" sheetId=\"1\" r:id=\"rId2\"/></sheets>",
        relation("rId2", "worksheet", "worksheets/sheet1.xml") + relation("rId3", "worksheet", "/xl/worksheets/sheet2.xml")
            + relation("rId4", "chartsheet", "chartsheets/sheet1.xml") + relation("rId5", "styles", "styles.xml"),
        {{"xl/worksheets/sheet1.xml", worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>eski</t></is></c></row>")},
         {"xl/worksheets/sheet2.xml",
          "<x:worksheet xmlns:x=\"" + SpreadsheetMain + "\"><x:sheetData><x:row r=\"1\">"
          "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>yeni</x:t></x:is></x:c><x:c r=\"B1\" s=\"1\"><x:v>44624</x:v></x:c>"
          "</x:row></x:sheetData></x:worksheet>"},
         {"xl/styles.xml", "<styleSheet xmlns=\"" + SpreadsheetMain
                               + "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"}});
    const std::unique_ptr<WorkbookReader> read = open(file);
    ASSERT_TRUE(read);
    expectReadCells(*read, {{"A1", Kind::Text, "yeni", 0, false}, {"B1", Kind::Date, "05.03.2026", 46086}});
}

TEST_F(WorkbookReaderTest, AnUnreadableFileSaysWhy)
{
    // The file is closed when f goes out of scope, before openWorkbook runs. A failed ASSERT
    // leaves only this lambda, so the case goes on and reports its own mismatch as well.
    const auto writeFile = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A valid package around the given sheet XML, so that damage in the sheet is the only thing
    // wrong with the file.
    const auto plainWorkbook = [](const QString &file, const QByteArray &sheetXml) {
        writeReaderWorkbook(file, "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                            relation("rId1", "worksheet", "worksheets/sheet1.xml"),
                            {{"xl/worksheets/sheet1.xml", sheetXml}});
    };
    struct Case
    {
        const char *name;
        QString reason;
        // Creates the file at the path it is given. It may leave the path empty, as the case of
        // the missing workbook does.
        std::function<void(const QString &)> make;
    };
    // The same text is refused for its extension as .csv but for its content as .xlsx or .xls. A
    // zip without a workbook part is not a workbook, while one with an empty sheet list is a
    // workbook without a sheet.
    const QList<Case> cases{
        {"yok.xlsx", printing::messages::WorkbookMissing, [](const QString &) {}},
        {"liste.csv", printing::messages::WorkbookExtension, [&](const QString &f) { writeFile(f, "STOKKOD;MIKTAR\n"); }},
        {"metin.xlsx", printing::messages::NotAWorkbook, [&](const QString &f) { writeFile(f, "STOKKOD;MIKTAR\n"); }},
        {"metin.xls", printing::messages::NotAWorkbook, [&](const QString &f) { writeFile(f, "STOKKOD;MIKTAR\n"); }},
        {"belge.xlsx", printing::messages::NotAWorkbook,
         [](const QString &f) { vexa::testing::writeZip(f, {{"word/document.xml", "<document/>"}}); }},
        {"sayfasiz.xlsx", printing::messages::WorkbookWithoutSheet,
         [](const QString &f) { writeReaderWorkbook(f, "<sheets/>", {}, {}); }},
        {"bozukxml.xlsx", printing::messages::WorkbookCorrupt,
         [&](const QString &f) { plainWorkbook(f, "<worksheet><sheetData><row r=\"1\">"); }},
        {"kesik.xlsx", printing::messages::WorkbookCorrupt,
         [&](const QString &f) {
             plainWorkbook(f, worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
             QFile whole(f);
             ASSERT_TRUE(whole.open(QIODevice::ReadWrite));
             // A zip keeps its directory at the end, so half the file still begins like a zip but
             // can no longer be listed. That has to count as damage and not as some other kind of
             // file.
             whole.resize(whole.size() / 2);
         }},
        {"sifreli.xlsx", printing::messages::WorkbookEncrypted,
         [](const QString &f) { QFile::copy(ReaderFixtures + QStringLiteral("/sifreli.xlsx"), f); }},
        {"sifreli.xls", printing::messages::WorkbookEncrypted,
         [](const QString &f) { QFile::copy(ReaderFixtures + QStringLiteral("/sifreli.xls"), f); }},
        // Shared strings past what a sheet may have: the library refuses the
        // file, which says it is under a password if it is.
        {"bozuk.xls", printing::messages::WorkbookCorrupt,
         [&](const QString &f) { writeFile(f, withHugeStringCount(ReaderFixtures + QStringLiteral("/teklif.xls"))); }},
        {"sifrelibozuk.xls", printing::messages::WorkbookEncrypted,
         [&](const QString &f) { writeFile(f, withHugeStringCount(ReaderFixtures + QStringLiteral("/sifreli.xls"))); }},
        {"zipsifreli.xlsx", printing::messages::WorkbookEncrypted,
         [&](const QString &f) {
             // Only the sheet part gets a password here and the workbook part stays readable, so
             // the encryption shows when the sheet itself is read.
             plainWorkbook(f, worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
             int error = 0;
             zip_t *zip = zip_open(QFile::encodeName(f).constData(), 0, &error);
             const zip_int64_t sheet = zip_name_locate(zip, "xl/worksheets/sheet1.xml", 0);
             ASSERT_EQ(zip_file_set_encryption(zip, zip_uint64_t(sheet), ZIP_EM_AES_256, "parola"), 0);
             // libzip carries out the change when the archive is closed, so a failure to encrypt
             // may come up only here.
             ASSERT_EQ(zip_close(zip), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        // Has to run before openWorkbook, which is given nothing but the path.
        c.make(file);
        const printing::WorkbookOpening opened = printing::openWorkbook(file);
        EXPECT_FALSE(opened.sheet);
        // The full message is the common opening, the reason of the case and the path in the
        // platform's notation in brackets.
        EXPECT_EQ(opened.error, printing::messages::WorkbookUnreadable + c.reason + QStringLiteral(" (")
                                    + QDir::toNativeSeparators(file) + QLatin1Char(')'));
    }
}

TEST(WorkbookCellsTest, CellsByPlaceAndByAddress)
{
    // The second add at row 3, column 2 does not replace the first, so B3 keeps its text. The
    // empty cell at row 4, column 9 does not widen the used area, which ends at row 3 and column
    // 5.
    printing::WorkbookCells cells;
    cells.add(3, 2, {Kind::Text, 0, QStringLiteral("B3")});
    cells.add(1, 1, {Kind::Number, 1, {}});
    cells.add(3, 2, {Kind::Text, 0, QStringLiteral("ikinci")});
    cells.add(2, 5, {Kind::Number, 25, {}});
    cells.add(4, 9, {});
    EXPECT_EQ(cells.rowCount(), 3);
    EXPECT_EQ(cells.columnCount(), 5);
    // Letters match in either case, and the dollar signs of absolute addresses are ignored.
    for (const char *address : {"B3", "b3", "$B$3", "B$3"})
        EXPECT_EQ(cells.text(QString::fromLatin1(address)), QStringLiteral("B3")) << address;
    EXPECT_EQ(cells.number(2, 5), 25);
    EXPECT_EQ(cells.number(QStringLiteral("A1")), 1);
    // XFE is one column past the last, XFD, and 1048577 one row past the last. Malformed addresses
    // give an empty cell instead of an error, including one with a trailing blank or a letter
    // outside A to Z.
    for (const char *address : {"", "B0", "3B", "B", "XFE3", "AAAA1", "B1048577", "B3 ", "İ3"})
        EXPECT_EQ(cells.cell(QString::fromUtf8(address)).kind, Kind::Empty) << address;
    EXPECT_EQ(cells.cell(9, 9).kind, Kind::Empty);
}

TEST(WorkbookCellsTest, ACellAsTextAndAsNumber)
{
    // A sum such as 0.1 + 0.2 must show as 0,3 without its rounding error. In text the dot groups
    // thousands and the comma marks decimals, so 1.234,5 is a number and 12.5 is not. Day 1 is 1
    // January 1900, and 1 March is 61 instead of 60 because the serial count includes a 29
    // February that year did not have. A value below 1 shows only its time, and seconds appear
    // only when there are some.
    const QList<std::pair<WorkbookCell, ReadCell>> cases{
        {{Kind::Number, 0.1 + 0.2, {}}, {"", Kind::Number, "0,3", 0.3}},
        {{Kind::Number, -1234.5, {}}, {"", Kind::Number, "-1234,5", -1234.5}},
        {{Kind::Text, 0, " 1.234,5 "}, {"", Kind::Text, " 1.234,5 ", 1234.5}},
        {{Kind::Text, 0, "12.5"}, {"", Kind::Text, "12.5", 0, false}},
        {{Kind::Text, 0, ""}, {"", Kind::Text, "", 0}},
        {{Kind::Date, 1, {}}, {"", Kind::Date, "01.01.1900", 1}},
        {{Kind::Date, 61, {}}, {"", Kind::Date, "01.03.1900", 61}},
        {{Kind::Date, 46086.5, {}}, {"", Kind::Date, "05.03.2026 12:00", 46086.5}},
        {{Kind::Date, 0.5 + 15 / 86400.0, {}}, {"", Kind::Date, "12:00:15", 0.5 + 15 / 86400.0}},
    };
    for (const auto &[cell, expected] : cases) {
        SCOPED_TRACE(expected.text.toStdString());
        EXPECT_EQ(cell.text(), expected.text);
        bool ok = false;
        EXPECT_NEAR(cell.number(&ok), expected.number, 1e-9);
        EXPECT_EQ(ok, expected.isNumber);
    }
    // serialDay and dateTime undo each other, minutes included, although the serial value is a
    // floating-point day count.
    EXPECT_EQ((WorkbookCell{Kind::Date, printing::serialDay(QDate(2026, 3, 5), QTime(14, 30)), {}}).dateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    EXPECT_EQ(printing::serialDay(QDate(1900, 1, 1), QTime(0, 0)), 1);
    // The kind decides, not the value: 46086 would be a valid day, but a cell of kind Number gives
    // no date.
    EXPECT_FALSE((WorkbookCell{Kind::Number, 46086, {}}).dateTime().isValid());
}

} // namespace
