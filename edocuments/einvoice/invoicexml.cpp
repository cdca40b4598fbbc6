#include "edocuments/einvoice/invoicexml.h"

#include "accounts/checks/accountchecks.h"
#include "core/counters/generatednames.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "edocuments/common/documentcurrency.h"
#include "edocuments/common/documentkey.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsparameters.h"
#include "edocuments/einvoice/invoicewriting.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "treasury/rates/rates.h"

#include <QDir>
#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// A date the database holds that is a day (not empty, not the zero day).
bool isDay(const QDateTime &value)
{
    static const QDateTime zero = platform::civilDateTime(QDate(1899, 12, 30));
    return value.isValid() && value > zero;
}

QString shortest(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e')) {
        text = QString::number(value, 'f', 15);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0"_s ? u"0"_s : text;
}

QString balanceText(const core::Formats &formats, double balance)
{
    return (core::roundedSign(formats.CarDec, balance) < 0 ? u"(B) "_s : u"(A) "_s) +
           fixedAmount(formats.CarDec, std::fabs(balance)) + u' ' + formats.DovAd1;
}

/// The design's stylesheet: EFXSLT (EAXSLT), or for the design numbers 2 to
/// 4 the parameter of that number; a file that is named but missing is
/// reported and left out.
QString designFile(InvoiceWriting &w, QStringList &warnings)
{
    auto present = [&warnings](const QString &path) {
        if (path.isEmpty() || QFile::exists(path))
            return true;
        warnings << path + u" dosyası bulunamadı"_s;
        return false;
    };
    QString path = w.parameters.stylesheets[0].read(w.session);
    const int design = w.sources.header.trimmed(u"EFDNO"_s).toInt();
    if (design >= 2 && design <= 4) {
        present(path);
        path = w.parameters.stylesheets[design - 1].read(w.session);
    }
    return present(path) ? path : QString();
}

void reference(XmlLines &xml, const QString &id, const QString &issueDate, const char *typeLine)
{
    xml.open("cac:AdditionalDocumentReference");
    xml.value("cbc:ID", id);
    xml.value("cbc:IssueDate", issueDate);
    xml.line(typeLine);
    xml.close("cac:AdditionalDocumentReference");
}

void textReference(XmlLines &xml, const char *idLine, const QString &issueDate, const QString &text)
{
    xml.open("cac:AdditionalDocumentReference");
    xml.line(idLine);
    xml.value("cbc:IssueDate", issueDate);
    xml.valueClosedBy("cbc:DocumentType", text, "</cbc:DocumentType >");
    xml.close("cac:AdditionalDocumentReference");
}

/// "VKN" for a tax number, "TCKN" for a person's 11-digit identity number.
QString identityScheme(bool person)
{
    return person ? u"TCKN"_s : u"VKN"_s;
}

void person(XmlLines &xml, const QString &name)
{
    xml.open("cac:Person");
    xml.value("cbc:FirstName", name);
    xml.value("cbc:FamilyName", name);
    xml.close("cac:Person");
}

void taxOffice(XmlLines &xml, const QString &office)
{
    xml.open("cac:PartyTaxScheme");
    xml.open("cac:TaxScheme");
    xml.value("cbc:Name", office);
    xml.close("cac:TaxScheme");
    xml.close("cac:PartyTaxScheme");
}

void identification(XmlLines &xml, const QString &scheme, const QString &id)
{
    xml.open("cac:PartyIdentification");
    xml.value("cbc:ID", id, {{"schemeID", scheme}});
    xml.close("cac:PartyIdentification");
}

void country(XmlLines &xml, const QString &name)
{
    xml.open("cac:Country");
    xml.value("cbc:Name", name);
    xml.close("cac:Country");
}

bool firmIsPerson(const SourceRow &firm)
{
    return firm.trimmed(u"EFSAHIS"_s) == u"E"_s;
}

/// The firm's own address, in Turkey.
void firmAddress(XmlLines &xml, const SourceRow &firm)
{
    xml.open("cac:PostalAddress");
    xml.value("cbc:StreetName", firm.text(u"FIRADRES1"_s));
    xml.value("cbc:CitySubdivisionName", firm.text(u"SEMT"_s));
    xml.value("cbc:CityName", firm.text(u"SEHIR"_s));
    xml.line("<cac:Country>");
    xml.line("<cbc:Name>Türkiye</cbc:Name>");
    xml.line("</cac:Country>");
    xml.close("cac:PostalAddress");
}

