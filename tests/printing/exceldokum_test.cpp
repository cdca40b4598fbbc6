/*
 * Runs ExcelDokum against an xlsx template in a temporary directory and reads the finished
 * workbook back. The fixture builds the datasets, parameters and registrations, design() stores a
 * design in the database, and request() ties them together with a chooser that needs no user. A
 * test calls ExcelDokum and compares the cells with a map of expected ones, or checks what a
 * refused or failed run leaves behind: BELGE rows, files in the store folder, messages and the
 * state of the lines. Answers to questions and choices are scripted before the call that raises
 * them.
 */
#include "printing/excel/exceldokum.h"

#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/documents/documentchooser.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "messaging/mailcomposedialog.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/engine/designwords.h"
#include "printing/excel/excelmessages.h"
#include "printing/excel/xlsxsheet.h"
#include "printing/printingmessages.h"
#include "printing/text/rtftext.h"
#include "printing/text/rtfwriter.h"
#include "tests/core/sessiontest.h"
#include "tests/printing/xlsxfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;
using printing::ExcelDokumRequest;
using printing::TemplateTarget;
namespace answer = core::mesajSonucu;

namespace {

using Cells = QMap<QString, QVariant>;

/// One field row of a design: section, dataset, what to write, row, column.
struct Field
{
    // "H" marks a row repeated for each line, "S" a summary row that moves down with the lines,
    // and an empty text a cell written once at its place.
    const char *doktip;
    const char *dosya;
    const char *saha;
    // Sheet row, counted from 1, with dikey as the column: 2 and 1 make A2. A field at row 0
    // leaves no cell in the sheet.
    int yatay;
    int dikey;
    // A length of 0 leaves the value whole; 3 turns 1500.75 into 150.
    int boy = 0;
};

/// A sheet whose save fails, as a full disk makes it.
class FailingSheet : public printing::Sheet
{
public:
    explicit FailingSheet(const QString &path)
        : m_sheet(path)
    {
    }
    void setText(const QString &cell, const QString &text) override { m_sheet.setText(cell, text); }
    void setNumber(const QString &cell, double value) override { m_sheet.setNumber(cell, value); }
    void setRichText(const QString &cell, const QList<printing::TextRun> &runs) override { m_sheet.setRichText(cell, runs); }
    void insertRow(int row) override { m_sheet.insertRow(row); }
    // The cells go to a real sheet before this, so the failure comes after the workbook is filled
    // and before m_sheet has saved anything.
    void save() override { throw platform::UserError(QStringLiteral("Diskte yer yok")); }

private:
    printing::XlsxSheet m_sheet;
};

class ExcelDokumTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // The base class may skip the test, and a skip ends just the base SetUp; it has to be
        // asked for here, before the database is touched.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        QDir(m_dir.path()).mkpath(QStringLiteral("belge"));
        QDir(m_dir.path()).mkpath(QStringLiteral("sablon"));
        // Output goes to the folder DOCFOLDFAT names under DOCPATH, which is the belge/Faturalar
        // that target() builds. That subfolder is not made here, so a test that needs a file there
        // beforehand makes it first.
        setParameter(QStringLiteral("DOCPATH"), m_dir.filePath(QStringLiteral("belge")));
        setParameter(QStringLiteral("DOCFOLDFAT"), QStringLiteral("Faturalar"));
        setParameter(QStringLiteral("SABLONPATH"), m_dir.filePath(QStringLiteral("sablon")));
        setParameter(QStringLiteral("FATXLSSABLON"), QStringLiteral("fatura.xlsx"));
        setParameter(QStringLiteral("MAILGIZLI"), QStringLiteral("H"));
        session().registry().part<framework::DocumentKinds>().addFolder({40, QStringLiteral("FATNO"), QStringLiteral("DOCFOLDFAT")});
        session().registry().part<framework::DocumentSenderKinds>().registerKind(
            QStringLiteral("Turetimhar"),
            {.keyColumn = QStringLiteral("FATNO"), .excel = framework::TemplateName::ofParameter(QStringLiteral("FATXLSSABLON"))});
        vexa::testing::writeWorkbook(templatePath(QStringLiteral("fatura.xlsx")),
                                     QStringLiteral("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>FATURA</t></is></c></row></sheetData>"));
        // Both design tables and the document store start empty, so no shipped design can answer
        // for the test's own and the BELGE counts begin at zero.
        db().exec("DELETE FROM YRAPHAR");
        db().exec("DELETE FROM YRAPHARM");
        db().exec("DELETE FROM BELGE");

        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 50);
        lines.addField(QStringLiteral("MAHAL"), FieldType::Text, 20);
        for (const char *name : {"MIKTAR", "FIYAT", "DOVKUR", "NETTUTAR"})
            lines.addField(QLatin1String(name), FieldType::Float);
        lines.open();
        // The groups "A" and "a" differ in case and still form one group in the quotation case.
        // With a rate of 0 the unit price is the price itself; the second line gives 10 * 32.5 =
        // 325.
        const std::tuple<const char *, const char *, const char *, double, double, double> rows[] = {
            {"A1", "Vida", "A", 2, 1234.5, 0}, {"A2", "Somun", "a", 3, 10, 32.5}, {"A3", "Pul", "B", 4, 0.25, 0}};
        for (const auto &[code, text, group, quantity, price, rate] : rows) {
            lines.append();
            lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(code));
            lines.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QString::fromUtf8(text));
            lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
            lines.fieldByName(QStringLiteral("FIYAT")).setValue(price);
            lines.fieldByName(QStringLiteral("DOVKUR")).setValue(rate);
            lines.fieldByName(QStringLiteral("MAHAL")).setValue(QLatin1String(group));
            // Net amounts of 10, 15 and 20, so the first group's subtotal is 10 + 15 = 25.
            lines.fieldByName(QStringLiteral("NETTUTAR")).setValue(quantity * 5);
            lines.post();
        }
        notes.addField(QStringLiteral("NOT"), FieldType::Text, 50);
        notes.open();
        for (const char *note : {"Teslim yeri depo", "Vade 30 gün"}) {
            notes.append();
            notes.fieldByName(QStringLiteral("NOT")).setValue(QString::fromUtf8(note));
            notes.post();
        }
        header.addField(QStringLiteral("FISNO"), FieldType::Float);
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        header.addField(QStringLiteral("GENTOP"), FieldType::Float);
        header.addField(QStringLiteral("ISKONTO"), FieldType::Float);
        header.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(QStringLiteral("FISNO")).setValue(77);
        header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("A-12"));
        header.fieldByName(QStringLiteral("GENTOP")).setValue(1500.75);
        // Zero, not null: IFNOTNULL takes it as missing, and PARAYAZTL writes it as "Sıfır".
        header.fieldByName(QStringLiteral("ISKONTO")).setValue(0);
        header.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C1"));
        header.post();
        // SAHABUL reads the account the header names, not the table's first row.
        db().exec("INSERT INTO KART (KODU, FIRMA) VALUES ('B0', 'Önce'), ('C1', 'Akın')");
        // Tells SAHABUL which KART row to read: the one whose KODU equals the header's, here C1,
        // which gives "Akın".
        session().registry().part<printing::DesignWords>().addLookupKey(
            {.table = QStringLiteral("KART"), .column = QStringLiteral("KODU"), .from = printing::LookupKey::From::Header});
    }

    QString templatePath(const QString &name) const { return m_dir.filePath(QStringLiteral("sablon/") + name); }
    QString target(const QString &name) const { return m_dir.filePath(QStringLiteral("belge/Faturalar/") + name); }

    /// The design F_XLSFAT1 01, shipped (YRAPHARM) unless told otherwise.
    void design(const QList<Field> &fields, const QString &table = QStringLiteral("YRAPHARM"))
    {
        // The master row, SECTIP 'M', carries the design's name and default mark; the field rows
        // belong to it through the same RKODU and RAPNO. The table name goes in by arg() because a
        // bind parameter cannot stand for an identifier.
        db().exec(QStringLiteral("INSERT INTO %1 (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, DEFRAP, SADI, XTOP, XLEFT) "
                                 "VALUES (:N, 'F_XLSFAT1', '01', 'F', 'M', 'E', 'Fatura', 0, 0)")
                      .arg(table),
                  {{"N", ++m_key}});
        for (const Field &f : fields)
            db().exec(QStringLiteral("INSERT INTO %1 (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, DOSYA, SAHA, YATAY, "
                                     "DIKEY, BOY, DOKTIP) VALUES (:N, 'F_XLSFAT1', '01', 'F', NULL, 'Alan', :DOSYA, :SAHA, "
                                     ":YATAY, :DIKEY, :BOY, :DOKTIP)")
                          .arg(table),
                      {{"N", ++m_key}, {"DOSYA", QString::fromUtf8(f.dosya)}, {"SAHA", QString::fromUtf8(f.saha)},
                       {"YATAY", f.yatay}, {"DIKEY", f.dikey}, {"BOY", f.boy}, {"DOKTIP", QString::fromUtf8(f.doktip)}});
    }

    /// The request of the invoice form, the chooser answering as "Belge
    /// Seçim" does when the user takes the offered name and template.
    ExcelDokumRequest request()
    {
        ExcelDokumRequest r;
        r.cRKodu = QStringLiteral("F_XLSFAT1");
        // The same lines are offered under two names. As stokharu they are written one row after
        // the other; as tekhar they become quotation lines, in groups with headings and subtotals.
        r.data = {&lines, QStringLiteral("stokharu"), &header,
                  {{QStringLiteral("stkfis"), &header},
                   {QStringLiteral("stokharu"), &lines},
                   {QStringLiteral("tekhar"), &lines},
                   {QStringLiteral("notlar"), &notes}}};
        r.cDefBelgeAdi = QStringLiteral("C1-A-12");
        r.nMasterFisNo = 77;
        r.senderKind = QStringLiteral("Turetimhar");
        r.cMailAdres = QStringLiteral("ali@example.com");
        r.chooser = [this](core::Session &s, const framework::ChooserRequest &c, const QString &name, QWidget *) {
            const framework::DocumentChooser chooser(s, c);
            const QString output = chooser.outputName(name);
            return std::optional<TemplateTarget>(TemplateTarget{
                chooser.registerOutput(output, framework::DocumentRow::NotInserted).storedPath, chooser.templatePath(), output});
        };
        return r;
    }

    /// The cells of the workbook written, less the template's title.
    static Cells written(const QString &path)
    {
        // Opens the file anew, so the comparison is with what was saved. The map holds the whole
        // sheet, and a stray cell fails a test just as a missing one does.
        Cells cells = printing::XlsxSheet(path).cells();
        cells.remove(QStringLiteral("A1"));
        return cells;
    }

    QStringList storeFiles() const
    {
        QStringList files;
        // Hidden files are listed too, so a temporary file with a dot in front would show up. A
        // folder that does not exist gives an empty list.
        const QDir folder(m_dir.filePath(QStringLiteral("belge/Faturalar")));
        for (const QString &f : folder.entryList(QDir::Files | QDir::Hidden))
            files << f;
        return files;
    }

    platform::MemoryDataset lines;
    platform::MemoryDataset notes;
    platform::MemoryDataset header;
    framework::ScriptedDialogs dialogs;
    QTemporaryDir m_dir;
    int m_key = 200000;
};

