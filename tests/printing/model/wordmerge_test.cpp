/*
 * Merges Word templates built in code with in-memory datasets and checks the documents that
 * result. SetUp fills the datasets, data() hands over their addresses, and merge() opens the
 * template at path(), fills it and saves it over itself; part() and expectGolden() then read the
 * saved file back. A test therefore writes its template before merge() and has to write it again
 * before another merge. Names in the templates have the form dataset__FIELD, and a bookmark may
 * add a tail after a further double underscore. The JPEG header test at the end needs no document.
 */
#include "printing/word/wordmerge.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "printing/text/rtfwriter.h"
#include "printing/word/docxdocument.h"
#include "printing/word/jpegpicture.h"
#include "printing/word/wordmessages.h"
#include "tests/printing/docxfixture.h"
#include "tests/printing/golden.h"
#include "tests/printing/xlsxfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;
using printing::DocxDocument;
using printing::WordMergeData;
namespace docx = vexa::testing::docx;

namespace {

// Two run formats that share neither font nor style, so a golden file shows which run of the
// template a merged value took its format from.
const QString Bold = QStringLiteral("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:b/>");
const QString Italic
    = QStringLiteral("<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/><w:i/><w:color w:val=\"C00000\"/>");

/// The headers of a JPEG of `width` by `height` pixels at 72 dots per inch.
QByteArray jpeg(int width, int height)
{
    // The height goes in before the width, each as two bytes with the high one first: 640 becomes
    // 02 80. A side must therefore fit in 16 bits.
    QByteArray data = QByteArray::fromHex("FFD8FFE000104A46494600010101004800480000FFC0000B08");
    for (int v : {height, width})
        data += char(v >> 8), data += char(v & 0xFF);
    return data + QByteArray::fromHex("01011100FFD9");
}

// Holds the datasets and the folder of one test. GoogleTest makes a new object for each test, so
// edits to the records or to the template do not carry over.
class WordMergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.addField(QStringLiteral("CINSI"), FieldType::Text, 50);
        // The display format decides how a merged number looks: 1250.5 comes out as 1.250,50 in
        // the line table.
        lines.addField(QStringLiteral("MIKTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        lines.addField(QStringLiteral("ACIKLAMA"), FieldType::Memo);
        lines.open();
        // Two paragraphs, the first of two runs in different formats. A memo cell has to turn them
        // into two paragraphs of its own, which the line table test reads as "Paslanmaz M8|ikinci
        // satır".
        const printing::RtfText description{
            {printing::RtfAlignment::Left,
             {{QStringLiteral("Paslanmaz "), {}},
              {QStringLiteral("M8"), {QStringLiteral("Arial"), 24, true, false, false, 0xFF0000}}}},
            {printing::RtfAlignment::Left, {{QStringLiteral("ikinci satır"), {}}}}};
        // The third name contains characters that XML reserves, so it comes back intact only if
        // the merge escapes what it inserts.
        const std::tuple<const char *, const char *, double> rows[]
            = {{"A1", "Vida", 1250.5}, {"A2", "Somun", 3}, {"A3", "Pul & <conta>", 4}};
        for (const auto &[code, name, quantity] : rows) {
            lines.append();
            lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(code));
            lines.fieldByName(QStringLiteral("CINSI")).setValue(QString::fromUtf8(name));
            lines.fieldByName(QStringLiteral("MIKTAR")).setValue(quantity);
            lines.fieldByName(QStringLiteral("ACIKLAMA")).setValue(printing::writeRtf(description));
            lines.post();
        }
        lines.first();
        // Both sets get the same field, but only one receives a record. That separates a table
        // whose dataset is empty from a table filled by a single line.
        for (platform::MemoryDataset *set : {&none, &one}) {
            set->addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
            set->open();
        }
        one.append();
        one.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("TEK"));
        one.post();