/// The place of the integrator's signature: the schema requires the
/// element, the integrator fills in the signature itself.
void signature(XmlLines &xml, const SourceRow &firm)
{
    const QString id = firm.text(u"FVERNO"_s);
    xml.open("cac:Signature");
    xml.value("cbc:ID", id, {{"schemeID", u"VKN_TCKN"_s}});
    xml.open("cac:SignatoryParty");
    identification(xml, identityScheme(firmIsPerson(firm)), id);
    firmAddress(xml, firm);
    xml.close("cac:SignatoryParty");
    xml.open("cac:DigitalSignatureAttachment");
    xml.open("cac:ExternalReference");
    xml.line("<cbc:URI>#Signature</cbc:URI>");
    xml.close("cac:ExternalReference");
    xml.close("cac:DigitalSignatureAttachment");
    xml.close("cac:Signature");
}

void supplier(XmlLines &xml, const SourceRow &firm)
{
    const bool isPerson = firmIsPerson(firm);
    xml.open("cac:AccountingSupplierParty");
    xml.open("cac:Party");
    identification(xml, identityScheme(isPerson), firm.text(u"FVERNO"_s));
    if (const QString registry = firm.trimmed(u"TICSICILNO"_s); !registry.isEmpty())
        identification(xml, u"TICARETSICILNO"_s, firm.text(u"TICSICILNO"_s));
    xml.open("cac:PartyName");
    xml.value("cbc:Name", firm.text(u"FIRMAADI"_s));
    xml.close("cac:PartyName");
    firmAddress(xml, firm);
    taxOffice(xml, firm.text(u"FVERDAIRE"_s));
    if (isPerson)
        person(xml, firm.text(u"FIRMAADI"_s));
    xml.close("cac:Party");
    xml.close("cac:AccountingSupplierParty");
}

/// A domestic customer: the card, and as its agent the invoice's address.
/// An e-archive invoice leaves the empty room out of the card's address.
void domesticCustomer(XmlLines &xml, const SourceRow &card, const SourceRow &address, bool customerRoom)
{
    const QString taxNumber = card.trimmed(u"VNUMARA"_s);
    const bool isPerson = card.trimmed(u"EFSAHIS"_s) == u"E"_s;
    const QString name = card.text(u"FIRMA"_s);
    auto postalAddress = [&xml, &card](bool room, const QString &street, const QString &district, const QString &city,
                                       const QString &postcode) {
        xml.open("cac:PostalAddress");
        if (room)
            xml.line("<cbc:Room />");
        xml.value("cbc:StreetName", street);
        xml.line("<cbc:BuildingName />");
        xml.line("<cbc:BuildingNumber />");
        xml.value("cbc:CitySubdivisionName", district);
        xml.value("cbc:CityName", city);
        xml.value("cbc:PostalZone", postcode);
        country(xml, card.text(u"ULKE"_s));
        xml.close("cac:PostalAddress");
    };
    xml.open("cac:AccountingCustomerParty");
    xml.open("cac:Party");
    xml.line("<cbc:WebsiteURI />");
    identification(xml, identityScheme(isPerson), taxNumber);
    xml.open("cac:PartyName");
    xml.value("cbc:Name", name);
    xml.close("cac:PartyName");
    postalAddress(customerRoom, card.text(u"ADRES"_s), card.text(u"SEMT"_s), card.text(u"SEHIR"_s), card.text(u"POSKODU"_s));
    taxOffice(xml, card.text(u"VDAIRE"_s));
    xml.open("cac:Contact");
    xml.value("cbc:Telephone", card.text(u"TELEFON"_s));
    xml.value("cbc:Telefax", card.text(u"FAX"_s));
    xml.value("cbc:ElectronicMail", card.text(u"EMAIL"_s));
    xml.close("cac:Contact");
    if (isPerson)
        person(xml, name);
    xml.open("cac:AgentParty");
    xml.line("<cbc:WebsiteURI />");
    identification(xml, identityScheme(isPerson), taxNumber);
    xml.open("cac:PartyName");
    xml.value("cbc:Name", name);
    xml.close("cac:PartyName");
    postalAddress(true, address.text(u"ADRES"_s), address.text(u"SEMT"_s), address.text(u"SEHIR"_s),
                  address.text(u"POSKODU"_s));
    taxOffice(xml, card.text(u"VDAIRE"_s));
    xml.open("cac:Contact");
    xml.line("<cbc:Telephone />");
    xml.line("<cbc:Telefax />");
    xml.line("<cbc:ElectronicMail />");
    xml.close("cac:Contact");
    xml.close("cac:AgentParty");
    xml.close("cac:Party");
    xml.close("cac:AccountingCustomerParty");
}

