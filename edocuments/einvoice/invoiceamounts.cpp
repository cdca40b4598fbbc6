/*
 * Writes the closing part of a UBL invoice into the XML of an InvoiceWriting: exchange rate,
 * taxes, monetary totals and invoice lines. The header's stored amounts are turned into text once,
 * and the tax and total blocks share those strings. Each line then works out its own VAT and asks
 * the code mappings for its unit code and the buyer's item code. Local and foreign invoices read
 * different columns, and an e-archive invoice carries its withholding in a block of its own. The
 * blocks follow the element order of the UBL schema, so their calls cannot be swapped. Unusable
 * data ends the writing with a UserError, leaving the XML incomplete.
 */
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsparameters.h"
#include "edocuments/einvoice/invoicecodes.h"
#include "edocuments/einvoice/invoicewriting.h"
#include "edocuments/einvoice/ublparts.h"
#include "platform/usererror.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The document's totals in its currency, as written.
struct Totals
{
    QString vat;
    // Serves twice: as the tax-exclusive amount and, with a single VAT rate, as the taxable
    // amount, so the two cannot differ.
    QString subtotal;
    QString lineTotal;
    QString grandTotal;
    QString discount;
    /// Empty when nothing is withheld.
    QString withholding;
};

/// The rules allow two decimals in the document's tax and monetary totals.
QString totalAmount(const core::Formats &formats, double value)
{
    // The firm's CarDec still counts when it is lower: 4 decimals are cut to 2, while 0 stays 0.
    return computedAmount(std::min(formats.CarDec, 2), value);
}

// Reads the totals the invoice was stored with instead of adding up its lines. A foreign invoice
// takes them from the columns that end in the session currency's number, a local one from the
// plain columns.
Totals writtenTotals(const InvoiceWriting &w)
{
    const SourceRow &h = w.sources.header;
    const core::Formats &f = w.formats;
    const double withheld = h.number(u"TEVKDVTUTAR"_s);
    Totals totals;
    if (!w.foreign()) {
        // KDVTOP is stored with the withheld part taken off; the document's
        // tax total is the whole VAT.
        totals.vat = totalAmount(f, core::Yuvarla(f.CarDec, h.number(u"KDVTOP"_s) + withheld));
        totals.subtotal = totalAmount(f, h.number(u"ARATUTAR"_s));
        totals.lineTotal = totalAmount(f, h.number(u"TOPTUTAR"_s));
        totals.grandTotal = totalAmount(f, h.number(u"GENTOP"_s));
        totals.discount = totalAmount(f, h.number(u"ISKTUTAR"_s));
        // The amount is judged after rounding to CarDec, so a remainder such as 0.001 at two
        // decimals leaves the text empty. The tax blocks take that emptiness as their sign to
        // write no withholding.
        if (core::roundedSign(f.CarDec, withheld) > 0)
            totals.withholding = columnAmount(withheld);
        return totals;
    }
    // The number becomes the column's suffix: with sessionCurrency 2 the subtotal comes from
    // ARATUTAR2 and the grand total from GENTOP2.
    const QString n = QString::number(w.sessionCurrency);
    totals.vat = totalAmount(f, h.number(u"KDV"_s + n));
    totals.subtotal = totalAmount(f, h.number(u"ARATUTAR"_s + n));
    totals.lineTotal = totalAmount(f, h.number(u"TOPTUTAR"_s + n));
    totals.grandTotal = totalAmount(f, h.number(u"GENTOP"_s + n));
    totals.discount = totalAmount(f, h.number(u"ISKTUTAR"_s + n));
    // The withheld VAT is read from the same column as for a local invoice, so it is divided by
    // the rate to bring it into the document's currency.
    if (core::roundedSign(f.CarDec, withheld) > 0)
        totals.withholding = fixedAmount(f.CarDec, withheld / w.rate);
    return totals;
}

/// The withheld part of the VAT in percent: 7/10 gives 70.
QString withholdingPercent(const InvoiceWriting &w)
{
    const SourceRow &h = w.sources.header;
    const double denominator = h.number(u"TEVKDVPAYDA"_s);
    // The share is stored as a fraction and its denominator divides below. The callers come here
    // only when something is withheld, so an invoice without withholding may leave the denominator
    // at 0.
    if (denominator == 0)
        throw platform::UserError(u"Tevkifat oranının paydası 0 olamaz"_s);
    return computedAmount(w.formats.CarDec, h.number(u"TEVKDVPAY"_s) * (100 / denominator));
}