// Each case replaces the design, prints once and compares the whole sheet. A line block uses its
// one designed row and inserts a row for each further one it needs. The summary lands at its
// designed row less one plus the rows inserted: 14 - 1 + 2 = 15 for three lines, 14 - 1 + 0 = 13
// for none.
TEST_P(ExcelDokumTest, DesignsFillTheirCellsAndLineBlocksPushTheSummaryDown)
{
    struct Case
    {
        const char *what;
        QList<Field> fields;
        bool emptyLines;
        Cells cells;
    };
    // In a sum the last part that has a value fills the cell; nothing is joined. So "STOKKOD +
    // ACIKLAMA" gives "Vida", and the sum with IFNOTNULL(ISKONTO,'var') falls back to "A-12"
    // because ISKONTO is 0. The field on the dataset "yok", which the request does not have,
    // leaves no cell. SUBSTR counts from 1: two characters from the third of "A-12" are "12".
    const QList<Field> invoice{
        {"", "stkfis", "EVRAKNO", 2, 2},
        {"", "stkfis", "'Fatura'", 2, 1},
        {"", "stkfis", "GENTOP", 0, 4},
        {"", "yok", "EVRAKNO", 3, 1},
        {"", "stkfis", "EVRAKNO + IFNOTNULL(GENTOP,'var')", 4, 1},
        {"", "stkfis", "EVRAKNO + IFNOTNULL(ISKONTO,'var')", 4, 2},
        {"", "stkfis", "PARAYAZTL(ISKONTO)", 4, 3},
        {"", "stkfis", "CARP(GENTOP;2)", 4, 4},
        {"", "stkfis", "SUBSTR(EVRAKNO,3,2)", 4, 5},
        {"", "stkfis", "SAHABUL(KART,FIRMA)", 4, 6},
        {"H", "stokharu", "DETSIRA", 10, 1},
        {"H", "stokharu", "STOKKOD + ACIKLAMA", 10, 2},
        {"H", "stokharu", "MIKTAR", 10, 3},
        {"H", "GECFAT", "mbirfiyat", 10, 4},
        {"S", "stkfis", "GENTOP", 14, 4},
        {"S", "stkfis", "GENTOP", 14, 5, 3},
    };
    QList<Field> withNotes = invoice;
    // Designed at row 11, right under the line block. The two rows inserted for the three lines
    // move it to 13, its second note inserts one more, and the summary goes to 14 - 1 + 3 = 16.
    withNotes.append({"H", "notlar", "NOT", 11, 2});
    const Cells header{{"A2", "Fatura"}, {"B2", "A-12"}, {"A4", "var"},   {"B4", "A-12"},
                       {"C4", "Sıfır"},  {"D4", 3001.5}, {"E4", "12"},  {"F4", "Akın"}};
    const auto with = [&header](Cells more, const Cells &lines = {}) {
        for (const Cells &part : {header, lines})
            for (auto it = part.cbegin(); it != part.cend(); ++it)
                more.insert(it.key(), it.value());
        return more;
    };
    const Cells threeLines{{"A10", 1.0},  {"A11", 2.0},   {"A12", 3.0},   {"B10", "Vida"},   {"B11", "Somun"},
                           {"B12", "Pul"}, {"C10", 2.0},   {"C11", 3.0},   {"C12", 4.0},      {"D10", 1234.5},
                           {"D11", 325.0}, {"D12", 0.25}};
    // Quotation lines of the groups A, A and B: a heading before each group,
    // the first group's subtotal in the last detail column and an empty row
    // after it; the line number counts headings and subtotals too.
    const QList<Field> quotation{{"H", "tekhar", "DETSIRA", 10, 1}, {"H", "tekhar", "STOKKOD", 10, 2},
                                 {"S", "stkfis", "GENTOP", 14, 4}};
    const Cells groups{{"A10", "A"}, {"A11", 2.0}, {"B11", "A1"}, {"A12", 3.0}, {"B12", "A2"}, {"B13", 25.0},
                       {"A15", "B"}, {"A16", 7.0}, {"B16", "A3"}, {"D19", 1500.75}};
    // The case without lines has to come last: it deletes the records of the fixture's dataset,
    // and nothing puts them back.
    const Case cases[] = {
        {"quotation lines in groups", quotation, false, groups},
        {"three lines at row 10: the summary at 14 lands on 15", invoice, false,
         with({{"D15", 1500.75}, {"E15", 150.0}}, threeLines)},
        {"another dataset's lines start a block below", withNotes, false,
         with({{"B13", "Teslim yeri depo"}, {"B14", "Vade 30 gün"}, {"D16", 1500.75}, {"E16", 150.0}}, threeLines)},
        {"no lines insert no row", invoice, true, with({{"D13", 1500.75}, {"E13", 150.0}})},
    };
    int belge = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM YRAPHARM");
        design(c.fields);
        // Field rows in the firm's table under the same code are not the shipped design's.
        db().exec("INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SAHA, DOSYA, YATAY, DIKEY) "
                  "VALUES (1, 'F_XLSFAT1', '01', 'F', NULL, 'EVRAKNO', 'stkfis', 5, 5)");
        if (c.emptyLines)
            while (!lines.isEmpty())
                lines.deleteRecord();
        // A file left by the previous case would raise the question whether to replace it, and the
        // check after the loop allows no message.
        QFile::remove(target(QStringLiteral("C1-A-12.xlsx")));
        dialogs.answerChoice(QString());
        printing::ExcelDokum(session(), request());
        EXPECT_EQ(written(target(QStringLiteral("C1-A-12.xlsx"))), c.cells);
        // Printing walks through the lines and leaves them on the first record with their controls
        // enabled again; an empty dataset reports 0.
        EXPECT_EQ(lines.recNo(), lines.isEmpty() ? 0 : 1);
        EXPECT_FALSE(lines.controlsDisabled());
        EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE WHERE FATNO = 77 AND DOCNAME = 'C1-A-12.xlsx'"), ++belge);
        db().exec("DELETE FROM YRAPHAR");
    }
    EXPECT_EQ(messages.takeTexts(), QStringList());
}

