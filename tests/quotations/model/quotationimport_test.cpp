/*
 * Runs quotation line imports end to end against a real database session and checks the lines, the
 * header total and the stock cards they leave behind. Each test pairs a sheet with a
 * semicolon-separated layout that gives every sheet column a field name by position. The sheet is
 * built in memory or read from a workbook on disk, and the import writes it into a freshly started
 * quotation. The fixture seeds one account and two cards, so a result can be traced to the sheet,
 * the card or a parameter.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/import/quotationimport.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/export/xlsxbook.h"
#include "platform/data/field.h"
#include "platform/usererror.h"
#include "printing/excel/workbookcells.h"
#include "tests/core/sessiontest.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quotations::ImportOutcome;
using quotations::QuotationDocument;
using quotations::QuotationImportSettings;
using quotations::parameters::MissingCards;

// Named: the unity build shares one file with the neighbours' helpers.
namespace quotationimport {

QString s(const char *text)
{
    // The literals hold Turkish letters, so they are decoded as UTF-8 and not as Latin-1.
    return QString::fromUtf8(text);
}

/// A sheet of text cells, the first row its heading.
printing::WorkbookCells sheetOf(const QList<QStringList> &rows)
{
    printing::WorkbookCells cells;
    // Sheet cells are numbered from 1 while the lists count from 0, so rows[1][0] becomes row 2,
    // column 1.
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            cells.add(static_cast<int>(r) + 1, static_cast<int>(c) + 1,
                      {.kind = printing::WorkbookCell::Kind::Text, .string = rows[r][c]});
    return cells;
}

/// A pump on its card at 100 TL a piece, a package card, the account 120.
class QuotationImport : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be asked
        // for here before the session and database are touched.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.DovKod1 = s("TL");
        f.DovKod2 = s("D");
        f.CarDecTeklif = 2;
        f.BFiyatDec = 2;
        // Deliberately different from the 18 on both seeded cards: a card that ends up with 20 can
        // only have taken it from this parameter.
        setParameter(s("KDV"), s("20"));
        db().exec(s("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M')"));
        db().exec(s("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, STOKTIPI, KDV, MARKA) VALUES "
                    "('POMPA', 'Pompa', 'ADET', 100, 'TL', 'M', 18, ''), ('SET', 'Pompa seti', 'TAKIM', 300, 'TL', 'P', 18, '')"));
        framework::setDialogService(&dialogs);
    }

    void TearDown() override
    {
        // The service points at a member of this fixture, so it is taken back before the fixture
        // is destroyed.
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    // Returns an unsaved quotation for account 120 standing on a blank first line. Both datasets
    // must be open before the header is appended, and the header exists before its account is set.
    std::unique_ptr<QuotationDocument> newQuotation()
    {
        auto doc = std::make_unique<QuotationDocument>(session(), s("Verilen"));
        doc->teklif.open();
        doc->tekhar.open();
        doc->teklif.append();
        doc->teklif.fieldByName(s("KODU")).setValue(s("120"));
        // Setting the account can already have opened the first line; a second append would leave
        // a stray blank one.
        if (doc->tekhar.isEmpty())
            doc->tekhar.append();
        return doc;
    }

    // By default a code without a card is left alone and existing cards are not updated, so tests
    // that expect card changes must say so.
    ImportOutcome run(QuotationDocument &doc, const printing::WorkbookReader &sheet, const char *layout,
                      MissingCards missing = MissingCards::Left, bool update = false)
    {
        return quotations::importQuotationLines(session(), doc, sheet, QuotationImportSettings{s(layout), missing, update});
    }

    /// The lines' codes in order.
    static QStringList codes(Dataset &lines)
    {
        // Walks the dataset itself and leaves it past the last line, so callers move to a line
        // again before reading fields.
        QStringList list;
        for (lines.first(); !lines.eof(); lines.next())
            list << lines.fieldByName(s("STOKKOD")).asString();
        return list;
    }

    QString card(const char *code, const char *column)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the code is
        // bound. With no such card the result is an empty string, which the tests read as "no
        // card".
        return db().scalar(s("SELECT %1 FROM STOK WHERE STOKKOD = :K").arg(QLatin1String(column)), {{s("K"), s(code)}}).toString();
    }

    int cards() { return db().scalar(s("SELECT COUNT(*) FROM STOK")).toInt(); }

    framework::ScriptedDialogs dialogs;
};

// A column after STOKKOD overrides what the stock gives the line; one before
// it is overwritten by the stock's price. STOKKOD reaches past column O.
TEST_P(QuotationImport, ColumnsAfterTheCodeOverrideTheStocksDefaults)
{
    QStringList padded;
    // Fifteen columns fill A to O, which puts STOKKOD in the sixteenth, P.
    for (int i = 0; i < 15; ++i)
        padded << s("SARTNAMENO");
    const struct
    {
        QString layout;
        QStringList row;
        double price;
    } cases[] = {
        {s("STOKKOD;MIKTAR;FIYAT"), {s("POMPA"), s("2"), s("75")}, 75},
        {s("FIYAT;STOKKOD;MIKTAR"), {s("75"), s("POMPA"), s("2")}, 100},
        {padded.join(u';') + s(";STOKKOD;MIKTAR;FIYAT"), QStringList(15, s("S-1")) + QStringList{s("POMPA"), s("2"), s("75")}, 75},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        auto doc = newQuotation();
        // Every heading cell holds the same word, so the columns can only be matched through the
        // layout, not through the heading.
        const printing::WorkbookCells sheet = sheetOf({QStringList(c.row.size(), s("Başlık")), c.row});
        ASSERT_EQ(run(*doc, sheet, c.layout.toUtf8().constData()), ImportOutcome::Imported);
        Dataset &lines = doc->tekhar;
        ASSERT_EQ(codes(lines), QStringList{s("POMPA")});
        // Collecting the codes ran to the end of the lines.
        lines.first();
        EXPECT_DOUBLE_EQ(lines.fieldByName(s("FIYAT")).asFloat(), c.price);
        EXPECT_DOUBLE_EQ(lines.fieldByName(s("MIKTAR")).asFloat(), 2);
        // No layout here has a unit column: ADET comes from the card.
        EXPECT_EQ(lines.fieldByName(s("BIRIM")).asString(), s("ADET"));
        // Two pieces at 75 make 150, at the card's price 200. With a single line the header total
        // on the next check is the same.
        EXPECT_DOUBLE_EQ(lines.fieldByName(s("TUTAR")).asFloat(), 2 * c.price);
        EXPECT_DOUBLE_EQ(doc->teklif.fieldByName(s("TOPTUTAR")).asFloat(), 2 * c.price);
    }
}

// "0", "-" and blank codes make no line and open no card; a heading alone
// makes no line, yet the header is being edited and totalled.
TEST_P(QuotationImport, RowsWithoutACodeAndAHeadingAloneMakeNoLine)
{
    // Counted first because the import below may both open and update cards; a card opened for "0"
    // or "-" would raise the number.
    const int before = cards();
    auto doc = newQuotation();
    const printing::WorkbookCells sheet = sheetOf({{s("KOD"), s("MIKTAR")},
                                                   {s("0"), s("1")},
                                                   {s("-"), s("1")},
                                                   {s("  "), s("1")},
                                                   {s("POMPA"), s("3")}});
    ASSERT_EQ(run(*doc, sheet, "STOKKOD;MIKTAR", MissingCards::Opened, true), ImportOutcome::Imported);
    EXPECT_EQ(codes(doc->tekhar), QStringList{s("POMPA")});
    EXPECT_EQ(cards(), before);

    auto empty = newQuotation();
    ASSERT_EQ(run(*empty, sheetOf({{s("KOD"), s("MIKTAR")}}), "STOKKOD;MIKTAR", MissingCards::Opened), ImportOutcome::Imported);
    // Both results are accepted: no line at all, or just the blank one newQuotation started with.
    EXPECT_TRUE(codes(empty->tekhar).isEmpty() || codes(empty->tekhar) == QStringList{QString()});
    EXPECT_TRUE(empty->teklif.isEditing());
    EXPECT_DOUBLE_EQ(empty->teklif.fieldByName(s("TOPTUTAR")).asFloat(), 0);
}

// A code without a card: "İşlemi İptal Et" writes nothing at all (not even
// the update of an earlier row's card), "Stok Kartı Açılsın" opens the card
// with the quotation's default VAT, any other value leaves the cards alone.
TEST_P(QuotationImport, ACodeWithoutACardIsRefusedOpenedOrLeft)
{
    // FIYAT is the line's price and SATFIYAT the card's, so the two columns hold different numbers
    // to tell them apart. The known code stands before the unknown one, so a refusal that came too
    // late would already have changed POMPA.
    const printing::WorkbookCells sheet = sheetOf({{s("KOD"), s("AD"), s("FIYAT"), s("SATFIYAT")},
                                                   {s("POMPA"), s("Yeni pompa adı"), s("80"), s("110")},
                                                   {s("YENI-1"), s("Yeni ürün"), s("40"), s("55")}});
    const char *layout = "STOKKOD;STOKADI;FIYAT;SATFIYAT";
    {
        // The three blocks share one database and only the last changes cards, so it has to stay
        // last: once YENI-1 has a card, the other two would no longer meet a missing code.
        auto doc = newQuotation();
        EXPECT_EQ(run(*doc, sheet, layout, MissingCards::Refused, true), ImportOutcome::Refused);
        EXPECT_EQ(card("POMPA", "CINSI"), s("Pompa"));
        EXPECT_TRUE(card("YENI-1", "STOKKOD").isEmpty());
        // Asks for the code and not for an empty list, since the blank starting line may still be
        // there.
        EXPECT_FALSE(codes(doc->tekhar).contains(s("POMPA")));
    }
    {
        auto doc = newQuotation();
        EXPECT_EQ(run(*doc, sheet, layout, MissingCards::Left, false), ImportOutcome::Imported);
        EXPECT_TRUE(card("YENI-1", "STOKKOD").isEmpty());
        // With updating off, the new name in the sheet does not reach the existing card.
        EXPECT_EQ(card("POMPA", "CINSI"), s("Pompa"));
    }
    {
        auto doc = newQuotation();
        EXPECT_EQ(run(*doc, sheet, layout, MissingCards::Opened, true), ImportOutcome::Imported);
        EXPECT_EQ(card("POMPA", "CINSI"), s("Yeni pompa adı"));
        EXPECT_DOUBLE_EQ(card("POMPA", "SATFIYAT").toDouble(), 110);
        EXPECT_EQ(card("YENI-1", "CINSI"), s("Yeni ürün"));
        // The sheet gives no unit, kind or currency, so these four values are what a newly opened
        // card is given by default.
        EXPECT_EQ(card("YENI-1", "BIRIM"), s("ADET"));
        EXPECT_EQ(card("YENI-1", "STOKTIPI"), s("M"));
        EXPECT_EQ(card("YENI-1", "SATPCNS"), s("TL"));
        EXPECT_EQ(card("YENI-1", "GIRPCNS"), s("TL"));
        EXPECT_DOUBLE_EQ(card("YENI-1", "SATFIYAT").toDouble(), 55);
        EXPECT_DOUBLE_EQ(card("YENI-1", "KDV").toDouble(), 20);
        // An exact match, so the blank starting line must have gone as well.
        EXPECT_EQ(codes(doc->tekhar), (QStringList{s("POMPA"), s("YENI-1")}));
        Dataset &lines = doc->tekhar;
        lines.last();
        EXPECT_EQ(lines.fieldByName(s("BIRIM")).asString(), s("ADET"));
        // The line takes 40 from FIYAT although its new card sells at 55.
        EXPECT_DOUBLE_EQ(lines.fieldByName(s("FIYAT")).asFloat(), 40);
    }
}

// Refreshing the cards from the sheet keeps a package card a package.
TEST_P(QuotationImport, AnUpdatedCardKeepsItsKind)
{
    auto doc = newQuotation();
    const printing::WorkbookCells sheet = sheetOf({{s("KOD"), s("AD"), s("MARKA")}, {s("SET"), s("Set adı"), s("Marka A")}});
    // The card exists, so the missing-card choice plays no part; only the update flag makes the
    // import write to it.
    ASSERT_EQ(run(*doc, sheet, "STOKKOD;STOKADI;MARKA", MissingCards::Left, true), ImportOutcome::Imported);
    EXPECT_EQ(card("SET", "CINSI"), s("Set adı"));
    EXPECT_EQ(card("SET", "MARKA"), s("Marka A"));
    EXPECT_EQ(card("SET", "STOKTIPI"), s("P"));
}

// A layout name that is neither a line field nor a stock-card name, a
// layout without STOKKOD and a number column holding a text are refused
// before anything is written.
TEST_P(QuotationImport, AWrongLayoutOrCellWritesNothing)
{
    // One sheet serves all three layouts: the first names an unknown field, the second lacks the
    // code, and the third reads "on iki" as a quantity.
    const printing::WorkbookCells sheet = sheetOf({{s("KOD"), s("X")}, {s("POMPA"), s("on iki")}});
    for (const char *layout : {"STOKKOD;YOKALAN", "MIKTAR;FIYAT", "STOKKOD;MIKTAR"}) {
        SCOPED_TRACE(layout);
        auto doc = newQuotation();
        EXPECT_THROW(run(*doc, sheet, layout, MissingCards::Left, true), platform::UserError);
        EXPECT_FALSE(codes(doc->tekhar).contains(s("POMPA")));
    }
}

// The same sheet read from an .xls and an .xlsx makes the same lines.
TEST_P(QuotationImport, TheSameSheetAsXlsAndXlsxMakesTheSameLines)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(s("teklif.xlsx"));
    {
        // The block ends the book's life before the file is opened again for reading.
        framework::XlsxBook book(xlsx);
        const QStringList heads{s("STOKKOD"), s("STOKADI"), s("MIKTAR"), s("FIYAT"), s("TESLİM")};
        // This writer counts rows and columns from 0, unlike the cells built by sheetOf.
        for (int column = 0; column < heads.size(); ++column)
            book.writeText(0, column, heads[column]);
        book.writeText(1, 0, s("STK-001"));
        book.writeText(1, 1, s("Vida M8 çelik"));
        book.writeNumber(1, 2, 12);
        book.writeNumber(1, 3, 3.75);
        // A code stored as a number has to come back as the plain text "12345", which the card
        // lookup below relies on.
        book.writeNumber(2, 0, 12345);
        book.writeText(2, 1, s("Şerit ğüşıöç ÇĞİÖŞÜ"));
        book.writeNumber(2, 2, 2.5);
        book.writeNumber(2, 3, 1234.5);
        // Row 3 stays empty and this row has "-" for a code, so the sheet yields two lines out of
        // four rows below the heading.
        book.writeText(4, 0, s("-"));
        book.writeText(4, 3, s("12,50"));
        book.save();
    }
    QList<QStringList> imported;
    // The stored .xls must hold the same data as the book written above; a change to one needs the
    // same change in the other.
    for (const QString &path : {vexa::testing::testPath("printingFixtureDir", u"teklif.xls"), xlsx}) {
        SCOPED_TRACE(path.toStdString());
        const printing::WorkbookOpening opened = printing::openWorkbook(path);
        ASSERT_TRUE(opened.sheet) << opened.error.toStdString();
        auto doc = newQuotation();
        ASSERT_EQ(run(*doc, *opened.sheet, "STOKKOD;STOKADI;MIKTAR;FIYAT", MissingCards::Opened), ImportOutcome::Imported);
        QStringList lines;
        Dataset &l = doc->tekhar;
        // Fields are compared as text, so a difference in how a number is read or formatted shows
        // up too.
        for (l.first(); !l.eof(); l.next())
            lines << QStringLiteral("%1 %2 %3 %4").arg(l.fieldByName(s("STOKKOD")).asString(), l.fieldByName(s("MIKTAR")).asString(),
                                          l.fieldByName(s("FIYAT")).asString(), l.fieldByName(s("BIRIM")).asString());
        imported << lines;
        EXPECT_EQ(card("12345", "CINSI"), s("Şerit ğüşıöç ÇĞİÖŞÜ"));
        // Removes the cards this pass opened, so the second file also meets missing codes and
        // takes the same path through the import.
        db().exec(s("DELETE FROM STOK WHERE STOKKOD IN ('STK-001', '12345')"));
    }
    ASSERT_EQ(imported.size(), 2);
    // Without this count, two equally empty results would pass the comparison.
    EXPECT_EQ(imported[0].size(), 2);
    EXPECT_EQ(imported[0], imported[1]);
}

// Parameterised tests run only once instantiated; this runs the ones above for the backends the
// macro supplies.
VEXA_INSTANTIATE_BACKENDS(QuotationImport);

} // namespace quotationimport
