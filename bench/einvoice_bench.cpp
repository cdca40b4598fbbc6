// The e-invoice writer and the schema check over 1,000 stored invoices of 20
// lines, on SQLite and on PostgreSQL:
//
// - Build/InvoiceDocument: each invoice written as UBL-TR by the writer (its
//   header, account, address, lines and firm read, the parameters, the
//   balance and the two rates, the unit and buyer's codes through the stored
//   mappings, the lines laid out).
// - Build/BareStatements: the same statements on the raw driver, their
//   values kept in plain structs, and the same document appended to a plain
//   byte array.
// - Validate/XsdValidator: the 1,000 documents' files checked by the
//   program's validator of the published invoice schema.
// - Validate/BareLibxml2: the same files parsed and validated by a bare
//   libxml2 loop over the same schema, read once.
//
// The set-up checks that the bare build writes the writer's bytes.

#include "bench/benchmain.h"
#include "bench/bulkinsert.h"
#include "bench/edocumentbench.h"
#include "bench/rawstatements.h"
#include "bench/workstation.h"
#include "core/counters/generatednames.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "edocuments/einvoice/invoicecodes.h"
#include "edocuments/einvoice/invoicexml.h"
#include "edocuments/sendform/listedinvoice.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "treasury/rates/rates.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using bench::PlainRow;
using bench::PlainText;
using bench::accountCode;
using bench::documentDay;
using bench::filledLines;
using bench::itemCode;
using bench::keep;
using bench::plainBalance;
using bench::plainBuyerCode;
using bench::plainFixed;
using bench::plainNumber;
using bench::plainReference;
using bench::plainSignature;
using bench::plainSupplier;
using bench::plainTaxOffice;
using bench::plainUnitCode;