// Prints the same stock description with TEKSTOKACIKFRMT at "H" and then at "E". Text, wrapping
// and row height come out the same for both; the parameter decides whether the runs keep their
// font, size, bold and colour.
TEST_P(ExcelDokumTest, StockDescriptionsWrapInTheirCellsKeepingTheirFormatOnlyWhenTheFirmSaysSo)
{
    // Two paragraphs, the second with a bold, coloured piece. The size of 24 is in half points, as
    // RTF counts it, and comes back as 12 points.
    printing::RtfText text{{printing::RtfAlignment::Left, {{QStringLiteral("Paslanmaz "), {}}}},
                           {printing::RtfAlignment::Left,
                            {{QStringLiteral("M8"), {QStringLiteral("Arial"), 24, true, false, false, 0xFF0000}},
                             {QStringLiteral(" vida"), {}}}}};
    db().exec("DELETE FROM STOK");
    // A1 alone has a description. The lines A2 and A3 find no STOK row and still get a cell, with
    // an empty text.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, STOKDETAY) VALUES ('A1', 'Vida', :D)"),
              {{QStringLiteral("D"), printing::writeRtf(text)}});
    design({{"H", "stokharu", "XSTOKDETAY", 10, 1}});
    const QString path = target(QStringLiteral("C1-A-12.xlsx"));
    for (const char *keep : {"H", "E"}) {
        SCOPED_TRACE(keep);
        setParameter(QStringLiteral("TEKSTOKACIKFRMT"), QLatin1String(keep));
        QFile::remove(path);
        dialogs.answerChoice(QString());
        printing::ExcelDokum(session(), request());
        const printing::XlsxSheet sheet(path);
        EXPECT_EQ(written(path), (Cells{{"A10", "Paslanmaz \nM8 vida"}, {"A11", ""}, {"A12", ""}}));
        EXPECT_TRUE(sheet.wraps(QStringLiteral("A10")));
        // Two lines of text at 15 each and 10 over: a height of 40.
        EXPECT_EQ(sheet.rowHeight(10), 2 * 15.0 + 10);
        const QList<printing::TextRun> runs = sheet.runs(QStringLiteral("A10"));
        if (keep == std::string("H")) {
            ASSERT_EQ(runs.size(), 1);
            EXPECT_FALSE(runs[0].bold);
        } else {
            // The paragraph break belongs to the run before it, which leaves "Paslanmaz \n", "M8"
            // and " vida". The count is asserted first because the checks below index into the
            // list.
            ASSERT_EQ(runs.size(), 3);
            EXPECT_EQ(runs[0].text, QStringLiteral("Paslanmaz \n"));
            EXPECT_EQ(runs[1].text, QStringLiteral("M8"));
            EXPECT_TRUE(runs[1].bold);
            EXPECT_EQ(runs[1].font, QStringLiteral("Arial"));
            EXPECT_EQ(runs[1].points, 12.0);
            EXPECT_EQ(runs[1].color, 0xFF0000);
            EXPECT_FALSE(runs[2].bold);
        }
    }
}