        header.addField(QStringLiteral("FISNO"), FieldType::Float);
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        header.addField(QStringLiteral("GENTOP"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.00"));
        header.addField(QStringLiteral("ARATUTAR"), FieldType::Float);
        header.addField(QStringLiteral("NOTLAR"), FieldType::Memo);
        header.open();
        header.append();
        header.fieldByName(QStringLiteral("FISNO")).setValue(77);
        header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("T-12"));
        header.fieldByName(QStringLiteral("GENTOP")).setValue(12345.5);
        header.fieldByName(QStringLiteral("ARATUTAR")).setValue(1234.56);
        header.fieldByName(QStringLiteral("NOTLAR")).setValue(printing::writeRtf(description));
        header.post();
        account.addField(QStringLiteral("FIRMA"), FieldType::Text, 60);
        account.open();
        account.append();
        account.fieldByName(QStringLiteral("FIRMA")).setValue(QStringLiteral("Akın Ticaret"));
        account.post();
    }

    // Passes the addresses of the fixture's datasets, so the result must not be used after the
    // test object is gone. The name Tekhar differs in case from the tekhar__ placeholders in the
    // templates, which means the merge has to match dataset names without regard to case.
    WordMergeData data(bool keepTextFormat = false)
    {
        WordMergeData d;
        d.datasets = {{QStringLiteral("teklif"), &header},
                      {QStringLiteral("Tekhar"), &lines},
                      {QStringLiteral("kart"), &account},
                      {QStringLiteral("bos"), &none},
                      {QStringLiteral("tek"), &one}};
        d.keepTextFormat = keepTextFormat;
        d.lineNumberPrefix = QStringLiteral("No ");
        return d;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("teklif.docx")); }

    // Reads and writes the same path, so the template is gone once this returns. If mergeDocument
    // throws, save is not reached and the error passes on to the test.
    void merge(const WordMergeData &d)
    {
        DocxDocument document(path());
        printing::mergeDocument(d, document);
        document.save(path());
    }

    // Reads from the saved file and not from a document in memory, so it shows what save() wrote.
    // The XML is normalised first, as the golden file comparison works on plain text.
    QString part(const QString &name) const
    {
        return vexa::testing::normalisedXml(vexa::testing::zipPart(path(), name));
    }

    /// The document's body against its golden file; a difference leaves
    /// the body written beside the tests' working folder.
    void expectGolden(const QString &golden) const
    {
        const QString actual = part(QStringLiteral("word/document.xml"));
        const QString expected = QString::fromUtf8(vexa::testing::goldenFile(QStringLiteral("word/") + golden));
        // The body is written out only when it differs. A file that cannot be opened is passed
        // over, because the expectation below reports the difference in either case.
        if (actual != expected) {
            QFile out(QDir::current().filePath(golden + QStringLiteral(".actual")));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
        }
        EXPECT_EQ(actual, expected) << qPrintable(golden);
    }

    platform::MemoryDataset lines;
    platform::MemoryDataset none;
    platform::MemoryDataset one;
    platform::MemoryDataset header;
    platform::MemoryDataset account;
    // QTemporaryDir deletes the folder with the fixture, taking the merged document with it; that
    // is why expectGolden leaves its copy elsewhere.
    QTemporaryDir m_dir;
};