namespace {

constexpr int Invoices = 1000;
// Must stay at 100 or below, because fill numbers the lines as invoice * 100 + position.
constexpr int LinesEach = 20;
constexpr int Accounts = 50;
// The mappings in fill reach up to item 63, so a number below 64 would leave mappings to items
// that do not exist.
constexpr int Items = 200;

// Stores everything in one transaction, with each key computed from loop counters. Rows refer to
// each other through those same formulas, so a changed formula has to be changed wherever the key
// is used again.
void fill(Database &db)
{
    platform::Transaction tx(db);
    // bareInvoice reads this table without a condition, so the firm inserted next has to be the
    // only row.
    db.exec(u"DELETE FROM SERVIS"_s);
    db.exec(u"INSERT INTO SERVIS (URUNKODU, FIRMAADI, FVERNO, FVERDAIRE, FIRADRES1, SEMT, SEHIR, TICSICILNO, IBAN, "
            "EFSAHIS) VALUES ('VEXA', 'Vexa Deneme Ticaret A.Ş.', '1234567890', 'Kadıköy', 'Deneme Caddesi 5', "
            "'Kadıköy', 'İstanbul', '123456', 'TR330006100519786457841326', 'H')"_s);
    // Clears the two units first, so that fillUnitCodes cannot leave a second code beside one
    // already stored.
    db.exec(u"DELETE FROM STOKBIRIMEF WHERE BIRIM IN ('ADET', 'KG')"_s);
    bench::fillUnitCodes(db);
    bench::fillRates(db);
    // The ampersand in the name makes the item names go through XML escaping in both builds.
    bench::fillItems(db, Items, u"Ürün %1 & çeşidi"_s);
    bench::BulkInsert cards(db,
                            u"INSERT INTO KART (KODU, FIRMA, ADRES, SEMT, SEHIR, POSKODU, ULKE, VDAIRE, VNUMARA, TELEFON, "
                            "EMAIL, EFATSEN, EFATKES) VALUES"_s,
                            u"(?, ?, 'Sanayi Sokak 12', 'Çankaya', 'Ankara', '06510', 'Türkiye', 'Çankaya', ?, "
                            "'0312 111 22 33', 'muhasebe@example.com', '2', '1')"_s);
    bench::BulkInsert addresses(db, u"INSERT INTO KARTADRES (KODU, ADRESKOD, ADRES, SEMT, SEHIR, POSKODU) VALUES"_s,
                                u"(?, '1', 'Depo Yolu 3', 'Sincan', 'Ankara', '06930')"_s);
    bench::BulkInsert mappings(db, u"INSERT INTO STOKDEFM (FISNO, KODU) VALUES"_s, u"(?, ?)"_s);
    bench::BulkInsert mapped(db, u"INSERT INTO STOKDEFH (REFNO, FISNO, STOKKOD, STOKKODK) VALUES"_s, u"(?, ?, ?, ?)"_s);
    bench::BulkInsert movements(db, u"INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTARTL) VALUES"_s, u"(?, ?, ?, ?, ?)"_s);
    for (int a = 0; a < Accounts; ++a) {
        // Adding the account's number to 1000000000 gives every card a distinct ten-digit number.
        cards.add({accountCode(a), u"Alıcı %1 Ltd. Şti."_s.arg(a), QString::number(1000000000LL + a)});
        addresses.add({accountCode(a)});
        mappings.add({a + 1, accountCode(a)});
        // Each account maps ten items, S000, S007 and so on up to S063; other items have no
        // buyer's code. Account 2 with i = 3 stores row 24, mapping 3, item S021 and code B-2-3.
        for (int i = 0; i < 10; ++i)
            mapped.add({a * 10 + i + 1, a + 1, itemCode(i * 7), u"B-%1-%2"_s.arg(a).arg(i)});
        // Seven movements are A and thirteen are B, with sums of 763 and 1427. These rows
        // therefore give each account a balance of -664, which plainBalance writes as "(B) 664.00
        // TL".
        for (int m = 0; m < 20; ++m)
            movements.add({a * 20 + m + 1, accountCode(a), documentDay(), m % 3 ? u"B"_s : u"A"_s, 100.0 + m});
    }
    cards.finish();
    addresses.finish();
    mappings.finish();
    mapped.finish();
    movements.finish();

    bench::BulkInsert headers(db,
                              u"INSERT INTO STKFIS (FISNO, FISTURU, GC, KODU, ADRESKOD, TARIH, FSAAT, EVRAKNO, DOVKOD, "
                              "SIPNO, SIPTAR, IRSNO, ITARIH, PLAKA, EFATKES, TOPTUTAR, ISKTUTAR, ARATUTAR, FKDV, KKDV, "
                              "KDVTOP, KDVTOP_1, KDVTOP_2, GENTOP, GENTOPC, TEVKDVTUTAR) VALUES"_s,
                              u"(?, 'Satış', 'C', ?, '1', ?, ?, ?, 'TL', ?, ?, ?, ?, '34 VX 123', '1', ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, 0)"_s,
                              100);
    bench::BulkInsert lines(db,
                            u"INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, KODU, TARIH, STOKKOD, BIRIM, BCARPAN, MIKTAR, "
                            "FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL, ISKONTO, ISKONTO2, ISKONTO3, INDIRIM, INDIRIMD, "
                            "NETTUTAR, NETTUTARD, KDV) VALUES"_s,
                            u"(?, ?, 'Satış', ?, ?, ?, ?, 1, ?, ?, 'TL', 0, ?, ?, ?, 0, 0, ?, ?, ?, ?, 20)"_s);
    // Invoice numbers start at 1 and run without gaps; the build loops and registerFor count
    // through the same range instead of asking the database.
    for (int f = 1; f <= Invoices; ++f) {
        const auto [entered, stock, totals] = filledLines(f, LinesEach, Items, true);
        const invoicing::HeaderTotals &t = *totals.header;
        // Spreads the invoices evenly, 20 to an account; invoice 50 goes back to C000.
        const QString account = accountCode(f % Accounts);
        // The time varies with the number while staying valid: invoice 61 gets hour 9 + 5 and
        // minute 1, so 14:01. Document numbers are padded to nine digits, so invoice 42 is
        // VXA2025000000042.
        headers.add({f, account, documentDay(), platform::civilDateTime(QDate(2025, 3, 10), QTime(9 + f % 8, f % 60)),
                     u"VXA2025%1"_s.arg(f, 9, 10, QLatin1Char('0')), u"S-%1"_s.arg(f),
                     platform::civilDateTime(QDate(2025, 3, 3)), u"IRS2025%1"_s.arg(f, 9, 10, QLatin1Char('0')),
                     platform::civilDateTime(QDate(2025, 3, 7)), t.TOPTUTAR, t.ISKTUTAR, t.ARATUTAR, t.FKDV, t.KKDV,
                     t.KDVTOP, t.KDVTOP_1, t.KDVTOP_2, t.GENTOP, t.GENTOPC});
        for (int n = 0; n < LinesEach; ++n) {
            // totals.lines, entered and stock share the index n: amounts come from the totals, the
            // discount rate from the entered line and the item from stock.
            const invoicing::LineAmounts &a = totals.lines[n];
            lines.add({f * 100 + n, f, account, documentDay(), itemCode(stock[n]), stock[n] % 2 ? u"KG"_s : u"ADET"_s, a.MIKTAR,
                       a.FIYAT, a.TUTAR, a.TUTARTL, entered[n].ISKONTO, a.INDIRIM, a.INDIRIMD, a.NETTUTAR, a.NETTUTARD});
        }
    }
    headers.finish();
    lines.finish();
    tx.commit();
}

/// One backend's runs: the workstation, and the documents' files.
struct Runs
{
    // Sets the formats in the session's own slot, through the reference, before any document is
    // built with that session.
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        bench::setDocumentFormats(f);
        f.DovAd1 = u"TL"_s;
    }
    bench::Workstation workstation;
    // The directory is deleted together with this object, so the Runs must outlive every benchmark
    // that reads the files.
    QTemporaryDir folder;
    // Full paths in invoice order, filled by registerFor and read by both validation benchmarks.
    QStringList files;
};