/// An export invoice: the customs administration is the accounting
/// customer, the foreign buyer the buyer customer.
void exportCustomer(XmlLines &xml, const SourceRow &card)
{
    static const char *const customs[] = {
        "<cac:AccountingCustomerParty>",
        "<cac:Party>",
        "<cbc:WebsiteURI/>",
        "<cac:PartyIdentification>",
        "<cbc:ID schemeID=\"VKN\">1460415308</cbc:ID>",
        "</cac:PartyIdentification>",
        "<cac:PartyName>",
        "<cbc:Name>Gümrük ve Ticaret Bakanlığı Gümrükler Genel Müdürlüğü- Bilgi İşlem Dairesi Başkanlığı</cbc:Name>",
        "</cac:PartyName>",
        "<cac:PostalAddress>",
        "<cbc:Room/>",
        "<cbc:StreetName/>",
        "<cbc:BuildingName/>",
        "<cbc:BuildingNumber/>",
        "<cbc:CitySubdivisionName> </cbc:CitySubdivisionName>",
        "<cbc:CityName>Ankara</cbc:CityName>",
        "<cbc:PostalZone/>",
        "<cbc:Region/>",
        "<cac:Country>",
        "<cbc:Name>Türkiye</cbc:Name>",
        "</cac:Country>",
        "</cac:PostalAddress>",
        "<cac:PartyTaxScheme>",
        "<cac:TaxScheme>",
        "<cbc:Name>Ulus</cbc:Name>",
        "</cac:TaxScheme>",
        "</cac:PartyTaxScheme>",
        "<cac:Contact>",
        "<cbc:Telephone/>",
        "<cbc:Telefax/>",
        "<cbc:ElectronicMail/>",
        "</cac:Contact>",
        "</cac:Party>",
        "</cac:AccountingCustomerParty>",
    };
    for (const char *line : customs)
        xml.line(line);
    const QString name = card.text(u"FIRMA"_s);
    xml.open("cac:BuyerCustomerParty");
    xml.open("cac:Party");
    xml.line("<cac:PartyIdentification>");
    xml.line("<cbc:ID schemeID=\"PARTYTYPE\">EXPORT</cbc:ID>");
    xml.line("</cac:PartyIdentification>");
    xml.open("cac:PartyName");
    xml.value("cbc:Name", name);
    xml.close("cac:PartyName");
    xml.open("cac:PostalAddress");
    xml.line("<cbc:CitySubdivisionName/>");
    xml.value("cbc:CityName", card.text(u"SEHIR"_s));
    country(xml, card.text(u"ULKE"_s));
    xml.close("cac:PostalAddress");
    xml.open("cac:PartyLegalEntity");
    xml.value("cbc:RegistrationName", name);
    xml.value("cbc:CompanyID", card.trimmed(u"VNUMARA"_s));
    xml.close("cac:PartyLegalEntity");
    xml.close("cac:Party");
    xml.close("cac:BuyerCustomerParty");
}

