/*
 * Writes a waybill as a UBL-TR despatch advice, checks it against the schema and stores it as a
 * file. The waybill's rows are read once, and the document is then written from top to bottom in
 * the order the schema prescribes, so moving a block can make it invalid. Helpers write the notes,
 * the receiver and the shipment; the parts shared with the invoice come from the common UBL
 * functions. An empty UUID runs through all three public steps as the sign that no document was
 * made, while a schema fault or a failed write is thrown as a UserError.
 */
#include "edocuments/ewaybill/despatchadvice.h"

#include "accounts/checks/accountchecks.h"
#include "core/counters/generatednames.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "edocuments/common/documentcurrency.h"
#include "edocuments/common/documentkey.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsparameters.h"
#include "edocuments/einvoice/invoicecodes.h"
#include "edocuments/einvoice/invoicewriting.h"
#include "edocuments/einvoice/ublparts.h"
#include "edocuments/ewaybill/despatchsources.h"
#include "edocuments/ewaybill/despatchwriter.h"
#include "edocuments/ewaybill/shipmentdata.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/usererror.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString InWaybill = u"irsaliyede"_s;

/// A time of day as the document carries it; "09:00:00" when none is set.
QString timeOrNine(const QDateTime &value)
{
    // The day decides, not the time: a real day at midnight gives "00:00:00", but a value without
    // a real day gives "09:00:00" whatever its time.
    return isDay(value) ? value.time().toString(u"hh:mm:ss"_s) : u"09:00:00"_s;
}

/// The waybill's goods value in the document's currency: ARATUTAR in the
/// local one, else the subtotal of the session currency that holds it;
/// empty for a currency none holds.
QString goodsValue(core::Session &session, const SourceRow &header, const QString &currency)
{
    if (currency == LocalCurrency)
        return columnAmount(header.number(u"ARATUTAR"_s));
    // The slot's number is the suffix of the column: for a currency in slot 2 the value is read
    // from ARATUTAR2.
    const std::optional<int> slot = sessionCurrencyOf(session, currency);
    return slot ? columnAmount(header.number(u"ARATUTAR"_s + QString::number(*slot))) : QString();
}

// Writes the account as the receiving party. UBL fixes the order of a party's children:
// identification, name, address, tax scheme, contact, and the person last.
void despatchReceiver(XmlLines &xml, const SourceRow &card)
{
    // One flag picks the identity scheme and decides on the person element below, so that a TCKN
    // and the person's name go together. Only "E" means a person; an empty column counts as a
    // company.
    const bool isPerson = card.trimmed(u"EFSAHIS"_s) == u"E"_s;
    const QString name = card.text(u"FIRMA"_s);
    xml.open("cac:DeliveryCustomerParty");
    xml.open("cac:Party");
    xml.line("<cbc:WebsiteURI />");
    identification(xml, identityScheme(isPerson), card.text(u"VNUMARA"_s));
    xml.open("cac:PartyName");
    xml.value("cbc:Name", name);
    xml.close("cac:PartyName");
    xml.open("cac:PostalAddress");
    xml.value("cbc:StreetName", card.text(u"ADRES"_s));
    xml.line("<cbc:BuildingName />");
    xml.line("<cbc:BuildingNumber />");
    xml.value("cbc:CitySubdivisionName", card.text(u"SEMT"_s));
    xml.value("cbc:CityName", card.text(u"SEHIR"_s));
    xml.value("cbc:PostalZone", card.text(u"POSKODU"_s));
    country(xml, card.text(u"ULKE"_s));
    xml.close("cac:PostalAddress");
    taxOffice(xml, card.text(u"VDAIRE"_s));
    xml.open("cac:Contact");
    xml.line("<cbc:Telephone />");
    xml.line("<cbc:Telefax />");
    xml.line("<cbc:ElectronicMail />");
    xml.close("cac:Contact");
    if (isPerson)
        person(xml, name);
    xml.close("cac:Party");
    xml.close("cac:DeliveryCustomerParty");
}

/// The payment note and the terms' note the parameters name, as the
/// document's notes: the published schema has no payment means or terms in
/// a despatch advice.
void despatchNotes(core::Session &session, XmlLines &xml, const SourceRow &header, const SourceRow &card)
{
    // The order of this list is the order of the notes in the document: payment first, then terms.
    for (const core::TextParameter *parameter :
         {&parameters::WaybillPaymentNoteColumn, &parameters::WaybillTermsNoteColumn}) {
        const QString column = parameter->read(session);
        if (column.isEmpty())
            continue;
        // The column may belong to the waybill or to its account, so both rows are offered. The
        // parameter's key goes along with the column name it held.
        const QString note = namedColumn({&header, &card}, column, parameter->key, InWaybill).toString();
        // Trimming serves the test alone: a note of blanks is left out, and another is written
        // with its spaces.
        if (!note.trimmed().isEmpty())
            xml.value("cbc:Note", note);
    }
}

