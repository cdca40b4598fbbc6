#include "edocuments/incoming/receivedvalues.h"

#include "edocuments/common/xmlvalues.h"
#include "edocuments/services/soapreader.h"
#include "edocuments/ubl/ublnamespaces.h"

#include "platform/db/civiltime.h"
#include "platform/usererror.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const QString Cac = u"" VEXA_UBL_NAMESPACE "CommonAggregateComponents-2"_s;
const QString Cbc = u"" VEXA_UBL_NAMESPACE "CommonBasicComponents-2"_s;

/// One step of a path: an element's namespace and local name.
struct Step
{
    const QString &ns;
    const char *name;
};

Step cac(const char *name)
{
    return {Cac, name};
}

Step cbc(const char *name)
{
    return {Cbc, name};
}

/// The element at `path` below `from`, taking the first of each step; an
/// empty node when a step has none.
pugi::xml_node at(pugi::xml_node from, std::initializer_list<Step> path)
{
    for (const Step &step : path) {
        if (!from)
            break;
        from = services::childElement(from, step.ns, step.name);
    }
    return from;
}

/// The `n`-th child element (from 1) of `step` below `parent`.
pugi::xml_node nth(pugi::xml_node parent, const Step &step, int n)
{
    for (pugi::xml_node each = parent.first_child(); each; each = each.next_sibling()) {
        if (each.type() == pugi::node_element && services::localNameOf(each) == step.name
            && services::namespaceOf(each) == step.ns && --n == 0)
            return each;
    }
    return {};
}

/// Every child element of `step` below `parent`, in order.
template <class F> void each(pugi::xml_node parent, const Step &step, F &&f)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && services::localNameOf(child) == step.name
            && services::namespaceOf(child) == step.ns)
            f(child);
    }
}

QString text(pugi::xml_node element)
{
    return QString::fromUtf8(element.child_value());
}

/// A number with the default 0 when its element is missing.
double numberOr0(pugi::xml_node element, const char *what)
{
    return element ? receivedNumber(text(element), QString::fromLatin1(what)) : 0;
}

/// A date that is not given (no element, blank, "0") is none.
QDateTime optionalDate(pugi::xml_node element)
{
    const QString given = text(element).trimmed();
    if (given.isEmpty() || given == u"0")
        return {};
    return platform::civilDateTime(XmlTarihOku(given).date());
}

QDateTime dateAndTime(const QDateTime &date, pugi::xml_node time)
{
    const QString given = text(time).trimmed();
    if (given.isEmpty() || given == u"0")
        return {};
    return platform::civilDateTime(date.isValid() ? date.date() : QDate(), XmlSaatOku(given));
}

ReceivedParty partyOf(pugi::xml_node party)
{
    const pugi::xml_node address = at(party, {cac("PostalAddress")});
    return {
        .name = text(at(party, {cac("PartyName"), cbc("Name")})),
        .id = text(at(party, {cac("PartyIdentification"), cbc("ID")})),
        .taxOffice = text(at(party, {cac("PartyTaxScheme"), cac("TaxScheme"), cbc("Name")})),
        .street = text(at(address, {cbc("StreetName")})),
        .buildingName = text(at(address, {cbc("BuildingName")})),
        .buildingNumber = text(at(address, {cbc("BuildingNumber")})),
        .city = text(at(address, {cbc("CityName")})),
        .district = text(at(address, {cbc("CitySubdivisionName")})),
        .country = text(at(address, {cac("Country"), cbc("Name")})),
    };
}

/// A line's required number.
double lineNumber(pugi::xml_node element, int line, const char *what)
{
    const QString where = u"%1. satırın %2 değeri"_s.arg(line).arg(QLatin1StringView(what));
    if (!element)
        throw platform::UserError(where + u" yok"_s);
    return receivedNumber(text(element), where);
}

} // namespace

double receivedNumber(const QString &text, const QString &what)
{
    const QString number = text.trimmed();
    qsizetype i = number.startsWith(u'-') || number.startsWith(u'+') ? 1 : 0;
    qsizetype digits = 0;
    for (; i < number.size() && number[i].isDigit() && number[i].unicode() < 128; ++i)
        ++digits;
    if (i < number.size() && number[i] == u'.') {
        ++i;
        for (; i < number.size() && number[i].isDigit() && number[i].unicode() < 128; ++i)
            ++digits;
    }
    bool ok = digits > 0 && i == number.size();
    const double value = ok ? number.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(value))
        throw platform::UserError(u"%1 sayı değil: \"%2\""_s.arg(what, text.left(40)));
    return value;
}

double lenientNumber(const QString &text)
{
    try {
        return receivedNumber(text, {});
    } catch (const platform::UserError &) {
        return 0;
    }
}

