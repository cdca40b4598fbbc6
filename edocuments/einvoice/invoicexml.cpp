/*
 * Builds the UBL-TR document of one stored invoice as XML bytes, for the e-invoice and the
 * e-archive invoice alike. The central writer reads the rows once, settles currency, rate, zero
 * VAT and profile in a shared InvoiceWriting, then lets each part append to the one XmlLines
 * buffer. The order of the calls is therefore the order of the elements, which the UBL schema
 * fixes. The checking functions run the finished bytes through the schema, and a file is written
 * only after that. An empty UUID passes through every step as the sign that no document was made.
 */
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
#include "edocuments/einvoice/ublparts.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "edocuments/ubl/xsdvalidator.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as "0.3", and
// 12.0 as "12".
QString shortest(double value)
{
    QString text = QString::number(value, 'g', 15);
    // The 'g' format turns to an exponent for very small and very large values, which an XML
    // decimal does not allow. 0.00001 first gives "1e-05", then "0.000010000000000", and after
    // trimming "0.00001".
    if (text.contains(u'e')) {
        text = QString::number(value, 'f', 15);
        while (text.endsWith(u'0'))
            text.chop(1);
        // The loop above stops at the point, so the zeros of a whole number survive: 1e15 is
        // trimmed to "1000000000000000." and loses only the point here.
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A negative value too small for 15 decimals, such as -1e-20, is trimmed to "-0"; a zero is
    // written without its sign.
    return text == u"-0"_s ? u"0"_s : text;
}

/// A domestic customer: the card, and as its agent the invoice's address.
/// An e-archive invoice leaves the empty room out of the card's address.
void domesticCustomer(XmlLines &xml, const SourceRow &card, const SourceRow &address, bool customerRoom)
{
    // The number, name and tax office come from the card for both the customer and its agent; only
    // the address and the contact differ between the two.
    const QString taxNumber = card.trimmed(u"VNUMARA"_s);
    // One flag chooses the identifier's scheme and decides whether a cac:Person is written, so the
    // two agree.
    const bool isPerson = card.trimmed(u"EFSAHIS"_s) == u"E"_s;
    const QString name = card.text(u"FIRMA"_s);
    // The country is not a parameter: it is the card's ULKE even when the other address fields
    // come from the invoice's address row.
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
    // UBL fixes the order Contact, Person, AgentParty within a party, so the person has to stand
    // between the contact above and the agent below.
    if (isPerson)
        person(xml, name);
    xml.open("cac:AgentParty");
    xml.line("<cbc:WebsiteURI />");
    identification(xml, identityScheme(isPerson), taxNumber);
    xml.open("cac:PartyName");
    xml.value("cbc:Name", name);
    xml.close("cac:PartyName");
    // When the invoice has no address row its texts are empty, and the country is the only part of
    // this address that still has data.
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
    // These lines are finished markup and go out as they stand. Each element opened in the table
    // is also closed in it, so a line added or removed has to keep that balance.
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
    // UBL places the buyer customer after the accounting customer, so this block cannot move ahead
    // of the table's lines.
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
    // The card's VNUMARA is given as the company number of the legal entity. The party
    // identification above holds only the EXPORT marker.
    xml.open("cac:PartyLegalEntity");
    xml.value("cbc:RegistrationName", name);
    xml.value("cbc:CompanyID", card.trimmed(u"VNUMARA"_s));
    xml.close("cac:PartyLegalEntity");
    xml.close("cac:Party");
    xml.close("cac:BuyerCustomerParty");
}

// Writes the payment means and, where there is text for them, the payment terms. The due date and
// both notes come from columns the firm names in its parameters, looked up in the invoice header
// before the account card. A blank parameter switches its part off, while one naming a column that
// neither row has ends the build with a UserError.
void payment(InvoiceWriting &w)
{
    XmlLines &xml = w.xml;
    const SourceRow &header = w.sources.header;
    const SourceRow &card = w.sources.account;
    const QString code = header.trimmed(u"EFODMKOD"_s);
    xml.open("cac:PaymentMeans");
    // An invoice without a payment code gets "1", so the element has a value in either case.
    xml.value("cbc:PaymentMeansCode", code.isEmpty() ? u"1"_s : code);
    if (const QString due = w.parameters.dueDate.read(w.session); !due.isEmpty()) {
        const QVariant stored = namedColumn({&header, &card}, due, w.parameters.dueDate.key);
        // A null or zero date leaves the element out, because an empty text is not a valid XML
        // date. The type check comes after the null check, so a null is not converted.
        if (const QDateTime day = stored.isNull() ? QDateTime() : platform::Query::toDateTime(stored); isDay(day))
            xml.value("cbc:PaymentDueDate", XmlTarih(day.date()));
    }
    // Without a configured column the note is an empty text. It serves twice: as the instruction
    // note, and in the e-invoice's account block as well.
    const QString noteColumn = w.parameters.paymentNote.read(w.session);
    const QString note =
        noteColumn.isEmpty() ? QString() : namedColumn({&header, &card}, noteColumn, w.parameters.paymentNote.key).toString();
    xml.value("cbc:InstructionNote", note);
    // The payee's account sits inside PaymentMeans and so has to be written before that element is
    // closed. The e-archive invoice goes without it.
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
        // Only the test trims: a column of blanks writes no terms, while a text with content keeps
        // its own spacing.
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
    // The XML declaration must be the first thing in a document, so nothing may be written before
    // this function runs. From the third entry to the last the lines form a single start tag,
    // closed by the ">" at the end of the last; further attributes belong between those two.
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
    // The version and customization close this common block because UBL wants them directly ahead
    // of the ProfileID, which the caller writes next.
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
    // Both branches leave the Invoice element open; its end is written along with the invoice
    // lines, after the other parts.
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
    // The sentence itself is carried as the ID and its kind as the schemeID; no file is attached
    // to these references.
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

// Both sets are static because InvoiceWriting keeps only a reference to the one returned. A set
// built as a plain local would be gone before the first parameter was read.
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

// Takes the document and hands it back unchanged, so that building and checking can be written as
// one expression. The faults are joined one to a line in the error's text.
InvoiceDocument checked(InvoiceDocument document)
{
    // Without a UUID there are no bytes to validate, and the caller is to see the empty UUID
    // instead of a schema error.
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
    // The name comes from the invoice's key alone. Both variants use it, so in one folder the
    // later document of an invoice takes the place of the earlier.
    const QString path = QDir(folder).filePath(invoiceKey(fisno) + u".xml"_s);
    if (!writeWholeFile(path, document.bytes))
        throw platform::UserError(path + u" dosyası yazılamadı"_s);
    return path;
}

} // namespace

// Meant for amounts as stored: no decimals setting is applied, so 12.5 stays "12.5" whatever the
// firm's settings are.
QString columnAmount(double value)
{
    return shortest(value);
}

// Rounding comes first and the trailing zeros go afterwards: at 2 decimals 2.999 becomes "3",
// where fixedAmount gives "3.00".
QString computedAmount(int decimals, double value)
{
    return shortest(core::Yuvarla(decimals, value));
}

QString fixedAmount(int decimals, double value)
{
    const QString text = QString::number(core::Yuvarla(decimals, value), 'f', decimals);
    // The sign is dropped only when the rounded value is zero: -0.001 at 2 decimals is written
    // "0.00", while -1.5 stays "-1.50".
    return text.startsWith(u'-') && core::roundedSign(decimals, value) == 0 ? text.mid(1) : text;
}

namespace {

// Works in two phases. First the facts that several parts need are settled in `w`; then the parts
// run in document order and append to its buffer. The part writers read those fields directly, so
// a new shared field has to be filled before the first part that uses it.
InvoiceDocument writtenDocument(core::Session &session, double fisno, InvoiceCodes &codes, InvoiceVariant variant)
{
    InvoiceDocument document;
    // The UUID is made before anything is read. If that fails, the caller gets an empty document
    // without an exception and the invoice is not looked up.
    document.uuid = core::GuidAl();
    if (document.uuid.isEmpty())
        return document;
    const InvoiceSources sources = readInvoiceSources(session, fisno);
    const core::Formats &formats = session.slot<core::Formats>();
    // `w` holds references to the sources and formats above, so these must outlive it. Fields not
    // named here keep their defaults, which describe a "TRY" invoice without zero-rated lines.
    InvoiceWriting w{.session = session,
                     .formats = formats,
                     .sources = sources,
                     .codes = codes,
                     .variant = variant,
                     .parameters = invoiceParameters(variant)};
    const SourceRow &header = sources.header;
    const SourceRow &card = sources.account;

    w.currency = documentCurrency(header.text(u"EFDOVKOD"_s));
    // A local document skips this block and so keeps session currency 0 and rate 1, which is what
    // foreign() tests. A foreign one must match a session currency, since its totals are taken
    // from there.
    if (w.currency != LocalCurrency) {
        const std::optional<int> sessionCurrency = sessionCurrencyOf(session, w.currency);
        if (!sessionCurrency)
            throw platform::UserError(w.currency + messages::NoSessionCurrency);
        w.sessionCurrency = *sessionCurrency;
        // An invoice without lines is treated like one whose first line has rate 0: both get 1.
        // Rates on later lines play no part.
        const double firstRate = sources.lines.isEmpty() ? 0 : sources.lines.first().number(u"DOVKUR"_s);
        w.rate = firstRate == 0 ? 1 : firstRate;
    }
    for (const SourceRow &line : sources.lines) {
        // A null KDV converts to 0 and so counts as zero-rated. The code kept is the first that is
        // not blank: zero-rated lines with the codes "", "A" and "B" give "A".
        if (line.value(u"KDV"_s).toInt() != 0)
            continue;
        w.zeroVat = true;
        if (w.zeroVatCode.isEmpty())
            w.zeroVatCode = line.trimmed(u"EFISTKOD"_s);
    }
    // An e-archive invoice knows no scenario: an export account's is domestic too.
    w.exportInvoice = !w.archive() && card.trimmed(u"EFATSEN"_s) == u"3"_s;

    const QString kind = header.text(u"FISTURU"_s);
    // The type is derived from FISTURU only when EFTIP is blank. A kind other than sale or return
    // then gives "--".
    const QString derivedType = kind == u"Satış"_s ? u"SATIS"_s : kind == u"İade verilen"_s ? u"IADE"_s : u"--"_s;
    const QString typeCode = header.trimmed(u"EFTIP"_s).isEmpty() ? derivedType : header.trimmed(u"EFTIP"_s);
    const QString scenario = card.trimmed(u"EFATSEN"_s);
    // The order of the tests matters: the e-archive wins over the type, and a return over the
    // account's scenario. With scenario "2" a sale is TICARIFATURA but a return is TEMELFATURA; a
    // blank scenario ends in the last case as well.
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
    // The earlier balance is worked back from the current one by undoing this invoice's total.
    // With a balance of 1000 and a total of 200, GC "C" gives 1200 and any other value 800.
    const double balanceBefore = header.trimmed(u"GC"_s) == u"C"_s ? balance + documentTotal : balance - documentTotal;
    // A missing stylesheet is not an error: it adds a warning to the document, and an empty path
    // comes back, which leaves the design reference out. An EFDNO that is no number counts as 0
    // and takes the first design.
    const QString design = designFile(session, w.parameters.stylesheets, header.trimmed(u"EFDNO"_s).toInt(),
                                      document.warnings);

    // An alias of the buffer inside `w`, so parts given `xml` and parts given `w` append to the
    // same document.
    XmlLines &xml = w.xml;
    head(xml, variant);
    xml.value("cbc:ProfileID", profile);
    xml.value("cbc:ID", evrakNo);
    xml.line("<cbc:CopyIndicator>false</cbc:CopyIndicator>");
    xml.value("cbc:UUID", document.uuid);
    xml.value("cbc:IssueDate", issueDate);
    // isDay also accepts a bare time on the zero date: 14:05 on 30 December 1899 lies after that
    // day's midnight and gives "14:05:00". A null or exact midnight of that day falls back to nine
    // o'clock.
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
    // The order is named only when both its number and its date are there; with one of them
    // missing the whole reference is left out.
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
            // Other types name the waybill itself. Either reference has to come before the
            // additional document references written next.
            xml.open("cac:DespatchDocumentReference");
            xml.value("cbc:ID", waybillNo);
            xml.value("cbc:IssueDate", XmlTarih(waybillDay.date()));
            xml.close("cac:DespatchDocumentReference");
        }
    }
    // These notes and the closing references are the same UBL element, so they must stay next to
    // each other, ahead of the signature.
    if (w.archive())
        archiveNotes(xml, card, issueDate);
    // The values are matched by position. The balance before the invoice precedes the balance
    // after it; both are plain numbers, so an exchange would compile and swap the two balances
    // printed.
    closingReferencesAndSupplier(xml, session, formats,
                                 {design, issueDate, evrakNo, day, balanceBefore, balance, header.text(u"PLAKA"_s)},
                                 sources.firm, "cac:AccountingSupplierParty");
    if (w.exportInvoice)
        exportCustomer(xml, card);
    else
        domesticCustomer(xml, card, sources.address, !w.archive());
    payment(w);
    // This has to be the last part, since it also ends the document; the bytes are complete only
    // afterwards.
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
    // A document the schema refuses has thrown on the line before, so the caller's list is then
    // left as it was.
    warnings << document.warnings;
    // An empty result tells the caller that no UUID could be made and that no file was written.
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
    // The message is added after the file is written; a failed write has thrown by then, so it
    // names a file that was made.
    if (testEnvironment)
        messages << path + u"dosyası oluştu"_s;
    return document.uuid;
}

} // namespace vexa::edocuments
