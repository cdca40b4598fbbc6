// The e-archive invoice: the invoice writer's e-archive variant, golden
// invoices checked by the published schema and by the rules of e-archive
// documents, its own parameters, the refusals it shares with the e-invoice
// and the staged file.
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/einvoice/invoicexml.h"
#include "edocuments/ubl/schematroncheck.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/usererror.h"
#include "tests/edocuments/einvoice/einvoicefixture.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::testing;
using namespace Qt::StringLiterals;

namespace earchive_test {

/// The lines from the one that holds `from` to the one that holds `to`.
QStringList linesBetween(const QByteArray &document, const QString &from, const QString &to)
{
    // Writers end each line with CR LF, so splitting on the pair leaves no stray CR in the strings
    // compared. Collection starts at the first line holding `from`, and that same line is already
    // tested for `to`, so one line holding both is returned alone. Without `from` the list is
    // empty; without `to` it runs to the document's end.
    const QStringList lines = QString::fromUtf8(document).split(u"\r\n"_s);
    QStringList found;
    for (const QString &line : lines) {
        if (found.isEmpty() && !line.contains(from))
            continue;
        found << line;
        if (line.contains(to))
            break;
    }
    return found;
}

// Adds the e-archive's buyers to the shared fixture and builds documents through
// archiveInvoiceDocument. The session, the database and the codes come from the base class.
class EArchiveDocument : public EInvoiceFixture
{
protected:
    void SetUp() override
    {
        EInvoiceFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the updates touch the database.
        if (IsSkipped())
            return;
        // Account 120 gets a usable address and 121 one of spaces only. The mail note's test
        // relies on both, and on 122 staying as the base fixture leaves it.
        exec("UPDATE KART SET EAMAIL = 'fatura@temel.example.com' WHERE KODU = '120'");
        exec("UPDATE KART SET EAMAIL = '   ' WHERE KODU = '121'");
        // An e-archive invoice names a foreign buyer by the tax number the
        // administration gives foreigners.
        exec("UPDATE KART SET VNUMARA = '2222222222' WHERE KODU = '320'");
    }

