// The e-waybill's despatch advice built and checked against the published
// schema, over 1,000 stored waybills of 20 lines, on SQLite and PostgreSQL:
//
// - Checked/DespatchAdvice: checkedDespatchAdvice of each waybill (its
//   header, account, lines, firm and driver read, the parameters, the
//   balance and the two rates, the unit and buyer's codes through the stored
//   mappings, the lines laid out, the bytes validated by the schema).
// - Checked/Bare: the same statements on the raw driver, their values kept
//   in plain structs, the same document appended to a plain byte array, and
//   the bytes parsed and validated by bare libxml2 calls against the schema
//   read once.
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
#include "edocuments/ewaybill/despatchadvice.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "treasury/rates/rates.h"

#include <QFile>
#include <QHash>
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

// Waybill numbers run from 1 to this count in the fill and in both timed loops, and the same count
// turns passes into items processed, so it is changed here alone.
constexpr int Waybills = 1000;
// Must stay at 100 or below, because a line's key is f * 100 + n. With 20 lines, waybill 1 takes
// keys 100 to 119 and waybill 2 starts at 200; above 100 the ranges would overlap.
constexpr int LinesEach = 20;
constexpr int Accounts = 50;
constexpr int Items = 200;

// Loads the cards, mappings and movements first and the waybills after them, in one transaction.
// Each bulk insert is finished before the commit.
void fill(Database &db)
{
    platform::Transaction tx(db);
    // The firm's row is read without a key, so rows left from before are removed and the one
    // inserted next is the only candidate.
    db.exec(u"DELETE FROM SERVIS"_s);
    db.exec(u"INSERT INTO SERVIS (URUNKODU, FIRMAADI, FVERNO, FVERDAIRE, FIRADRES1, SEMT, SEHIR, TICSICILNO, EFSAHIS) "
            "VALUES ('VEXA', 'Vexa Deneme Ticaret A.Ş.', '1234567890', 'Kadıköy', 'Deneme Caddesi 5', 'Kadıköy', "
            "'İstanbul', '123456', 'H')"_s);
    db.exec(u"DELETE FROM PARL WHERE PARKOD = 'EIFIYAT'"_s);
    db.exec(u"INSERT INTO PARL (PARKOD, PARDATA) VALUES ('EIFIYAT', 'E')"_s);
    // The headers below name this driver in TEPKODU. The name has three words, so cutting it into
    // first and family name is a real choice of blank.
    db.exec(u"INSERT INTO PERS (PKODU, ADSOYAD, KIMLIKNO) VALUES ('SOFOR1', 'Mehmet Ali Kaya', '12345678950')"_s);
    db.exec(u"DELETE FROM STOKBIRIMEF WHERE BIRIM IN ('ADET', 'KG')"_s);
    bench::fillUnitCodes(db);
    bench::fillRates(db);
    // The ampersand in the item names has to be escaped in XML, so the byte comparison at set-up
    // covers escaping as well.
    bench::fillItems(db, Items, u"Ürün %1 & çeşidi"_s);
    bench::BulkInsert cards(db,
                            u"INSERT INTO KART (KODU, FIRMA, ADRES, SEMT, SEHIR, POSKODU, ULKE, VDAIRE, VNUMARA, EIRSKES) "
                            "VALUES"_s,
                            u"(?, ?, 'Sanayi Sokak 12', 'Çankaya', 'Ankara', '06510', 'Türkiye', 'Çankaya', ?, '1')"_s);
    bench::BulkInsert mappings(db, u"INSERT INTO STOKDEFM (FISNO, KODU) VALUES"_s, u"(?, ?)"_s);
    bench::BulkInsert mapped(db, u"INSERT INTO STOKDEFH (REFNO, FISNO, STOKKOD, STOKKODK) VALUES"_s, u"(?, ?, ?, ?)"_s);
    bench::BulkInsert movements(db, u"INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTARTL) VALUES"_s, u"(?, ?, ?, ?, ?)"_s);
    for (int a = 0; a < Accounts; ++a) {
        cards.add({accountCode(a), u"Alıcı %1 Ltd. Şti."_s.arg(a), QString::number(1000000000LL + a)});
        // The mapping's FISNO is a + 1, and the account's mapped rows below carry the same number
        // as their second value.
        mappings.add({a + 1, accountCode(a)});
        // Ten items of each account get a buyer's code: items 0, 7, 14 and so on up to 63. Row
        // keys are a * 10 + i + 1, so account 0 takes 1 to 10 and account 1 takes 11 to 20.
        for (int i = 0; i < 10; ++i)
            mapped.add({a * 10 + i + 1, a + 1, itemCode(i * 7), u"B-%1-%2"_s.arg(a).arg(i)});
        // Every third movement is an A, starting with the first: 7 A rows adding up to 763 and 13
        // B rows adding up to 1427. Each account's A less B is therefore -664.
        for (int m = 0; m < 20; ++m)
            movements.add({a * 20 + m + 1, accountCode(a), documentDay(), m % 3 ? u"B"_s : u"A"_s, 100.0 + m});
    }
    cards.finish();
    mappings.finish();
    mapped.finish();
    movements.finish();

    bench::BulkInsert headers(db,
                              u"INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, TARIH, ISAAT, SSAAT, SEVKTAR, EVRAKNO, DOVKOD, "
                              "SIPNO, SIPTARIH, TEPKODU, PLAKA, EIRSKES, ARATUTAR, GENTOP, GENTOPC) VALUES"_s,
                              u"(?, 'Satış', 'C', ?, ?, ?, ?, ?, ?, 'TL', ?, ?, 'SOFOR1', '34 VX 123', '1', ?, ?, ?)"_s, 100);
    bench::BulkInsert lines(db,
                            u"INSERT INTO STOKHAR (REFNO, IFISNO, FISTURU, KODU, TARIH, STOKKOD, BIRIM, BCARPAN, MIKTAR, "
                            "FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL, NETTUTAR, NETTUTARD, KDV) VALUES"_s,
                            u"(?, ?, 'Satış', ?, ?, ?, ?, 1, ?, ?, 'TL', 0, ?, ?, ?, ?, 20)"_s);
    for (int f = 1; f <= Waybills; ++f) {
        // The header's totals and the line amounts come from one call, so they belong to the same
        // calculation. stock[n] is an item's index, not its code.
        const auto [entered, stock, totals] = filledLines(f, LinesEach, Items, false);
        const invoicing::HeaderTotals &t = *totals.header;
        const QString account = accountCode(f % Accounts);
        // Hours vary with f % 8 and minutes with f % 60, and SSAAT is one hour after ISAAT:
        // waybill 125 is entered at 14:05 and leaves at 15:05. The document number is padded to
        // nine digits, so waybill 1 is VXA2025000000001.
        headers.add({f, account, documentDay(), platform::civilDateTime(QDate(2025, 3, 10), QTime(9 + f % 8, f % 60)),
                     platform::civilDateTime(QDate(2025, 3, 10), QTime(10 + f % 8, f % 60)),
                     platform::civilDateTime(QDate(2025, 3, 11)), u"VXA2025%1"_s.arg(f, 9, 10, QLatin1Char('0')),
                     u"S-%1"_s.arg(f), platform::civilDateTime(QDate(2025, 3, 3)), t.ARATUTAR, t.GENTOP, t.GENTOPC});
        for (int n = 0; n < LinesEach; ++n) {
            const invoicing::LineAmounts &a = totals.lines[n];
            // The unit follows the item's index, odd for KG and even for ADET, so an item has the
            // same unit on every waybill.
            lines.add({f * 100 + n, f, account, documentDay(), itemCode(stock[n]), stock[n] % 2 ? u"KG"_s : u"ADET"_s, a.MIKTAR,
                       a.FIYAT, a.TUTAR, a.TUTARTL, a.NETTUTAR, a.NETTUTARD});
        }
    }
    headers.finish();
    lines.finish();
    tx.commit();
}

