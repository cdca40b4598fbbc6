// The UBL-TR e-invoice as the writer lays it out: golden invoices of every
// kind, each checked by the published schema and rules, the values it
// derives, the refusals, the design file and the staged file.
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/einvoice/invoicecodes.h"
#include "edocuments/einvoice/invoicexml.h"
#include "edocuments/ubl/schematroncheck.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/usererror.h"
#include "tests/edocuments/einvoice/einvoicefixture.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::testing;
using namespace Qt::StringLiterals;

namespace {

// Builds e-invoices through invoiceDocument on top of the shared fixture. It has no set-up of its
// own, so each test makes its changes to accounts, parameters or rows itself.
class EInvoiceDocument : public EInvoiceFixture
{
protected:
    // Takes an invoice already in the database, which lets a test alter its row and build it
    // again. Both checks are EXPECTs, so the bytes are returned even when one fails. A document
    // with expected warnings has to be built by a direct call.
    QByteArray build(double fisno)
    {
        const edocuments::InvoiceDocument document = edocuments::invoiceDocument(session(), fisno, codes);
        EXPECT_EQ(document.uuid.size(), 36);
        EXPECT_EQ(document.warnings, QStringList());
        return document.bytes;
    }
    // The TestInvoice is stored first and then read back by its FISNO, so the document comes from
    // the database and not from the struct.
    QByteArray build(const TestInvoice &invoice)
    {
        write(invoice);
        return build(invoice.fisno);
    }
};

// `name` is both the golden file's name without extension and the key by which the test recognises
// the one invoice that needs another seller.
struct Golden
{
    const char *name;
    TestInvoice invoice;
};

// The plain line used where a test does not care about its contents: 10 x 2.5 makes 25 before VAT.
const TestLine Vida{.stock = "VIDA", .quantity = 10, .price = 2.5};

// The order matters, because all are stored in one database and the last one needs a change to the
// seller. "ticari" mixes discounts: 3 x 20 less 10 % and then 5 % leaves 51.30. "ihracat" comes to
// 80 + 55 = 135 dollars without VAT. "istisna" has one taxed line and three at rate 0: one with a
// code and its own text, one with the code alone and one with neither.
QList<Golden> goldenInvoices()
{
    return {
        {"temel", {.fisno = 1, .references = true, .lines = {Vida, {.stock = "SOMUN", .quantity = 4, .price = 12.75, .unit = "KG"}}}},
        {"ticari",
         {.fisno = 2,
          .account = "121",
          .lines = {{.stock = "VIDA", .quantity = 10, .price = 5, .discount = 10},
                    {.stock = "KABLO", .quantity = 3, .price = 20, .unit = "METRE", .discount = 10, .discount2 = 5},
                    {.stock = "BOYA", .quantity = 7, .price = 1.2345, .currency = "E", .rate = 30}}}},
        {"ihracat",
         {.fisno = 3,
          .account = "320",
          .currency = "D",
          .eCurrency = "USD",
          .eType = "ISTISNA",
          .lines = {{.stock = "VIDA", .quantity = 100, .price = 0.8, .vat = 0, .currency = "D", .rate = 36.5,
                     .exemptionCode = "301", .exported = true},
                    {.stock = "SOMUN", .quantity = 50, .price = 1.1, .vat = 0, .currency = "D", .rate = 36.5,
                     .exemptionCode = "301", .exported = true}}}},
        {"iade", {.fisno = 4, .kind = "İade verilen", .references = true, .lines = {Vida}}},
        {"tevkifat",
         {.fisno = 5, .eType = "TEVKIFAT", .paidPart = 3, .parts = 10, .lines = {{.stock = "KABLO", .quantity = 10, .price = 100}}}},
        {"ikioran",
         {.fisno = 6,
          .account = "121",
          .lines = {{.stock = "VIDA", .quantity = 1, .price = 10.01}, {.stock = "SOMUN", .quantity = 1, .price = 5, .vat = 10}}}},
        {"euro",
         {.fisno = 7,
          .account = "121",
          .currency = "E",
          .eCurrency = "EUR",
          .lines = {{.stock = "VIDA", .quantity = 2, .price = 100, .currency = "E", .rate = 38.25},
                    {.stock = "SOMUN", .quantity = 3, .price = 7.5, .discount = 10, .currency = "E", .rate = 38.25}}}},
        {"istisna",
         {.fisno = 8,
          .lines = {{.stock = "VIDA", .quantity = 1, .price = 100},
                    {.stock = "SOMUN", .quantity = 1, .price = 50, .vat = 0, .exemptionCode = "351",
                     .exemptionText = "Kendi açıklaması"},
                    {.stock = "KABLO", .quantity = 1, .price = 30, .vat = 0, .exemptionCode = "351"},
                    {.stock = "BOYA", .quantity = 1, .price = 10, .vat = 0}}}},
        {"sahis", {.fisno = 9, .account = "122", .lines = {Vida}}},
    };
}

// Every kind of invoice against its golden file byte for byte, the schema
// and the administration's rules (one run of Saxon over them all).
TEST_P(EInvoiceDocument, TheGoldenInvoicesAreWrittenByteForByteAndPassTheSchemaAndTheRules)
{
    // The basic customer owes 1234.50 before the invoices: its balances read "(B) …".
    insert("CARIHAR", {{"CREFNO", 1.0}, {"KODU", "120"}, {"BA", "B"}, {"TUTARTL", 1234.5}, {"HTARIH", day()}});
    QTemporaryDir work;
    QStringList written;
    // Setting this variable turns the run into a rewrite of the golden files. The comparison then
    // passes by construction, while the schema and the rules still apply to what was written.
    const bool rewrite = qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN");
    for (const Golden &golden : goldenInvoices()) {
        SCOPED_TRACE(golden.name);
        // The update has no WHERE and is not undone, so every invoice built after it has this
        // seller. "sahis" therefore has to stay the last golden invoice; one added behind it would
        // come out with the changed seller.
        if (QLatin1String(golden.name) == "sahis"_L1)
            db().exec(u"UPDATE SERVIS SET EFSAHIS = 'E', FVERNO = '12345678901', TICSICILNO = ''"_s);
        // The UUID is made constant before the bytes are compared or written out, otherwise no two
        // runs could agree.
        const QByteArray document = withFixedUuid(build(golden.invoice));
        const QString goldenPath = testPath("testSourceDir", u"einvoice/golden/%1.xml"_s.arg(QLatin1String(golden.name)));
        if (rewrite) {
            // Closed at the end of the block, so the bytes are on disk when readFile opens the
            // file below.
            QFile file(goldenPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(document);
        }
        EXPECT_EQ(document, readFile(goldenPath)) << "the golden file " << qPrintable(goldenPath);
        // The e-invoice opens with the byte order mark and then an XML declaration on a line of
        // its own.
        EXPECT_TRUE(document.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        EXPECT_TRUE(document.endsWith("</cac:InvoiceLine>\r\n</Invoice>\r\n"));
        EXPECT_EQ(document.count("\n"), document.count("\r\n")) << "a line ended without CR";
        // The mark is allowed once, at the start; a second one would mean that a piece of text
        // with its own mark had been joined in.
        EXPECT_EQ(document.count("\xEF\xBB\xBF"), 1);
        EXPECT_EQ(edocuments::invoiceValidator().validate(document), QStringList());
        const QString path = work.filePath(QLatin1String(golden.name) + u".xml"_s);
        // Each copy is closed at the end of its pass, which completes it before Saxon reads the
        // list.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document);
        written << path;
    }
    // By now the golden comparison and the schema check have run for all invoices, so a missing
    // Java costs only the check of the rules.
    if (!edocuments::SchematronCheck::available())
        GTEST_SKIP() << "Java and Saxon-HE are not installed (scripts/install.sh)";
    const edocuments::SchematronCheck rules(work.filePath(u"kurallar"_s));
    // Called without a rule set's name, which selects the e-invoice's rules.
    const QHash<QString, QStringList> faults = rules.check(written);
    for (const QString &path : written)
        EXPECT_EQ(faults.value(path), QStringList()) << qPrintable(path);
}

// The profile and type code follow the kind, the scenario and the type the
// user set; the currency the invoice's e-document currency.
TEST_P(EInvoiceDocument, DerivesTheProfileTheTypeAndTheCurrency)
{
    struct Case
    {
        const char *name;
        TestInvoice invoice;
        const char *profile;
        const char *type;
        const char *currency;
    };
    // Account 121 is commercial and 320 is for export; an account left out is 120, the basic one.
    // The return on 121 shows that the kind outweighs the scenario, and the spaces around TEVKIFAT
    // that the type is trimmed. CHF falls back to TRY, unlike JPY, which the refusal test expects
    // to be turned down.
    const Case cases[] = {
        {"a commercial account's sale", {.fisno = 1, .account = "121", .lines = {Vida}}, "TICARIFATURA", "SATIS", "TRY"},
        {"a return, whatever the scenario", {.fisno = 2, .kind = "İade verilen", .account = "121", .lines = {Vida}},
         "TEMELFATURA", "IADE", "TRY"},
        {"a basic account's withholding", {.fisno = 3, .eType = " TEVKIFAT ", .lines = {Vida}}, "TEMELFATURA", "TEVKIFAT",
         "TRY"},
        {"an export account's sale", {.fisno = 4, .account = "320", .lines = {Vida}}, "IHRACAT", "SATIS", "TRY"},
        {"a currency the document knows not", {.fisno = 5, .eCurrency = "CHF", .lines = {Vida}}, "TEMELFATURA", "SATIS",
         "TRY"},
        {"sterling", {.fisno = 6, .currency = "S", .eCurrency = "GBP", .lines = {{.price = 3, .currency = "S", .rate = 45}}},
         "TEMELFATURA", "SATIS", "GBP"},
    };
    // Each invoice stays stored under its own FISNO, which the checks after the loop use to build
    // 6 and 1 again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray document = build(c.invoice);
        EXPECT_EQ(linesWith(document, u"<cbc:ProfileID>"_s),
                  QStringList{u"<cbc:ProfileID>%1</cbc:ProfileID>"_s.arg(QLatin1String(c.profile))});
        EXPECT_EQ(linesWith(document, u"<cbc:InvoiceTypeCode>"_s),
                  QStringList{u"<cbc:InvoiceTypeCode>%1</cbc:InvoiceTypeCode>"_s.arg(QLatin1String(c.type))});
        EXPECT_EQ(linesWith(document, u"<cbc:DocumentCurrencyCode>"_s),
                  QStringList{u"<cbc:DocumentCurrencyCode>%1</cbc:DocumentCurrencyCode>"_s.arg(QLatin1String(c.currency))});
        EXPECT_EQ(edocuments::invoiceValidator().validate(document), QStringList());
    }
    // Sterling is session currency 4: its totals and its first line's rate.
    const QByteArray sterling = build(6);
    // The rate is written with four decimals. Amounts drop trailing zeros: one piece at 3 pounds
    // plus 20 % VAT is 3.60, written as 3.6.
    EXPECT_EQ(linesWith(sterling, u"<cbc:CalculationRate>"_s), QStringList{u"<cbc:CalculationRate>45.0000</cbc:CalculationRate>"_s});
    EXPECT_EQ(linesWith(sterling, u"<cbc:PayableAmount"_s),
              QStringList{u"<cbc:PayableAmount currencyID=\"GBP\">3.6</cbc:PayableAmount>"_s});

    // An invoice without a time still gets an IssueTime, the fixed 09:00:00.
    db().exec(u"UPDATE STKFIS SET FSAAT = NULL WHERE FISNO = 1"_s);
    EXPECT_EQ(linesWith(build(1), u"<cbc:IssueTime>"_s), QStringList{u"<cbc:IssueTime>09:00:00</cbc:IssueTime>"_s});
}

// A two-rate invoice's taxable amounts come from its VAT; a cent they miss
// the subtotal by, either way, goes to the second.
TEST_P(EInvoiceDocument, TheTwoTaxableAmountsOfTwoRatesMakeUpTheSubtotal)
{
    struct Case
    {
        double price;
        QStringList taxable;
    };
    // With 5 at the second rate the subtotals are 15.01 and 15.04. Taking away the first amount
    // leaves 15.01 - 10.00 = 5.01 and 15.04 - 10.05 = 4.99, so the pair adds up even where neither
    // equals its own line.
    const Case cases[] = {
        {10.01, {u"10"_s, u"5.01"_s}}, // 2.00 of VAT at 20 % gives 10.00, a cent short
        {10.04, {u"10.05"_s, u"4.99"_s}}, // 2.01 gives 10.05, a cent over
    };
    double fisno = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.price);
        const QByteArray document =
            build({.fisno = ++fisno, .lines = {{.price = c.price}, {.stock = "SOMUN", .price = 5, .vat = 10}}});
        // The document's two tax subtotals come before the invoice lines, so the first two matches
        // are theirs and any from the lines are cut off.
        QStringList taxable = linesWith(document, u"<cbc:TaxableAmount"_s).mid(0, 2);
        // Reduces each line to the text between its start and end tag, which leaves the currency
        // attribute out of the comparison.
        for (QString &line : taxable)
            line = line.section(u'>', 1).section(u'<', 0, 0);
        EXPECT_EQ(taxable, c.taxable);
        // Both rates are above 0, so no exemption reason may appear.
        EXPECT_EQ(linesWith(document, u"Vergiden muaf."_s), QStringList());
    }
}

