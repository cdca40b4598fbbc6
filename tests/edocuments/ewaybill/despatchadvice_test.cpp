// The UBL-TR despatch advice of an e-waybill: golden waybills checked by the
// published schema and rules, the values it derives, the refusals, the
// design file, the staged file and what the rules want that a waybill lacks.
#include "edocuments/ewaybill/despatchadvice.h"
#include "edocuments/ewaybill/despatchwriter.h"
#include "edocuments/ubl/schematroncheck.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/usererror.h"
#include "tests/edocuments/ewaybill/ewaybillfixture.h"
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

/// The document with its UUID, which is new at each build, fixed.
QByteArray withFixedUuid(QByteArray bytes)
{
    // The value starts 10 bytes after the tag's first byte and is 36 bytes long, so the
    // replacement leaves the rest of the document where it was.
    const qsizetype at = bytes.indexOf("<cbc:UUID>");
    EXPECT_GE(at, 0);
    // The failed expectation above does not return, so a document without the element is handed
    // back unchanged instead of being overwritten at a wrong place.
    if (at >= 0)
        bytes.replace(at + 10, 36, "00000000-0000-4000-8000-000000000001");
    return bytes;
}

/// The document's lines that hold `part`, without their line ends.
QStringList linesWith(const QByteArray &document, const QString &part)
{
    // Since only CR LF separates lines, the expected lists in the tests also depend on the
    // writer's line ends and on one element standing on each line.
    QStringList found;
    for (const QString &line : QString::fromUtf8(document).split(u"\r\n"_s))
        if (line.contains(part))
            found << line;
    return found;
}

