/*
 * Runs the grid exports to Excel and to text, then reads the written files back from a temporary
 * folder. Workbooks are unpacked with the unzip tool and parsed by Sheet into cells that the tests
 * compare with expected values. One fixture fills a database table on the backend under test; the
 * other uses in-memory datasets for file names, overwriting, failures, row limits, progress and
 * quoting. Scripted messages and dialogs stand in for the user, so their answers must be set
 * before the export is called, while the opener lists the files that were opened.
 */
#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/cxgridexport.h"
#include "framework/export/exportprogress.h"
#include "framework/export/gridexcelexport.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"
#include "tests/support/fileopener.h"
#include "tests/support/qtprinters.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace vexa;
using framework::GridLevel;
using framework::SummaryKind;
using platform::FieldType;

namespace {

// Runs the external unzip tool, whose -p option writes the member to standard output, so the tool
// must be on the PATH. A failed start or a missing member yields no data, and the caller then sees
// an empty sheet instead of an error.
QByteArray unzipped(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

/// One cell of a written sheet: "s" text, "n" number, "b" boolean, empty
/// for a cell without a value; its number format as Excel names it.
struct SheetCell
{
    QString kind;
    QString value;
    QString format;
};

/// The first sheet of an xlsx file, cells by reference ("B2"), read from
/// the file's XML as Excel would read it.
class Sheet
{
public:
    explicit Sheet(const QString &file)
    {
        // Strings and formats come first because readCells resolves a cell's indexes into both
        // lists while it reads.
        readStrings(unzipped(file, QStringLiteral("xl/sharedStrings.xml")));
        readFormats(unzipped(file, QStringLiteral("xl/styles.xml")));
        readCells(unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    }

    // Needed beside cell() and text(), which return empty values for an unknown reference. Only
    // this tells a cell that is missing from the XML from one that is present but has no value.
    bool has(const QString &ref) const { return m_cells.contains(ref); }
    SheetCell cell(const QString &ref) const { return m_cells.value(ref); }
    QString text(const QString &ref) const { return m_cells.value(ref).value; }
    // The highest row number seen, not the count of row elements, so rows left out of the XML in
    // between still count.
    int rowCount() const { return m_rows; }
    /// The texts of a row's cells A, B, … up to `columns`.
    QStringList row(int row, int columns) const
    {
        QStringList texts;
        // The column letter is computed from 'A', so this works for up to 26 columns; past Z the
        // reference would not be a column name.
        for (int c = 0; c < columns; ++c)
            texts << text(QLatin1Char(char('A' + c)) + QString::number(row));
        return texts;
    }

private:
    void readStrings(const QByteArray &xml)
    {
        QXmlStreamReader reader(xml);
        while (reader.readNextStartElement() || !reader.atEnd()) {
            if (reader.isStartElement() && reader.name() == QLatin1String("si"))
                m_strings << siText(reader);
            else
                reader.readNext();
        }
    }

    // Joins the text of the t elements up to the closing si or is, since a formatted string may be
    // split into several runs. The reader must stand on the opening element and is left on the
    // closing one, from which the caller's loop goes on.
    static QString siText(QXmlStreamReader &reader)
    {
        QString text;
        while (!(reader.isEndElement() && (reader.name() == QLatin1String("si") || reader.name() == QLatin1String("is")))
               && !reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("t"))
                text += reader.readElementText();
        }
        return text;
    }

    // Turns the style sheet into a list of format codes indexed the way cells refer to them. A
    // cell's s attribute is a position in cellXfs, and the xf there names a numFmtId, which is
    // looked up in codes.
    void readFormats(const QByteArray &xml)
    {
        // Built-in formats are not declared in the file, so the ones the tests meet are listed
        // here. The file's own numFmt entries are added as they are read; they precede cellXfs, so
        // one pass is enough. An id in neither place gives an empty format.
        QMap<int, QString> codes{{0, QStringLiteral("General")},  {1, QStringLiteral("0")},
                                 {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
                                 {4, QStringLiteral("#,##0.00")}, {49, QStringLiteral("@")}};
        QXmlStreamReader reader(xml);
        // The xf elements also occur under cellStyleXfs. Counting those would shift the positions
        // in m_formats and give cells the wrong format, so only the ones between the start and end
        // of cellXfs are taken.
        bool inCellFormats = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("numFmt"))
                codes.insert(reader.attributes().value(QLatin1String("numFmtId")).toInt(),
                             reader.attributes().value(QLatin1String("formatCode")).toString());
            else if (reader.name() == QLatin1String("cellXfs"))
                inCellFormats = reader.isStartElement();
            else if (inCellFormats && reader.isStartElement() && reader.name() == QLatin1String("xf"))
                m_formats << codes.value(reader.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }

    void readCells(const QByteArray &xml)
    {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("row"))
                m_rows = std::max(m_rows, reader.attributes().value(QLatin1String("r")).toInt());
            if (!reader.isStartElement() || reader.name() != QLatin1String("c"))
                continue;
            const QString ref = reader.attributes().value(QLatin1String("r")).toString();
            const QString type = reader.attributes().value(QLatin1String("t")).toString();
            SheetCell cell;
            // A cell without an s attribute converts to 0 and so gets the first format, which is
            // also the default style in the file format.
            cell.format = m_formats.value(reader.attributes().value(QLatin1String("s")).toInt());
            // Reads on to the closing c element, picking up either a v value or inline text. Other
            // children, such as a formula, are passed over.
            while (!(reader.isEndElement() && reader.name() == QLatin1String("c")) && !reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement() && reader.name() == QLatin1String("v"))
                    cell.value = reader.readElementText();
                else if (reader.isStartElement() && reader.name() == QLatin1String("is"))
                    cell.value = siText(reader);
            }
            // For type "s" the v element holds a position in the shared strings, not the text
            // itself, so it is replaced before the kind is set.
            if (type == QLatin1String("s"))
                cell.value = m_strings.value(cell.value.toInt());
            // Shared, inline and formula strings all become "s", so the tests do not depend on how
            // the writer stores text. A value with no text or boolean type counts as a number, and
            // a cell with neither keeps an empty kind.
            if (type == QLatin1String("s") || type == QLatin1String("inlineStr") || type == QLatin1String("str"))
                cell.kind = QStringLiteral("s");
            else if (type == QLatin1String("b"))
                cell.kind = QStringLiteral("b");
            else if (!cell.value.isEmpty())
                cell.kind = QStringLiteral("n");
            m_cells.insert(ref, cell);
        }
    }