/// One backend's runs: the workstation.
struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        // A reference into the session's own slot, so what is set here holds for the documents
        // built from this session later. The currency name is the TL that the stored rows carry in
        // DOVKOD.
        core::Formats &f = workstation.session.slot<core::Formats>();
        bench::setDocumentFormats(f);
        f.DovAd1 = u"TL"_s;
    }
    // Both builds work through this session: the writer takes it whole, and the bare build opens
    // its raw connection on the session's DBConn.
    bench::Workstation workstation;
};

// The code mappings are made anew for each pass and shared by its 1,000 waybills. The bare run
// treats its two hashes the same way, so neither side starts a pass with codes from the one
// before.
void checked(benchmark::State &state, Runs &runs)
{
    for (auto _ : state) {
        edocuments::MappedInvoiceCodes codes(runs.workstation.session);
        for (int f = 1; f <= Waybills; ++f)
            benchmark::DoNotOptimize(edocuments::checkedDespatchAdvice(runs.workstation.session, f, codes).bytes.size());
    }
    // Counts waybills rather than passes, so the reported rate is per document.
    state.SetItemsProcessed(state.iterations() * Waybills);
}

// Reads the rows first and then appends the document from top to bottom. The caller passes the
// identifier, so the set-up can hand in the writer's own and compare bytes. It also owns the two
// hashes, which lets them last over many waybills.
QByteArray bareDespatch(bench::RawConnection &raw, double fisno, QHash<QString, QString> &units,
                        QHash<QString, QString> &buyers, const QString &uuid)
{
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    PlainRow h, card, firm, driver;
    QList<PlainRow> lines;
    // XFISTURU is computed but not kept; it is there because the statement has to match the
    // writer's.
    raw.run(u"SELECT I.*, CASE WHEN I.FISTURU = :SATIS THEN 'SATIS' WHEN I.FISTURU = :IADE THEN 'IADE' ELSE '--' END "
            "AS XFISTURU FROM IRSM I WHERE I.FISNO = :FISNO"_s,
            {{u"SATIS"_s, u"Satış"_s}, {u"IADE"_s, u"İade verilen"_s}, {u"FISNO"_s, fisno}}, [&h](const bench::RawRow &row) {
                // Just the columns named here are kept out of I.*. A column that the document
                // needs further down has to be added to this list too.
                h = keep(row, {"KODU", "TARIH", "ISAAT", "SSAAT", "SEVKTAR", "EVRAKNO", "SIPNO", "SIPTARIH", "PLAKA",
                               "GENTOPC", "ARATUTAR"});
            });
    // Joined through the waybill, so the statement needs the FISNO key alone and not the account
    // read from the header.
    raw.run(u"SELECT K.* FROM IRSM I JOIN KART K ON K.KODU = I.KODU WHERE I.FISNO = :FISNO"_s, key,
            [&card](const bench::RawRow &row) {
                card = keep(row, {"FIRMA", "ADRES", "SEMT", "SEHIR", "POSKODU", "ULKE", "VDAIRE", "VNUMARA"});
            });
    // The order by REFNO decides the line numbers in the document. The outer join keeps a line
    // whose item has no card.
    raw.run(u"SELECT S.*, K.CINSI FROM STOKHAR S LEFT OUTER JOIN STOK K ON K.STOKKOD = S.STOKKOD WHERE S.IFISNO = "
            ":FISNO ORDER BY S.REFNO"_s,
            key, [&lines](const bench::RawRow &row) {
                lines << keep(row, {"STOKKOD", "BIRIM", "MIKTAR", "FIYAT", "NETTUTAR", "CINSI"});
            });
    raw.run(u"SELECT * FROM SERVIS"_s, {}, [&firm](const bench::RawRow &row) {
        // Keeps the first row and passes over later ones.
        if (firm.values.isEmpty())
            firm = keep(row, {"FIRMAADI", "FVERNO", "FVERDAIRE", "FIRADRES1", "SEMT", "SEHIR", "TICSICILNO"});
    });
    raw.run(u"SELECT P.ADSOYAD, P.KIMLIKNO FROM IRSM I JOIN PERS P ON P.PKODU = I.TEPKODU WHERE I.FISNO = :FISNO"_s, key,
            [&driver](const bench::RawRow &row) { driver = keep(row, {"ADSOYAD", "KIMLIKNO"}); });
    const QString parameter = u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s;
    // The parameters are read for their cost and the values dropped: the layout below is written
    // out for the settings the fill stores.
    raw.readAll(parameter, {{u"PARKOD"_s, u"EIFIYAT"_s}});
    raw.readAll(parameter, {{u"PARKOD"_s, u"EIXSLT"_s}});
    const QString account = h.text("KODU");
    // A movements less B movements. Each sum falls back to 0, so an account without movements
    // gives 0 and not null; the accounts of the fill give 763 - 1427 = -664.
    const double balance = raw.number(u"SELECT COALESCE(SUM(CASE WHEN BA='A' THEN TUTARTL END),0) - "
                                      "COALESCE(SUM(CASE WHEN BA='B' THEN TUTARTL END),0) FROM CARIHAR WHERE KODU = "
                                      ":BALANCE_KODU"_s,
                                      {{u"BALANCE_KODU"_s, account}});
    // The condition for a usable rate is taken from the treasury code, so the bare statement
    // filters by the same rule.
    const QString rate = u"SELECT SATIS FROM KUR WHERE DOVKOD = :DOVKOD AND "_s + treasury::usableRateSql() +
                         u" AND TARIH = :TARIH"_s;
    const QDate issueDay = h.at("TARIH").date();
    // Built from the day alone, since the rate is looked up by equality with TARIH and a time of
    // day could miss it.
    const QDateTime date = platform::civilDateTime(issueDay);
    const double dollar = raw.number(rate, {{u"TARIH"_s, date}, {u"DOVKOD"_s, u"D"_s}});
    const double euro = raw.number(rate, {{u"TARIH"_s, date}, {u"DOVKOD"_s, u"E"_s}});
    // These three values are dropped as well. Inside this loop, key is the parameter's name and
    // hides the statement parameters of the same name.
    for (const char *key : {"EIODMNOT", "EINOT", "EILNNOT"})
        raw.readAll(parameter, {{u"PARKOD"_s, QLatin1String(key)}});

    PlainText x;
    // A starting capacity that spares most regrowth; a longer document still fits, as the array
    // grows on append.
    x.bytes.reserve(16 * 1024);
    // The UTF-8 byte order mark, which has to stand before the XML declaration.
    x.bytes.append("\xEF\xBB\xBF");
    // Neighbouring literals join into one, so each comma ends a line of the document, not each
    // quoted piece. The namespace macro must stay a string literal for this to compile.
    for (const char *line :
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml-stylesheet type=\"text/xsl\" href=\"irsaliye.xsl\"?>",
          "<DespatchAdvice xmlns=\"" VEXA_UBL_NAMESPACE "DespatchAdvice-2\" xmlns:cac=\"" VEXA_UBL_NAMESPACE
          "CommonAggregateComponents-2\" xmlns:cbc=\"" VEXA_UBL_NAMESPACE
          "CommonBasicComponents-2\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ext=\"" VEXA_UBL_NAMESPACE
          "CommonExtensionComponents-2\" xsi:schemaLocation=\"" VEXA_UBL_NAMESPACE
          "DespatchAdvice-2 ../xsdrt/maindoc/UBL-DespatchAdvice-2.1.xsd\" xmlns:n4=\"urn:vexa:e-irsaliye:imza-yeri\">",
          "<ext:UBLExtensions>", "<ext:UBLExtension>", "<ext:ExtensionContent>", "<n4:auto-generated_for_wildcard/>",
          "</ext:ExtensionContent>", "</ext:UBLExtension>", "</ext:UBLExtensions>", "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>",
          "<cbc:CustomizationID>TR1.2.1</cbc:CustomizationID>", "<cbc:ProfileID>TEMELIRSALIYE</cbc:ProfileID>"})
        x.line(line);
    const QString issue = issueDay.toString(u"yyyy-MM-dd"_s);
    x.value("cbc:ID", h.text("EVRAKNO"));
    x.line("<cbc:CopyIndicator>false</cbc:CopyIndicator>");
    x.value("cbc:UUID", uuid);
    x.value("cbc:IssueDate", issue);
    // Just the time of the stored moment is used, in 24-hour form: waybill 1 gives 09:01:00.
    x.value("cbc:IssueTime", h.at("ISAAT").time().toString(u"hh:mm:ss"_s));
    x.line("<cbc:DespatchAdviceTypeCode>SEVK</cbc:DespatchAdviceTypeCode>");
    x.value("cbc:LineCountNumeric", QString::number(lines.size()));
    // Written without a test for a missing order, because the fill gives every waybill an order
    // number and date.
    x.open("cac:OrderReference");
    x.value("cbc:ID", h.text("SIPNO"));
    x.value("cbc:IssueDate", h.at("SIPTARIH").date().toString(u"yyyy-MM-dd"_s));
    x.close("cac:OrderReference");
    // For the rates the figure comes before the currency's name; the balances and the plate below
    // give the name first and the value after it.
    plainReference(x, issue, plainFixed(4, dollar), u"USD"_s);
    plainReference(x, issue, plainFixed(4, euro), u"EUR"_s);
    // The old balance is the sum plus this waybill's GENTOPC, the new one the sum alone. With a
    // sum of -664 and a GENTOPC of 500, the two figures are -164 and -664 before formatting.
    plainReference(x, issue, u"ESKI_BAKIYE"_s, plainBalance(balance + h.number("GENTOPC")));
    plainReference(x, issue, u"YENI_BAKIYE"_s, plainBalance(balance));
    plainReference(x, issue, u"PLAKA"_s, h.text("PLAKA"));
    plainSignature(x, firm);
    plainSupplier(x, "cac:DespatchSupplierParty", firm);
    x.open("cac:DeliveryCustomerParty");
    x.open("cac:Party");
    // Empty elements are spelled in two ways, with and without a blank before the slash. The
    // spelling has to stay as it is, because the set-up compares bytes and not parsed XML.
    x.line("<cbc:WebsiteURI />");
    x.scheme("VKN", card.text("VNUMARA"));
    x.open("cac:PartyName");
    x.value("cbc:Name", card.text("FIRMA"));
    x.close("cac:PartyName");
    x.open("cac:PostalAddress");
    x.value("cbc:StreetName", card.text("ADRES"));
    x.line("<cbc:BuildingName />");
    x.line("<cbc:BuildingNumber />");
    x.value("cbc:CitySubdivisionName", card.text("SEMT"));
    x.value("cbc:CityName", card.text("SEHIR"));
    x.value("cbc:PostalZone", card.text("POSKODU"));
    x.open("cac:Country");
    x.value("cbc:Name", card.text("ULKE"));
    x.close("cac:Country");
    x.close("cac:PostalAddress");
    plainTaxOffice(x, card.text("VDAIRE"));
    for (const char *line : {"<cac:Contact>", "<cbc:Telephone />", "<cbc:Telefax />", "<cbc:ElectronicMail />", "</cac:Contact>",
                             "</cac:Party>", "</cac:DeliveryCustomerParty>", "<cac:Shipment>", "<cbc:ID/>", "<cac:GoodsItem>"})
        x.line(line);
    x.amount("cbc:ValueAmount", plainNumber(h.number("ARATUTAR")));
    for (const char *line : {"</cac:GoodsItem>", "<cac:ShipmentStage>", "<cac:TransportMeans>", "<cac:RoadTransport>"})
        x.line(line);
    // Put together by hand because of the attribute, so it has to escape the plate and end its
    // line with CR LF itself.
    x.bytes.append("<cbc:LicensePlateID schemeID=\"PLAKA\">").append(PlainText::escaped(h.text("PLAKA"))).append(
        "</cbc:LicensePlateID>\r\n");
    x.line("</cac:RoadTransport>");
    x.line("</cac:TransportMeans>");
    x.open("cac:DriverPerson");
    const QString name = driver.text("ADSOYAD").simplified();
    // The cut is at the last blank, after simplified has reduced runs of blanks to one: "Mehmet
    // Ali Kaya" gives "Mehmet Ali" and "Kaya". A single word gives -1, and then left and mid both
    // return the whole name.
    const qsizetype blank = name.lastIndexOf(u' ');
    x.value("cbc:FirstName", name.left(blank));
    x.value("cbc:FamilyName", name.mid(blank + 1));
    x.line("<cbc:Title></cbc:Title>");
    x.value("cbc:NationalityID", driver.text("KIMLIKNO").trimmed());
    x.close("cac:DriverPerson");
    x.close("cac:ShipmentStage");
    // The goods go to the address on the buyer's card. It is written again in a shorter form,
    // without the empty building elements of the party's address.
    x.open("cac:Delivery");
    x.open("cac:DeliveryAddress");
    x.value("cbc:StreetName", card.text("ADRES"));
    x.value("cbc:CitySubdivisionName", card.text("SEMT"));
    x.value("cbc:CityName", card.text("SEHIR"));
    x.value("cbc:PostalZone", card.text("POSKODU"));
    x.open("cac:Country");
    x.value("cbc:Name", card.text("ULKE"));
    x.close("cac:Country");
    x.close("cac:DeliveryAddress");
    x.open("cac:Despatch");
    // Day and time come from different columns, and the date part of SSAAT is ignored. Waybill 1
    // leaves on 2025-03-11 by SEVKTAR at 10:01:00 by SSAAT, though SSAAT itself lies on the 10th.
    x.value("cbc:ActualDespatchDate", h.at("SEVKTAR").date().toString(u"yyyy-MM-dd"_s));
    x.value("cbc:ActualDespatchTime", h.at("SSAAT").time().toString(u"hh:mm:ss"_s));
    for (const char *line : {"</cac:Despatch>", "</cac:Delivery>", "<cac:TransportHandlingUnit>", "<cac:TransportEquipment>",
                             "<cbc:ID schemeID=\"DORSEPLAKA\"></cbc:ID>", "</cac:TransportEquipment>",
                             "</cac:TransportHandlingUnit>", "</cac:Shipment>"})
        x.line(line);
    int n = 0;
    for (const PlainRow &line : std::as_const(lines)) {
        const QString unit = line.text("BIRIM");
        const QString code = plainUnitCode(raw, units, unit);
        const QString stock = line.text("STOKKOD");
        const QString buyer = plainBuyerCode(raw, buyers, account, stock);
        // Counts from 1 in reading order and serves twice, as the despatch line's own number and
        // as the order line it refers to.
        const QString id = QString::number(++n);
        x.open("cac:DespatchLine");
        x.value("cbc:ID", id);
        x.bytes.append("<cbc:DeliveredQuantity unitCode=\"").append(code.toUtf8()).append("\">")
            .append(plainNumber(line.number("MIKTAR")).toUtf8()).append("</cbc:DeliveredQuantity>\r\n");
        x.open("cac:OrderLineReference");
        x.value("cbc:LineID", id);
        x.close("cac:OrderLineReference");
        x.open("cac:Item");
        x.value("cbc:Name", line.text("CINSI"));
        // A blank code leaves the whole element out. The test trims, but the value is written as
        // stored: account 5 has "B-5-1" for item 7.
        if (!buyer.trimmed().isEmpty()) {
            x.open("cac:BuyersItemIdentification");
            x.value("cbc:ID", buyer);
            x.close("cac:BuyersItemIdentification");
        }
        x.open("cac:SellersItemIdentification");
        x.value("cbc:ID", stock);
        x.close("cac:SellersItemIdentification");
        x.close("cac:Item");
        // The prices travel in an invoice line nested in the goods item. Its quantity is a fixed
        // 0, since the real one stands in DeliveredQuantity above.
        for (const char *fixedLine : {"<cac:Shipment>", "<cbc:ID/>", "<cac:GoodsItem>", "<cac:InvoiceLine>", "<cbc:ID/>",
                                      "<cbc:InvoicedQuantity>0</cbc:InvoicedQuantity>"})
            x.line(fixedLine);
        x.amount("cbc:LineExtensionAmount", plainNumber(line.number("NETTUTAR")));
        for (const char *fixedLine : {"<cac:Item>", "<cbc:Name/>", "</cac:Item>", "<cac:Price>"})
            x.line(fixedLine);
        x.amount("cbc:PriceAmount", plainNumber(line.number("FIYAT")));
        for (const char *fixedLine : {"</cac:Price>", "</cac:InvoiceLine>", "</cac:GoodsItem>", "</cac:Shipment>",
                                      "</cac:DespatchLine>"})
            x.line(fixedLine);
    }
    x.line("</DespatchAdvice>");
    return x.bytes;
}