// Shared by the document's subtotals and the lines' own, so that VAT has the same name and code in
// both.
void vatScheme(XmlLines &xml)
{
    xml.open("cac:TaxScheme");
    xml.line("<cbc:Name>KDV</cbc:Name>");
    xml.line("<cbc:TaxTypeCode>0015</cbc:TaxTypeCode>");
    xml.close("cac:TaxScheme");
}

// Writes one rate's VAT block. The amounts and the percent arrive as finished text, so the caller
// has to convert them to the document's currency and round them beforehand.
void vatSubtotal(InvoiceWriting &w, const QString &taxable, const QString &tax, const QString &percent, bool exempt)
{
    XmlLines &xml = w.xml;
    const QString cur = w.currency;
    xml.open("cac:TaxSubtotal");
    xml.value("cbc:TaxableAmount", taxable, {{"currencyID", cur}});
    xml.value("cbc:TaxAmount", tax, {{"currencyID", cur}});
    xml.line("<cbc:CalculationSequenceNumeric>1</cbc:CalculationSequenceNumeric>");
    xml.value("cbc:Percent", percent);
    xml.open("cac:TaxCategory");
    // The rules take an exemption's reason only with its code: the first
    // code of the zero-rate lines, and without one no reason.
    if (exempt && !w.zeroVatCode.isEmpty()) {
        xml.value("cbc:TaxExemptionReasonCode", w.zeroVatCode);
        xml.line("<cbc:TaxExemptionReason>Vergiden muaf.</cbc:TaxExemptionReason>");
    }
    vatScheme(xml);
    xml.close("cac:TaxCategory");
    xml.close("cac:TaxSubtotal");
}

// Writes the document's tax block: one subtotal for a single VAT rate, two when KDVTOP_2 holds an
// amount, and after them the withholding of an invoice that is not an e-archive one. The zero-rate
// flag and code in `w` must be set before this call, because the lines are written later and do
// not set them.
void taxTotal(InvoiceWriting &w, const Totals &totals)
{
    XmlLines &xml = w.xml;
    const SourceRow &h = w.sources.header;
    const core::Formats &f = w.formats;
    const QString cur = w.currency;
    const double vat1 = h.number(u"KDVTOP_1"_s);
    const double vat2 = h.number(u"KDVTOP_2"_s);
    xml.open("cac:TaxTotal");
    xml.value("cbc:TaxAmount", totals.vat, {{"currencyID", cur}});
    // With one rate the stored subtotal is itself the taxable amount, so no base has to be
    // derived. This is also the only branch that can carry an exemption.
    if (vat2 == 0) {
        vatSubtotal(w, totals.subtotal, w.foreign() ? fixedAmount(f.CarDec, vat1 / w.rate) : columnAmount(vat1),
                    columnAmount(h.number(u"FKDV"_s)), w.zeroVat);
    } else {
        const double rate1 = h.number(u"FKDV"_s);
        const double rate2 = h.number(u"KKDV"_s);
        // Both rates are divisors below, so a rate of 0 beside a second VAT amount is refused
        // before anything is divided.
        if (rate1 == 0 || rate2 == 0)
            throw platform::UserError(u"İki KDV oranlı faturanın KDV oranı 0 olamaz"_s);
        // Each base is worked back from its VAT. With two decimals, 6.67 at 20 percent gives 33.35
        // and 5.00 at 10 percent gives 50.00, together 83.35; if the subtotal is 83.37, the
        // difference of 0.02 makes the second base 50.02.
        double base1 = core::Yuvarla(f.CarDec, vat1 / rate1 * 100);
        double base2 = core::Yuvarla(f.CarDec, vat2 / rate2 * 100);
        // The bases derived from the VAT may miss the subtotal by a cent;
        // the second takes the difference so that the two make it up.
        const double difference = core::Yuvarla(f.CarDec, h.number(u"ARATUTAR"_s) - (base1 + base2));
        if (core::roundedSign(f.CarDec, difference) != 0)
            base2 = core::Yuvarla(f.CarDec, base2 + difference);
        QString tax1 = columnAmount(vat1);
        QString tax2 = columnAmount(vat2);
        // The conversion comes after the difference is settled, because the bases and ARATUTAR are
        // compared in local currency. At a rate of 30, bases of 33.35 and 50.02 become 1.11 and
        // 1.67.
        if (w.foreign()) {
            tax1 = fixedAmount(f.CarDec, vat1 / w.rate);
            tax2 = fixedAmount(f.CarDec, vat2 / w.rate);
            base1 = core::Yuvarla(f.CarDec, base1 / w.rate);
            base2 = core::Yuvarla(f.CarDec, base2 / w.rate);
        }
        // Neither subtotal can be exempt here, since both rates were found to be other than 0.
        vatSubtotal(w, computedAmount(f.CarDec, base1), tax1, columnAmount(rate1), false);
        vatSubtotal(w, computedAmount(f.CarDec, base2), tax2, columnAmount(rate2), false);
    }
    // This condition and the one in withholdingTaxTotal exclude each other, so the withheld amount
    // is written in one place only. Here it goes under a fixed tax code, not under the invoice's
    // own.
    if (!totals.withholding.isEmpty() && !w.archive()) {
        xml.open("cac:TaxSubtotal");
        xml.value("cbc:TaxableAmount", totals.subtotal, {{"currencyID", cur}});
        xml.value("cbc:TaxAmount", totals.withholding, {{"currencyID", cur}});
        xml.line("<cbc:CalculationSequenceNumeric>2</cbc:CalculationSequenceNumeric>");
        xml.value("cbc:Percent", withholdingPercent(w));
        xml.open("cac:TaxCategory");
        xml.open("cac:TaxScheme");
        xml.line("<cbc:Name>KATMA DEĞER VERGİSİ TEVKİFATI</cbc:Name>");
        xml.line("<cbc:TaxTypeCode>9015</cbc:TaxTypeCode>");
        xml.close("cac:TaxScheme");
        xml.close("cac:TaxCategory");
        xml.close("cac:TaxSubtotal");
    }
    xml.close("cac:TaxTotal");
}