// The rules take two decimals in the document's tax and monetary totals: a
// firm of three decimals writes them rounded, its lines as stored.
TEST_P(EInvoiceDocument, WritesTheTotalsWithTheDecimalsTheRulesAllow)
{
    // Has to be set before build, which takes the number of decimals from the session.
    session().slot<core::Formats>().CarDec = 3;
    const QByteArray document = build({.fisno = 1, .lines = {{.price = 1.2345}}});
    // At three decimals the line is 1.235 and its VAT 0.247, together 1.482. Each total is rounded
    // from its stored value: 1.24, 0.25 and 1.48. Adding the rounded parts would give 1.49
    // instead. The third amount, the tax inside the subtotal, keeps its three decimals. The first
    // eight amounts are the document's own; those of the line follow.
    EXPECT_EQ(linesWith(document, u"currencyID"_s).mid(0, 8),
              (QStringList{u"<cbc:TaxAmount currencyID=\"TRY\">0.25</cbc:TaxAmount>"_s,
                           u"<cbc:TaxableAmount currencyID=\"TRY\">1.24</cbc:TaxableAmount>"_s,
                           u"<cbc:TaxAmount currencyID=\"TRY\">0.247</cbc:TaxAmount>"_s,
                           u"<cbc:LineExtensionAmount currencyID=\"TRY\">1.24</cbc:LineExtensionAmount>"_s,
                           u"<cbc:TaxExclusiveAmount currencyID=\"TRY\">1.24</cbc:TaxExclusiveAmount>"_s,
                           u"<cbc:TaxInclusiveAmount currencyID=\"TRY\">1.48</cbc:TaxInclusiveAmount>"_s,
                           u"<cbc:AllowanceTotalAmount currencyID=\"TRY\">0</cbc:AllowanceTotalAmount>"_s,
                           u"<cbc:PayableAmount currencyID=\"TRY\">1.48</cbc:PayableAmount>"_s}));
    // The first LineExtensionAmount is in the monetary total and the last in the invoice line,
    // where 1.2345 is stored as 1.235.
    EXPECT_EQ(linesWith(document, u"<cbc:LineExtensionAmount"_s).last(),
              u"<cbc:LineExtensionAmount currencyID=\"TRY\">1.235</cbc:LineExtensionAmount>"_s);
    EXPECT_EQ(edocuments::invoiceValidator().validate(document), QStringList());
}