/// The shipment: the goods value, the vehicle and its driver, the delivery
/// address and the despatch, the trailer. The published rules want a driver
/// (or a carrier, which no waybill column names) and the delivery address;
/// missingShipmentFields names what the waybill lacks of them.
void despatchShipment(XmlLines &xml, const DespatchSources &sources, const QString &currency, const QString *value,
              const QString &despatchDate, const QString &despatchTime)
{
    const SourceRow &card = sources.account;
    xml.open("cac:Shipment");
    xml.line("<cbc:ID/>");
    // A null pointer leaves the goods item out, while an empty string still writes it with an
    // empty amount. The caller uses null when waybills carry no prices.
    if (value) {
        xml.open("cac:GoodsItem");
        xml.value("cbc:ValueAmount", *value, {{"currencyID", currency}});
        xml.close("cac:GoodsItem");
    }
    xml.open("cac:ShipmentStage");
    xml.open("cac:TransportMeans");
    xml.open("cac:RoadTransport");
    xml.value("cbc:LicensePlateID", sources.header.trimmed(u"PLAKA"_s), {{"schemeID", u"PLAKA"_s}});
    xml.close("cac:RoadTransport");
    xml.close("cac:TransportMeans");
    // The database holds the driver's name in one column, but the schema wants first and family
    // name apart, so it is split before writing.
    const DriverName driver = driverName(sources.driver.text(u"ADSOYAD"_s));
    xml.open("cac:DriverPerson");
    xml.value("cbc:FirstName", driver.first);
    xml.value("cbc:FamilyName", driver.family);
    xml.value("cbc:Title", QString());
    xml.value("cbc:NationalityID", sources.driver.trimmed(u"KIMLIKNO"_s));
    xml.close("cac:DriverPerson");
    xml.close("cac:ShipmentStage");
    xml.open("cac:Delivery");
    xml.open("cac:DeliveryAddress");
    // The goods go to the account's own address: these are the same columns the receiver party is
    // written from.
    xml.value("cbc:StreetName", card.text(u"ADRES"_s));
    xml.value("cbc:CitySubdivisionName", card.text(u"SEMT"_s));
    xml.value("cbc:CityName", card.text(u"SEHIR"_s));
    xml.value("cbc:PostalZone", card.text(u"POSKODU"_s));
    country(xml, card.text(u"ULKE"_s));
    xml.close("cac:DeliveryAddress");
    xml.open("cac:Despatch");
    xml.value("cbc:ActualDespatchDate", despatchDate);
    xml.value("cbc:ActualDespatchTime", despatchTime);
    xml.close("cac:Despatch");
    xml.close("cac:Delivery");
    xml.open("cac:TransportHandlingUnit");
    xml.open("cac:TransportEquipment");
    xml.value("cbc:ID", QString(), {{"schemeID", u"DORSEPLAKA"_s}});
    xml.close("cac:TransportEquipment");
    xml.close("cac:TransportHandlingUnit");
    xml.close("cac:Shipment");
}

} // namespace