ReceivedDocument readReceivedValues(const pugi::xml_document &document, ReceivedKind kind)
{
    const bool invoice = kind == ReceivedKind::Invoice;
    const pugi::xml_node root = document.document_element();
    ReceivedDocument d;
    d.kind = kind;
    d.number = text(at(root, {cbc("ID")}));
    const pugi::xml_node issueDate = at(root, {cbc("IssueDate")});
    if (!issueDate)
        throw platform::UserError(u"Belgenin düzenlenme tarihi (IssueDate) yok"_s);
    d.issueDate = platform::civilDateTime(XmlTarihOku(text(issueDate)).date());
    int notes = 0;
    each(root, cbc("Note"), [&](pugi::xml_node note) {
        if (++notes <= 30 && !text(note).trimmed().isEmpty())
            d.notes.append(text(note));
    });
    d.supplier = partyOf(at(root, {cac(invoice ? "AccountingSupplierParty" : "DespatchSupplierParty"), cac("Party")}));
    d.customerSecondId = text(at(
        nth(at(root, {cac(invoice ? "AccountingCustomerParty" : "DeliveryCustomerParty"), cac("Party")}),
            cac("PartyIdentification"), 2),
        {cbc("ID")}));
    if (invoice) {
        const pugi::xml_node means = at(root, {cac("PaymentMeans")});
        d.dueDate = optionalDate(at(means, {cbc("PaymentDueDate")}));
        d.paymentNote = text(at(means, {cbc("InstructionNote")}));
        d.paymentCode = text(at(means, {cbc("PaymentMeansCode")}));
        each(root, cac("TaxTotal"), [&](pugi::xml_node total) {
            each(total, cac("TaxSubtotal"), [&](pugi::xml_node subtotal) {
                d.subtotals.append({text(at(subtotal, {cac("TaxCategory"), cac("TaxScheme"), cbc("TaxTypeCode")})),
                                    text(at(subtotal, {cbc("Percent")})), text(at(subtotal, {cbc("TaxAmount")}))});
            });
        });
        d.taxTotal = numberOr0(at(root, {cac("TaxTotal"), cbc("TaxAmount")}), "TaxAmount");
        const pugi::xml_node totals = at(root, {cac("LegalMonetaryTotal")});
        d.taxExclusive = numberOr0(at(totals, {cbc("TaxExclusiveAmount")}), "TaxExclusiveAmount");
        d.lineExtension = numberOr0(at(totals, {cbc("LineExtensionAmount")}), "LineExtensionAmount");
        d.allowance = numberOr0(at(totals, {cbc("AllowanceTotalAmount")}), "AllowanceTotalAmount");
        d.taxInclusive = numberOr0(at(totals, {cbc("TaxInclusiveAmount")}), "TaxInclusiveAmount");
    } else {
        d.issueTime = dateAndTime(d.issueDate, at(root, {cbc("IssueTime")}));
        const pugi::xml_node despatch = at(root, {cac("Shipment"), cac("Delivery"), cac("Despatch")});
        d.despatchDate = optionalDate(at(despatch, {cbc("ActualDespatchDate")}));
        d.despatchTime =
            dateAndTime(d.despatchDate.isValid() ? d.despatchDate : d.issueDate, at(despatch, {cbc("ActualDespatchTime")}));
    }
    int n = 0;
    each(root, cac(invoice ? "InvoiceLine" : "DespatchLine"), [&](pugi::xml_node element) {
        ++n;
        const pugi::xml_node item = at(element, {cac("Item")});
        const pugi::xml_node quantity = at(element, {cbc(invoice ? "InvoicedQuantity" : "DeliveredQuantity")});
        const pugi::xml_node price = at(element, {cac("Price"), cbc("PriceAmount")});
        ReceivedLine line{
            .buyersCode = text(at(item, {cac("BuyersItemIdentification"), cbc("ID")})),
            .sellersCode = text(at(item, {cac("SellersItemIdentification"), cbc("ID")})),
            .name = text(at(item, {cbc("Name")})),
            .unitCode = QString::fromUtf8(quantity.attribute("unitCode").value()),
            .quantity = lineNumber(quantity, n, invoice ? "InvoicedQuantity" : "DeliveredQuantity"),
            .price = invoice ? lineNumber(price, n, "PriceAmount") : lenientNumber(text(price)),
            .amount = invoice ? lineNumber(at(element, {cbc("LineExtensionAmount")}), n, "LineExtensionAmount") : 0,
            .vat = lenientNumber(text(at(element, {cac("TaxTotal"), cac("TaxSubtotal"), cbc("Percent")}))),
        };
        d.lines.append(std::move(line));
    });
    return d;
}

double subtotalRate(const ReceivedDocument &document, const QString &typeCode, int n)
{
    if (n < 1 || n > document.subtotals.size() || document.subtotals[n - 1].typeCode != typeCode)
        return 0;
    return lenientNumber(document.subtotals[n - 1].percent);
}

double subtotalAmount(const ReceivedDocument &document, const QString &typeCode, int n)
{
    for (qsizetype p = 0; p < std::min<qsizetype>(6, document.subtotals.size()); ++p) {
        if (document.subtotals[p].typeCode == typeCode && --n == 0)
            return lenientNumber(document.subtotals[p].amount);
    }
    return 0;
}

} // namespace vexa::edocuments