void payment(InvoiceWriting &w)
{
    XmlLines &xml = w.xml;
    const SourceRow &header = w.sources.header;
    const SourceRow &card = w.sources.account;
    const QString code = header.trimmed(u"EFODMKOD"_s);
    xml.open("cac:PaymentMeans");
    xml.value("cbc:PaymentMeansCode", code.isEmpty() ? u"1"_s : code);
    if (const QString due = w.parameters.dueDate.read(w.session); !due.isEmpty()) {
        const QVariant stored = namedColumn({&header, &card}, due, w.parameters.dueDate.key);
        if (const QDateTime day = stored.isNull() ? QDateTime() : platform::Query::toDateTime(stored); isDay(day))
            xml.value("cbc:PaymentDueDate", XmlTarih(day.date()));
    }
    const QString noteColumn = w.parameters.paymentNote.read(w.session);
    const QString note =
        noteColumn.isEmpty() ? QString() : namedColumn({&header, &card}, noteColumn, w.parameters.paymentNote.key).toString();
    xml.value("cbc:InstructionNote", note);
    if (!w.archive()) {
        xml.open("cac:PayeeFinancialAccount");
        xml.value("cbc:ID", w.sources.firm.text(u"IBAN"_s));
        xml.value("cbc:CurrencyCode", w.currency);
        xml.value("cbc:PaymentNote", note);
        xml.close("cac:PayeeFinancialAccount");
    }
    xml.close("cac:PaymentMeans");
    if (const QString termsColumn = w.parameters.termsNote.read(w.session); !termsColumn.isEmpty()) {
        const QString terms = namedColumn({&header, &card}, termsColumn, w.parameters.termsNote.key).toString();
        if (!terms.trimmed().isEmpty()) {
            xml.open("cac:PaymentTerms");
            xml.value("cbc:Note", terms);
            xml.close("cac:PaymentTerms");
        }
    }
}

/// The start of the document up to its customization: the e-invoice's
/// declaration and stylesheet instruction, or the e-archive invoice's start
/// tag on its first line; then the extension block, which the schema
/// requires of both (the integrator puts its signature there).
void head(XmlLines &xml, InvoiceVariant variant)
{
    static const char *const invoiceStart[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?xml-stylesheet type=\"text/xsl\" href=\"general.xslt\"?>",
        "<Invoice xmlns=\"" VEXA_UBL_NAMESPACE "Invoice-2\"",
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
        "xmlns:cac=\"" VEXA_UBL_NAMESPACE "CommonAggregateComponents-2\"",
        "xmlns:ext=\"" VEXA_UBL_NAMESPACE "CommonExtensionComponents-2\"",
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\"",
        "xmlns:cbc=\"" VEXA_UBL_NAMESPACE "CommonBasicComponents-2\"",
        "xsi:schemaLocation=\"" VEXA_UBL_NAMESPACE "Invoice-2 ..\\xsdrt\\maindoc\\UBL-Invoice-2.1.xsd\"",
        "xmlns:n4=\"urn:vexa:e-fatura:imza-yeri\" >",
    };
    // The rules take the schema's location only when it names the 2.1 schema.
    static const char *const archiveStart =
        "<Invoice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:qdt=\"" VEXA_UBL_NAMESPACE "QualifiedDatatypes-2\""
        " xmlns:ext=\"" VEXA_UBL_NAMESPACE "CommonExtensionComponents-2\""
        " xmlns:udt=\"urn:un:unece:uncefact:data:specification:UnqualifiedDataTypesSchemaModule:2\""
        " xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\""
        " xmlns:ubltr=\"" VEXA_UBL_NAMESPACE "TurkishCustomizationExtensionComponents\""
        " xmlns:cac=\"" VEXA_UBL_NAMESPACE "CommonAggregateComponents-2\""
        " xmlns:cbc=\"" VEXA_UBL_NAMESPACE "CommonBasicComponents-2\""
        " xmlns:ccts=\"urn:un:unece:uncefact:documentation:2\" xmlns:n4=\"urn:vexa:e-fatura:imza-yeri\""
        " xsi:schemaLocation=\"" VEXA_UBL_NAMESPACE "Invoice-2 UBL-Invoice-2.1.xsd\""
        " xmlns=\"" VEXA_UBL_NAMESPACE "Invoice-2\">";
    static const char *const extensions[] = {
        "<ext:UBLExtensions>",
        "<ext:UBLExtension>",
        "<ext:ExtensionContent>",
        "<n4:auto-generated_for_wildcard/>",
        "</ext:ExtensionContent>",
        "</ext:UBLExtension>",
        "</ext:UBLExtensions>",
        "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>",
        "<cbc:CustomizationID>TR1.2</cbc:CustomizationID>",
    };
    if (variant == InvoiceVariant::EArchive)
        xml.line(archiveStart);
    else
        for (const char *line : invoiceStart)
            xml.line(line);
    for (const char *line : extensions)
        xml.line(line);
}