// Gives an empty array for a file that cannot be opened; a missing golden file therefore shows up
// as a difference in bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DespatchAdvice : public EWaybillFixture
{
protected:
    // Builds from the stored rows without checking the schema. A refusal leaves it as a UserError,
    // which a test catches through refusal.
    edocuments::InvoiceDocument document(double fisno) { return edocuments::despatchAdvice(session(), fisno, codes); }
    // Stores the waybill and then builds it, so the number must not have been written before in
    // the same test. It expects no warnings; a test of warnings has to call document itself. The
    // bytes still carry a fresh UUID.
    QByteArray build(const TestWaybill &waybill)
    {
        write(waybill);
        const edocuments::InvoiceDocument built = document(waybill.fisno);
        EXPECT_EQ(built.uuid.size(), 36);
        EXPECT_EQ(built.warnings, QStringList());
        return built.bytes;
    }
    /// The message of the UserError `run` raises; empty when it raises none.
    static QString refusal(const std::function<void()> &run)
    {
        // Only a UserError is turned into text. Any other exception passes on and fails the test,
        // so a fault in the program is not mistaken for a refusal.
        try {
            run();
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }
};

// The usual line of these tests: 10 pieces at 2.5, so 25 in the local currency.
const TestWaybillLine Vida{.stock = "VIDA", .quantity = 10, .price = 2.5};

// The name serves both as the trace label and as the file name of the golden file and of the copy
// for the rules.
struct Golden
{
    const char *name;
    TestWaybill waybill;
    // The value of the parameter EIFIYAT: E writes the prices into the document, H leaves them
    // out.
    const char *prices = "E";
};

// The numbers must differ, since all the waybills are stored in the same database. Between them
// they cover three units and a euro line in a local waybill, one without prices and times, a
// person as receiver, and a waybill wholly in euro worth 2 x 100 + 3 x 7.5 = 222.5. Number 1 is
// singled out by the test for its balance, so it must stay the waybill of account 120.
QList<Golden> goldenWaybills()
{
    return {
        {"temel",
         {.fisno = 1,
          .order = true,
          .lines = {Vida,
                    {.stock = "SOMUN", .quantity = 4, .price = 12.75, .unit = "KG"},
                    {.stock = "BOYA", .quantity = 7, .price = 1.2345, .currency = "E", .rate = 30}}}},
        {"fiyatsiz", {.fisno = 2, .account = "121", .despatchDay = false, .times = false, .lines = {Vida}}, "H"},
        {"sahis", {.fisno = 3, .account = "122", .lines = {Vida}}},
        {"euro",
         {.fisno = 4,
          .account = "121",
          .currency = "E",
          .eCurrency = "EUR",
          .lines = {{.stock = "VIDA", .quantity = 2, .price = 100, .currency = "E", .rate = 38.25},
                    {.stock = "KABLO", .quantity = 3, .price = 7.5, .unit = "METRE", .currency = "E", .rate = 38.25}}}},
    };
}

// Every kind of waybill against its golden file byte for byte, the schema
// and the administration's rules (one run of Saxon over them all); a
// waybill without its driver and plate fails the rules as
// missingShipmentData says.
TEST_P(DespatchAdvice, TheGoldenWaybillsAreWrittenByteForByteAndPassTheSchemaAndTheRules)
{
    // The basic customer owes 1500.50 after the first waybill of 200.
    insert("CARIHAR", {{"CREFNO", 1.0}, {"KODU", "120"}, {"BA", "B"}, {"TUTARTL", 1500.5}, {"HTARIH", day()}});
    // Holds the copies that the rules are run on; it is removed with its files when the test ends.
    QTemporaryDir work;
    QStringList written;
    // With the variable set, even to nothing, each golden file is overwritten before it is
    // compared, so the comparison then proves nothing. A rewritten file has to be read through
    // before it is kept.
    const bool rewrite = qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN");
    for (const Golden &golden : goldenWaybills()) {
        SCOPED_TRACE(golden.name);
        // Must come before the build, which takes the parameter from the session; it also replaces
        // the value left by the waybill before.
        setParameter(u"EIFIYAT"_s, QLatin1String(golden.prices));
        write(golden.waybill);
        // Sets the total to a round 200 for the balance lines, in place of the value that write
        // stored.
        if (golden.waybill.fisno == 1)
            exec("UPDATE IRSM SET GENTOPC = 200 WHERE FISNO = 1");
        const edocuments::InvoiceDocument built = document(golden.waybill.fisno);
        EXPECT_EQ(built.warnings, QStringList());
        // From here on the checks work on the bytes with the fixed UUID, as a fresh one would
        // differ from the golden file each time.
        const QByteArray bytes = withFixedUuid(built.bytes);
        const QString goldenPath = testPath("testSourceDir", u"ewaybill/golden/%1.xml"_s.arg(QLatin1String(golden.name)));
        if (rewrite) {
            // The file closes at the end of this block, so the new bytes are on disk before
            // readFile opens the same path.
            QFile file(goldenPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        EXPECT_EQ(bytes, readFile(goldenPath)) << "the golden file " << qPrintable(goldenPath);
        // The document begins with the three bytes of the UTF-8 byte order mark, directly before
        // the XML declaration.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        EXPECT_TRUE(bytes.endsWith("</cac:DespatchLine>\r\n</DespatchAdvice>\r\n"));
        // Each CR LF also counts as one LF, so the two counts are equal only when no LF stands
        // alone.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "a line ended without CR";
        // A second mark would come from joining a part that was encoded with a mark of its own.
        EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
        EXPECT_EQ(edocuments::despatchAdviceValidator().validate(bytes), QStringList());
        EXPECT_EQ(edocuments::missingShipmentData(session(), golden.waybill.fisno), std::nullopt);
        // The rules read files and not bytes, so each document is saved and its path kept as the
        // key to its faults later.
        const QString path = work.filePath(QLatin1String(golden.name) + u".xml"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        written << path;
    }
    // The number 9 lies outside the golden list. This waybill can still be built, but it lacks the
    // two things the rules ask for.
    write({.fisno = 9, .driver = "", .plate = "", .lines = {Vida}});
    EXPECT_EQ(edocuments::missingShipmentData(session(), 9), u"9 refnolu irsaliyede sevk bilgisi eksik: plaka, şoför (teslim eden)"_s);
    const QString incomplete = work.filePath(u"eksik.xml"_s);
    {
        // The braces close the file, so that its contents are written out before the rules read
        // it.
        QFile file(incomplete);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document(9).bytes);
    }
    // Stands after the byte and schema checks, so those have run even where the rules cannot be
    // checked. The skip leaves the test at this point.
    if (!edocuments::SchematronCheck::available())
        GTEST_SKIP() << "Java and Saxon-HE are not installed (scripts/install.sh)";
    const edocuments::SchematronCheck rules(work.filePath(u"kurallar"_s));
    // The result is looked up by path, and a path without an entry gives an empty list, the same
    // as a document without faults. The incomplete waybill shows that the run does find faults.
    const QHash<QString, QStringList> faults = rules.check(written + QStringList{incomplete});
    for (const QString &path : written)
        EXPECT_EQ(faults.value(path), QStringList()) << qPrintable(path);
    // Looks for one known fault among those reported and leaves room for others.
    EXPECT_TRUE(faults.value(incomplete).join(u'\n').contains(u"DriverPerson/cbc:FirstName"_s))
        << qPrintable(faults.value(incomplete).join(u'\n'));
}

// The balances of the account before and after the waybill.
TEST_P(DespatchAdvice, TheBalancesAreTheAccountsBeforeAndAfterTheWaybill)
{
    // One debit entry of 1500.50 is the whole ledger of account 120. It is taken to include the
    // waybill already, so the old balance is 1500.50 - 200 = 1300.50 and the new one 1500.50.
    insert("CARIHAR", {{"CREFNO", 1.0}, {"KODU", "120"}, {"BA", "B"}, {"TUTARTL", 1500.5}, {"HTARIH", day()}});
    write({.fisno = 1, .lines = {Vida}});
    exec("UPDATE IRSM SET GENTOPC = 200 WHERE FISNO = 1");
    const QByteArray bytes = document(1).bytes;
    EXPECT_EQ(linesWith(bytes, u"BAKIYE"_s), (QStringList{u"<cbc:ID>ESKI_BAKIYE</cbc:ID>"_s, u"<cbc:ID>YENI_BAKIYE</cbc:ID>"_s}));
    // The blank before the closing bracket, which XML allows in an end tag, is part of the search
    // text and must match what the writer puts there.
    EXPECT_EQ(linesWith(bytes, u" TL</cbc:DocumentType >"_s),
              (QStringList{u"<cbc:DocumentType>(B) 1300.50 TL</cbc:DocumentType >"_s,
                           u"<cbc:DocumentType>(B) 1500.50 TL</cbc:DocumentType >"_s}));
}

// The document's currency (the published schema has no currency element:
// the amounts name it) and the goods value it carries, by the waybill's
// e-document currency and the price parameter.
TEST_P(DespatchAdvice, TheCurrencyAndTheGoodsValueFollowTheWaybillAndThePriceParameter)
{
    // Each case lists every line with a currencyID, in document order: the goods value, the line's
    // amount and the unit price. In local currency the price is 2.5 x 40 = 100; in dollars the
    // line's own 2.5 and 25 are kept. Without prices the list is empty, so no amount at all may be
    // written.
    struct Case
    {
        const char *name;
        const char *eCurrency;
        const char *prices;
        QStringList amounts;
    };
    // Ten screws at 2.50 dollars, the rate 40: 1000 TL.
    const Case cases[] = {
        {"blank: the local currency", "", "E",
         {u"<cbc:ValueAmount currencyID=\"TRY\">1000</cbc:ValueAmount>"_s,
          u"<cbc:LineExtensionAmount currencyID=\"TRY\">1000</cbc:LineExtensionAmount>"_s,
          u"<cbc:PriceAmount currencyID=\"TRY\">100</cbc:PriceAmount>"_s}},
        {"a code outside the five", "CHF", "E",
         {u"<cbc:ValueAmount currencyID=\"TRY\">1000</cbc:ValueAmount>"_s,
          u"<cbc:LineExtensionAmount currencyID=\"TRY\">1000</cbc:LineExtensionAmount>"_s,
          u"<cbc:PriceAmount currencyID=\"TRY\">100</cbc:PriceAmount>"_s}},
        {"dollars, the session's second currency", "USD", "E",
         {u"<cbc:ValueAmount currencyID=\"USD\">25</cbc:ValueAmount>"_s,
          u"<cbc:LineExtensionAmount currencyID=\"USD\">25</cbc:LineExtensionAmount>"_s,
          u"<cbc:PriceAmount currencyID=\"USD\">2.5</cbc:PriceAmount>"_s}},
        {"yen, which no session currency holds", "JPY", "E",
         {u"<cbc:ValueAmount currencyID=\"JPY\"></cbc:ValueAmount>"_s,
          u"<cbc:LineExtensionAmount currencyID=\"JPY\">25</cbc:LineExtensionAmount>"_s,
          u"<cbc:PriceAmount currencyID=\"JPY\">2.5</cbc:PriceAmount>"_s}},
        {"without prices", "USD", "H", {}},
    };
    // Counts the cases from 1, since each stores its own waybill. The checks after the loop rely
    // on it: the yen waybill is number 4.
    double fisno = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setParameter(u"EIFIYAT"_s, QLatin1String(c.prices));
        const QByteArray bytes = build({.fisno = ++fisno,
                                        .currency = "D",
                                        .eCurrency = c.eCurrency,
                                        .lines = {{.stock = "VIDA", .quantity = 10, .price = 2.5, .currency = "D", .rate = 40}}});
        EXPECT_EQ(linesWith(bytes, u"currencyID="_s), c.amounts);
    }
    // The yen's empty goods value is no amount, which the schema refuses (the
    // send's check refuses a currency without a session currency before).
    setParameter(u"EIFIYAT"_s, u"E"_s);
    // EIFIYAT is back to E because the last case left it at H, under which the yen waybill would
    // carry no amounts. Unlike document, checkedDespatchAdvice raises a UserError when the schema
    // finds a fault.
    const QString refused = refusal([this] { edocuments::checkedDespatchAdvice(session(), 4, codes); });
    EXPECT_TRUE(refused.startsWith(u"İrsaliye belgesi şemaya uymuyor:"_s)) << qPrintable(refused);
    EXPECT_TRUE(refused.contains(u"ValueAmount"_s)) << qPrintable(refused);
    // Leaves out the yen waybill. Number 5 was built without prices in the loop and is checked
    // here with them.
    for (const double valid : {1, 2, 3, 5})
        EXPECT_EQ(refusal([&] { edocuments::checkedDespatchAdvice(session(), valid, codes); }), QString()) << valid;
}

// The times default to nine o'clock, the despatch date to the issue date,
// and the order reference needs both the number and the date.
TEST_P(DespatchAdvice, DatesTimesAndTheOrderReference)
{
    // Three waybills with an order: the first then loses the order's date, the second its number,
    // and the third keeps both.
    write({.fisno = 1, .order = true, .despatchDay = false, .times = false, .lines = {Vida}});
    exec("UPDATE IRSM SET SIPTARIH = NULL WHERE FISNO = 1");
    write({.fisno = 2, .order = true, .lines = {Vida}});
    exec("UPDATE IRSM SET SIPNO = '' WHERE FISNO = 2");
    write({.fisno = 3, .order = true, .lines = {Vida}});
    const QByteArray bare = document(1).bytes;
    EXPECT_EQ(linesWith(bare, u"Time>"_s), (QStringList{u"<cbc:IssueTime>09:00:00</cbc:IssueTime>"_s,
                                                        u"<cbc:ActualDespatchTime>09:00:00</cbc:ActualDespatchTime>"_s}));
    // The waybill has no despatch day of its own, so the date shown is the day it was issued.
    EXPECT_EQ(linesWith(bare, u"ActualDespatchDate"_s),
              QStringList{u"<cbc:ActualDespatchDate>2025-03-10</cbc:ActualDespatchDate>"_s});
    EXPECT_EQ(linesWith(bare, u"OrderReference"_s), QStringList());
    EXPECT_EQ(linesWith(document(2).bytes, u"OrderReference"_s), QStringList());
    const QByteArray full = document(3).bytes;
    EXPECT_EQ(linesWith(full, u"Time>"_s), (QStringList{u"<cbc:IssueTime>08:15:05</cbc:IssueTime>"_s,
                                                        u"<cbc:ActualDespatchTime>10:40:05</cbc:ActualDespatchTime>"_s}));
    // One day after the issue date, so this value cannot have come from the fallback.
    EXPECT_EQ(linesWith(full, u"ActualDespatchDate"_s),
              QStringList{u"<cbc:ActualDespatchDate>2025-03-11</cbc:ActualDespatchDate>"_s});
    EXPECT_EQ(linesWith(full, u"OrderReference"_s).size(), 2);
}

// The design: EIXSLT, for the design numbers 2 to 4 the parameter of that
// number; a named file that is missing is a warning and no reference.
TEST_P(DespatchAdvice, TheDesignFileIsEmbeddedOrReportedMissing)
{
    QTemporaryDir folder;
    const QString design = folder.filePath(u"irsaliye.xslt"_s);
    const QString second = folder.filePath(u"ikinci.xslt"_s);
    // Two of the three files are created; the third path is named below but has no file behind it.
    for (const QString &path : {design, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The contents are a bare tag, as the test asks only whether the file is found and
        // embedded.
        file.write("<xsl:stylesheet/>");
    }
    const QString missing = folder.filePath(u"yok.xslt"_s);
    write({.fisno = 1, .lines = {Vida}});
    // The parameters for designs 2 and 3 stay the same for all cases, while EIXSLT is set anew for
    // each.
    setParameter(u"EIXSLT2"_s, second);
    setParameter(u"EIXSLT3"_s, missing);
    struct Case
    {
        // designNumber goes to the waybill's EIDNO and stylesheet to EIXSLT. A number that names a
        // missing file is not replaced by the default, even though the default is there.
        const char *name;
        const char *designNumber;
        QString stylesheet;
        QStringList warnings;
        bool embedded;
    };
    const Case cases[] = {
        {"the default", "", design, {}, true},
        {"design 5 keeps the default", "5", design, {}, true},
        {"design 2", "2", design, {}, true},
        {"design 3 names a missing file", "3", design, {missing + u" dosyası bulunamadı"_s}, false},
        {"a missing default", "", missing, {missing + u" dosyası bulunamadı"_s}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setParameter(u"EIXSLT"_s, c.stylesheet);
        // The same waybill is changed and built again, so the cases differ in nothing but the
        // design.
        db().exec(u"UPDATE IRSM SET EIDNO = :D WHERE FISNO = 1"_s, {{u"D"_s, QLatin1String(c.designNumber)}});
        const edocuments::InvoiceDocument built = document(1);
        EXPECT_EQ(built.warnings, c.warnings);
        // The reference and the embedded file must come or go together; the file is named after
        // the waybill's document number.
        EXPECT_EQ(linesWith(built.bytes, u"<cbc:DocumentType>XSLT</cbc:DocumentType>"_s).size(), c.embedded ? 1 : 0);
        EXPECT_EQ(linesWith(built.bytes, u"filename=\"VXA2025000000001.XSLT\""_s).size(), c.embedded ? 1 : 0);
        // Without a design the document is still valid, so a missing file costs a warning and not
        // the waybill.
        EXPECT_EQ(edocuments::despatchAdviceValidator().validate(built.bytes), QStringList());
    }
}

// A person receiver is named by the identity number with a person; an
// unmapped unit leaves the unit code empty; a buyer's code is carried.
TEST_P(DespatchAdvice, TheReceiverTheUnitCodeAndTheBuyersCode)
{
    // The key is the account, a slash and the stock code. It must be entered before the build,
    // which asks for the codes; the SOMUN line has no entry.
    codes.items.insert(u"122/VIDA"_s, u"ALICI-7"_s);
    const QByteArray bytes = build({.fisno = 1,
                                    .account = "122",
                                    .lines = {Vida, {.stock = "SOMUN", .quantity = 2, .price = 3, .unit = "KOLI"}}});
    EXPECT_EQ(linesWith(bytes, u"schemeID=\"TCKN\""_s), QStringList{u"<cbc:ID schemeID=\"TCKN\">10987654321</cbc:ID>"_s});
    EXPECT_EQ(linesWith(bytes, u"<cbc:FirstName>Ayşe Yılmaz</cbc:FirstName>"_s).size(), 1);
    // ADET maps to C62, while KOLI is not in the table. The build does not refuse it and gives no
    // warning, as build expects none.
    EXPECT_EQ(linesWith(bytes, u"DeliveredQuantity"_s),
              (QStringList{u"<cbc:DeliveredQuantity unitCode=\"C62\">10</cbc:DeliveredQuantity>"_s,
                           u"<cbc:DeliveredQuantity unitCode=\"\">2</cbc:DeliveredQuantity>"_s}));
    EXPECT_EQ(linesWith(bytes, u"ALICI-7"_s), QStringList{u"<cbc:ID>ALICI-7</cbc:ID>"_s});
}

// What stops the build: a parameter naming a column the waybill lacks, a
// line in another currency without a quantity.
TEST_P(DespatchAdvice, RefusesWhatTheDocumentCannotBeWrittenFrom)
{
    // Both waybills are stored first; the parameters set between the calls then decide which build
    // is refused.
    write({.fisno = 1, .lines = {Vida}});
    write({.fisno = 2, .lines = {{.stock = "BOYA", .quantity = 0, .price = 5, .currency = "E", .rate = 30}}});
    setParameter(u"EILNNOT"_s, u"SATIRNOTU"_s);
    // The parameter is the name of a column, and a name that does not exist is refused with the
    // parameter and the column in the message.
    EXPECT_EQ(refusal([this] { document(1); }), u"EILNNOT parametresinin adını verdiği SATIRNOTU alanı irsaliyede yok"_s);
    setParameter(u"EILNNOT"_s, u"ACIKLAMA"_s);
    setParameter(u"EINOT"_s, u"ACIKLAMA"_s);
    // Fills the column in the header row only. The line's own ACIKLAMA stays empty, which is why
    // the second note below has no text.
    exec("UPDATE IRSM SET ACIKLAMA = 'Kapıda teslim' WHERE FISNO = 1");
    EXPECT_EQ(refusal([this] { document(1); }), QString());
    // The terms' note is the document's note; the line's note its column's.
    const QByteArray noted = document(1).bytes;
    EXPECT_EQ(linesWith(noted, u"<cbc:Note>"_s), (QStringList{u"<cbc:Note>Kapıda teslim</cbc:Note>"_s,
                                                             u"<cbc:Note></cbc:Note>"_s}));
    EXPECT_EQ(edocuments::despatchAdviceValidator().validate(noted), QStringList());
    // Lines are counted from 1 in the message, with the stock code after the number.
    EXPECT_EQ(refusal([this] { document(2); }), u"1. satır (BOYA): dövizli satırın miktarı 0 olamaz"_s);
    setParameter(u"EIFIYAT"_s, u"H"_s);
    EXPECT_EQ(refusal([this] { document(2); }), QString()) << "without prices no price is made";
}

// What the rules want of the shipment and the waybill lacks, named in the
// order the document carries it.
TEST_P(DespatchAdvice, MissingShipmentDataNamesWhatTheRulesWant)
{
    // A driver whose record exists but is not enough: the name is a single word, and 123 is not
    // the 11 digits of a Turkish identity number.
    insert("PERS", {{"PKODU", "TEKAD"}, {"ADSOYAD", "Mehmet"}, {"KIMLIKNO", "123"}});
    struct Case
    {
        // change is an SQL statement run after the waybill is stored, or an empty text for none.
        // An unset missing means that nothing is lacking.
        const char *name;
        TestWaybill waybill;
        const char *change;
        std::optional<QString> missing;
    };
    // The middle part of the message; the waybill's number goes before it and the missing items
    // after it, joined by commas. A plate of one blank counts as missing, and so does the postal
    // code 99999.
    const QString lacks = u" refnolu irsaliyede sevk bilgisi eksik: "_s;
    const Case cases[] = {
        {"complete", {.fisno = 1, .lines = {Vida}}, "", std::nullopt},
        {"no plate", {.fisno = 2, .plate = " ", .lines = {Vida}}, "", u"2"_s + lacks + u"plaka"_s},
        {"no driver", {.fisno = 3, .driver = "", .lines = {Vida}}, "", u"3"_s + lacks + u"şoför (teslim eden)"_s},
        {"a driver unknown", {.fisno = 4, .driver = "YOK", .lines = {Vida}}, "", u"4"_s + lacks + u"şoför (teslim eden)"_s},
        {"a driver of one name without an identity number", {.fisno = 5, .driver = "TEKAD", .lines = {Vida}}, "",
         u"5"_s + lacks + u"şoförün adı ve soyadı, şoförün T.C. kimlik no"_s},
        {"an account without its address", {.fisno = 6, .account = "121", .lines = {Vida}},
         "UPDATE KART SET SEMT = '', SEHIR = NULL, ULKE = '', POSKODU = '99999' WHERE KODU = '121'",
         u"6"_s + lacks + u"teslim semti, teslim şehri, teslim ülkesi, teslim posta kodu"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.waybill);
        // Tests the first character, so an empty statement is not sent. The last case alters the
        // card of account 121 for good, so a case added after it must not expect that address.
        if (*c.change)
            exec(c.change);
        EXPECT_EQ(edocuments::missingShipmentData(session(), c.waybill.fisno), c.missing);
    }
}

// XMLOlustur_i stages the checked document as <FISNO>.xml, replacing an
// older one, and gives its UUID.
TEST_P(DespatchAdvice, XMLOlusturIWritesTheCheckedDocument)
{
    QTemporaryDir folder;
    write({.fisno = 12, .lines = {Vida}});
    const QString path = folder.filePath(u"12.xml"_s);
    {
        // Puts a file in the way first. The block closes it, so that the staging meets a finished
        // file.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    QStringList warnings;
    // The folder is given without a file name, which is made from the number: 12 becomes 12.xml
    // with no decimals. Warnings come back through the last argument.
    const QString uuid = edocuments::XMLOlustur_i(session(), 12, folder.path(), codes, warnings);
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(warnings, QStringList());
    const QByteArray staged = readFile(path);
    // Comparing the whole list shows that the file holds one UUID element and that its value is
    // the one returned.
    EXPECT_EQ(linesWith(staged, u"<cbc:UUID>"_s), QStringList{u"<cbc:UUID>%1</cbc:UUID>"_s.arg(uuid)});
    EXPECT_EQ(edocuments::despatchAdviceValidator().validate(staged), QStringList());
}

} // namespace

// Runs the tests above once for each database backend the macro names; without it the TEST_P
// bodies would not run.
VEXA_INSTANTIATE_BACKENDS(DespatchAdvice);