InvoiceDocument despatchAdvice(core::Session &session, double fisno, InvoiceCodes &codes)
{
    InvoiceDocument document;
    document.uuid = core::GuidAl();
    // Without a UUID nothing is read or written. Callers recognise this by the empty `uuid`, so
    // they must test it before they use the bytes.
    if (document.uuid.isEmpty())
        return document;
    const DespatchSources sources = readDespatchSources(session, fisno);
    const core::Formats &formats = session.slot<core::Formats>();
    const SourceRow &header = sources.header;
    const SourceRow &card = sources.account;
    const QString currency = documentCurrency(header.text(u"EIDOVKOD"_s));
    // Decides below where a line's price and amount come from. It has to agree with `currency`,
    // which is written beside them as the currencyID.
    const bool foreign = currency != LocalCurrency;
    const bool prices = parameters::WaybillPrices.read(session);

    // toInt gives 0 for an empty or non-numeric EIDNO, which selects the first stylesheet. A
    // missing file only adds a warning, and the document is still written.
    const QString design = designFile(session, parameters::WaybillStylesheets, header.trimmed(u"EIDNO"_s).toInt(),
                                      document.warnings);
    const QDate day = header.dateTime(u"TARIH"_s).date();
    const QString issueDate = XmlTarih(day);
    const QDateTime despatched = header.dateTime(u"SEVKTAR"_s);
    // A waybill without a despatch date counts as despatched on its issue date.
    const QString despatchDate = isDay(despatched) ? XmlTarih(despatched.date()) : issueDate;
    const double balance = accounts::CariBakiye(session, header.text(u"KODU"_s));
    const double documentTotal = header.number(u"GENTOPC"_s);
    // The account's balance is taken as already holding this waybill, so its total is taken back
    // out. With a balance of 1000 and a total of 200, a waybill of GC "C" gives 1200 before it,
    // and another gives 800.
    const double balanceBefore = header.trimmed(u"GC"_s) == u"C"_s ? balance + documentTotal : balance - documentTotal;
    const QString evrakNo = header.text(u"EVRAKNO"_s);

    XmlLines xml;
    xml.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    xml.line("<?xml-stylesheet type=\"text/xsl\" href=\"irsaliye.xsl\"?>");
    // The integrator puts its signature in the extension; n4 names the
    // element that holds its place and nothing else.
    xml.line("<DespatchAdvice xmlns=\"" VEXA_UBL_NAMESPACE "DespatchAdvice-2\" xmlns:cac=\"" VEXA_UBL_NAMESPACE
             "CommonAggregateComponents-2\" xmlns:cbc=\"" VEXA_UBL_NAMESPACE
             "CommonBasicComponents-2\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ext=\"" VEXA_UBL_NAMESPACE
             "CommonExtensionComponents-2\" xsi:schemaLocation=\"" VEXA_UBL_NAMESPACE
             "DespatchAdvice-2 ../xsdrt/maindoc/UBL-DespatchAdvice-2.1.xsd\" xmlns:n4=\"urn:vexa:e-irsaliye:imza-yeri\">");
    // The extensions have to be the root's first child, and the version, customization and profile
    // follow in the schema's order, ahead of the document's ID.
    static const char *const head[] = {
        "<ext:UBLExtensions>",
        "<ext:UBLExtension>",
        "<ext:ExtensionContent>",
        "<n4:auto-generated_for_wildcard/>",
        "</ext:ExtensionContent>",
        "</ext:UBLExtension>",
        "</ext:UBLExtensions>",
        "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>",
        "<cbc:CustomizationID>TR1.2.1</cbc:CustomizationID>",
        "<cbc:ProfileID>TEMELIRSALIYE</cbc:ProfileID>",
    };
    for (const char *line : head)
        xml.line(line);
    xml.value("cbc:ID", evrakNo);
    xml.line("<cbc:CopyIndicator>false</cbc:CopyIndicator>");
    xml.value("cbc:UUID", document.uuid);
    xml.value("cbc:IssueDate", issueDate);
    xml.value("cbc:IssueTime", timeOrNine(header.dateTime(u"ISAAT"_s)));
    xml.line("<cbc:DespatchAdviceTypeCode>SEVK</cbc:DespatchAdviceTypeCode>");
    despatchNotes(session, xml, header, card);
    // Has to equal the number of DespatchLine elements; it does because the loop below writes one
    // for each row and skips none.
    xml.value("cbc:LineCountNumeric", QString::number(sources.lines.size()));
    const QString orderNo = header.text(u"SIPNO"_s);
    // Number and date are both needed: an order number without a real date, or a date without a
    // number, writes no reference at all.
    if (const QDateTime ordered = header.dateTime(u"SIPTARIH"_s); isDay(ordered) && !orderNo.isEmpty()) {
        xml.open("cac:OrderReference");
        xml.value("cbc:ID", orderNo);
        xml.value("cbc:IssueDate", XmlTarih(ordered.date()));
        xml.close("cac:OrderReference");
    }
    // This also writes the signature and the supplier party, so the receiver can only follow it.
    // The values are matched to ClosingReferences by position: the balance before comes ahead of
    // the balance, and as both are doubles the compiler wouldn't notice them swapped.
    closingReferencesAndSupplier(xml, session, formats,
                                 {design, issueDate, evrakNo, day, balanceBefore, balance, header.text(u"PLAKA"_s)},
                                 sources.firm, "cac:DespatchSupplierParty");
    despatchReceiver(xml, card);
    // `value` is a variable of its own because the shipment gets its address. In a foreign
    // currency that no session slot holds it is empty but not null, so the goods item is still
    // written.
    const QString value = prices ? goodsValue(session, header, currency) : QString();
    despatchShipment(xml, sources, currency, prices ? &value : nullptr, despatchDate, timeOrNine(header.dateTime(u"SSAAT"_s)));

    const QString noteColumn = parameters::WaybillLineNoteColumn.read(session);
    const QString account = header.text(u"KODU"_s);
    int number = 0;
    for (const SourceRow &line : sources.lines) {
        // Counts from 1. The same number serves as the line's ID, as its order line reference and,
        // in `number`, as the line localLinePrice is told of.
        const QString n = QString::number(++number);
        const QString stockCode = line.text(u"STOKKOD"_s);
        xml.open("cac:DespatchLine");
        xml.value("cbc:ID", n);
        // Only the line's row is offered here, so this parameter has to name a column of the line,
        // not of the waybill or the account.
        if (!noteColumn.isEmpty())
            xml.value("cbc:Note",
                      namedColumn({&line}, noteColumn, parameters::WaybillLineNoteColumn.key, InWaybill).toString());
        xml.value("cbc:DeliveredQuantity", columnAmount(line.number(u"MIKTAR"_s)),
                  {{"unitCode", codes.unitCode(line.text(u"BIRIM"_s))}});
        xml.open("cac:OrderLineReference");
        xml.value("cbc:LineID", n);
        xml.close("cac:OrderLineReference");
        xml.open("cac:Item");
        xml.value("cbc:Name", line.text(u"CINSI"_s));
        // The buyer's code depends on the account as well as the stock code; when there is none
        // the element is left out, while the seller's code is written for each line.
        if (const QString buyers = codes.buyersItemCode(account, stockCode); !buyers.trimmed().isEmpty()) {
            xml.open("cac:BuyersItemIdentification");
            xml.value("cbc:ID", buyers);
            xml.close("cac:BuyersItemIdentification");
        }
        xml.open("cac:SellersItemIdentification");
        xml.value("cbc:ID", stockCode);
        xml.close("cac:SellersItemIdentification");
        xml.close("cac:Item");
        // A despatch line has no price element of its own in UBL, so price and amount travel in an
        // invoice line inside a nested shipment. Its ID, name and zero quantity are only fillers;
        // the real ones stand in the despatch line above.
        if (prices) {
            // In a foreign document FIYAT is written as it is. In a local one a line in another
            // currency is converted: a TUTARTL of 700 for a quantity of 2 gives 350. Such a line
            // with quantity 0 throws a UserError, which ends the whole document.
            const QString price = foreign ? XmlSayi(columnAmount(line.number(u"FIYAT"_s)))
                                          : localLinePrice(formats, line, number);
            // NETTUTARD goes with a foreign document and NETTUTAR with a local one, so that the
            // amount is in the same currency as the price.
            const QString amount = columnAmount(line.number(foreign ? u"NETTUTARD"_s : u"NETTUTAR"_s));
            xml.open("cac:Shipment");
            xml.line("<cbc:ID/>");
            xml.open("cac:GoodsItem");
            xml.open("cac:InvoiceLine");
            xml.line("<cbc:ID/>");
            xml.line("<cbc:InvoicedQuantity>0</cbc:InvoicedQuantity>");
            xml.value("cbc:LineExtensionAmount", amount, {{"currencyID", currency}});
            xml.open("cac:Item");
            xml.line("<cbc:Name/>");
            xml.close("cac:Item");
            xml.open("cac:Price");
            xml.value("cbc:PriceAmount", price, {{"currencyID", currency}});
            xml.close("cac:Price");
            xml.close("cac:InvoiceLine");
            xml.close("cac:GoodsItem");
            xml.close("cac:Shipment");
        }
        xml.close("cac:DespatchLine");
    }
    xml.close("DespatchAdvice");
    document.bytes = xml.take();
    return document;
}