TEST_F(WordMergeTest, BookmarksTakeTheirValuesAndNoneIsLeft)
{
    const QString body
        = docx::paragraph(docx::run(QStringLiteral("Teklif no: "))
                          + docx::bookmark(1, QStringLiteral("teklif__EVRAKNO")) + docx::run(QStringLiteral("."), Bold))
          // The same field twice, told apart by their tails; a float in its display format.
          + docx::paragraph(docx::run(QStringLiteral("Toplam "), Bold)
                            + docx::bookmark(2, QStringLiteral("teklif__GENTOP__1")) + docx::run(QStringLiteral(" / "))
                            + docx::bookmark(3, QStringLiteral("teklif__GENTOP__2")))
          // A dataset the caller did not name, and a bookmark of no dataset at all.
          + docx::paragraph(docx::run(QStringLiteral("Yok:")) + docx::bookmark(4, QStringLiteral("yok__FIRMA"))
                            + docx::bookmark(5, QStringLiteral("_GoBack")))
          // A bookmark over text: the value takes the text's place and its format.
          + docx::paragraph(
              docx::bookmark(6, QStringLiteral("kart__FIRMA"),
                             docx::run(QStringLiteral("Firma "), Italic) + docx::run(QStringLiteral("adı"))))
          + docx::paragraph(docx::bookmark(7, QStringLiteral("teklif__PARAYAZTL")) + docx::run(QStringLiteral(" | "))
                            + docx::bookmark(8, QStringLiteral("teklif__PARAYAZSTERLIN__x")))
          + docx::paragraph(docx::bookmark(9, QStringLiteral("teklif__NOTLAR")))
          // Between two blocks: at the start of the paragraph that follows.
          + docx::bookmark(10, QStringLiteral("teklif__FISNO"))
          + docx::paragraph(docx::run(QStringLiteral(" numaralı")));
    // The same template is merged with keepTextFormat off and on, and the two results have a
    // golden file each.
    const struct
    {
        bool keepTextFormat;
        const char *golden;
    } cases[] = {{false, "bookmarks.xml"}, {true, "bookmarks-formatted.xml"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        // Written anew for each case because the merge before it saved over the template and
        // removed its bookmarks. The last argument becomes the page header, so bookmark 11 shows
        // that header1.xml is merged as well as the body.
        vexa::testing::writeDocx(path(), body,
                                 docx::paragraph(docx::run(QStringLiteral("Teklif "))
                                                 + docx::bookmark(11, QStringLiteral("teklif__EVRAKNO__ust"))));
        merge(data(c.keepTextFormat));
        expectGolden(QLatin1String(c.golden));
        const QString headerPart = part(QStringLiteral("word/header1.xml"));
        EXPECT_TRUE(headerPart.contains(QStringLiteral(">T-12<"))) << qPrintable(headerPart);
        // The shared start of the element names catches both the start and the end marks. It also
        // covers the bookmarks that got no value, yok__FIRMA and _GoBack, which have to go too.
        for (const QString &xml : {part(QStringLiteral("word/document.xml")), headerPart})
            EXPECT_FALSE(xml.contains(QStringLiteral("w:bookmark")));
    }
}

TEST_F(WordMergeTest, LineTablesRepeatTheirTemplateRowsOncePerRecord)
{
    // The heading text itself contains a placeholder. It must survive unchanged, because the first
    // row of a table is not a template row.
    const QString heading = docx::run(QStringLiteral("Başlık tekhar__CINSI"));
    const QString body
        // One template row over three lines: rows 2 to 4, numbered after the prefix;
        // a cell without a placeholder is copied as it is.
        = docx::table(
              {{heading, docx::run(QStringLiteral("Kod")), docx::run(QStringLiteral("Miktar")), QString()},
               {docx::run(QStringLiteral("tekhar__DETSIRA")), docx::run(QStringLiteral("tekhar__STOKKOD"), Bold),
                docx::run(QStringLiteral("tekhar__MIKTAR")), docx::run(QStringLiteral("sabit"))}})
          // Placeholders starting in column 2: not a line table.
          + docx::table(
              {{heading, heading}, {docx::run(QStringLiteral("x")), docx::run(QStringLiteral("tekhar__STOKKOD"))}})
          // Two placeholders in one cell, each in its own font; a memo as its text.
          + docx::table({{heading, heading},
                         {docx::run(QStringLiteral("tekhar__STOKKOD"), Bold) + docx::run(QStringLiteral(";"))
                              + docx::run(QStringLiteral("tekhar__CINSI"), Italic),
                          docx::run(QStringLiteral("tekhar__ACIKLAMA"))}})
          // No record keeps the template row, emptied; one record fills it.
          + docx::table({{heading}, {docx::run(QStringLiteral("bos__STOKKOD"))}})
          + docx::table({{heading}, {docx::run(QStringLiteral("tek__STOKKOD"))}})
          // A block of two rows numbers its lines, not its rows.
          + docx::table({{heading, heading},
                         {docx::run(QStringLiteral("tekhar__DETSIRA")), docx::run(QStringLiteral("tekhar__STOKKOD"))},
                         {docx::run(QStringLiteral("tekhar__CINSI")), docx::run(QStringLiteral("tekhar__yok"))}})
          // A dataset the caller did not name.
          + docx::table({{heading}, {docx::run(QStringLiteral("yok__STOKKOD"))}});
    vexa::testing::writeDocx(path(), body);
    // Puts the cursor in the middle of the three records. The merge still has to start from the
    // first one, and must come back to record 2 when it is done.
    lines.setRecNo(2);
    merge(data());
    expectGolden(QStringLiteral("lines.xml"));
    EXPECT_EQ(lines.recNo(), 2);

    DocxDocument filled(path());
    // Joins the runs of a paragraph and puts a bar between paragraphs, so one string shows both
    // the text and the paragraph breaks of a cell. Table, row and column count from 0 here.
    const auto text = [&](int t, int r, int c) {
        QStringList paragraphs;
        for (const printing::WordParagraph &p : filled.cellText(t, r, c)) {
            QString s;
            for (const printing::WordRun &run : p)
                s += run.text;
            paragraphs << s;
        }
        return paragraphs.join(u'|');
    };
    ASSERT_EQ(filled.tableCount(), 7);
    // One heading row and one copy of the template row for each of the three records.
    EXPECT_EQ(filled.rowCount(0), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(text(0, r, 0), QStringLiteral("No %1").arg(r));
    EXPECT_EQ(text(0, 1, 2), QStringLiteral("1.250,50"));
    EXPECT_EQ(text(0, 3, 3), QStringLiteral("sabit"));
    EXPECT_EQ(text(0, 0, 0), QStringLiteral("Başlık tekhar__CINSI"));
    EXPECT_EQ(text(1, 1, 1), QStringLiteral("tekhar__STOKKOD"));
    // The cell's placeholders had a semicolon between them in the template; filled, they stand in
    // two paragraphs and the semicolon is gone.
    EXPECT_EQ(text(2, 3, 0), QStringLiteral("A3|Pul & <conta>"));
    // Asserted, not just expected, since the lines below index into the second paragraph and would
    // run past the end of a shorter list.
    ASSERT_EQ(filled.cellText(2, 3, 0).size(), 2);
    EXPECT_EQ(filled.cellText(2, 3, 0)[0][0].font.bold, true);
    EXPECT_EQ(filled.cellText(2, 3, 0)[1][0].font.italic, true);
    EXPECT_EQ(filled.cellText(2, 3, 0)[1][0].font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(text(2, 1, 1), QStringLiteral("Paslanmaz M8|ikinci satır"));
    EXPECT_EQ(filled.rowCount(3), 2);
    EXPECT_EQ(text(3, 1, 0), QString());
    EXPECT_EQ(filled.rowCount(4), 2);
    EXPECT_EQ(text(4, 1, 0), QStringLiteral("TEK"));
    // The heading and three copies of a block of two rows make 1 + 3 * 2 = 7. The numbered rows
    // are therefore 1, 3 and 5, holding No 1 to No 3.
    EXPECT_EQ(filled.rowCount(5), 7);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(text(5, 1 + 2 * line, 0), QStringLiteral("No %1").arg(line + 1));
}

TEST_F(WordMergeTest, PicturesOfTheLinesStocksAreStoredOnceEach)
{
    vexa::testing::writeDocx(
        path(), docx::table({{docx::run(QStringLiteral("Resim"))}, {docx::run(QStringLiteral("Tekhar__TEKRESIM"))}}));
    const QByteArray small = jpeg(32, 16);
    const QByteArray wide = jpeg(720, 72);
    QStringList asked;
    WordMergeData d = data();
    // The callback captures local variables by reference, so they have to outlive merge(d). Its
    // answer leaves out codes without a picture, and jpegPicture may be dereferenced at once
    // because both headers are well formed.
    d.stockPictures = [&](const QStringList &codes) {
        asked = codes;
        return QHash<QString, printing::WordPicture>{
            {QStringLiteral("A1"), *printing::jpegPicture(QStringLiteral("/b/a1.jpg"), small)},
            {QStringLiteral("A3"), *printing::jpegPicture(QStringLiteral("/b/a3.jpg"), wide)}};
    };
    // The first line's picture again on the second.
    lines.setRecNo(2);
    lines.edit();
    lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("A1"));
    lines.post();
    merge(d);
    // The codes are asked for in record order with repeats kept, one per line. Storing a picture
    // once is settled later: two lines show A1, yet the document ends up with two media parts, not
    // three.
    EXPECT_EQ(asked, (QStringList{"A1", "A1", "A3"}));
    expectGolden(QStringLiteral("pictures.xml"));
    const QStringList parts = vexa::testing::workbookParts(path());
    EXPECT_EQ(parts.filter(QStringLiteral("word/media/")),
              (QStringList{"word/media/resim1.jpeg", "word/media/resim2.jpeg"}));
    EXPECT_EQ(vexa::testing::zipPart(path(), QStringLiteral("word/media/resim1.jpeg")), small);
    EXPECT_TRUE(part(QStringLiteral("word/_rels/document.xml.rels"))
                    .contains(QStringLiteral(
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/resim1.jpeg\"")));
    EXPECT_TRUE(part(QStringLiteral("[Content_Types].xml"))
                    .contains(QStringLiteral("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\" />")));
}

TEST_F(WordMergeTest, TemplatesTheMergeCannotFillAreRefused)
{
    // The first template has two rows and its error names row 3 of table 1. The other two use the
    // dataset kart, which has FIRMA as its only field, so ARATUTAR and STOKKOD cannot be found
    // there.
    const struct
    {
        const char *what;
        QString body;
        QString error;
    } cases[] = {
        {"a table too short for a second dataset",
         docx::table({{docx::run(QStringLiteral("x"))}, {docx::run(QStringLiteral("tek__STOKKOD;tekhar__STOKKOD"))}}),
         printing::messages::NoSuchRow.arg(1).arg(3)},
        {"an amount in words without ARATUTAR", docx::paragraph(docx::bookmark(1, QStringLiteral("kart__PARAYAZTL"))),
         printing::messages::NoSuchField.arg(QStringLiteral("kart"), QStringLiteral("ARATUTAR"))},
        {"a picture without stock codes",
         docx::table({{docx::run(QStringLiteral("x"))}, {docx::run(QStringLiteral("kart__TEKRESIM"))}}),
         printing::messages::NoSuchField.arg(QStringLiteral("kart"), QStringLiteral("STOKKOD"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        vexa::testing::writeDocx(path(), c.body);
        // Reaching ADD_FAILURE means that the merge raised nothing; without it such a case would
        // pass unnoticed.
        try {
            merge(data());
            ADD_FAILURE() << "no error";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
    // Replaces the last template with text that is not a zip. The file has to be closed before
    // DocxDocument reads it, or the bytes could still sit in the buffer.
    QFile notZip(path());
    ASSERT_TRUE(notZip.open(QIODevice::WriteOnly));
    notZip.write("{\\rtf1 eski bir Word belgesi}");
    notZip.close();
    try {
        // The constructor itself refuses the file, so no merge is needed to get the error.
        DocxDocument document(path());
        ADD_FAILURE() << "no error";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), printing::messages::DocumentUnreadable + path());
    }
}

TEST(JpegPictureTest, SizeAndResolutionComeFromTheHeaders)
{
    const std::optional<printing::WordPicture> p = printing::jpegPicture(QStringLiteral("a.jpg"), jpeg(640, 480));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 640);
    EXPECT_EQ(p->height, 480);
    EXPECT_EQ(p->dpiX, 72);
    // Three refusals: a file of another format, a width of zero, and headers that stop too early.
    // The height and width come after 25 bytes, so the first 12 do not reach them.
    EXPECT_FALSE(printing::jpegPicture(QStringLiteral("a.jpg"), QByteArray("\x89PNG\r\n", 6)));
    EXPECT_FALSE(printing::jpegPicture(QStringLiteral("a.jpg"), jpeg(0, 480)));
    EXPECT_FALSE(printing::jpegPicture(QStringLiteral("a.jpg"), jpeg(640, 480).left(12)));
}

} // namespace