/// An e-archive invoice's withholding stands beside its VAT, under the
/// invoice's withholding code.
void withholdingTaxTotal(InvoiceWriting &w, const Totals &totals)
{
    if (totals.withholding.isEmpty() || !w.archive())
        return;
    XmlLines &xml = w.xml;
    const QString cur = w.currency;
    xml.open("cac:WithholdingTaxTotal");
    // The block has a single subtotal, so its total and that subtotal's amount are the same text.
    xml.value("cbc:TaxAmount", totals.withholding, {{"currencyID", cur}});
    xml.open("cac:TaxSubtotal");
    xml.value("cbc:TaxAmount", totals.withholding, {{"currencyID", cur}});
    xml.value("cbc:Percent", withholdingPercent(w));
    xml.open("cac:TaxCategory");
    xml.open("cac:TaxScheme");
    xml.value("cbc:TaxTypeCode", w.sources.header.text(u"EFTEVKOD"_s));
    xml.close("cac:TaxScheme");
    xml.close("cac:TaxCategory");
    xml.close("cac:TaxSubtotal");
    xml.close("cac:WithholdingTaxTotal");
}

// Writes the document's sums from the shared texts. Formatting an amount anew here could make it
// differ from the figure already given in the tax block.
void monetaryTotal(InvoiceWriting &w, const Totals &totals)
{
    XmlLines &xml = w.xml;
    const QString cur = w.currency;
    xml.open("cac:LegalMonetaryTotal");
    xml.value("cbc:LineExtensionAmount", totals.lineTotal, {{"currencyID", cur}});
    xml.value("cbc:TaxExclusiveAmount", totals.subtotal, {{"currencyID", cur}});
    xml.value("cbc:TaxInclusiveAmount", totals.grandTotal, {{"currencyID", cur}});
    xml.value("cbc:AllowanceTotalAmount", totals.discount, {{"currencyID", cur}});
    xml.value("cbc:PayableAmount", totals.grandTotal, {{"currencyID", cur}});
    xml.close("cac:LegalMonetaryTotal");
}

// Writes the delivery details of an export invoice, which are stored on the line and therefore
// repeated for each one, even when the lines share an address.
void exportDelivery(XmlLines &xml, const SourceRow &line)
{
    xml.open("cac:Delivery");
    xml.open("cac:DeliveryAddress");
    xml.value("cbc:StreetName", line.text(u"BOADRES"_s));
    // The address is held as one text and stands whole in StreetName; the finer parts follow as
    // empty elements.
    xml.line("<cbc:BuildingName></cbc:BuildingName>");
    xml.line("<cbc:BuildingNumber></cbc:BuildingNumber>");
    xml.line("<cbc:CitySubdivisionName/>");
    xml.line("<cbc:CityName></cbc:CityName>");
    xml.line("<cbc:PostalZone></cbc:PostalZone>");
    xml.open("cac:Country");
    xml.value("cbc:Name", line.text(u"BOULKE"_s));
    xml.close("cac:Country");
    xml.close("cac:DeliveryAddress");
    xml.open("cac:DeliveryTerms");
    xml.value("cbc:ID", line.text(u"TESLIMSARTI"_s), {{"schemeID", u"INCOTERMS"_s}});
    xml.close("cac:DeliveryTerms");
    xml.open("cac:Shipment");
    xml.line("<cbc:ID/>");
    xml.open("cac:GoodsItem");
    xml.value("cbc:RequiredCustomsID", line.text(u"GTIPNO"_s));
    xml.close("cac:GoodsItem");
    xml.open("cac:ShipmentStage");
    xml.value("cbc:TransportModeCode", line.text(u"GOSEKLI"_s));
    xml.close("cac:ShipmentStage");
    xml.open("cac:TransportHandlingUnit");
    xml.open("cac:ActualPackage");
    xml.value("cbc:ID", line.text(u"KAPNO"_s));
    xml.value("cbc:Quantity", columnAmount(line.number(u"KAPADET"_s)));
    xml.value("cbc:PackagingTypeCode", line.text(u"KAPCINSI"_s));
    xml.close("cac:ActualPackage");
    xml.close("cac:TransportHandlingUnit");
    xml.close("cac:Shipment");
    xml.close("cac:Delivery");
}