    QStringList m_strings;
    QStringList m_formats;
    QMap<QString, SheetCell> m_cells;
    int m_rows = 0;
};

/// Lists records, with a hidden column between the shown ones and rows that
/// show what a text export must keep: a code with leading zeros, a comma
/// and quotes in a text, nulls, a negative fraction, a date with a time.
class GridExportOnBackends : public vexa::testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before db() is used.
        if (IsSkipped())
            return;
        const platform::SqlDialect &d = db().dialect();
        db().exec(QStringLiteral("CREATE TABLE GRIDOUT (KODU %1 PRIMARY KEY, ADI %2, NOTU %2, TUTAR %3, ADET %4, TARIH %5)")
                      .arg(d.columnType(QLatin1Char('V'), 20), d.columnType(QLatin1Char('V'), 50),
                           d.columnType(QLatin1Char('F'), 0), d.columnType(QLatin1Char('I'), 0),
                           d.columnType(QLatin1Char('D'), 0)));
        const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
        addRow({QStringLiteral("00123"), QStringLiteral("Çiğdem, \"A\""), QStringLiteral("gizli"), 1234.5, 3, day});
        addRow({QStringLiteral("K2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        // The added 52200 seconds make the time 14:30, while the first row stays at midnight. The
        // pair shows how an export treats a date with and without a time of day.
        addRow({QStringLiteral("K3"), QStringLiteral("İstanbul"), QString(), -0.25, 0, day.addSecs(14 * 3600 + 30 * 60)});

        rowsOwner = std::make_unique<platform::QueryDataset>(db());
        platform::QueryDataset &rows = *rowsOwner;
        rows.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        rows.addField(QStringLiteral("ADI"), FieldType::Text, 50);
        rows.addField(QStringLiteral("NOTU"), FieldType::Text, 50);
        rows.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        rows.addField(QStringLiteral("ADET"), FieldType::Integer);
        rows.addField(QStringLiteral("TARIH"), FieldType::DateTime);
        // The ordering fixes where records land: 00123, K2 and K3 become sheet rows 2, 3 and 4,
        // below the titles.
        rows.setSql(QStringLiteral("SELECT KODU, ADI, NOTU, TUTAR, ADET, TARIH FROM GRIDOUT ORDER BY KODU"));
        rows.open();
        level = std::make_unique<GridLevel>(QStringLiteral("Liste"), rows);
        level->addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"), 80);
        level->addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 150);
        // A hidden column in the middle shows up mistakes in column counting: when it is skipped
        // properly, Tutar stands in column C and not in D.
        level->addColumn(QStringLiteral("NOTU"), QStringLiteral("Not")).visible = false;
        level->addColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 90).footer = SummaryKind::Sum;
        level->addColumn(QStringLiteral("ADET"), QStringLiteral("Adet"));
        level->addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
        ASSERT_TRUE(folder.isValid());
    }

    // Expects six values in the order of the column list; a shorter list would be indexed past its
    // end.
    void addRow(const QVariantList &values)
    {
        db().exec(QStringLiteral("INSERT INTO GRIDOUT (KODU, ADI, NOTU, TUTAR, ADET, TARIH) VALUES (:A, :B, :C, :D, :E, :F)"),
                  {{QStringLiteral("A"), values[0]},
                   {QStringLiteral("B"), values[1]},
                   {QStringLiteral("C"), values[2]},
                   {QStringLiteral("D"), values[3]},
                   {QStringLiteral("E"), values[4]},
                   {QStringLiteral("F"), values[5]}});
    }

    // Releases in reverse order of use: the level is built on the dataset and the dataset on the
    // connection, so both must be gone before the base class tears down.
    void TearDown() override
    {
        level.reset();
        rowsOwner.reset();
        BackendTest::TearDown();
    }

    std::unique_ptr<platform::QueryDataset> rowsOwner;
    std::unique_ptr<GridLevel> level;
    QTemporaryDir folder;
    core::ScriptedMessages messages;
    framework::ScriptedDialogs dialogs;
    vexa::testing::FileOpener opener;
};