void build(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        // Made anew for each pass, as bareBuild does with its hashes, so that neither build starts
        // a pass with codes from the one before.
        edocuments::MappedInvoiceCodes codes(runs.workstation.session);
        for (int f = 1; f <= Invoices; ++f)
            benchmark::DoNotOptimize(edocuments::invoiceDocument(runs.workstation.session, f, codes).bytes.size());
    }
    // Counts invoices rather than passes, so the reported rate is documents per second.
    state.SetItemsProcessed(state.iterations() * Invoices);
}

// Runs the reads first and keeps their values, then appends the document from top to bottom; only
// unit and buyer's codes are still looked up while the lines are written. `units` and `buyers`
// carry codes from one invoice to the next. The caller supplies `uuid`, because a comparison with
// the writer needs the writer's own value, while a timed run takes a fresh one.
QByteArray bareInvoice(bench::RawConnection &raw, double fisno, QHash<QString, QString> &units,
                       QHash<QString, QString> &buyers, const QString &uuid)
{
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    PlainRow h, card, address, firm;
    QList<PlainRow> lines;
    raw.run(u"SELECT * FROM STKFIS WHERE FISNO = :FISNO"_s, key, [&h](const bench::RawRow &row) {
        h = keep(row, {"KODU", "TARIH", "FSAAT", "EVRAKNO", "SIPNO", "SIPTAR", "IRSNO", "ITARIH", "PLAKA", "GENTOPC",
                       "KDVTOP", "TEVKDVTUTAR", "ARATUTAR", "TOPTUTAR", "GENTOP", "ISKTUTAR", "KDVTOP_1", "FKDV"});
    });
    raw.run(u"SELECT K.* FROM STKFIS S JOIN KART K ON K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s, key,
            [&card](const bench::RawRow &row) {
                card = keep(row, {"FIRMA", "ADRES", "SEMT", "SEHIR", "POSKODU", "ULKE", "VDAIRE", "VNUMARA", "TELEFON",
                                  "FAX", "EMAIL"});
            });
    raw.run(u"SELECT R.* FROM STKFIS S JOIN KARTADRES R ON R.KODU = S.KODU AND R.ADRESKOD = S.ADRESKOD WHERE S.FISNO = "
            ":FISNO"_s,
            key, [&address](const bench::RawRow &row) { address = keep(row, {"ADRES", "SEMT", "SEHIR", "POSKODU"}); });
    // The description from OKOD and the second name CINSI2 are selected but not kept: the
    // statement costs what it costs, though the document uses only part of it. The order by REFNO
    // decides the line numbers written later.
    raw.run(u"SELECT S.*, K.CINSI, K.CINSI2, (SELECT A.ACIKLAMA FROM OKOD A WHERE A.OKOD = S.EFISTKOD AND A.FALAN = "
            ":FALAN) AS XEFISTKODACIK FROM STOKHAR S LEFT OUTER JOIN STOK K ON K.STOKKOD = S.STOKKOD WHERE S.FISNO = "
            ":FISNO ORDER BY S.REFNO"_s,
            {{u"FISNO"_s, fisno}, {u"FALAN"_s, u"EFISTKOD"_s}}, [&lines](const bench::RawRow &row) {
                lines << keep(row, {"STOKKOD", "BIRIM", "MIKTAR", "FIYAT", "NETTUTAR", "TUTARTL", "INDIRIM", "ISKONTO", "KDV",
                                    "CINSI"});
            });
    raw.run(u"SELECT * FROM SERVIS"_s, {}, [&firm](const bench::RawRow &row) {
        // Only the first row counts; further rows are passed over once the firm is filled.
        if (firm.values.isEmpty())
            firm = keep(row, {"FIRMAADI", "FVERNO", "FVERDAIRE", "FIRADRES1", "SEMT", "SEHIR", "TICSICILNO", "IBAN"});
    });
    const QString parameter = u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s;
    // The result is dropped on purpose: this read and the four after the rates belong to the
    // measured statements, although their values do not enter the text. Removing them would make
    // the bare build do less work.
    raw.readAll(parameter, {{u"PARKOD"_s, u"EFXSLT"_s}});
    const QString account = h.text("KODU");
    // A counts as plus and B as minus. COALESCE turns the missing sum of an account without such
    // movements into 0, where a null would swallow the other side.
    const double balance = raw.number(u"SELECT COALESCE(SUM(CASE WHEN BA='A' THEN TUTARTL END),0) - "
                                      "COALESCE(SUM(CASE WHEN BA='B' THEN TUTARTL END),0) FROM CARIHAR WHERE KODU = "
                                      ":BALANCE_KODU"_s,
                                      {{u"BALANCE_KODU"_s, account}});
    // The shared condition is pasted in as SQL text, so the rates are chosen by the same rule as
    // in the program.
    const QString rate = u"SELECT SATIS FROM KUR WHERE DOVKOD = :DOVKOD AND "_s + treasury::usableRateSql() +
                         u" AND TARIH = :TARIH"_s;
    const QDate issueDay = h.values.value(u"TARIH"_s).toDateTime().date();
    // Drops any time of day, because the rate is matched by equality and fillRates stores the bare
    // day.
    const QDateTime date = platform::civilDateTime(issueDay);
    const double dollar = raw.number(rate, {{u"TARIH"_s, date}, {u"DOVKOD"_s, u"D"_s}});
    const double euro = raw.number(rate, {{u"TARIH"_s, date}, {u"DOVKOD"_s, u"E"_s}});
    for (const char *key : {"EFVADE", "EFODMNOT", "EFNOT", "EFLNNOT"})
        raw.readAll(parameter, {{u"PARKOD"_s, QLatin1String(key)}});

    PlainText x;
    // Only sets memory aside to spare repeated growth; a longer document still fits.
    x.bytes.reserve(16 * 1024);
    // The UTF-8 byte order mark has to come before the XML declaration, and it is appended
    // directly because line() would add a line break.
    x.bytes.append("\xEF\xBB\xBF");
    // The namespace macro joins its neighbouring literals while compiling, so each entry is one
    // finished string. The Invoice start tag spans several entries and closes only with the
    // xmlns:n4 one.
    for (const char *line :
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml-stylesheet type=\"text/xsl\" href=\"general.xslt\"?>",
          "<Invoice xmlns=\"" VEXA_UBL_NAMESPACE "Invoice-2\"",
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
          "xmlns:cac=\"" VEXA_UBL_NAMESPACE "CommonAggregateComponents-2\"",
          "xmlns:ext=\"" VEXA_UBL_NAMESPACE "CommonExtensionComponents-2\"",
          "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\"",
          "xmlns:cbc=\"" VEXA_UBL_NAMESPACE "CommonBasicComponents-2\"",
          "xsi:schemaLocation=\"" VEXA_UBL_NAMESPACE "Invoice-2 ..\\xsdrt\\maindoc\\UBL-Invoice-2.1.xsd\"",
          "xmlns:n4=\"urn:vexa:e-fatura:imza-yeri\" >", "<ext:UBLExtensions>", "<ext:UBLExtension>", "<ext:ExtensionContent>",
          "<n4:auto-generated_for_wildcard/>", "</ext:ExtensionContent>", "</ext:UBLExtension>", "</ext:UBLExtensions>",
          "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>", "<cbc:CustomizationID>TR1.2</cbc:CustomizationID>",
          "<cbc:ProfileID>TICARIFATURA</cbc:ProfileID>"})
        x.line(line);
    const QString issue = issueDay.toString(u"yyyy-MM-dd"_s);
    x.value("cbc:ID", h.text("EVRAKNO"));
    x.line("<cbc:CopyIndicator>false</cbc:CopyIndicator>");
    x.value("cbc:UUID", uuid);
    x.value("cbc:IssueDate", issue);
    x.value("cbc:IssueTime", h.values.value(u"FSAAT"_s).toDateTime().time().toString(u"hh:mm:ss"_s));
    x.line("<cbc:InvoiceTypeCode>SATIS</cbc:InvoiceTypeCode>");
    x.line("<cbc:DocumentCurrencyCode>TRY</cbc:DocumentCurrencyCode>");
    // Taken from the rows read, so it agrees with the number of InvoiceLine elements written
    // below.
    x.value("cbc:LineCountNumeric", QString::number(lines.size()));
    x.open("cac:OrderReference");
    x.value("cbc:ID", h.text("SIPNO"));
    x.value("cbc:IssueDate", h.values.value(u"SIPTAR"_s).toDateTime().date().toString(u"yyyy-MM-dd"_s));
    x.close("cac:OrderReference");
    x.open("cac:DespatchDocumentReference");
    x.value("cbc:ID", h.text("IRSNO"));
    x.value("cbc:IssueDate", h.values.value(u"ITARIH"_s).toDateTime().date().toString(u"yyyy-MM-dd"_s));
    x.close("cac:DespatchDocumentReference");
    plainReference(x, issue, plainFixed(4, dollar), u"USD"_s);
    plainReference(x, issue, plainFixed(4, euro), u"EUR"_s);
    // The stored balance is written as the new one, and the old one is reached by adding GENTOPC
    // back: with -664 and an invoice of 1000, the old balance reads "(A) 336.00 TL" and the new
    // one "(B) 664.00 TL".
    plainReference(x, issue, u"ESKI_BAKIYE"_s, plainBalance(balance + h.number("GENTOPC")));
    plainReference(x, issue, u"YENI_BAKIYE"_s, plainBalance(balance));
    plainReference(x, issue, u"PLAKA"_s, h.text("PLAKA"));
    plainSignature(x, firm);
    plainSupplier(x, "cac:AccountingSupplierParty", firm);
    // Street, district, city and postcode come from the row passed in, but the country always
    // comes from the card, since the row kept from KARTADRES has no ULKE.
    auto customerAddress = [&x, &card](const PlainRow &from) {
        x.open("cac:PostalAddress");
        x.line("<cbc:Room />");
        x.value("cbc:StreetName", from.text("ADRES"));
        x.line("<cbc:BuildingName />");
        x.line("<cbc:BuildingNumber />");
        x.value("cbc:CitySubdivisionName", from.text("SEMT"));
        x.value("cbc:CityName", from.text("SEHIR"));
        x.value("cbc:PostalZone", from.text("POSKODU"));
        x.open("cac:Country");
        x.value("cbc:Name", card.text("ULKE"));
        x.close("cac:Country");
        x.close("cac:PostalAddress");
    };
    x.open("cac:AccountingCustomerParty");
    x.open("cac:Party");
    x.line("<cbc:WebsiteURI />");
    x.scheme("VKN", card.text("VNUMARA").trimmed());
    x.open("cac:PartyName");
    x.value("cbc:Name", card.text("FIRMA"));
    x.close("cac:PartyName");
    customerAddress(card);
    plainTaxOffice(x, card.text("VDAIRE"));
    x.open("cac:Contact");
    x.value("cbc:Telephone", card.text("TELEFON"));
    // fill stores no fax number; a null value reads as empty text and still produces the element,
    // with nothing inside.
    x.value("cbc:Telefax", card.text("FAX"));
    x.value("cbc:ElectronicMail", card.text("EMAIL"));
    x.close("cac:Contact");
    // Repeats the buyer's number, name and tax office, this time with the address the invoice's
    // ADRESKOD points to and with an empty contact.
    x.open("cac:AgentParty");
    x.line("<cbc:WebsiteURI />");
    x.scheme("VKN", card.text("VNUMARA").trimmed());
    x.open("cac:PartyName");
    x.value("cbc:Name", card.text("FIRMA"));
    x.close("cac:PartyName");
    customerAddress(address);
    plainTaxOffice(x, card.text("VDAIRE"));
    for (const char *line : {"<cac:Contact>", "<cbc:Telephone />", "<cbc:Telefax />", "<cbc:ElectronicMail />", "</cac:Contact>",
                             "</cac:AgentParty>", "</cac:Party>", "</cac:AccountingCustomerParty>", "<cac:PaymentMeans>",
                             "<cbc:PaymentMeansCode>1</cbc:PaymentMeansCode>", "<cbc:InstructionNote></cbc:InstructionNote>",
                             "<cac:PayeeFinancialAccount>"})
        x.line(line);
    x.value("cbc:ID", firm.text("IBAN"));
    // The last entry opens the invoice's TaxTotal, which is closed further down after the
    // vatCategory call.
    for (const char *line : {"<cbc:CurrencyCode>TRY</cbc:CurrencyCode>", "<cbc:PaymentNote></cbc:PaymentNote>",
                             "</cac:PayeeFinancialAccount>", "</cac:PaymentMeans>", "<cac:TaxTotal>"})
        x.line(line);
    // Also closes the cac:TaxSubtotal that the caller opened, so a caller must open one before and
    // must not close it again. Both the invoice's total and each line rely on this.
    auto vatCategory = [&x] {
        for (const char *line : {"<cac:TaxCategory>", "<cac:TaxScheme>", "<cbc:Name>KDV</cbc:Name>",
                                 "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode>", "</cac:TaxScheme>", "</cac:TaxCategory>",
                                 "</cac:TaxSubtotal>"})
            x.line(line);
    };
    // TEVKDVTUTAR is added back to the VAT total; fill stores it as 0, so here the sum equals
    // KDVTOP.
    x.amount("cbc:TaxAmount", plainNumber(core::Yuvarla(2, h.number("KDVTOP") + h.number("TEVKDVTUTAR"))));
    x.open("cac:TaxSubtotal");
    x.amount("cbc:TaxableAmount", plainNumber(core::Yuvarla(2, h.number("ARATUTAR"))));
    // Written as stored, without the rounding its neighbours get, and so is the rate below; any
    // change in rounding shows up in the byte comparison.
    x.amount("cbc:TaxAmount", plainNumber(h.number("KDVTOP_1")));
    x.line("<cbc:CalculationSequenceNumeric>1</cbc:CalculationSequenceNumeric>");
    x.value("cbc:Percent", plainNumber(h.number("FKDV")));
    vatCategory();
    x.close("cac:TaxTotal");
    x.open("cac:LegalMonetaryTotal");
    x.amount("cbc:LineExtensionAmount", plainNumber(core::Yuvarla(2, h.number("TOPTUTAR"))));
    x.amount("cbc:TaxExclusiveAmount", plainNumber(core::Yuvarla(2, h.number("ARATUTAR"))));
    x.amount("cbc:TaxInclusiveAmount", plainNumber(core::Yuvarla(2, h.number("GENTOP"))));
    x.amount("cbc:AllowanceTotalAmount", plainNumber(core::Yuvarla(2, h.number("ISKTUTAR"))));
    x.amount("cbc:PayableAmount", plainNumber(core::Yuvarla(2, h.number("GENTOP"))));
    x.close("cac:LegalMonetaryTotal");
    int n = 0;
    // std::as_const keeps the loop from detaching the Qt list, which could otherwise copy it.
    for (const PlainRow &line : std::as_const(lines)) {
        const QString unit = line.text("BIRIM");
        const QString code = plainUnitCode(raw, units, unit);
        const QString stock = line.text("STOKKOD");
        // May be empty or blank, which is tested further down. On invoice 1 the first line sells
        // S007 to C001, which gives B-1-1; its fourth line sells S016, which has no mapping.
        const QString buyer = plainBuyerCode(raw, buyers, account, stock);
        const QString net = plainNumber(line.number("NETTUTAR"));
        // Worked out from the line's own net amount, not shared out from the header: 24.75 at 20
        // percent gives 4.95.
        const QString vat = plainNumber(core::Yuvarla(2, line.number("KDV") * line.number("NETTUTAR") / 100));
        x.open("cac:InvoiceLine");
        x.value("cbc:ID", QString::number(++n));
        // The quantity needs its own append because value() cannot write an attribute.
        x.bytes.append("<cbc:InvoicedQuantity unitCode=\"").append(code.toUtf8()).append("\">")
            .append(plainNumber(line.number("MIKTAR")).toUtf8()).append("</cbc:InvoicedQuantity>\r\n");
        x.amount("cbc:LineExtensionAmount", net);
        // Lines without a discount get no AllowanceCharge at all. The factor is a fraction, so a
        // rate of 10 is written as 0.1.
        if (line.number("INDIRIM") > 0) {
            x.open("cac:AllowanceCharge");
            x.line("<cbc:ChargeIndicator>false</cbc:ChargeIndicator>");
            x.value("cbc:MultiplierFactorNumeric", plainNumber(core::Yuvarla(2, line.number("ISKONTO") / 100)));
            x.amount("cbc:Amount", plainNumber(core::Yuvarla(2, line.number("INDIRIM"))));
            x.amount("cbc:BaseAmount", plainNumber(line.number("TUTARTL")));
            x.close("cac:AllowanceCharge");
        }
        x.open("cac:TaxTotal");
        x.amount("cbc:TaxAmount", vat);
        x.open("cac:TaxSubtotal");
        x.amount("cbc:TaxableAmount", net);
        x.amount("cbc:TaxAmount", vat);
        x.value("cbc:Percent", QString::number(line.values.value(u"KDV"_s).toInt()));
        vatCategory();
        x.close("cac:TaxTotal");
        x.open("cac:Item");
        x.value("cbc:Name", line.text("CINSI"));
        // Leaves out the whole element when no code is mapped, instead of writing an empty ID. The
        // trimming serves only this test; the code itself is written as stored.
        if (!buyer.trimmed().isEmpty()) {
            x.open("cac:BuyersItemIdentification");
            x.value("cbc:ID", buyer);
            x.close("cac:BuyersItemIdentification");
        }
        x.open("cac:SellersItemIdentification");
        x.value("cbc:ID", stock);
        x.close("cac:SellersItemIdentification");
        x.close("cac:Item");
        x.open("cac:Price");
        x.amount("cbc:PriceAmount", plainNumber(line.number("FIYAT")));
        x.close("cac:Price");
        x.close("cac:InvoiceLine");
    }
    x.line("</Invoice>");
    return x.bytes;
}