// Tells whether a discount was given on the invoice as a whole. The lines need to know, because
// their own rate then no longer accounts for the whole of their discount.
bool headerHasDiscount(const SourceRow &h)
{
    for (const QString &rate : {u"FISKONTO"_s, u"FISKONTO2"_s, u"FISKONTO3"_s, u"FISKONTO4"_s, u"FISKONTO5"_s, u"SISKONTO"_s})
        if (h.number(rate) != 0)
            return true;
    return false;
}

// Writes one invoice line. The amounts are gathered first, in local or document currency, so that
// the XML below is the same for both; `number` is the line's position, counted from 1, and also
// appears in error messages.
void invoiceLine(InvoiceWriting &w, const SourceRow &line, int number, const QString &noteColumn, bool headerDiscount)
{
    XmlLines &xml = w.xml;
    const core::Formats &f = w.formats;
    const QString cur = w.currency;
    const double quantity = line.number(u"MIKTAR"_s);
    // The rate is used as a whole percent. A null or absent KDV gives 0 and so leads to the
    // exemption branch below.
    const int vatRate = line.value(u"KDV"_s).toInt();
    const QString stockCode = line.text(u"STOKKOD"_s);
    QString net, gross, price;
    double discount = 0, vat = 0;
    if (!w.foreign()) {
        net = columnAmount(line.number(u"NETTUTAR"_s));
        gross = columnAmount(line.number(u"TUTARTL"_s));
        discount = core::Yuvarla(f.CarDec, line.number(u"INDIRIM"_s));
        // The line's VAT is computed from its net amount, not read: 20 percent of 99.99 is 19.998,
        // which two decimals make 20.00.
        vat = core::Yuvarla(f.CarDec, vatRate * line.number(u"NETTUTAR"_s) / 100);
        price = localLinePrice(f, line, number);
    } else {
        net = columnAmount(line.number(u"NETTUTARD"_s));
        gross = columnAmount(line.number(u"TUTAR"_s));
        discount = core::Yuvarla(f.CarDec, line.number(u"INDIRIMD"_s));
        vat = core::Yuvarla(f.CarDec, vatRate * line.number(u"NETTUTARD"_s) / 100);
        price = XmlSayi(columnAmount(line.number(u"FIYAT"_s)));
    }
    const QString unit = line.text(u"BIRIM"_s);
    const QString unitCode = w.codes.unitCode(unit);
    // One unit without a code stops the whole invoice, not just this line. The test stands before
    // the line's element is opened, and the message names the line, the item and the unit to be
    // mapped.
    if (unitCode.isEmpty())
        throw platform::UserError(QString::number(number) + u". satır ("_s + stockCode + u"): "_s + unit +
                                  u" biriminin e-fatura birim kodu yok"_s);

    xml.open("cac:InvoiceLine");
    xml.value("cbc:ID", QString::number(number));
    // No column named in the parameter means no note element. A name that the line's row does not
    // have ends in namedColumn's error.
    if (!noteColumn.isEmpty())
        xml.value("cbc:Note", namedColumn({&line}, noteColumn, w.parameters.lineNote.key).toString());
    xml.value("cbc:InvoicedQuantity", columnAmount(quantity), {{"unitCode", unitCode}});
    xml.value("cbc:LineExtensionAmount", net, {{"currencyID", cur}});
    if (w.exportInvoice)
        exportDelivery(xml, line);
    // The local discount decides whether the block is written, in either currency; the amounts
    // inside it are in the document's currency.
    if (line.number(u"INDIRIM"_s) > 0) {
        xml.open("cac:AllowanceCharge");
        xml.line("<cbc:ChargeIndicator>false</cbc:ChargeIndicator>");
        const double firstRate = line.number(u"ISKONTO"_s);
        // A factor is given only when a single rate explains the discount: ISKONTO 10 alone gives
        // 0.1. Rates of 10 and then 5 take off 14.5 percent together, so neither would fit the
        // amount, and the factor is left out.
        if (firstRate > 0 && line.number(u"ISKONTO2"_s) == 0 && line.number(u"ISKONTO3"_s) == 0 && !headerDiscount)
            xml.value("cbc:MultiplierFactorNumeric", computedAmount(2, firstRate / 100));
        xml.value("cbc:Amount", computedAmount(f.CarDec, discount), {{"currencyID", cur}});
        xml.value("cbc:BaseAmount", gross, {{"currencyID", cur}});
        xml.close("cac:AllowanceCharge");
    }
    xml.open("cac:TaxTotal");
    xml.value("cbc:TaxAmount", computedAmount(f.CarDec, vat), {{"currencyID", cur}});
    xml.open("cac:TaxSubtotal");
    xml.value("cbc:TaxableAmount", net, {{"currencyID", cur}});
    xml.value("cbc:TaxAmount", computedAmount(f.CarDec, vat), {{"currencyID", cur}});
    xml.value("cbc:Percent", QString::number(vatRate));
    xml.open("cac:TaxCategory");
    // The reason is chosen in order: the line's own text, then the description that
    // readInvoiceSources fetched for its code, and last the general wording. A line with neither
    // text nor code thus still states a reason.
    if (vatRate == 0) {
        const QString code = line.text(u"EFISTKOD"_s);
        const QString own = line.text(u"EFVMUAF"_s);
        if (!code.isEmpty())
            xml.value("cbc:TaxExemptionReasonCode", code);
        xml.value("cbc:TaxExemptionReason", !own.isEmpty()    ? own
                                            : !code.isEmpty() ? line.text(u"XEFISTKODACIK"_s)
                                                              : u"Vergiden muaf."_s);
    }
    vatScheme(xml);
    xml.close("cac:TaxCategory");
    xml.close("cac:TaxSubtotal");
    xml.close("cac:TaxTotal");
    xml.open("cac:Item");
    xml.value("cbc:Name", line.text(u"CINSI"_s));
    // The lookup depends on the invoice's account as well as the item. A blank answer drops the
    // whole element, while the seller's own code is written for each line.
    const QString buyers = w.codes.buyersItemCode(w.sources.header.text(u"KODU"_s), stockCode);
    if (!buyers.trimmed().isEmpty()) {
        xml.open("cac:BuyersItemIdentification");
        xml.value("cbc:ID", buyers);
        xml.close("cac:BuyersItemIdentification");
    }
    xml.open("cac:SellersItemIdentification");
    xml.value("cbc:ID", stockCode);
    xml.close("cac:SellersItemIdentification");
    xml.close("cac:Item");
    xml.open("cac:Price");
    xml.value("cbc:PriceAmount", price, {{"currencyID", cur}});
    xml.close("cac:Price");
    xml.close("cac:InvoiceLine");
}

} // namespace