TEST_P(GridExportOnBackends, ExcelHoldsTheVisibleColumnsNumbersAsNumbersAndKeepsTheCursor)
{
    platform::QueryDataset &rows = *rowsOwner;
    // The cursor is moved before subscribing, so this move is not among the recorded changes.
    rows.setRecNo(2);
    std::vector<platform::DatasetChange::Kind> changes;
    const auto subscription = rows.subscribe([&](const platform::DatasetChange &c) { changes.push_back(c.kind); });
    dialogs.answerPath(folder.filePath(QStringLiteral("liste")));

    framework::ExportGridToExcel(*level, QStringLiteral("Listeyi kaydet"));

    const QString file = folder.filePath(QStringLiteral("liste.xlsx"));
    EXPECT_EQ(dialogs.pathCaptions(), QStringList{QStringLiteral("Listeyi kaydet")});
    ASSERT_EQ(messages.shown().size(), 1);
    // The user is told where the workbook went.
    EXPECT_EQ(messages.lastText(), QStringLiteral("Excele aktarım işlemi tamamlanmıştır.\r\n\r\n") + file);
    EXPECT_EQ(opener.opened, QStringList{file});
    // The rows were read with the controls held back: the grid heard once
    // that the cursor moved, back where it stood.
    EXPECT_EQ(rows.recNo(), 2);
    EXPECT_FALSE(rows.controlsDisabled());
    EXPECT_EQ(changes, std::vector{platform::DatasetChange::Kind::Scrolled});

    const Sheet sheet(file);
    EXPECT_EQ(sheet.rowCount(), 4);
    // Six cells are asked for though five columns are visible. The empty sixth shows that the
    // hidden column was dropped and not moved to the end.
    EXPECT_EQ(sheet.row(1, 6), (QStringList{"Kodu", "Adı", "Tutar", "Adet", "Tarih", ""}));
    struct Expected
    {
        const char *ref;
        const char *kind;
        const char *value;
        const char *format;
    };
    // Numbers are numbers, in the field's display format; codes and dates
    // keep the text the field gives them ("00123" stays "00123"); a null
    // leaves an empty cell in its column's format.
    const Expected cells[] = {
        {"A2", "s", "00123", "@"},
        {"B2", "s", "Çiğdem, \"A\"", "@"},
        {"C2", "n", "1234.5", "#,##0.00"},
        {"D2", "n", "3", "General"},
        {"E2", "s", "05.03.2024", "@"},
        {"A3", "s", "K2", "@"},
        {"B3", "", "", "@"},
        {"C3", "", "", "#,##0.00"},
        {"E3", "", "", "@"},
        {"B4", "s", "İstanbul", "@"},
        {"C4", "n", "-0.25", "#,##0.00"},
        {"D4", "n", "0", "General"},
        {"E4", "s", "05.03.2024 14:30:00", "@"},
        {"A1", "s", "Kodu", "General"},
    };
    for (const Expected &e : cells) {
        ASSERT_TRUE(sheet.has(QLatin1String(e.ref))) << e.ref;
        const SheetCell cell = sheet.cell(QLatin1String(e.ref));
        EXPECT_EQ(cell.kind, QLatin1String(e.kind)) << e.ref;
        // Numbers are compared as doubles because the writer may spell the same value differently.
        if (cell.kind == QLatin1String("n"))
            EXPECT_DOUBLE_EQ(cell.value.toDouble(), QByteArray(e.value).toDouble()) << e.ref;
        else
            EXPECT_EQ(cell.value, QString::fromUtf8(e.value)) << e.ref;
        EXPECT_EQ(cell.format, QLatin1String(e.format)) << e.ref;
    }
    // A null of a number column without a format leaves no cell at all.
    EXPECT_FALSE(sheet.has(QStringLiteral("D3")));
}