/// The stylesheets' notes of an e-archive invoice: it stands for the
/// waybill, and, for a buyer with an e-archive mail address, it was sent to
/// the buyer electronically.
void archiveNotes(XmlLines &xml, const SourceRow &card, const QString &issueDate)
{
    auto note = [&xml, &issueDate](const QString &scheme, const QString &text) {
        xml.open("cac:AdditionalDocumentReference");
        xml.value("cbc:ID", text, {{"schemeID", scheme}});
        xml.value("cbc:IssueDate", issueDate);
        xml.close("cac:AdditionalDocumentReference");
    };
    note(u"XSLTDISPATCH"_s, u"İrsaliye yerine geçer."_s);
    if (!card.trimmed(u"EAMAIL"_s).isEmpty())
        note(u"XSLTELECTRONIC"_s, u"e-Arşiv izni kapsamında elektronik ortamda iletilmiştir."_s);
}

const InvoiceParameters &invoiceParameters(InvoiceVariant variant)
{
    static const InvoiceParameters invoice{parameters::InvoiceStylesheets, parameters::DueDateColumn,
                                           parameters::PaymentNoteColumn, parameters::TermsNoteColumn,
                                           parameters::LineNoteColumn};
    static const InvoiceParameters archive{parameters::ArchiveStylesheets, parameters::ArchiveDueDateColumn,
                                           parameters::ArchivePaymentNoteColumn, parameters::ArchiveTermsNoteColumn,
                                           parameters::ArchiveLineNoteColumn};
    return variant == InvoiceVariant::EArchive ? archive : invoice;
}

InvoiceDocument writtenDocument(core::Session &session, double fisno, InvoiceCodes &codes, InvoiceVariant variant);

InvoiceDocument checked(InvoiceDocument document)
{
    if (document.uuid.isEmpty())
        return document;
    if (const QStringList faults = invoiceValidator().validate(document.bytes); !faults.isEmpty())
        throw platform::UserError(u"Fatura belgesi şemaya uymuyor:\n"_s + faults.join(u'\n'));
    return document;
}

/// The document written to `folder`/<FISNO>.xml, replacing an older one;
/// its path.
QString staged(const InvoiceDocument &document, double fisno, const QString &folder)
{
    const QString path = QDir(folder).filePath(invoiceKey(fisno) + u".xml"_s);
    if (!writeWholeFile(path, document.bytes))
        throw platform::UserError(path + u" dosyası yazılamadı"_s);
    return path;
}

} // namespace

QString columnAmount(double value)
{
    return shortest(value);
}

QString computedAmount(int decimals, double value)
{
    return shortest(core::Yuvarla(decimals, value));
}

QString fixedAmount(int decimals, double value)
{
    const QString text = QString::number(core::Yuvarla(decimals, value), 'f', decimals);
    return text.startsWith(u'-') && core::roundedSign(decimals, value) == 0 ? text.mid(1) : text;
}