// A line's discount carries its rate as the multiplier only where the rate
// alone makes the amount: one discount of the line and none of the header.
TEST_P(EInvoiceDocument, ADiscountsMultiplierStandsOnlyForALinesOneRate)
{
    struct Case
    {
        const char *name;
        TestInvoice invoice;
        QStringList multipliers;
        int allowances;
    };
    // At 10 % the multiplier is 0.1 and takes 1 off 10. With 10 % and then 5 % the price falls to
    // 9 and to 8.55; neither rate alone explains the 1.45 taken off, so no multiplier is written.
    // Two discounts still make a single allowance.
    const Case cases[] = {
        {"one rate", {.fisno = 1, .lines = {{.price = 10, .discount = 10}}}, {u"0.1"_s}, 1},
        {"two cascaded rates", {.fisno = 2, .lines = {{.price = 10, .discount = 10, .discount2 = 5}}}, {}, 1},
        {"a header discount too", {.fisno = 3, .headerDiscount = 2, .lines = {{.price = 10, .discount = 10}}}, {}, 1},
        {"the header's discount alone", {.fisno = 4, .headerDiscount = 2, .lines = {{.price = 10}}}, {}, 1},
        {"no discount", {.fisno = 5, .lines = {{.price = 10}}}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray document = build(c.invoice);
        QStringList multipliers = linesWith(document, u"MultiplierFactorNumeric"_s);
        for (QString &line : multipliers)
            line = line.section(u'>', 1).section(u'<', 0, 0);
        EXPECT_EQ(multipliers, c.multipliers);
        // Only the start tag is searched, so each allowance counts once.
        EXPECT_EQ(linesWith(document, u"<cac:AllowanceCharge>"_s).size(), c.allowances);
    }
}

// What the document cannot be written without stops the invoice with a
// message the send reports beside it.
TEST_P(EInvoiceDocument, RefusesAnInvoiceItCannotWrite)
{
    // `change` runs after the invoice is stored, for faults that a TestInvoice cannot describe. It
    // is empty for cases that need none.
    struct Case
    {
        const char *name;
        TestInvoice invoice;
        std::function<void()> change;
        QString message;
    };
    // AZM is turned into AZN before the session's currencies are searched, so the message names
    // the new code. With two rates the taxable amount is worked back from the VAT by dividing by
    // the rate, which a rate of 0 makes impossible. The messages count the lines from 1 and name
    // the item.
    const Case cases[] = {
        {"a currency without a session currency", {.fisno = 1, .eCurrency = "JPY", .lines = {Vida}}, {},
         u"JPY"_s + edocuments::messages::NoSessionCurrency},
        {"the old manat, written as AZN", {.fisno = 2, .eCurrency = "AZM", .lines = {Vida}}, {},
         u"AZN"_s + edocuments::messages::NoSessionCurrency},
        {"two rates, one of them 0",
         {.fisno = 3, .lines = {Vida, {.stock = "SOMUN", .price = 5, .vat = 10}}},
         [this] { db().exec(u"UPDATE STKFIS SET KKDV = 0 WHERE FISNO = 3"_s); },
         u"İki KDV oranlı faturanın KDV oranı 0 olamaz"_s},
        {"a line in euro without a quantity", {.fisno = 4, .lines = {{.quantity = 0, .price = 2, .currency = "E", .rate = 30}}},
         {}, u"1. satır (VIDA): dövizli satırın miktarı 0 olamaz"_s},
        {"a unit without its code", {.fisno = 5, .lines = {Vida, {.stock = "SOMUN", .unit = "KOLI"}}}, {},
         u"2. satır (SOMUN): KOLI biriminin e-fatura birim kodu yok"_s},
        {"a parameter naming no column", {.fisno = 6, .lines = {Vida}},
         [this] { setParameter(u"EFVADE"_s, u"VADETARIHI"_s); },
         u"EFVADE parametresinin adını verdiği VADETARIHI alanı faturada yok"_s},
        {"a line parameter naming no column", {.fisno = 7, .lines = {Vida}},
         [this] {
             // Parameters outlast a case. The previous one left EFVADE naming a column that does
             // not exist, and this invoice would be refused for that before its own fault was
             // seen.
             setParameter(u"EFVADE"_s, u""_s);
             setParameter(u"EFLNNOT"_s, u"SATIRNOTU"_s);
         },
         u"EFLNNOT parametresinin adını verdiği SATIRNOTU alanı faturada yok"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.invoice);
        // Calling an empty std::function throws, so it is tested first. The change follows write
        // because it updates the row just stored.
        if (c.change)
            c.change();
        try {
            // Only UserError is caught below; any other exception fails the test.
            edocuments::invoiceDocument(session(), c.invoice.fisno, codes);
            ADD_FAILURE() << "written";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
    }
}

// The columns the parameters name: the due date, the payment's note, the
// terms' note and each line's note.
TEST_P(EInvoiceDocument, WritesTheColumnsTheParametersName)
{
    write({.fisno = 1, .lines = {Vida, {.stock = "SOMUN"}}});
    db().exec(u"UPDATE STKFIS SET FVADE = :V, ACIKLAMA = 'Havale ile', FISACIK = '30 gün vadeli' WHERE FISNO = 1"_s,
              {{u"V"_s, platform::civilDateTime(QDate(2025, 4, 9))}});
    // REFNO 1001 is the first line of invoice 1. The second line keeps no note.
    db().exec(u"UPDATE STOKHAR SET ACIKLAMA = 'Kutulu' WHERE REFNO = 1001"_s);
    // Lower case on purpose: the column's name is matched without regard to case.
    setParameter(u"EFVADE"_s, u"fvade"_s);
    // EFODMNOT and EFLNNOT both name ACIKLAMA, but the first reads the column of the invoice and
    // the second that of each line, so the texts must not mix.
    setParameter(u"EFODMNOT"_s, u"ACIKLAMA"_s);
    setParameter(u"EFNOT"_s, u"FISACIK"_s);
    setParameter(u"EFLNNOT"_s, u"ACIKLAMA"_s);
    const QByteArray document = build(1);
    EXPECT_EQ(linesWith(document, u"<cbc:PaymentDueDate>"_s), QStringList{u"<cbc:PaymentDueDate>2025-04-09</cbc:PaymentDueDate>"_s});
    // One column feeds two elements: the instruction note of the payment and, after it, the
    // payment note.
    EXPECT_EQ(linesWith(document, u"Havale ile"_s),
              (QStringList{u"<cbc:InstructionNote>Havale ile</cbc:InstructionNote>"_s, u"<cbc:PaymentNote>Havale ile</cbc:PaymentNote>"_s}));
    // In document order these are the terms' note and then one for each line. A line without a
    // note still writes an empty element.
    EXPECT_EQ(linesWith(document, u"<cbc:Note>"_s),
              (QStringList{u"<cbc:Note>30 gün vadeli</cbc:Note>"_s, u"<cbc:Note>Kutulu</cbc:Note>"_s, u"<cbc:Note></cbc:Note>"_s}));
    EXPECT_EQ(edocuments::invoiceValidator().validate(document), QStringList());

    // A blank terms' note leaves the terms out; an empty due date the date.
    db().exec(u"UPDATE STKFIS SET FVADE = NULL, FISACIK = '  ' WHERE FISNO = 1"_s);
    // Builds the same stored invoice again, so the differences come from the two cleared columns
    // alone.
    const QByteArray plain = build(1);
    EXPECT_EQ(linesWith(plain, u"PaymentDueDate"_s), QStringList());
    EXPECT_EQ(linesWith(plain, u"PaymentTerms"_s), QStringList());
}

// The design's stylesheet travels in the document; a file the parameters
// name but that is missing is reported and the document goes without it.
TEST_P(EInvoiceDocument, EmbedsTheDesignFileAndReportsAMissingOne)
{
    QTemporaryDir folder;
    const QString design = folder.filePath(u"tasarim2.xslt"_s);
    {
        QFile file(design);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 100 bytes make 136 Base64 characters, more than one line of 76, so the encoded text must
        // hold a line break.
        file.write(QByteArray(100, 'x'));
    }
    const QString missing = folder.filePath(u"yok.xslt"_s);
    write({.fisno = 1, .lines = {Vida}});
    // The number is added to the parameter's name: 2 leads to EFXSLT2. The default EFXSLT is tried
    // as well, which gives the warning about its missing file.
    db().exec(u"UPDATE STKFIS SET EFDNO = '2' WHERE FISNO = 1"_s);
    setParameter(u"EFXSLT"_s, missing);
    setParameter(u"EFXSLT2"_s, design);

    edocuments::InvoiceDocument document = edocuments::invoiceDocument(session(), 1, codes);
    EXPECT_EQ(document.warnings, QStringList{missing + u" dosyası bulunamadı"_s});
    // The cut starts right after the element's name, so the attributes stay in and are compared
    // together with the content. The file name in them is the invoice's number with .XSLT behind
    // it.
    const QString attachment = QString::fromUtf8(document.bytes).section(u"<cbc:EmbeddedDocumentBinaryObject"_s, 1).section(
        u"</cbc:EmbeddedDocumentBinaryObject>"_s, 0, 0);
    EXPECT_EQ(attachment, u" characterSetCode=\"UTF-8\" encodingCode=\"Base64\" filename=\"VXA2025000000001.XSLT\" "
                          "mimeCode=\"application/xml\">"_s +
                              QString::fromLatin1(edocuments::DosyaBase64(design)));
    EXPECT_TRUE(attachment.contains(u"\r\n"_s)) << "Base64 in lines of 76";
    EXPECT_EQ(linesWith(document.bytes, u"<cbc:DocumentType>XSLT</cbc:DocumentType>"_s).size(), 1);
    EXPECT_EQ(edocuments::invoiceValidator().validate(document.bytes), QStringList());

    db().exec(u"UPDATE STKFIS SET EFDNO = '' WHERE FISNO = 1"_s);
    // EFXSLT2 still names a good file, but without a number it is not used. Only the missing
    // default is reported, and no trace of a design may remain.
    document = edocuments::invoiceDocument(session(), 1, codes);
    EXPECT_EQ(document.warnings, QStringList{missing + u" dosyası bulunamadı"_s});
    EXPECT_EQ(linesWith(document.bytes, u"XSLT"_s), QStringList());
}

// XMLOlustur stages the checked document under the invoice's key; one the
// schema refuses is refused and leaves no file.
TEST_P(EInvoiceDocument, XMLOlusturStagesOnlyADocumentTheSchemaTakes)
{
    QTemporaryDir paket;
    // The fraction in the key has to survive into the file's name, 12.5.xml.
    write({.fisno = 12.5, .lines = {Vida}});
    QStringList warnings;
    const QString uuid = edocuments::XMLOlustur(session(), 12.5, paket.path(), codes, warnings);
    const QByteArray staged = readFile(paket.filePath(u"12.5.xml"_s));
    // Ties the returned UUID to the file: the caller gets the very value the staged document
    // carries.
    EXPECT_EQ(linesWith(staged, u"<cbc:UUID>"_s), QStringList{u"<cbc:UUID>"_s + uuid + u"</cbc:UUID>"_s});
    EXPECT_EQ(warnings, QStringList());

    write({.fisno = 13, .number = "VXA2025000000002", .lines = {Vida}});
    // XML 1.0 does not allow U+0001, so this value makes a document the validator has to refuse.
    db().exec(u"UPDATE STKFIS SET EFODMKOD = :K WHERE FISNO = 13"_s, {{u"K"_s, u"1\x01"_s}});
    try {
        edocuments::XMLOlustur(session(), 13, paket.path(), codes, warnings);
        ADD_FAILURE() << "staged";
    } catch (const platform::UserError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"Fatura belgesi şemaya uymuyor:\nline "_s)) << e.what();
    }
    // Validation has to come before the file is left in the folder, otherwise a refused invoice
    // would be lying there ready to be sent.
    EXPECT_FALSE(QFile::exists(paket.filePath(u"13.xml"_s)));
}