TEST_P(GridExportOnBackends, GridViewSheetHoldsValuesAsTheirTypes)
{
    core::Session session(folder.filePath(QStringLiteral("vexa.ini")));
    // The target name is made of the folder in GenelYol, the code in KullaniciKodu and a fixed
    // ending, here 7Sheet1.xlsx. No save dialog is scripted for this export.
    session.GenelYol = folder.path();
    session.KullaniciKodu = QStringLiteral("7");
    const QString file = folder.filePath(QStringLiteral("7Sheet1.xlsx"));
    {
        // Leaves a file that is not a workbook at the target, which the export must replace
        // without a question. The inner block closes the file, so its text is on disk before the
        // export starts.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("önceki dosya");
    }

    framework::ExportCxGridToXls(session, *level);

    EXPECT_EQ(opener.opened, QStringList{file});
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    const Sheet sheet(file);
    // Titles, three records and a footer make five rows; ExportGridToExcel wrote four for the same
    // level because it leaves the footer out.
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.row(1, 5), (QStringList{"Kodu", "Adı", "Tutar", "Adet", "Tarih"}));
    struct Expected
    {
        const char *ref;
        const char *kind;
        const char *value;
        const char *format;
    };
    // Dates are numbers here, counted in days from 30 December 1899. 5 March 2024 is 45356, and
    // 14:30 adds 14.5 / 24, or about 0.604167. The footer is 1234.5 - 0.25 = 1234.25, as the null
    // amount adds nothing.
    const Expected cells[] = {
        {"A2", "s", "00123", "General"},
        {"B2", "s", "Çiğdem, \"A\"", "General"},
        {"C2", "n", "1234.5", "#,##0.00"},
        {"D2", "n", "3", "General"},
        {"E2", "n", "45356", "dd.mm.yyyy"},
        {"C4", "n", "-0.25", "#,##0.00"},
        {"E4", "n", "45356.604166666664", "dd.mm.yyyy hh:mm:ss"},
        // The footer's sum.
        {"C5", "n", "1234.25", "#,##0.00"},
    };
    for (const Expected &e : cells) {
        const SheetCell cell = sheet.cell(QLatin1String(e.ref));
        EXPECT_EQ(cell.kind, QLatin1String(e.kind)) << e.ref;
        if (cell.kind == QLatin1String("n"))
            EXPECT_DOUBLE_EQ(cell.value.toDouble(), QByteArray(e.value).toDouble()) << e.ref;
        else
            EXPECT_EQ(cell.value, QString::fromUtf8(e.value)) << e.ref;
        EXPECT_EQ(cell.format, QLatin1String(e.format)) << e.ref;
    }
    // In this export a null leaves no cell even in a formatted column, and neither does a footer
    // without a summary.
    for (const char *ref : {"B3", "C3", "D3", "E3", "A5", "D5"})
        EXPECT_FALSE(sheet.has(QLatin1String(ref))) << ref;
}

VEXA_INSTANTIATE_BACKENDS(GridExportOnBackends);

/// A dataset of `count` records, numbered, filled without a record loop.
class NumberedRows : public platform::Dataset
{
public:
    explicit NumberedRows(int count)
        : m_count(count)
    {
        addField(QStringLiteral("NO"), FieldType::Integer);
    }

protected:
    void openCursor() override
    {
        // The value equals the record number, so the content of a sheet row tells which record was
        // written there.
        for (int n = 1; n <= m_count; ++n)
            addLoadedRow().addInteger(n);
    }

private:
    int m_count;
};