    // Builds an invoice that is already stored. A UUID in text form has 36 characters, 32 hex
    // digits and 4 hyphens. Tests that expect a warning or a refusal call archiveInvoiceDocument
    // themselves, because a warning fails the test here.
    QByteArray build(double fisno)
    {
        const edocuments::InvoiceDocument document = edocuments::archiveInvoiceDocument(session(), fisno, codes);
        EXPECT_EQ(document.uuid.size(), 36);
        EXPECT_EQ(document.warnings, QStringList());
        return document.bytes;
    }
    // Stores and builds in one step. A test that must change a column in between calls write and
    // then the overload above.
    QByteArray build(const TestInvoice &invoice)
    {
        write(invoice);
        return build(invoice.fisno);
    }
};

const TestLine Vida{.stock = "VIDA", .quantity = 10, .price = 2.5};

// One invoice and the golden file it must equal; `name` is the file's name without its extension,
// both in the golden folder and in the temporary one.
struct Golden
{
    const char *name;
    TestInvoice invoice;
    /// STKFIS.EFTEVKOD.
    const char *withholdingCode = "";
};

// The invoices share one database within the test, so each has its own FISNO. In the withholding
// one 10 x 100 makes 1000, with 200 of VAT at 20 %. In the euro one the lines come to 200 and,
// after 10 % off 22.50, to 20.25.
QList<Golden> goldenInvoices()
{
    return {
        {"earsiv-eposta",
         {.fisno = 1, .references = true, .lines = {Vida, {.stock = "SOMUN", .quantity = 4, .price = 12.75, .unit = "KG"}}}},
        {"earsiv-epostasiz",
         {.fisno = 2, .account = "121", .lines = {{.stock = "VIDA", .quantity = 10, .price = 5, .discount = 10}}}},
        {"earsiv-tevkifat",
         {.fisno = 3, .eType = "TEVKIFAT", .paidPart = 3, .parts = 10, .lines = {{.stock = "KABLO", .quantity = 10, .price = 100}}},
         "603"},
        {"earsiv-ihracat",
         {.fisno = 4,
          .account = "320",
          .lines = {{.stock = "VIDA", .quantity = 100, .price = 0.8, .exported = true},
                    {.stock = "SOMUN", .quantity = 50, .price = 1.1, .exported = true}}}},
        {"earsiv-euro",
         {.fisno = 5,
          .account = "121",
          .currency = "E",
          .eCurrency = "EUR",
          .lines = {{.stock = "VIDA", .quantity = 2, .price = 100, .currency = "E", .rate = 38.25},
                    {.stock = "SOMUN", .quantity = 3, .price = 7.5, .discount = 10, .currency = "E", .rate = 38.25}}}},
    };
}

// Every kind of e-archive invoice against its golden file byte for byte, the
// schema and the administration's rules for e-archive documents (one run of
// Saxon over them all), with the forms that set it apart from the e-invoice.
TEST_P(EArchiveDocument, TheGoldenInvoicesAreWrittenByteForByteAndPassTheSchemaAndTheRules)
{
    QTemporaryDir work;
    QStringList written;
    // With this variable set, the present output replaces the golden files first, so the byte
    // comparison below then compares the output with itself. The schema and the rules still judge
    // it.
    const bool rewrite = qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN");
    for (const Golden &golden : goldenInvoices()) {
        SCOPED_TRACE(golden.name);
        write(golden.invoice);
        // The code is set after write, since the row must exist, and before build reads it.
        // Invoices without a withholding code get an empty string.
        db().exec(u"UPDATE STKFIS SET EFTEVKOD = :K WHERE FISNO = :F"_s,
                  {{u"K"_s, QString::fromUtf8(golden.withholdingCode)}, {u"F"_s, golden.invoice.fisno}});
        // A byte comparison needs the same UUID in every run, so the document passes through
        // withFixedUuid before it is compared or stored.
        const QByteArray document = withFixedUuid(build(golden.invoice.fisno));
        const QString goldenPath = testPath("testSourceDir", u"einvoice/golden/%1.xml"_s.arg(QLatin1String(golden.name)));
        if (rewrite) {
            // The file closes at the end of this block, which flushes it before readFile opens the
            // same path below.
            QFile file(goldenPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(document);
        }
        EXPECT_EQ(document, readFile(goldenPath)) << "the golden file " << qPrintable(goldenPath);
        // The byte order mark is followed directly by the root element: unlike the e-invoice, this
        // document has no XML declaration.
        EXPECT_TRUE(document.startsWith("\xEF\xBB\xBF<Invoice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "));
        EXPECT_EQ(document.count("<Invoice "), 1) << "the start tag on one line";
        EXPECT_TRUE(document.endsWith("</cac:InvoiceLine>\r\n</Invoice>\r\n"));
        // Equal counts mean that every LF has its CR before it.
        EXPECT_EQ(document.count("\n"), document.count("\r\n")) << "a line ended without CR";
        EXPECT_EQ(linesWith(document, u"<cbc:ProfileID>"_s), QStringList{u"<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>"_s});
        EXPECT_EQ(linesWith(document, u"XSLTDISPATCH"_s),
                  QStringList{u"<cbc:ID schemeID=\"XSLTDISPATCH\">İrsaliye yerine geçer.</cbc:ID>"_s});
        // The customer's address has no room; its agent's keeps an empty one.
        EXPECT_EQ(linesWith(document, u"<cbc:Room"_s), QStringList{u"<cbc:Room />"_s});
        // The lines run from the agent's opening tag to the first room after it. The last two show
        // that the room stands directly under the agent's postal address and is that address's
        // first element.
        EXPECT_EQ(linesBetween(document, u"<cac:AgentParty>"_s, u"<cbc:Room />"_s).last(2),
                  (QStringList{u"<cac:PostalAddress>"_s, u"<cbc:Room />"_s}));
        // The names end in > but leave out the opening bracket, so either a start tag or an end
        // tag would be found. The > also keeps longer names that begin alike from matching.
        for (const char *absent : {"cac:Delivery>", "cac:BuyerCustomerParty>", "cac:PayeeFinancialAccount>", "9015"})
            EXPECT_EQ(linesWith(document, QLatin1String(absent)), QStringList()) << absent;
        EXPECT_EQ(edocuments::invoiceValidator().validate(document), QStringList());
        const QString path = work.filePath(QLatin1String(golden.name) + u".xml"_s);
        // Saxon reads these files after the loop; each is closed when its QFile goes out of scope
        // at the end of the pass.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document);
        written << path;
    }
    // The skip comes after the loop so that a machine without Java still compares the golden files
    // and validates against the schema. Only the rules are left out.
    if (!edocuments::SchematronCheck::available())
        GTEST_SKIP() << "Java and Saxon-HE are not installed (scripts/install.sh)";
    const edocuments::SchematronCheck rules(work.filePath(u"kurallar"_s));
    const QHash<QString, QStringList> faults = rules.check(written, u"earchive"_s);
    // value() gives an empty list for a path the hash does not hold, so a document without faults
    // passes whether or not it has an entry.
    for (const QString &path : written)
        EXPECT_EQ(faults.value(path), QStringList()) << qPrintable(path);
    // The rules of e-archive documents know no other profile.
    const QHash<QString, QStringList> asInvoices = rules.check({written.first()});
    // The same file is checked once more without the "earchive" argument. Exactly one fault about
    // ProfileID shows that the argument really selects another set of rules, and so that the pass
    // above means something.
    EXPECT_EQ(asInvoices.value(written.first()).filter(u"ProfileID"_s).size(), 1) << "checked as an e-invoice";
}

// What the buyer, the currency and the withholding change in the document.
TEST_P(EArchiveDocument, WritesTheBuyersMailNoteTheCurrencyListAndTheWithholdingApart)
{
    struct Case
    {
        const char *name;
        TestInvoice invoice;
        bool electronic;
    };
    // The first case leaves the account out and so gets 120, the one with an address. A field of
    // spaces has to count as no address, just like 122's.
    const Case cases[] = {
        {"a buyer with an e-archive mail address", {.fisno = 1, .lines = {Vida}}, true},
        {"a blank one", {.fisno = 2, .account = "121", .lines = {Vida}}, false},
        {"none", {.fisno = 3, .account = "122", .lines = {Vida}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray document = build(c.invoice);
        EXPECT_EQ(linesWith(document, u"XSLTELECTRONIC"_s),
                  c.electronic ? QStringList{u"<cbc:ID schemeID=\"XSLTELECTRONIC\">e-Arşiv izni kapsamında elektronik ortamda "
                                             "iletilmiştir.</cbc:ID>"_s}
                               : QStringList());
        // The search text stops before the > because the e-archive writes this tag with
        // attributes, where the e-invoice writes it bare.
        EXPECT_EQ(linesWith(document, u"<cbc:DocumentCurrencyCode"_s),
                  QStringList{u"<cbc:DocumentCurrencyCode listID=\"ISO 4217 Alpha\" listAgencyName=\"United Nations "
                              "Economic Commission for Europe\" listName=\"Currency\" listVersionID=\"2001\">TRY"
                              "</cbc:DocumentCurrencyCode>"_s});
        EXPECT_EQ(edocuments::invoiceValidator().validate(document), QStringList());
    }

    write({.fisno = 4, .eType = "TEVKIFAT", .paidPart = 3, .parts = 10, .lines = {{.stock = "KABLO", .quantity = 10, .price = 100}}});
    // The withholding code belongs to the stored invoice and must be there before build(4) reads
    // it.
    exec("UPDATE STKFIS SET EFTEVKOD = '603' WHERE FISNO = 4");
    const QByteArray withheld = build(4);
    // The first TaxTotal is the document's own, as those of the lines come after the monetary
    // total. VAT is 20 % of 1000, so 200. The buyer pays 3 parts of 10 to the seller, which leaves
    // 70 % withheld: 140. Comparing the whole run also proves that nothing else stands between the
    // two totals.
    EXPECT_EQ(linesBetween(withheld, u"<cac:TaxTotal>"_s, u"<cac:LegalMonetaryTotal>"_s),
              (QStringList{u"<cac:TaxTotal>"_s,
                           u"<cbc:TaxAmount currencyID=\"TRY\">200</cbc:TaxAmount>"_s,
                           u"<cac:TaxSubtotal>"_s,
                           u"<cbc:TaxableAmount currencyID=\"TRY\">1000</cbc:TaxableAmount>"_s,
                           u"<cbc:TaxAmount currencyID=\"TRY\">200</cbc:TaxAmount>"_s,
                           u"<cbc:CalculationSequenceNumeric>1</cbc:CalculationSequenceNumeric>"_s,
                           u"<cbc:Percent>20</cbc:Percent>"_s,
                           u"<cac:TaxCategory>"_s,
                           u"<cac:TaxScheme>"_s,
                           u"<cbc:Name>KDV</cbc:Name>"_s,
                           u"<cbc:TaxTypeCode>0015</cbc:TaxTypeCode>"_s,
                           u"</cac:TaxScheme>"_s,
                           u"</cac:TaxCategory>"_s,
                           u"</cac:TaxSubtotal>"_s,
                           u"</cac:TaxTotal>"_s,
                           u"<cac:WithholdingTaxTotal>"_s,
                           u"<cbc:TaxAmount currencyID=\"TRY\">140</cbc:TaxAmount>"_s,
                           u"<cac:TaxSubtotal>"_s,
                           u"<cbc:TaxAmount currencyID=\"TRY\">140</cbc:TaxAmount>"_s,
                           u"<cbc:Percent>70</cbc:Percent>"_s,
                           u"<cac:TaxCategory>"_s,
                           u"<cac:TaxScheme>"_s,
                           u"<cbc:TaxTypeCode>603</cbc:TaxTypeCode>"_s,
                           u"</cac:TaxScheme>"_s,
                           u"</cac:TaxCategory>"_s,
                           u"</cac:TaxSubtotal>"_s,
                           u"</cac:WithholdingTaxTotal>"_s,
                           u"<cac:LegalMonetaryTotal>"_s}));
    EXPECT_EQ(edocuments::invoiceValidator().validate(withheld), QStringList());
}

// The e-archive invoice reads the e-archive parameters, never the
// e-invoice's: its designs by EFDNO, its notes' columns.
TEST_P(EArchiveDocument, ReadsItsOwnDesignsAndColumnsAndReportsAMissingDesign)
{
    QTemporaryDir folder;
    const QString design = folder.filePath(u"earsiv3.xslt"_s);
    {
        // The inner block closes the file, so its 100 bytes are on disk before a document embeds
        // them.
        QFile file(design);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
    }
    const QString missing = folder.filePath(u"yok.xslt"_s);
    write({.fisno = 1, .lines = {Vida}});
    db().exec(u"UPDATE STKFIS SET EFDNO = '3', FISACIK = '30 gün vadeli', FVADE = :V WHERE FISNO = 1"_s,
              {{u"V"_s, platform::civilDateTime(QDate(2025, 4, 9))}});
    // REFNO 1001 is the first line of invoice 1.
    db().exec(u"UPDATE STOKHAR SET ACIKLAMA = 'Kutulu' WHERE REFNO = 1001"_s);
    // The e-invoice's parameters name what would stop or change the document.
    for (const char *key : {"EFXSLT", "EFXSLT3", "EFVADE", "EFODMNOT", "EFNOT", "EFLNNOT"})
        setParameter(QLatin1String(key), u"YOKALAN"_s);
    // EFDNO is 3, so the design comes from EAXSLT3, yet the default EAXSLT is looked up too. That
    // is why one document has both a warning and an embedded design.
    setParameter(u"EAXSLT"_s, missing);
    setParameter(u"EAXSLT3"_s, design);
    setParameter(u"EAVADE"_s, u"FVADE"_s);
    setParameter(u"EAODMNOT"_s, u"FISACIK"_s);
    // Two parameters may name one column; FISACIK then appears twice in the document, as checked
    // below.
    setParameter(u"EANOT"_s, u"FISACIK"_s);
    setParameter(u"EALNNOT"_s, u"ACIKLAMA"_s);

    // Called directly rather than through build, which would fail on the expected warning.
    edocuments::InvoiceDocument document = edocuments::archiveInvoiceDocument(session(), 1, codes);
    EXPECT_EQ(document.warnings, QStringList{missing + u" dosyası bulunamadı"_s});
    // The first cut drops everything up to the element's name, the second its attributes, the
    // third what follows the end tag. What remains is the Base64 text with its line breaks, as
    // DosyaBase64 returns it.
    EXPECT_EQ(QString::fromUtf8(document.bytes)
                  .section(u"<cbc:EmbeddedDocumentBinaryObject"_s, 1)
                  .section(u'>', 1)
                  .section(u"</cbc:EmbeddedDocumentBinaryObject"_s, 0, 0),
              QString::fromLatin1(edocuments::DosyaBase64(design)));
    // The design's reference follows the e-archive's notes.
    EXPECT_EQ(linesBetween(document.bytes, u"XSLTELECTRONIC"_s, u"<cbc:DocumentType>"_s).last(),
              u"<cbc:DocumentType>XSLT</cbc:DocumentType>"_s);
    EXPECT_EQ(linesWith(document.bytes, u"<cbc:PaymentDueDate>"_s), QStringList{u"<cbc:PaymentDueDate>2025-04-09</cbc:PaymentDueDate>"_s});
    // The order counts: the payment's instruction note comes before the terms' note.
    EXPECT_EQ(linesWith(document.bytes, u"30 gün vadeli"_s),
              (QStringList{u"<cbc:InstructionNote>30 gün vadeli</cbc:InstructionNote>"_s, u"<cbc:Note>30 gün vadeli</cbc:Note>"_s}));
    EXPECT_EQ(linesWith(document.bytes, u"Kutulu"_s), QStringList{u"<cbc:Note>Kutulu</cbc:Note>"_s});
    EXPECT_EQ(edocuments::invoiceValidator().validate(document.bytes), QStringList());

    // Without a design number the default design is tried alone.
    db().exec(u"UPDATE STKFIS SET EFDNO = '' WHERE FISNO = 1"_s);
    document = edocuments::archiveInvoiceDocument(session(), 1, codes);
    // EAXSLT3 still names an existing file, so the missing XSLT reference below shows that only
    // the invoice's number brings that design in.
    EXPECT_EQ(document.warnings, QStringList{missing + u" dosyası bulunamadı"_s});
    EXPECT_EQ(linesWith(document.bytes, u"<cbc:DocumentType>XSLT"_s), QStringList());

    // A missing design file is just a warning, but a parameter naming a column that does not exist
    // stops the document.
    setParameter(u"EALNNOT"_s, u"SATIRNOTU"_s);
    try {
        edocuments::archiveInvoiceDocument(session(), 1, codes);
        ADD_FAILURE() << "written";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"EALNNOT parametresinin adını verdiği SATIRNOTU alanı faturada yok"_s);
    }
}

// What the e-invoice cannot be written without stops the e-archive invoice too.
TEST_P(EArchiveDocument, RefusesAnInvoiceItCannotWrite)
{
    struct Case
    {
        const char *name;
        TestInvoice invoice;
        QString message;
    };
    const Case cases[] = {
        {"a currency without a session currency", {.fisno = 1, .eCurrency = "JPY", .lines = {Vida}},
         u"JPY"_s + edocuments::messages::NoSessionCurrency},
        {"a line in euro without a quantity", {.fisno = 2, .lines = {{.quantity = 0, .price = 2, .currency = "E", .rate = 30}}},
         u"1. satır (VIDA): dövizli satırın miktarı 0 olamaz"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored outside the try, so that an error while storing is not mistaken for the refusal
        // under test.
        write(c.invoice);
        try {
            edocuments::archiveInvoiceDocument(session(), c.invoice.fisno, codes);
            ADD_FAILURE() << "written";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
    }
}

// The e-archive form's XMLOlustur stages the checked document under the
// invoice's key and, in the integrator's test environment, says where; one
// the schema refuses leaves no file.
TEST_P(EArchiveDocument, XMLOlusturStagesTheCheckedDocumentAndNamesItInTheTestEnvironment)
{
    QTemporaryDir paket;
    // A key with a fraction shows that the file name keeps it, written with a point: 12.5.xml.
    write({.fisno = 12.5, .lines = {Vida}});
    for (const bool testEnvironment : {false, true}) {
        SCOPED_TRACE(testEnvironment);
        // Both passes stage to the same path. Without the removal the second could read the first
        // one's file and pass though nothing was written.
        QFile::remove(paket.filePath(u"12.5.xml"_s));
        QStringList warnings, messages;
        const QString uuid =
            edocuments::archiveXMLOlustur(session(), 12.5, paket.path(), codes, testEnvironment, warnings, messages);
        const QByteArray staged = readFile(paket.filePath(u"12.5.xml"_s));
        // The returned UUID has to be the one inside the staged file, not one made separately.
        EXPECT_EQ(linesWith(staged, u"<cbc:UUID>"_s), QStringList{u"<cbc:UUID>"_s + uuid + u"</cbc:UUID>"_s});
        EXPECT_EQ(linesWith(staged, u"<cbc:ProfileID>"_s), QStringList{u"<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>"_s});
        EXPECT_EQ(warnings, QStringList());
        EXPECT_EQ(messages, testEnvironment ? QStringList{QDir(paket.path()).filePath(u"12.5.xml"_s) + u"dosyası oluştu"_s}
                                            : QStringList());
    }

    write({.fisno = 13, .number = "VXA2025000000002", .lines = {Vida}});
    // U+0001 is a character XML 1.0 does not allow, so a document that carries this value cannot
    // pass the validator.
    db().exec(u"UPDATE STKFIS SET EFODMKOD = :K WHERE FISNO = 13"_s, {{u"K"_s, u"1\x01"_s}});
    QStringList warnings, messages;
    try {
        // The test environment is on here, so an empty message list afterwards shows that a
        // refused document is not announced as staged.
        edocuments::archiveXMLOlustur(session(), 13, paket.path(), codes, true, warnings, messages);
        ADD_FAILURE() << "staged";
    } catch (const platform::UserError &e) {
        // Only the start is compared, up to the word before the line number; the rest is the
        // validator's own wording.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"Fatura belgesi şemaya uymuyor:\nline "_s)) << e.what();
    }
    EXPECT_FALSE(QFile::exists(paket.filePath(u"13.xml"_s)));
    EXPECT_EQ(messages, QStringList());
}

// TEST_P only defines the tests; they run through this instantiation, with the fixture's backends
// as parameters.
VEXA_INSTANTIATE_BACKENDS(EArchiveDocument);

} // namespace earchive_test