// The stored mappings: a unit's code, and the buyer's code of the first
// line of the account's mappings that names the item.
TEST_P(EInvoiceDocument, TheStoredMappingsGiveTheUnitAndTheBuyersCodes)
{
    // Emptied first so that ADET is the only unit with a code and KOLI is certain to have none.
    db().exec(u"DELETE FROM STOKBIRIMEF"_s);
    insert("STOKBIRIMEF", {{"BIRIM", "ADET"}, {"BIRIMEF", "C62"}});
    insert("STOKDEFM", {{"FISNO", 1.0}, {"KODU", "120"}});
    insert("STOKDEFM", {{"FISNO", 2.0}, {"KODU", "121"}});
    // Inserted with REFNO 2 before REFNO 1, so ALICI-V1 can only be found if the lines are ordered
    // by REFNO and not by insertion.
    insert("STOKDEFH", {{"REFNO", 2.0}, {"FISNO", 1.0}, {"STOKKOD", "VIDA"}, {"STOKKODK", "ALICI-V2"}});
    insert("STOKDEFH", {{"REFNO", 1.0}, {"FISNO", 1.0}, {"STOKKOD", "VIDA"}, {"STOKKODK", "ALICI-V1"}});
    // A mapping of the same item for another account; 120 must not receive BASKA.
    insert("STOKDEFH", {{"REFNO", 3.0}, {"FISNO", 2.0}, {"STOKKOD", "SOMUN"}, {"STOKKODK", "BASKA"}});
    // The item is named but the buyer's code is left out, which has to give an empty string.
    insert("STOKDEFH", {{"REFNO", 4.0}, {"FISNO", 1.0}, {"STOKKOD", "SOMUN"}, {"KACIKLAMA", "Somun"}});

    edocuments::MappedInvoiceCodes stored(session());
    EXPECT_EQ(stored.unitCode(u"ADET"_s), u"C62"_s);
    EXPECT_EQ(stored.unitCode(u"KOLI"_s), QString());
    EXPECT_EQ(stored.buyersItemCode(u"120"_s, u"VIDA"_s), u"ALICI-V1"_s);
    EXPECT_EQ(stored.buyersItemCode(u"120"_s, u"SOMUN"_s), QString());
    EXPECT_EQ(stored.buyersItemCode(u"121"_s, u"VIDA"_s), QString());

    write({.fisno = 1, .lines = {Vida, {.stock = "SOMUN"}}});
    // Passes the stored mappings in place of the fixture's codes, so the document shows what the
    // tables hold.
    const QByteArray document = edocuments::invoiceDocument(session(), 1, stored).bytes;
    EXPECT_EQ(linesWith(document, u"unitCode="_s).size(), 2);
    // The search text matches the start tag and the end tag, so two hits are one element: VIDA's.
    // SOMUN, mapped without a code, gets no empty element.
    EXPECT_EQ(linesWith(document, u"BuyersItemIdentification>"_s).size(), 2) << "one line has a buyer's code";
    EXPECT_EQ(linesWith(document, u"ALICI-V1"_s), QStringList{u"<cbc:ID>ALICI-V1</cbc:ID>"_s});
}

// Gives the TEST_P bodies above their backend parameter; without an instantiation none of them
// would run.
VEXA_INSTANTIATE_BACKENDS(EInvoiceDocument);

} // namespace