// The schema is parsed before the loop and freed after it, so its cost stays out of the timing.
// Reading, building, parsing and validating each waybill are timed.
void bare(benchmark::State &state, Runs &runs)
{
    // Held in a variable because the parser context is given a pointer into these bytes.
    const QByteArray schemaFile = QFile::encodeName(edocuments::mainDocumentSchemaFile(u"UBL-DespatchAdvice-2.1.xsd"_s));
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schemaFile.constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    // The parsed schema stands on its own, so the context that read it can go at once.
    xmlSchemaFreeParserCtxt(parser);
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state) {
        QHash<QString, QString> units, buyers;
        for (int f = 1; f <= Waybills; ++f) {
            // A new identifier for each document, made inside the timed part.
            const QByteArray bytes = bareDespatch(raw, f, units, buyers, core::GuidAl());
            // The file name is just a label for messages, and XML_PARSE_NONET keeps the parser off
            // the network.
            xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "document.xml", nullptr, XML_PARSE_NONET);
            xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(schema);
            // A document that could not be parsed is never handed to the validator. Zero means
            // valid; a positive result is a schema error and a negative one an internal failure.
            // The call does not leave the function, so the two frees below still run.
            if (!doc || xmlSchemaValidateDoc(validation, doc) != 0)
                state.SkipWithError("a document does not validate");
            xmlSchemaFreeValidCtxt(validation);
            xmlFreeDoc(doc);
        }
    }
    xmlSchemaFree(schema);
    state.SetItemsProcessed(state.iterations() * Waybills);
}

void registerFor(const char *backend, Database &db)
{
    // Shared, because the registered runs use it after this function has returned.
    auto runs = std::make_shared<Runs>(db);
    core::Session &session = runs->workstation.session;
    edocuments::MappedInvoiceCodes codes(session);
    bench::RawConnection raw(session.DBConn);
    QHash<QString, QString> units, buyers;
    const edocuments::InvoiceDocument document = edocuments::checkedDespatchAdvice(session, 1, codes);
    // Waybill 1 stands for the rest. The writer's identifier is passed on, as a fresh one would
    // make the bytes differ; the hashes start empty, so the codes come from the stored mappings.
    bench::requireSameBytes(backend, document.bytes, bareDespatch(raw, 1, units, buyers, document.uuid));
    bench::registerTimed(backend, runs, {{"Checked/Bare", bare}, {"Checked/DespatchAdvice", checked}});
}

} // namespace

int main(int argc, char **argv)
{
    // The fill has to be done before registerFor is called, since the set-up check already builds
    // waybill 1.
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema);
}