InvoiceDocument checkedDespatchAdvice(core::Session &session, double fisno, InvoiceCodes &codes)
{
    InvoiceDocument document = despatchAdvice(session, fisno, codes);
    // A document without a UUID has no bytes, and validating it would report schema faults for
    // something that was never written.
    if (document.uuid.isEmpty())
        return document;
    // One fault is enough to refuse the document; the message lists them all, one to a line.
    if (const QStringList faults = despatchAdviceValidator().validate(document.bytes); !faults.isEmpty())
        throw platform::UserError(u"İrsaliye belgesi şemaya uymuyor:\n"_s + faults.join(u'\n'));
    return document;
}

QString XMLOlustur_i(core::Session &session, double fisno, const QString &folder, InvoiceCodes &codes,
                     QStringList &warnings)
{
    const InvoiceDocument document = checkedDespatchAdvice(session, fisno, codes);
    // Passed on before the UUID is tested, so the caller gets them even when no document was made.
    // A schema fault is thrown a step earlier, and then neither warnings nor a file come out.
    warnings << document.warnings;
    if (document.uuid.isEmpty())
        return QString();
    // The name depends on `fisno` alone, so writing the same waybill again into the same folder
    // aims at the same file.
    const QString path = QDir(folder).filePath(invoiceKey(fisno) + u".xml"_s);
    if (!writeWholeFile(path, document.bytes))
        throw platform::UserError(path + u" dosyası yazılamadı"_s);
    // Returned only once the file is written, so a UUID in the caller's hands means that the file
    // was stored.
    return document.uuid;
}

} // namespace vexa::edocuments