void bareBuild(benchmark::State &state, Runs &runs)
{
    // Uses the connection of the same session as the writer, and sets it up before the loop so
    // that this is not timed.
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state) {
        // Empty at the start of each pass: a code is read once per pass and then reused across its
        // 1,000 invoices.
        QHash<QString, QString> units, buyers;
        // Making a new identifier for each invoice is part of the measured work.
        for (int f = 1; f <= Invoices; ++f)
            benchmark::DoNotOptimize(bareInvoice(raw, f, units, buyers, core::GuidAl()).size());
    }
    state.SetItemsProcessed(state.iterations() * Invoices);
}

void validate(benchmark::State &state, Runs &runs)
{
    // Fetched ahead of the loop, so that getting the validator does not count towards the time for
    // the files.
    const edocuments::XsdValidator &schema = edocuments::invoiceValidator();
    for (auto _ : state)
        for (const QString &file : std::as_const(runs.files))
            if (!schema.validateFile(file).isEmpty())
                state.SkipWithError("a document does not validate");
    state.SetItemsProcessed(state.iterations() * Invoices);
}

void bareLibxml2(benchmark::State &state, Runs &runs)
{
    // The parser context is needed only while the schema is read and can be freed right after; the
    // schema itself stays until all passes are over.
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(edocuments::invoiceSchemaFile()).constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    QList<QByteArray> names;
    // File names are encoded ahead of the timed loop, leaving only parsing and validation inside
    // it.
    for (const QString &file : std::as_const(runs.files))
        names << QFile::encodeName(file);
    for (auto _ : state) {
        for (const QByteArray &name : std::as_const(names)) {
            // XML_PARSE_NONET keeps libxml2 from fetching anything over the network.
            xmlDocPtr doc = xmlReadFile(name.constData(), nullptr, XML_PARSE_NONET);
            xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(schema);
            // A file that cannot be parsed gives a null document, and the first test then keeps it
            // away from validation. Zero means valid; both a positive code and -1 for an internal
            // error count as failure.
            if (!doc || xmlSchemaValidateDoc(validation, doc) != 0)
                state.SkipWithError("a document does not validate");
            // Context and document belong to one file and are released on every round, also after
            // a failure; otherwise memory would grow with each pass.
            xmlSchemaFreeValidCtxt(validation);
            xmlFreeDoc(doc);
        }
    }
    xmlSchemaFree(schema);
    state.SetItemsProcessed(state.iterations() * Invoices);
}