// Fixture for tests without a database. The level stays null until makeTexts is called, and since
// makeTexts adds a field to the shared dataset, it is meant to be called once per test.
class GridExport : public ::testing::Test
{
protected:
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow.
    GridExport() { EXPECT_TRUE(folder.isValid()); }

    /// A one-column list of texts (null: a null value).
    void makeTexts(const QVariantList &values)
    {
        texts.addField(QStringLiteral("ADI"), FieldType::Memo);
        texts.open();
        for (const QVariant &value : values) {
            texts.append();
            texts.field(0).setValue(value);
            texts.post();
        }
        level = std::make_unique<GridLevel>(QStringLiteral("Liste"), texts);
        level->addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"));
    }

    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
    core::ScriptedMessages messages;
    framework::ScriptedDialogs dialogs;
    vexa::testing::FileOpener opener;
    platform::MemoryDataset texts;
    std::unique_ptr<GridLevel> level;
};

TEST_F(GridExport, ExcelFileNameEndsInXlsxIgnoringCase)
{
    makeTexts({QStringLiteral("a")});
    // Only an .xlsx ending, in either case, is taken as it stands. Another extension is kept and
    // extended, so eski.xls becomes eski.xls.xlsx.
    const struct
    {
        const char *typed;
        const char *written;
    } cases[] = {{"liste", "liste.xlsx"}, {"Liste.XLSX", "Liste.XLSX"}, {"eski.xls", "eski.xls.xlsx"}, {"a.xlsx", "a.xlsx"}};
    for (const auto &c : cases) {
        dialogs.answerPath(folder.filePath(QLatin1String(c.typed)));
        framework::ExportGridToExcel(*level, QString());
        const QString written = folder.filePath(QLatin1String(c.written));
        EXPECT_TRUE(QFile::exists(written)) << c.typed;
        EXPECT_EQ(opener.opened.value(opener.opened.size() - 1), written) << c.typed;
    }
    EXPECT_EQ(filesInFolder().size(), 4);
}

TEST_F(GridExport, ExcelReplacesAnExistingFileOnlyOnYes)
{
    makeTexts({QStringLiteral("yeni")});
    const QString file = folder.filePath(QStringLiteral("liste.xlsx"));
    for (const int answer : {core::mesajSonucu::Hayir, core::mesajSonucu::Evet}) {
        {
            // The old file is written anew in both rounds, so the result for Yes does not depend
            // on what the round for No left.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("eski");
        }
        messages.clear();
        messages.answer(answer);
        opener.opened.clear();
        dialogs.answerPath(file);

        framework::ExportGridToExcel(*level, QString());

        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().first().text, QStringLiteral("Dosya silinsin mi?"));
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("sil"));
        EXPECT_EQ(messages.shown().first().kind, int(core::MesajTipi::EvetHayir));
        // After No the question must be the only message: the old bytes stay, nothing is opened
        // and no completion text follows.
        if (answer == core::mesajSonucu::Hayir) {
            EXPECT_EQ(messages.shown().size(), 1);
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("eski"));
            EXPECT_TRUE(opener.opened.isEmpty());
        } else {
            EXPECT_EQ(Sheet(file).text(QStringLiteral("A2")), QStringLiteral("yeni"));
            EXPECT_EQ(opener.opened, QStringList{file});
        }
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("liste.xlsx")});
    }
}