// Finishes the document: it expects the Invoice element to be open already, with the parts that
// precede the amounts written.
void writeAmountsTaxesAndLines(InvoiceWriting &w)
{
    XmlLines &xml = w.xml;
    if (w.foreign()) {
        xml.open("cac:PricingExchangeRate");
        xml.value("cbc:SourceCurrencyCode", w.currency);
        xml.line("<cbc:TargetCurrencyCode>TRY</cbc:TargetCurrencyCode>");
        // The rate is written with the firm's currency decimals, but with six at the most.
        xml.value("cbc:CalculationRate", fixedAmount(std::min(w.formats.CarDovDec, 6), w.rate));
        xml.close("cac:PricingExchangeRate");
    }
    // Computed once, ahead of the three blocks that write them.
    const Totals totals = writtenTotals(w);
    taxTotal(w, totals);
    withholdingTaxTotal(w, totals);
    monetaryTotal(w, totals);
    // The note column and the header's discount are the same for all lines, so both are found once
    // before the loop.
    const QString noteColumn = w.parameters.lineNote.read(w.session);
    const bool headerDiscount = headerHasDiscount(w.sources.header);
    int number = 0;
    for (const SourceRow &line : w.sources.lines)
        invoiceLine(w, line, ++number, noteColumn, headerDiscount);
    // Closes the root element, so nothing may be written to this XML afterwards.
    xml.line("</Invoice>");
}

} // namespace vexa::edocuments