namespace {

InvoiceDocument writtenDocument(core::Session &session, double fisno, InvoiceCodes &codes, InvoiceVariant variant)
{
    InvoiceDocument document;
    document.uuid = core::GuidAl();
    if (document.uuid.isEmpty())
        return document;
    const InvoiceSources sources = readInvoiceSources(session, fisno);
    const core::Formats &formats = session.slot<core::Formats>();
    InvoiceWriting w{.session = session,
                     .formats = formats,
                     .sources = sources,
                     .codes = codes,
                     .variant = variant,
                     .parameters = invoiceParameters(variant)};
    const SourceRow &header = sources.header;
    const SourceRow &card = sources.account;

    w.currency = documentCurrency(header.text(u"EFDOVKOD"_s));
    if (w.currency != LocalCurrency) {
        const std::optional<int> sessionCurrency = sessionCurrencyOf(session, w.currency);
        if (!sessionCurrency)
            throw platform::UserError(w.currency + messages::NoSessionCurrency);
        w.sessionCurrency = *sessionCurrency;
        const double firstRate = sources.lines.isEmpty() ? 0 : sources.lines.first().number(u"DOVKUR"_s);
        w.rate = firstRate == 0 ? 1 : firstRate;
    }
    for (const SourceRow &line : sources.lines) {
        if (line.value(u"KDV"_s).toInt() != 0)
            continue;
        w.zeroVat = true;
        if (w.zeroVatCode.isEmpty())
            w.zeroVatCode = line.trimmed(u"EFISTKOD"_s);
    }
    // An e-archive invoice knows no scenario: an export account's is domestic too.
    w.exportInvoice = !w.archive() && card.trimmed(u"EFATSEN"_s) == u"3"_s;

    const QString kind = header.text(u"FISTURU"_s);
    const QString derivedType = kind == u"Satış"_s ? u"SATIS"_s : kind == u"İade verilen"_s ? u"IADE"_s : u"--"_s;
    const QString typeCode = header.trimmed(u"EFTIP"_s).isEmpty() ? derivedType : header.trimmed(u"EFTIP"_s);
    const QString scenario = card.trimmed(u"EFATSEN"_s);
    const QString profile = w.archive()             ? u"EARSIVFATURA"_s
                            : typeCode == u"IADE"_s ? u"TEMELFATURA"_s
                            : scenario == u"1"_s  ? u"TEMELFATURA"_s
                            : scenario == u"3"_s  ? u"IHRACAT"_s
                                                  : u"TICARIFATURA"_s;
    const QDate day = header.dateTime(u"TARIH"_s).date();
    const QString issueDate = XmlTarih(day);
    const QDateTime issueTime = header.dateTime(u"FSAAT"_s);
    const QString evrakNo = header.text(u"EVRAKNO"_s);
    const double balance = accounts::CariBakiye(session, header.text(u"KODU"_s));
    const double documentTotal = header.number(u"GENTOPC"_s);
    const double balanceBefore = header.trimmed(u"GC"_s) == u"C"_s ? balance + documentTotal : balance - documentTotal;
    const QString design = designFile(w, document.warnings);

    XmlLines &xml = w.xml;
    head(xml, variant);
    xml.value("cbc:ProfileID", profile);
    xml.value("cbc:ID", evrakNo);
    xml.line("<cbc:CopyIndicator>false</cbc:CopyIndicator>");
    xml.value("cbc:UUID", document.uuid);
    xml.value("cbc:IssueDate", issueDate);
    xml.value("cbc:IssueTime", isDay(issueTime) ? issueTime.time().toString(u"hh:mm:ss"_s) : u"09:00:00"_s);
    xml.value("cbc:InvoiceTypeCode", typeCode);
    if (w.archive())
        xml.value("cbc:DocumentCurrencyCode", w.currency,
                  {{"listID", u"ISO 4217 Alpha"_s},
                   {"listAgencyName", u"United Nations Economic Commission for Europe"_s},
                   {"listName", u"Currency"_s},
                   {"listVersionID", u"2001"_s}});
    else
        xml.value("cbc:DocumentCurrencyCode", w.currency);
    xml.value("cbc:LineCountNumeric", QString::number(sources.lines.size()));

    const QString orderNo = header.text(u"SIPNO"_s);
    if (const QDateTime ordered = header.dateTime(u"SIPTAR"_s); isDay(ordered) && !orderNo.isEmpty()) {
        xml.open("cac:OrderReference");
        xml.value("cbc:ID", orderNo);
        xml.value("cbc:IssueDate", XmlTarih(ordered.date()));
        xml.close("cac:OrderReference");
    }
    const QString waybillNo = header.text(u"IRSNO"_s);
    const QDateTime waybillDay = header.dateTime(u"ITARIH"_s);
    if (isDay(waybillDay) && !waybillNo.isEmpty()) {
        if (typeCode == u"IADE"_s) {
            // A return names the invoice it returns; the rules require it,
            // and a return's waybill fields hold that invoice's number and date.
            xml.open("cac:BillingReference");
            xml.open("cac:InvoiceDocumentReference");
            xml.value("cbc:ID", waybillNo);
            xml.value("cbc:IssueDate", XmlTarih(waybillDay.date()));
            xml.line("<cbc:DocumentTypeCode>IADE</cbc:DocumentTypeCode>");
            xml.close("cac:InvoiceDocumentReference");
            xml.close("cac:BillingReference");
        } else {
            xml.open("cac:DespatchDocumentReference");
            xml.value("cbc:ID", waybillNo);
            xml.value("cbc:IssueDate", XmlTarih(waybillDay.date()));
            xml.close("cac:DespatchDocumentReference");
        }
    }
    if (w.archive())
        archiveNotes(xml, card, issueDate);
    if (!design.isEmpty()) {
        xml.open("cac:AdditionalDocumentReference");
        xml.value("cbc:ID", core::GuidAl());
        xml.value("cbc:IssueDate", issueDate);
        xml.line("<cbc:DocumentType>XSLT</cbc:DocumentType>");
        xml.open("cac:Attachment");
        xml.value("cbc:EmbeddedDocumentBinaryObject", QString::fromLatin1(DosyaBase64(design)),
                  {{"characterSetCode", u"UTF-8"_s},
                   {"encodingCode", u"Base64"_s},
                   {"filename", evrakNo + u".XSLT"_s},
                   {"mimeCode", u"application/xml"_s}});
        xml.close("cac:Attachment");
        xml.close("cac:AdditionalDocumentReference");
    }
    reference(xml, fixedAmount(formats.CarDovDec, treasury::KurAl(session, formats.DovKod2, day)), issueDate,
              "<cbc:DocumentType>USD</cbc:DocumentType >");
    reference(xml, fixedAmount(formats.CarDovDec, treasury::KurAl(session, formats.DovKod3, day)), issueDate,
              "<cbc:DocumentType>EUR</cbc:DocumentType >");
    textReference(xml, "<cbc:ID>ESKI_BAKIYE</cbc:ID>", issueDate, balanceText(formats, balanceBefore));
    textReference(xml, "<cbc:ID>YENI_BAKIYE</cbc:ID>", issueDate, balanceText(formats, balance));
    textReference(xml, "<cbc:ID>PLAKA</cbc:ID>", issueDate, header.text(u"PLAKA"_s));
    signature(xml, sources.firm);
    supplier(xml, sources.firm);
    if (w.exportInvoice)
        exportCustomer(xml, card);
    else
        domesticCustomer(xml, card, sources.address, !w.archive());
    payment(w);
    writeAmountsTaxesAndLines(w);
    document.bytes = xml.take();
    return document;
}

} // namespace