TEST_F(GridExport, ExcelCancelledSaveWritesNothing)
{
    makeTexts({QStringLiteral("a")});
    // A null path is how the script cancels the save dialog.
    dialogs.answerPath(QString());
    framework::ExportGridToExcel(*level, QString());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(GridExport, ExcelFailureLeavesNoFileAndRestoresTheDataset)
{
    // Excel holds at most 32767 characters in a cell.
    makeTexts({QStringLiteral("a"), QString(40000, QLatin1Char('x')), QStringLiteral("c")});
    // The cursor starts on the third record while the failure comes at the second, so a cursor
    // left where the export stopped would show up as 2.
    texts.setRecNo(3);
    dialogs.answerPath(folder.filePath(QStringLiteral("liste.xlsx")));

    framework::ExportGridToExcel(*level, QString());

    EXPECT_EQ(messages.lastText(), QStringLiteral("Excel aktarım işleminde hata oluştu."));
    EXPECT_EQ(texts.recNo(), 3);
    EXPECT_FALSE(texts.controlsDisabled());
    EXPECT_TRUE(filesInFolder().isEmpty()) << qPrintable(filesInFolder().join(", "));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(GridExport, ExcelAsksBeforeASheetOverflows)
{
    // A sheet holds 1048576 rows: the titles and 1048575 records.
    for (const int count : {1048575, 1048576}) {
        NumberedRows numbers(count);
        numbers.open();
        GridLevel grid(QStringLiteral("Sayilar"), numbers);
        grid.addColumn(QStringLiteral("NO"));
        messages.clear();
        messages.answer(core::mesajSonucu::Hayir);
        // The null path ends the smaller export at the save dialog, so no million-row file is
        // written.
        dialogs.answerPath(QString());

        framework::ExportGridToExcel(grid, QString());

        if (count == 1048575) {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_EQ(dialogs.pathCaptions().size(), 1);
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().first().text, QStringLiteral("1048576 dan fazla kayit olamaz"));
            EXPECT_EQ(messages.shown().first().caption, QStringLiteral("??"));
            EXPECT_EQ(messages.shown().first().kind, int(core::MesajTipi::EvetHayir));
            // The captions are not cleared between rounds, so the one counted here is still that
            // of the first round.
            EXPECT_EQ(dialogs.pathCaptions().size(), 1) << "No stops before the save dialog";
        }
    }
}

TEST_F(GridExport, ExcelOverflowingSheetStopsAtItsLastRow)
{
    NumberedRows numbers(1048577);
    numbers.open();
    GridLevel grid(QStringLiteral("Sayilar"), numbers);
    grid.addColumn(QStringLiteral("NO"));
    messages.answer(core::mesajSonucu::Evet);
    const QString file = folder.filePath(QStringLiteral("sayilar.xlsx"));
    dialogs.answerPath(file);
    // Stays at -1 if the progress window was not visible when the timer fired.
    int maximum = -1;
    // The zero timer cannot fire before the export itself processes events, and that is what lets
    // it look at the window while the export is running.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("ExportProgress") && window->isVisible())
                maximum = window->findChild<QProgressBar *>()->maximum();
        }
    });

    framework::ExportGridToExcel(grid, QString());

    // The bar's range is capped at the sheet's 1048576 rows, though there are 1048577 records.
    EXPECT_EQ(maximum, 1048576);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Excele aktarım işlemi tamamlanmıştır.\r\n\r\n") + file);
    // The XML is searched as bytes, since Sheet would build a map entry for each of the million
    // cells.
    const QByteArray xml = unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains("<dimension ref=\"A1:A1048576\"/>"));
    const qsizetype last = xml.lastIndexOf("<row r=\"");
    EXPECT_EQ(xml.mid(last, 17), QByteArray("<row r=\"1048576\">"));
    // Row 1 holds the title, so sheet row 1048576 holds record 1048575 and the last two records
    // are dropped.
    EXPECT_TRUE(xml.mid(last).contains("1048575")) << xml.mid(last).constData();
}

TEST_F(GridExport, ProgressWindowLooksAsDesigned)
{
    const std::unique_ptr<framework::ExportProgress> progress = framework::ShowExportProgress(70);
    QWidget *window = progress->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(260, 50));
    EXPECT_EQ(window->geometry().center(), QApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(166, 202, 240));
    // The fixed geometry adds up: 5 + 250 + 5 is the window's width of 260, and the label from 30
    // with height 20 ends at its height of 50.
    EXPECT_EQ(progress->bar()->geometry(), QRect(5, 5, 250, 20));
    EXPECT_EQ(progress->bar()->maximum(), 70);
    const QLabel *label = window->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Aktarım yapılıyor. Lütfen bekleyiniz."));
    EXPECT_EQ(label->geometry(), QRect(0, 30, 260, 20));
    EXPECT_TRUE(label->font().bold());
}