// A case changes the request, the database or the header, and the run must then leave no file, no
// BELGE row and no disabled controls. ExcelDokum reports in two ways: message is the end of a text
// shown to the user, after which it returns, and error is the text of a UserError it throws.
TEST_P(ExcelDokumTest, AnOutputThatFailsLeavesNoFileAndNoRow)
{
    design({{"", "stkfis", "EVRAKNO", 2, 2}});
    struct Case
    {
        const char *what;
        std::function<void(ExcelDokumRequest &)> setUp;
        const char *message;
        const char *error;
    };
    const Case cases[] = {
        {"a cancelled chooser", [](ExcelDokumRequest &r) { r.chooser = [](auto &, auto &, auto &, auto *) {
             return std::optional<TemplateTarget>(); }; }, nullptr, nullptr},
        {"a header being edited", [this](ExcelDokumRequest &) {
             header.edit();
             header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("A-13"));
         }, "Önce kaydetmelisiniz.", nullptr},
        {"a missing template", [this](ExcelDokumRequest &) { setParameter(QStringLiteral("FATXLSSABLON"), QStringLiteral("yok.xlsx")); },
         "/sablon/yok.xlsx dosyası bulunamadı", nullptr},
        {"an old .xls template", [this](ExcelDokumRequest &) {
             // A copy of the good template under the other extension, so the refusal rests on the
             // name and not on the content.
             QFile::copy(templatePath(QStringLiteral("fatura.xlsx")), templatePath(QStringLiteral("eski.xls")));
             setParameter(QStringLiteral("FATXLSSABLON"), QStringLiteral("eski.xls"));
         }, "Şablon .xlsx veya .xlsm biçiminde olmalıdır; eski .xls şablonu Excel'de .xlsx olarak kaydediniz: eski.xls", nullptr},
        {"no design", [this](ExcelDokumRequest &) { db().exec("DELETE FROM YRAPHARM"); }, nullptr, "Mevcut dizayn yok"},
        {"a save that fails", [](ExcelDokumRequest &r) {
             r.openSheet = [](const QString &path) { return std::make_unique<FailingSheet>(path); };
         }, nullptr, "Diskte yer yok"},
        {"a field the lines lack", [this](ExcelDokumRequest &) { design({{"H", "stokharu", "BIRIM", 10, 1}}); }, nullptr,
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExcelDokumRequest r = request();
        c.setUp(r);
        try {
            printing::ExcelDokum(session(), r);
            EXPECT_EQ(c.error, nullptr) << "no error";
        } catch (const platform::UserError &e) {
            if (c.error) {
                EXPECT_EQ(e.text(), QString::fromUtf8(c.error));
            }
        } catch (const std::exception &) {
            EXPECT_EQ(c.error, nullptr);
        }
        const QStringList shown = messages.takeTexts();
        // The end is compared because the message about the missing template begins with the path
        // of the temporary directory.
        if (c.message)
            EXPECT_TRUE(shown.value(0).endsWith(QString::fromUtf8(c.message))) << qPrintable(shown.join(u'|'));
        else
            EXPECT_EQ(shown, QStringList());
        EXPECT_EQ(storeFiles(), QStringList());
        EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 0);
        EXPECT_FALSE(lines.controlsDisabled());
        // From here on the case's changes are undone, so the next one starts with a posted header,
        // a printable design and the good template.
        if (header.isEditing())
            header.cancel();
        db().exec("DELETE FROM YRAPHARM");
        design({{"", "stkfis", "EVRAKNO", 2, 2}});
        setParameter(QStringLiteral("FATXLSSABLON"), QStringLiteral("fatura.xlsx"));
    }
}

