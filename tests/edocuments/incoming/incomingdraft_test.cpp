// A received e-invoice or e-waybill read into its draft: the golden
// documents, the forms of a document that must read the same, the
// refusals, the stock codes and units the lines take, the supplier's card.
#include "tests/edocuments/incoming/incomingfixture.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::testing;
using namespace vexa::edocuments;
using namespace Qt::StringLiterals;

namespace {

/// `xml` with every `from` replaced.
QByteArray replaced(QByteArray xml, const QByteArray &from, const QByteArray &to)
{
    return xml.replace(from, to);
}

/// `xml` without the element that starts with `start` and ends with the
/// first `end` after it.
QByteArray without(QByteArray xml, const char *start, const char *end)
{
    const qsizetype from = xml.indexOf(start);
    EXPECT_GE(from, 0) << start;
    const qsizetype to = xml.indexOf(end, from);
    return from < 0 || to < 0 ? xml : xml.remove(from, to + qsizetype(qstrlen(end)) - from);
}

/// The draft's line values by field, one text per line.
QStringList lineValues(const IncomingDraft &draft, const char *field)
{
    QStringList values;
    const platform::Dataset &lines = *draft.qStokHar;
    const int index = lines.fieldByName(QLatin1String(field)).index();
    for (int r = 1; r <= lines.recordCount(); ++r)
        values << IncomingFixture::valueText(lines.valueAt(r, index));
    return values;
}

class IncomingDraftTest : public IncomingFixture
{
};

// The golden invoice and waybill give their golden drafts: the document
// lines as the window shows them, the supplier's card, the header and the
// lines priced by the totals engine. VEXA_WRITE_GOLDEN=1 writes them anew.
TEST_P(IncomingDraftTest, AGoldenDocumentGivesItsGoldenDraft)
{
    const bool rewrite = qEnvironmentVariableIsSet("VEXA_WRITE_GOLDEN");
    for (const auto &[kind, name] : {std::pair{ReceivedKind::Invoice, "gelenfatura"},
                                     std::pair{ReceivedKind::Waybill, "gelenirsaliye"}}) {
        SCOPED_TRACE(name);
        const QString text =
            dump(read(kind, golden(QByteArray(QByteArray(name) + ".xml").constData()))).join(u'\n') + u'\n';
        const QString path = testPath("testSourceDir", u"incoming/golden/%1.draft"_s.arg(QLatin1String(name)));
        if (rewrite) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
        EXPECT_EQ(text, QString::fromUtf8(golden(QByteArray(QByteArray(name) + ".draft").constData())));
    }
}

// The invoice's draft in the words of its rules: the document lines' keys,
// the supplier found by its tax number, the lines' codes and units found
// through the buyer's code, the supplier's code and the item's name, the
// amounts the totals engine gives (never the draft's placeholder 1).
TEST_P(IncomingDraftTest, TheInvoiceDraftTakesItsValuesFromTheirPlaces)
{
    const IncomingDraft draft = readInvoice(invoiceXml());
    const QStringList &memo = draft.documentLines;
    EXPECT_TRUE(memo.contains(u"Invoice.UBLExtensions.IssueDate=2025-03-10"_s));
    EXPECT_TRUE(memo.contains(u"Invoice.AccountingSupplierParty.PartyName.Name=Tedarik Sanayi ve Ticaret A.Ş."_s));
    const qsizetype unit = memo.indexOf(u"Invoice.InvoiceLine.InvoiceLine.InvoicedQuantity.unitCode=C62"_s);
    ASSERT_GE(unit, 0);
    EXPECT_EQ(memo.value(unit + 1), u"Invoice.InvoiceLine.InvoiceLine.InvoicedQuantity=40"_s);
    EXPECT_TRUE(memo.contains(u"Invoice.TaxTotal.TaxTotal.TaxAmount.currencyID=TRY"_s));
    EXPECT_TRUE(memo.contains(u"Invoice.UBLExtensions.Imza.Deger=imza"_s)) << "the extension's own content";

    EXPECT_EQ(draft.accountState, u"Cari kart mevcut"_s);
    EXPECT_EQ(draft.accountCode, u"TEDARIK"_s);
    EXPECT_EQ(draft.taxNumber, u"5555555555"_s);
    EXPECT_TRUE(draft.qKart->isEmpty());

    EXPECT_EQ(lineValues(draft, "STOKKOD"), (QStringList{u"VIDA"_s, u"SOMUN"_s, u"BOYA"_s}));
    EXPECT_EQ(lineValues(draft, "BIRIM"), (QStringList{u"ADET"_s, u"KG"_s, u"ADET"_s}));
    EXPECT_EQ(lineValues(draft, "MIKTAR"), (QStringList{u"40"_s, u"12.5"_s, u"8"_s}));
    EXPECT_EQ(lineValues(draft, "KDV"), (QStringList{u"20"_s, u"20"_s, u"10"_s}));
    EXPECT_EQ(lineValues(draft, "NETTUTAR"), (QStringList{u"100"_s, u"20"_s, u"80"_s}));
    EXPECT_EQ(lineValues(draft, "NETFIYAT"), (QStringList{u"2.5"_s, u"1.6"_s, u"10"_s}));

    const platform::Dataset &h = *draft.qStkfis;
    EXPECT_EQ(h.fieldByName(u"EVRAKNO"_s).asString(), u"TED2025000000123"_s);
    EXPECT_EQ(h.fieldByName(u"EFATUUID"_s).asString(), InvoiceUuid);
    EXPECT_EQ(h.fieldByName(u"FISACIK"_s).asString(), u"\r\nBirinci not\r\nİkinci not & ek"_s);
    EXPECT_EQ(h.fieldByName(u"FVADE"_s).asDateTime().date(), QDate(2025, 4, 9));
    EXPECT_EQ(h.fieldByName(u"ACIKLAMA"_s).asString(), u"M-4411"_s);
    EXPECT_DOUBLE_EQ(h.fieldByName(u"KKEG1"_s).asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(h.fieldByName(u"KKEG2"_s).asFloat(), 0.75);
    EXPECT_DOUBLE_EQ(h.fieldByName(u"KDVTOP"_s).asFloat(), 32);
    EXPECT_DOUBLE_EQ(h.fieldByName(u"GENTOP"_s).asFloat(), 234.25) << "with the further taxes";
}

// What must not change the values: the top level without UBLExtensions or
// in another order, other prefixes (or none), a number read under the
// Turkish locale. A line without a buyer's code changes that line alone.
TEST_P(IncomingDraftTest, AnotherFormOfTheDocumentReadsTheSameValues)
{
    const QByteArray xml = invoiceXml();
    const QStringList base = rowsOf("BASLIK", *readInvoice(xml).qStkfis) + rowsOf("SATIR", *readInvoice(xml).qStokHar);
    const QByteArray prefixes =
        replaced(replaced(replaced(replaced(xml, "cbc:", "b:"), "xmlns:cbc=", "xmlns:b="), "cac:", "a:"),
                 "xmlns:cac=", "xmlns:a=");
    const QByteArray defaults = replaced(
        replaced(replaced(xml, "<cbc:IssueDate>2025-03-10</cbc:IssueDate>",
                          "<IssueDate xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
                          "2025-03-10</IssueDate>"),
                 "<cac:InvoiceLine>",
                 "<InvoiceLine xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\">"),
        "</cac:InvoiceLine>", "</InvoiceLine>");
    QByteArray moved = without(xml, "<cbc:IssueDate>", "</cbc:IssueDate>");
    moved.replace("</Invoice>", "<cbc:IssueDate>2025-03-10</cbc:IssueDate></Invoice>");
    const struct
    {
        const char *name;
        QByteArray xml;
    } forms[] = {
        {"without UBLExtensions", without(xml, "<ext:UBLExtensions>", "</ext:UBLExtensions>")},
        {"other prefixes", prefixes},
        {"default namespaces", defaults},
        {"the issue date last", moved},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        const IncomingDraft draft = readInvoice(form.xml);
        EXPECT_EQ(rowsOf("BASLIK", *draft.qStkfis) + rowsOf("SATIR", *draft.qStokHar), base);
    }
    {
        SCOPED_TRACE("the Turkish locale");
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const IncomingDraft draft = readInvoice(xml);
        QLocale::setDefault(before);
        EXPECT_EQ(rowsOf("BASLIK", *draft.qStkfis) + rowsOf("SATIR", *draft.qStokHar), base);
    }
    {
        SCOPED_TRACE("the first line without a buyer's code");
        const IncomingDraft draft = readInvoice(without(xml, "<cac:BuyersItemIdentification>\n<cbc:ID>VIDA",
                                                        "</cac:BuyersItemIdentification>"));
        EXPECT_EQ(lineValues(draft, "STOKKOD"), (QStringList{u"XXX"_s, u"SOMUN"_s, u"BOYA"_s}))
            << "its item is found by nothing else; the other lines keep theirs";
        EXPECT_EQ(lineValues(draft, "BIRIM"), (QStringList{u"ADET"_s, u"KG"_s, u"ADET"_s}));
        EXPECT_EQ(lineValues(draft, "MIKTAR"), (QStringList{u"40"_s, u"12.5"_s, u"8"_s}));
    }
}

// Refused: what a document from outside must not bring (a DTD, an entity's
// declaration, an oversize document), what is no document of the window,
// a UUID that is no plain name, and a required value that is missing or no
// number in the document's form.
TEST_P(IncomingDraftTest, AReceivedDocumentIsRefusedForWhatItMustNotBe)
{
    const QByteArray xml = invoiceXml();
    QByteArray oversize = xml;
    oversize.replace("<cbc:UBLVersionID>",
                     QByteArray(QByteArray("<cbc:Note>") + QByteArray(MaxReceivedDocumentBytes, 'x') + "</cbc:Note><cbc:UBLVersionID>"));
    const struct
    {
        const char *name;
        QByteArray xml;
        QString uuid;
        QString refusal;
    } cases[] = {
        {"a DTD", replaced(xml, "<Invoice ", "<!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Invoice "),
         InvoiceUuid, u"<!DOCTYPE"_s},
        {"a DTD without entities", replaced(xml, "<Invoice ", "<!DOCTYPE Invoice><Invoice "), InvoiceUuid,
         u"<!DOCTYPE"_s},
        {"above the limit", oversize, InvoiceUuid, u"Belge çok büyük"_s},
        {"not well formed", replaced(xml, "</Invoice>", ""), InvoiceUuid, u"XML olarak okunamadı"_s},
        {"a waybill", waybillXml(), InvoiceUuid, u"Invoice değil"_s},
        {"a UUID naming a path", xml, u"../x"_s, u"UUID"_s},
        {"a blank UUID", xml, u""_s, u"UUID"_s},
        {"a quantity with a comma", replaced(xml, ">12.5</cbc:InvoicedQuantity>", ">12,5</cbc:InvoicedQuantity>"),
         InvoiceUuid, u"2. satırın InvoicedQuantity değeri sayı değil: \"12,5\""_s},
        {"a line without a price", without(xml, "<cac:Price>\n<cbc:PriceAmount currencyID=\"TRY\">10<", "</cac:Price>"),
         InvoiceUuid, u"3. satırın PriceAmount değeri yok"_s},
        {"a line's values in another namespace", replaced(xml, "<cac:InvoiceLine>\n<cbc:ID>1<",
                                                           "<cac:InvoiceLine xmlns:cbc=\"urn:vexa:baska\">\n<cbc:ID>1<"),
         InvoiceUuid, u"1. satırın InvoicedQuantity değeri yok"_s},
        {"no issue date", without(xml, "<cbc:IssueDate>", "</cbc:IssueDate>"), InvoiceUuid, u"IssueDate"_s},
        {"an issue date that is no date", replaced(xml, ">2025-03-10<", ">10.03.2025<"), InvoiceUuid,
         u"geçerli bir tarih değil"_s},
        {"a total that is no number", replaced(xml, ">234.25</cbc:TaxInclusiveAmount>", ">1e5</cbc:TaxInclusiveAmount>"),
         InvoiceUuid, u"TaxInclusiveAmount sayı değil"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = refusalOf(ReceivedKind::Invoice, c.xml, c.uuid);
        EXPECT_TRUE(refusal.contains(c.refusal)) << qPrintable(refusal);
    }
    EXPECT_EQ(refusalOf(ReceivedKind::Invoice, xml, InvoiceUuid), QString()) << "the document itself reads";
}

// The stock code of a line: the buyer's code when it names a card, else the
// supplier's code mapped, else the item's name mapped, else "XXX"; its unit:
// the unit of the unit code, else the stock card's, else "XXX".
TEST_P(IncomingDraftTest, ALineTakesItsStockCodeAndUnitByTheirChains)
{
    insert("STOK", {{"STOKKOD", "PUL"}, {"CINSI", "Pul"}, {"BIRIM", "PAKET"}});
    insert("STOKDEFH", {{"REFNO", 3}, {"FISNO", 1}, {"STOKKOD", "PUL"}, {"STOKKODK", "T-PL"}});
    const struct
    {
        const char *name, *buyers, *sellers, *item, *unitCode, *stock, *unit;
    } cases[] = {
        {"the buyer's code names a card", "KABLO", "T-SM-08", "Beyaz boya", "KGM", "KABLO", "KG"},
        {"no card of the buyer's code: the supplier's", "YOK", "T-SM-08", "", "C62", "SOMUN", "ADET"},
        {"a blank buyer's code", " ", "T-PL", "", "", "PUL", "PAKET"},
        {"the supplier's code unmapped: the name", "", "T-YOK", "Beyaz boya", "", "BOYA", "ADET"},
        {"no supplier's code: the name", "", "", "Beyaz boya", "MTR", "BOYA", "ADET"},
        {"nothing found", "YOK", "T-YOK", "Başka bir şey", "MTR", "XXX", "XXX"},
        {"nothing found, a mapped unit", "", "", "", "KGM", "XXX", "KG"},
        {"a unit code of no unit: the card's", "VIDA", "", "", "XYZ", "VIDA", "ADET"},
        {"values that would break a statement", "VIDA' OR '1'='1", "T' OR '1'='1", "Beyaz' OR '1'='1",
         "C62' OR '1'='1", "XXX", "XXX"},
    };
    QByteArray lines;
    for (const auto &c : cases) {
        lines += "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode=\"" + QByteArray(c.unitCode)
                 + "\">1</cbc:InvoicedQuantity><cbc:LineExtensionAmount>1</cbc:LineExtensionAmount><cac:Item>";
        if (*c.item)
            lines += "<cbc:Name>" + QByteArray(c.item) + "</cbc:Name>";
        if (*c.buyers)
            lines += "<cac:BuyersItemIdentification><cbc:ID>" + QByteArray(c.buyers)
                     + "</cbc:ID></cac:BuyersItemIdentification>";
        if (*c.sellers)
            lines += "<cac:SellersItemIdentification><cbc:ID>" + QByteArray(c.sellers)
                     + "</cbc:ID></cac:SellersItemIdentification>";
        lines += "</cac:Item><cac:Price><cbc:PriceAmount>1</cbc:PriceAmount></cac:Price></cac:InvoiceLine>";
    }
    QByteArray xml = invoiceXml();
    xml = xml.left(xml.indexOf("<cac:InvoiceLine>")) + lines + "</Invoice>";
    const IncomingDraft draft = readInvoice(xml);
    const QStringList stock = lineValues(draft, "STOKKOD"), unit = lineValues(draft, "BIRIM");
    ASSERT_EQ(stock.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < stock.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(stock[i], QString::fromUtf8(cases[i].stock));
        EXPECT_EQ(unit[i], QString::fromUtf8(cases[i].unit));
    }
}

// The supplier: found by its tax number, or drafted as a new card under the
// first 20 characters of its name (no tax number: no search at all).
TEST_P(IncomingDraftTest, ASupplierWithoutACardIsDraftedAsOne)
{
    const QByteArray xml = invoiceXml();
    const struct
    {
        const char *name;
        QByteArray xml;
        const char *state, *code;
    } cases[] = {
        {"its tax number's card", xml, "Cari kart mevcut", "TEDARIK"},
        {"an unknown tax number", replaced(xml, ">5555555555<", ">9999999999<"), "Yeni cari kart açılacak",
         "Tedarik Sanayi ve Ti"},
        {"no tax number", replaced(xml, ">5555555555<", "> <"), "Yeni cari kart açılacak", "Tedarik Sanayi ve Ti"},
        {"a tax number that would break a statement", replaced(xml, ">5555555555<", ">1' OR '1'='1<"),
         "Yeni cari kart açılacak", "Tedarik Sanayi ve Ti"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const IncomingDraft draft = readInvoice(c.xml);
        EXPECT_EQ(draft.accountState, QString::fromUtf8(c.state));
        EXPECT_EQ(draft.accountCode, QString::fromUtf8(c.code));
        EXPECT_EQ(lineValues(draft, "KODU").value(0), QString::fromUtf8(c.code));
        EXPECT_EQ(draft.qKart->recordCount(), draft.accountState == u"Cari kart mevcut" ? 0 : 1);
    }
    const QStringList card = rowsOf("KART", *readInvoice(cases[1].xml).qKart);
    for (const QString &value :
         {u"KART[1].FIRMA=Tedarik Sanayi ve Ticaret A.Ş."_s, u"KART[1].ADRES=Organize Sanayi 4. Cadde B Blok 17"_s,
          u"KART[1].SEMT=Nilüfer"_s, u"KART[1].SEHIR=Bursa"_s, u"KART[1].ULKE=Türkiye"_s, u"KART[1].VDAIRE=Nilüfer"_s,
          u"KART[1].VNUMARA=9999999999"_s, u"KART[1].CMD=T"_s, u"KART[1].CKP=K"_s})
        EXPECT_TRUE(card.contains(value)) << qPrintable(value) << "\n" << qPrintable(card.join(u'\n'));
}

// The header's rates and further taxes come from the tax subtotals each as
// a whole: a first subtotal of another tax leaves the first VAT rate 0 and a
// line without a rate then takes none; at most 30 notes are read.
TEST_P(IncomingDraftTest, TheSubtotalsAndNotesGiveTheHeadersValues)
{
    QByteArray notes;
    for (int n = 1; n <= 31; ++n)
        notes += "<cbc:Note>N" + QByteArray::number(n) + "</cbc:Note>";
    const QByteArray xml = replaced(invoiceXml(), "<cbc:DocumentCurrencyCode>", notes + "<cbc:DocumentCurrencyCode>");
    const QString text = readInvoice(xml).qStkfis->fieldByName(u"FISACIK"_s).asString();
    // The document's three notes (one blank) and N1 … N27 are the first 30.
    EXPECT_TRUE(text.endsWith(u"\r\nN27"_s)) << qPrintable(text.right(40));
    EXPECT_EQ(text.count(u"\r\n"_s), 2 + 27);

    // The 4080 subtotal first: no first VAT rate, and the rateless line
    // takes none.
    QByteArray otherFirst = invoiceXml();
    const qsizetype first = otherFirst.indexOf("<cac:TaxSubtotal>");
    const qsizetype oiv = otherFirst.indexOf("<cac:TaxSubtotal>", otherFirst.indexOf("<cbc:Percent>10</cbc:Percent>"));
    const qsizetype oivEnd = otherFirst.indexOf("</cac:TaxSubtotal>", oiv) + 18;
    const QByteArray moved = otherFirst.mid(oiv, oivEnd - oiv);
    otherFirst.remove(oiv, oivEnd - oiv);
    otherFirst.insert(first, moved);
    otherFirst = without(otherFirst, "<cac:TaxTotal>\n<cbc:TaxAmount currencyID=\"TRY\">8.00", "</cac:TaxTotal>");
    const IncomingDraft draft = readInvoice(otherFirst);
    EXPECT_EQ(lineValues(draft, "KDV"), (QStringList{u"20"_s, u"20"_s, u"0"_s}));
    EXPECT_DOUBLE_EQ(draft.qStkfis->fieldByName(u"KKEG1"_s).asFloat(), 1.5) << "the 4080 amount wherever it stands";

    // With the VAT subtotals first, the rateless line takes the first rate.
    const IncomingDraft vatFirst =
        readInvoice(without(invoiceXml(), "<cac:TaxTotal>\n<cbc:TaxAmount currencyID=\"TRY\">8.00", "</cac:TaxTotal>"));
    EXPECT_EQ(lineValues(vatFirst, "KDV"), (QStringList{u"20"_s, u"20"_s, u"20"_s}));
}

// A waybill line without a rate takes the parameter's rate, and the general
// VAT rate while the parameter is 0.
TEST_P(IncomingDraftTest, AWaybillLineWithoutARateTakesTheParameters)
{
    const struct
    {
        const char *received, *general;
        const char *rate;
    } cases[] = {{"0", "20", "20"}, {"8", "20", "8"}, {"", "10", "10"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.received);
        setParameter(u"EIRSKDV"_s, QString::fromLatin1(c.received));
        setParameter(u"KDV"_s, QString::fromLatin1(c.general));
        const IncomingDraft draft = read(ReceivedKind::Waybill, waybillXml());
        EXPECT_EQ(lineValues(draft, "KDV"), (QStringList(3, QString::fromLatin1(c.rate))));
    }
}

VEXA_INSTANTIATE_BACKENDS(IncomingDraftTest);

} // namespace