TEST_F(GridExport, TextQuotesCommasQuotesAndLineBreaks)
{
    // The values cover what forces quoting: a comma, a quote, a line feed and a lone carriage
    // return. Inner quotes are doubled, and both the null string and the null value give an empty
    // line.
    makeTexts({QStringLiteral("düz"), QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("iki\nsatır"),
               QStringLiteral("dön\r"), QString(), QVariant()});
    core::Session session(folder.filePath(QStringLiteral("vexa.ini")));
    session.GenelYol = folder.path();
    session.KullaniciKodu = QStringLiteral("99");

    framework::ExportCxGridToText(session, *level);

    const QString file = folder.filePath(QStringLiteral("99Text.txt"));
    EXPECT_EQ(opener.opened, QStringList{file});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("Adı\r\ndüz\r\n\"a,b\"\r\n\"say \"\"hi\"\"\"\r\n\"iki\nsatır\"\r\n\"dön\r\"\r\n\r\n\r\n"));
}

TEST_F(GridExport, GridViewExportsShowGroupsExpandedWithTheirFooters)
{
    platform::MemoryDataset lines;
    lines.addField(QStringLiteral("SEHIR"), FieldType::Text, 20);
    lines.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
    lines.addField(QStringLiteral("ONAY"), FieldType::Boolean);
    lines.addField(QStringLiteral("NOT"), FieldType::Memo);
    lines.open();
    const struct
    {
        const char *city;
        double amount;
        bool approved;
        const char *note;
    } values[] = {{"Ankara", 10, true, "<b>acil</b>, bugün"}, {"İzmir", 1000.5, false, ""}, {"Ankara", 30, false, ""}};
    for (const auto &v : values) {
        lines.append();
        lines.field(0).setValue(QString::fromUtf8(v.city));
        lines.field(1).setValue(v.amount);
        lines.field(2).setValue(v.approved);
        lines.field(3).setValue(QString::fromUtf8(v.note));
        lines.post();
    }
    GridLevel grid(QStringLiteral("Satirlar"), lines);
    grid.addColumn(QStringLiteral("SEHIR"), QStringLiteral("Şehir"));
    framework::GridColumn &amount = grid.addColumn(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
    amount.footer = SummaryKind::Sum;
    amount.groupFooter = SummaryKind::Sum;
    grid.addColumn(QStringLiteral("ONAY"), QStringLiteral("Onay"));
    grid.addColumn(QStringLiteral("NOT"), QStringLiteral("Not")).kind = framework::ColumnKind::RichText;
    grid.setGroupColumn(0);
    core::Session session(folder.filePath(QStringLiteral("vexa.ini")));
    session.GenelYol = folder.path();
    session.KullaniciKodu = QStringLiteral("7");

    framework::ExportCxGridToText(session, grid);
    framework::ExportCxGridToXls(session, grid);

    QFile text(folder.filePath(QStringLiteral("7Text.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Amounts appear as display text, whose decimal comma forces quotes, and the rich text loses
    // its tags. Group footers give 10 + 30 = 40 and 1000.5, the last one 1040.5. The closing empty
    // entry comes from splitting after the final line break.
    EXPECT_EQ(QString::fromUtf8(text.readAll()).split(QStringLiteral("\r\n")),
              (QStringList{"Şehir,Tutar,Onay,Not", "Şehir: Ankara", "Ankara,\"10,00\",True,\"acil, bugün\"",
                           "Ankara,\"30,00\",False,", ",\"40,00\",,", "Şehir: İzmir", "İzmir,\"1.000,50\",False,",
                           ",\"1.000,50\",,", ",\"1.040,50\",,", ""}));

    const Sheet sheet(folder.filePath(QStringLiteral("7Sheet1.xlsx")));
    // Nine rows: the titles, two group headings, three records, two group footers and the grand
    // total. Ankara takes rows 2 to 5 and İzmir rows 6 to 8.
    EXPECT_EQ(sheet.rowCount(), 9);
    EXPECT_EQ(sheet.row(2, 2), (QStringList{"Şehir: Ankara", ""}));
    EXPECT_EQ(sheet.row(3, 4), (QStringList{"Ankara", "10", "1", "acil, bugün"}));
    // The value "1" alone could be a number; the kind shows that it was stored as a boolean.
    EXPECT_EQ(sheet.cell(QStringLiteral("C3")).kind, QStringLiteral("b"));
    EXPECT_EQ(sheet.row(5, 2), (QStringList{"", "40"}));
    EXPECT_EQ(sheet.cell(QStringLiteral("B5")).format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(sheet.row(6, 1), QStringList{"Şehir: İzmir"});
    EXPECT_EQ(sheet.row(9, 2), (QStringList{"", "1040.5"}));
    EXPECT_EQ(opener.opened.size(), 2);
}

} // namespace