// Prepares one backend before anything is timed: it writes each invoice to a file, stops the
// program on the first fault it finds, and only then registers the benchmarks. The rows of fill
// must already be stored.
void registerFor(const char *backend, Database &db)
{
    // Shared ownership lets the registered benchmarks hold the session and the temporary folder
    // after this function returns.
    auto runs = std::make_shared<Runs>(db);
    core::Session &session = runs->workstation.session;
    edocuments::MappedInvoiceCodes codes(session);
    bench::RawConnection raw(session.DBConn);
    QHash<QString, QString> units, buyers;
    for (int f = 1; f <= Invoices; ++f) {
        const edocuments::InvoiceDocument document = edocuments::invoiceDocument(session, f, codes);
        // Only the first invoice is compared, and it is rebuilt with the writer's identifier,
        // since a fresh one would always differ.
        if (f == 1)
            bench::requireSameBytes(backend, document.bytes, bareInvoice(raw, f, units, buyers, document.uuid));
        const QString path = runs->folder.filePath(edocuments::invoiceKey(f) + u".xml"_s);
        QFile file(path);
        // Comparing the count catches a short write as well as the -1 of a failed one. The file
        // closes at the end of each round, so its content is complete before the validators open
        // it.
        if (!file.open(QIODevice::WriteOnly) || file.write(document.bytes) != document.bytes.size())
            qFatal("%s: %s cannot be written", backend, qPrintable(path));
        runs->files << path;
    }
    // Tests one file up front, so that a document the schema refuses ends the program with its
    // faults listed instead of merely failing a run.
    if (const QStringList faults = edocuments::invoiceValidator().validateFile(runs->files.first()); !faults.isEmpty())
        qFatal("%s: the first document does not validate: %s", backend, qPrintable(faults.join(u'\n')));
    // All four share one Runs, so both builds use the same session and both validators read the
    // same files.
    bench::registerTimed(backend, runs,
                         {{"Build/BareStatements", bareBuild},
                          {"Build/InvoiceDocument", build},
                          {"Validate/BareLibxml2", bareLibxml2},
                          {"Validate/XsdValidator", validate}});
}

} // namespace

int main(int argc, char **argv)
{
    // Hands over the two steps as functions, because each backend needs its own filled database
    // and its own set of registered runs.
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema);
}