InvoiceDocument invoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes)
{
    return writtenDocument(session, fisno, codes, InvoiceVariant::EInvoice);
}

InvoiceDocument checkedInvoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes)
{
    return checked(invoiceDocument(session, fisno, codes));
}

QString XMLOlustur(core::Session &session, double fisno, const QString &folder, InvoiceCodes &codes,
                   QStringList &warnings)
{
    const InvoiceDocument document = checkedInvoiceDocument(session, fisno, codes);
    warnings << document.warnings;
    if (document.uuid.isEmpty())
        return QString();
    staged(document, fisno, folder);
    return document.uuid;
}

InvoiceDocument archiveInvoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes)
{
    return writtenDocument(session, fisno, codes, InvoiceVariant::EArchive);
}

InvoiceDocument checkedArchiveInvoiceDocument(core::Session &session, double fisno, InvoiceCodes &codes)
{
    return checked(archiveInvoiceDocument(session, fisno, codes));
}

QString archiveXMLOlustur(core::Session &session, double fisno, const QString &folder, InvoiceCodes &codes,
                          bool testEnvironment, QStringList &warnings, QStringList &messages)
{
    const InvoiceDocument document = checkedArchiveInvoiceDocument(session, fisno, codes);
    warnings << document.warnings;
    if (document.uuid.isEmpty())
        return QString();
    const QString path = staged(document, fisno, folder);
    if (testEnvironment)
        messages << path + u"dosyası oluştu"_s;
    return document.uuid;
}

} // namespace vexa::edocuments