// The name offered is one a file can have, whatever the record put in it:
// a "/" or ":" of a number or code names no folder, and no blank is left
// at its ends.
TEST_P(ExcelDokumTest, TheOfferedNameHoldsOnlyWhatAFileNameCan)
{
    design({{"", "stkfis", "EVRAKNO", 2, 2}});
    // A character that a name cannot hold becomes a blank, and blanks at the ends go: " ..\C1:A-12
    // " turns into ".. C1 A-12". The dots stay, and a name with nothing to replace comes through
    // unchanged.
    const struct
    {
        const char *name;
        const char *offered;
    } cases[] = {
        {"120-A/7", "120-A 7"},
        {" ..\\C1:A-12 ", ".. C1 A-12"},
        {"C1-A-12", "C1-A-12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExcelDokumRequest r = request();
        r.cDefBelgeAdi = QString::fromUtf8(c.name);
        QString offered;
        // Returning no target ends the run once the name has been offered, so no workbook is
        // written.
        r.chooser = [&offered](auto &, auto &, const QString &name, auto *) {
            offered = name;
            return std::optional<TemplateTarget>();
        };
        printing::ExcelDokum(session(), r);
        EXPECT_EQ(offered, QString::fromUtf8(c.offered));
    }
}

TEST_P(ExcelDokumTest, AnExistingWorkbookIsReplacedOnlyWhenTheUserSaysSo)
{
    design({{"", "stkfis", "EVRAKNO", 2, 2}});
    QDir().mkpath(QFileInfo(target(QStringLiteral("x"))).path());
    QFile old(target(QStringLiteral("C1-A-12.xlsx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    // With "no" the run ends at the question: the old bytes stay, no row is stored, and no output
    // choice has to be scripted.
    messages.answer(answer::Hayir);
    printing::ExcelDokum(session(), request());
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TargetExists});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski"));
    old.close();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 0);

    messages.answer(answer::Evet);
    dialogs.answerChoice(QString());
    printing::ExcelDokum(session(), request());
    EXPECT_EQ(written(target(QStringLiteral("C1-A-12.xlsx"))), (Cells{{"B2", "A-12"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 1);
    EXPECT_EQ(storeFiles(), QStringList{"C1-A-12.xlsx"});
}

// A file the user agreed to write over stays as it was when the new
// workbook's row cannot be stored, and no half-done file is left beside it.
TEST_P(ExcelDokumTest, AFailedRegistrationKeepsTheFileTheUserAgreedToWriteOver)
{
    design({{"", "stkfis", "EVRAKNO", 2, 2}});
    QDir().mkpath(QFileInfo(target(QStringLiteral("x"))).path());
    QFile old(target(QStringLiteral("C1-A-12.xlsx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    // The store's table goes once the chooser has named the new workbook.
    ExcelDokumRequest r = request();
    // The capture copies the fixture's chooser before the assignment replaces it, so the new one
    // can wrap it.
    r.chooser = [this, choose = r.chooser](core::Session &s, const framework::ChooserRequest &c, const QString &name,
                                           QWidget *sender) {
        const std::optional<TemplateTarget> chosen = choose(s, c, name, sender);
        db().exec("ALTER TABLE BELGE RENAME TO BELGE_GITTI");
        return chosen;
    };
    messages.answer(answer::Evet);
    // An exception of any type is accepted. The macro does not end the test on failure, so the
    // table is renamed back even when nothing was thrown; the count below and the SetUp of later
    // tests need BELGE.
    EXPECT_ANY_THROW(printing::ExcelDokum(session(), r));
    db().exec("ALTER TABLE BELGE_GITTI RENAME TO BELGE");
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TargetExists});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski"));
    old.close();
    EXPECT_EQ(storeFiles(), QStringList{"C1-A-12.xlsx"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 0);
}

// The workbook is stored before it is mailed: rejecting the compose window leaves the BELGE row in
// place.
TEST_P(ExcelDokumTest, MailPutsTheWorkbookIntoTheComposeWindow)
{
    design({{"", "stkfis", "EVRAKNO", 2, 2}});
    dialogs.answerChoice(QStringLiteral("M"));
    bool seen = false;
    // Queued before the blocking call, the timer fires in the event loop of the modal compose
    // window, looks into it and rejects it so that ExcelDokum can return. The locals captured by
    // reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<messaging::MailComposeDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->toEdit->text(), QStringLiteral("ali@example.com"));
        ASSERT_EQ(dialog->attachmentList->count(), 1);
        EXPECT_EQ(dialog->attachmentList->item(0)->text(), QStringLiteral("C1-A-12.xlsx"));
        dialog->reject();
    });
    printing::ExcelDokum(session(), request());
    // The checks inside the lambda count only if the window was reached.
    EXPECT_TRUE(seen);
    ASSERT_EQ(dialogs.choices().size(), 1);
    EXPECT_EQ(dialogs.choices().first().caption, printing::messages::OutputCaption);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE WHERE DOCNAME = 'C1-A-12.xlsx'"), 1);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(ExcelDokumTest);
