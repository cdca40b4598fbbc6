/*
 * Writes the UBL parts around an invoice's firm and its additional references, and holds the small
 * rules for dates, balances, designs and local prices that go with them. Most functions append one
 * complete element to the caller's XmlLines, and the order of calls is the order in the document.
 * The last function strings them together: design, exchange rates, balances, plate, signature,
 * then the supplier party. Missing design files are reported as warnings, while a foreign-currency
 * line without a quantity stops the build.
 */
#include "edocuments/einvoice/ublparts.h"

#include "core/counters/generatednames.h"
#include "core/parameters/textparameter.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/einvoice/invoicesources.h"
#include "edocuments/einvoice/invoicewriting.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "treasury/rates/rates.h"

#include <QFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

// 30 December 1899 is the zero of the database's day count, so its midnight stands for "no date".
// The comparison includes the time, so a later hour on that same day still passes.
bool isDay(const QDateTime &value)
{
    static const QDateTime zero = platform::civilDateTime(QDate(1899, 12, 30));
    return value.isValid() && value > zero;
}

// The letter replaces the sign, which is judged after rounding. At 2 decimals -150.5 gives "(B)
// 150.50" and -0.001 gives "(A) 0.00", each followed by the currency's name.
QString balanceText(const core::Formats &formats, double balance)
{
    return (core::roundedSign(formats.CarDec, balance) < 0 ? u"(B) "_s : u"(A) "_s) +
           fixedAmount(formats.CarDec, std::fabs(balance)) + u' ' + formats.DovAd1;
}

QString designFile(core::Session &session, const std::array<core::TextParameter, 4> &stylesheets, int design,
                   QStringList &warnings)
{
    // An empty path counts as present: a firm that has set no stylesheet gets no warning, and the
    // empty path is simply passed on.
    auto present = [&warnings](const QString &path) {
        if (path.isEmpty() || QFile::exists(path))
            return true;
        warnings << path + u" dosyası bulunamadı"_s;
        return false;
    };
    QString path = stylesheets[0].read(session);
    // Designs count from 1 and the array from 0, so design 3 reads stylesheets[2]. Numbers outside
    // 2 to 4, such as 0 or 7, keep the first stylesheet. For the others the first is still looked
    // up, only for the warning it may add.
    if (design >= 2 && design <= 4) {
        present(path);
        path = stylesheets[design - 1].read(session);
    }
    return present(path) ? path : QString();
}

// Embeds the stylesheet's content as Base64, so the document carries its own design. The path must
// not be empty; the caller below tests that first.
void designReference(XmlLines &xml, const QString &design, const QString &issueDate, const QString &evrakNo)
{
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

// The counterpart of textReference: here the ID varies and the type is finished markup, there the
// ID is finished and the type's text varies.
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
    // XML allows a space before the ">" of an end tag, so this still closes cbc:DocumentType.
    xml.valueClosedBy("cbc:DocumentType", text, "</cbc:DocumentType >");
    xml.close("cac:AdditionalDocumentReference");
}

QString identityScheme(bool person)
{
    return person ? u"TCKN"_s : u"VKN"_s;
}

// The name is not split: the whole of it goes into both the first and the family name.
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


QString localLinePrice(const core::Formats &formats, const SourceRow &line, int number)
{
    const double lineRate = line.number(u"DOVKUR"_s);
    // A rate of 0 or 1 means the price is already local. Otherwise it is worked out from the
    // line's local total: TUTARTL 325 for a MIKTAR of 10 gives "32.5", rounded to the unit price
    // decimals.
    if (lineRate > 0 && lineRate != 1) {
        const double quantity = line.number(u"MIKTAR"_s);
        // Stops the division below from running with 0. The line number passed in serves only this
        // message.
        if (quantity == 0)
            throw platform::UserError(QString::number(number) + u". satır ("_s + line.text(u"STOKKOD"_s) +
                                      u"): dövizli satırın miktarı 0 olamaz"_s);
        return columnAmount(core::Yuvarla(formats.BFiyatDec, line.number(u"TUTARTL"_s) / quantity));
    }
    return XmlSayi(columnAmount(line.number(u"FIYAT"_s)));
}

void signature(XmlLines &xml, const SourceRow &firm)
{
    // The same number identifies the signature and its signatory, the first under the common
    // scheme VKN_TCKN, the second under the one that fits the firm.
    const QString id = firm.text(u"FVERNO"_s);
    xml.open("cac:Signature");
    xml.value("cbc:ID", id, {{"schemeID", u"VKN_TCKN"_s}});
    xml.open("cac:SignatoryParty");
    identification(xml, identityScheme(firmIsPerson(firm)), id);
    firmAddress(xml, firm);
    xml.close("cac:SignatoryParty");
    xml.open("cac:DigitalSignatureAttachment");
    xml.open("cac:ExternalReference");
    // A fragment reference: it points to a place within this document, not to an outside file.
    xml.line("<cbc:URI>#Signature</cbc:URI>");
    xml.close("cac:ExternalReference");
    xml.close("cac:DigitalSignatureAttachment");
    xml.close("cac:Signature");
}

void firmParty(XmlLines &xml, const SourceRow &firm)
{
    const bool isPerson = firmIsPerson(firm);
    identification(xml, identityScheme(isPerson), firm.text(u"FVERNO"_s));
    // A registry number of blanks counts as none, and its identification is left out.
    if (const QString registry = firm.trimmed(u"TICSICILNO"_s); !registry.isEmpty())
        identification(xml, u"TICARETSICILNO"_s, firm.text(u"TICSICILNO"_s));
    xml.open("cac:PartyName");
    xml.value("cbc:Name", firm.text(u"FIRMAADI"_s));
    xml.close("cac:PartyName");
    firmAddress(xml, firm);
    taxOffice(xml, firm.text(u"FVERDAIRE"_s));
    if (isPerson)
        person(xml, firm.text(u"FIRMAADI"_s));
}

void closingReferencesAndSupplier(XmlLines &xml, core::Session &session, const core::Formats &formats,
                                  const ClosingReferences &r, const SourceRow &firm, const char *supplierTag)
{
    if (!r.design.isEmpty())
        designReference(xml, r.design, r.issueDate, r.evrakNo);
    // The rate stands in the ID and the currency in the type. Both rates are those of the
    // invoice's day, with the same fixed number of decimals.
    reference(xml, fixedAmount(formats.CarDovDec, treasury::KurAl(session, formats.DovKod2, r.day)), r.issueDate,
              "<cbc:DocumentType>USD</cbc:DocumentType >");
    reference(xml, fixedAmount(formats.CarDovDec, treasury::KurAl(session, formats.DovKod3, r.day)), r.issueDate,
              "<cbc:DocumentType>EUR</cbc:DocumentType >");
    textReference(xml, "<cbc:ID>ESKI_BAKIYE</cbc:ID>", r.issueDate, balanceText(formats, r.balanceBefore));
    textReference(xml, "<cbc:ID>YENI_BAKIYE</cbc:ID>", r.issueDate, balanceText(formats, r.balance));
    textReference(xml, "<cbc:ID>PLAKA</cbc:ID>", r.issueDate, r.plate);
    // UBL wants the signature after the additional references and before the supplier, so these
    // steps cannot be reordered.
    signature(xml, firm);
    xml.open(supplierTag);
    xml.open("cac:Party");
    firmParty(xml, firm);
    xml.close("cac:Party");
    xml.close(supplierTag);
}

} // namespace vexa::edocuments
