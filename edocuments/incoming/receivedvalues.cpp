/*
 * Reads a parsed UBL invoice or despatch advice into a plain ReceivedDocument, without touching a
 * database or a dataset. readReceivedValues walks down from the root with small helpers that match
 * elements by namespace and local name, so the prefixes a document uses do not matter. A missing
 * element becomes an empty node, whose text is empty, and optional values rely on this instead of
 * testing for it. Strict and lenient number readers share decimalValue; they differ in throwing a
 * UserError or giving 0. subtotalRate and subtotalAmount serve the draft's header afterwards.
 */
#include "edocuments/incoming/receivedvalues.h"

#include "edocuments/common/xmlvalues.h"
#include "edocuments/incoming/receivedxml.h"
#include "edocuments/ubl/ublnamespaces.h"

#include "platform/db/civiltime.h"
#include "platform/usererror.h"

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

const char *const Cac = VEXA_UBL_NAMESPACE "CommonAggregateComponents-2";
const char *const Cbc = VEXA_UBL_NAMESPACE "CommonBasicComponents-2";

// Declared ahead because numberOr0 uses it before its definition further down.
std::optional<double> decimalValue(std::string_view text);

/// One step of a path: an element's namespace and local name.
struct Step
{
    const char *ns;
    const char *name;
};

/// The first child element of `step` below `parent`, or an empty node.
pugi::xml_node childOf(pugi::xml_node parent, const Step &step)
{
    // Looks at direct children alone; text and comments between the elements are passed over.
    for (pugi::xml_node each = parent.first_child(); each; each = each.next_sibling()) {
        if (each.type() == pugi::node_element && isElement(each, step.ns, step.name))
            return each;
    }
    // An empty node has no children, attributes or text, so callers can go on from it without a
    // test.
    return {};
}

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
    // There is no going back to a later sibling: if the first PartyIdentification has no ID, the
    // result is empty even when the second has one.
    for (const Step &step : path) {
        if (!from)
            break;
        from = childOf(from, step);
    }
    return from;
}

/// The namespaces of the prefixes at one element, each looked up once for
/// its children.
class Scope
{
public:
    explicit Scope(pugi::xml_node at)
        : m_at(at)
    {
    }

    /// Whether `child`, a child element of the scope's, is in `ns`.
    bool holds(pugi::xml_node child, const char *ns)
    {
        if (child.first_attribute())
            return isInNamespace(child, ns); // it may declare its own
        const std::string_view prefix = elementPrefix(child);
        // The views point into the document's own text, so the document must stay unchanged while
        // the scope is in use. A plain list will do, as the children of one element tend to share
        // a few prefixes.
        for (const auto &[known, uri] : m_known) {
            if (known == prefix)
                return std::strcmp(uri, ns) == 0;
        }
        // The lookup starts at the parent, which is right for this child: it has no attributes and
        // so declares no namespace itself.
        const char *uri = namespaceAt(m_at, prefix);
        m_known.emplace_back(prefix, uri);
        return std::strcmp(uri, ns) == 0;
    }

private:
    pugi::xml_node m_at;
    std::vector<std::pair<std::string_view, const char *>> m_known;
};

/// The first child element of each step below `parent`, in one pass over
/// the children (a line asks for several of its own).
template <std::size_t N> std::array<pugi::xml_node, N> firstOf(pugi::xml_node parent, const std::array<Step, N> &steps)
{
    std::array<pugi::xml_node, N> found{};
    Scope scope(parent);
    for (pugi::xml_node each = parent.first_child(); each; each = each.next_sibling()) {
        if (each.type() != pugi::node_element)
            continue;
        const char *local = elementLocalName(each);
        for (std::size_t i = 0; i < N; ++i) {
            // The cheap name test comes before the namespace. A filled place is not filled again,
            // so a second element of the same kind is ignored.
            if (!found[i] && std::strcmp(local, steps[i].name) == 0 && scope.holds(each, steps[i].ns)) {
                found[i] = each;
                break;
            }
        }
    }
    return found;
}

/// The `n`-th child element (from 1) of `step` below `parent`.
pugi::xml_node nth(pugi::xml_node parent, const Step &step, int n)
{
    for (pugi::xml_node each = parent.first_child(); each; each = each.next_sibling()) {
        // The count goes down just for children that match, because && stops at the first test
        // that fails. With n = 2 the second match brings it to 0; an n below 1 never gets there
        // and gives an empty node.
        if (each.type() == pugi::node_element && isElement(each, step.ns, step.name) && --n == 0)
            return each;
    }
    return {};
}

/// Every child element of `step` below `parent`, in order.
template <class F> void each(pugi::xml_node parent, const Step &step, F &&f)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && isElement(child, step.ns, step.name))
            f(child);
    }
}

QString text(pugi::xml_node element)
{
    // child_value gives the element's first piece of text, and an empty text for an empty node.
    return QString::fromUtf8(element.child_value());
}

/// A number with the default 0 when its element is missing.
double numberOr0(pugi::xml_node element, const char *what)
{
    // Missing means 0, but an element that is there with blank text is no number and throws below.
    if (!element)
        return 0;
    if (const std::optional<double> value = decimalValue(element.child_value()))
        return *value;
    // Not a second attempt: receivedNumber applies the same rule to the same text, so it throws
    // here and supplies the message. Text is converted to a QString just on this path.
    return receivedNumber(text(element), QString::fromLatin1(what));
}

/// A date that is not given (no element, blank, "0") is none.
QDateTime optionalDate(pugi::xml_node element)
{
    const QString given = text(element).trimmed();
    if (given.isEmpty() || given == u"0")
        return {};
    // Just the day is kept, so a time that came with the date is dropped.
    return platform::civilDateTime(XmlTarihOku(given).date());
}

// The time is put on the given day. A time that is missing, blank or "0" gives an invalid value,
// which the draft stores as an empty field.
QDateTime dateAndTime(const QDateTime &date, pugi::xml_node time)
{
    const QString given = text(time).trimmed();
    if (given.isEmpty() || given == u"0")
        return {};
    return platform::civilDateTime(date.isValid() ? date.date() : QDate(), XmlSaatOku(given));
}

// An empty node is accepted and gives a party of empty texts. The id is that of the first
// PartyIdentification, which the draft uses as the supplier's tax number.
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

/// A number of the document in place: an optional sign, digits, and a
/// point with digits, blanks around it; none for anything else.
std::optional<double> decimalValue(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t start = i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "-" are not.
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++digits;
    // The whole text must have been used up, which refuses "1,5", "1 000" and "1e3". The test has
    // to come before from_chars, which would accept an exponent or "inf".
    if (digits == 0 || i != text.size())
        return std::nullopt;
    double value = 0;
    // from_chars takes no "+" and reads "." whatever the locale.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // A number too large for a double is no number either.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    // The sign was left out of the conversion and is applied here: "-12.50" is read as 12.5 and
    // returned as -12.5. text[0] exists, as at least one digit was found.
    return text[0] == '-' ? -value : value;
}

/// A line's required number.
double lineNumber(pugi::xml_node element, int line, const char *what)
{
    // A lambda, so that the words for the message are put together just when a line fails.
    const auto where = [&] { return u"%1. satırın %2 değeri"_s.arg(line).arg(QLatin1StringView(what)); };
    if (!element)
        throw platform::UserError(where() + u" yok"_s);
    if (const std::optional<double> value = decimalValue(element.child_value()))
        return *value;
    return receivedNumber(text(element), where());
}

/// A line's number that reads as 0 when it is missing or no number.
double lenientAt(pugi::xml_node element)
{
    // An empty node has empty text, which is no number, so it needs no test of its own.
    return decimalValue(element.child_value()).value_or(0);
}

} // namespace

double receivedNumber(const QString &text, const QString &what)
{
    if (const std::optional<double> value = decimalValue(text.toUtf8().toStdString()))
        return *value;
    // The text is quoted up to 40 characters, which keeps a long wrong value from filling the
    // message.
    throw platform::UserError(u"%1 sayı değil: \"%2\""_s.arg(what, text.left(40)));
}

double lenientNumber(const QString &text)
{
    return decimalValue(text.toUtf8().toStdString()).value_or(0);
}

ReceivedDocument readReceivedValues(const pugi::xml_document &document, ReceivedKind kind)
{
    const bool invoice = kind == ReceivedKind::Invoice;
    const pugi::xml_node root = document.document_element();
    ReceivedDocument d;
    d.kind = kind;
    d.number = text(at(root, {cbc("ID")}));
    const pugi::xml_node issueDate = at(root, {cbc("IssueDate")});
    // The issue date is the one required value of the header: the draft falls back to it for other
    // dates, and header and lines are dated by it.
    if (!issueDate)
        throw platform::UserError(u"Belgenin düzenlenme tarihi (IssueDate) yok"_s);
    d.issueDate = platform::civilDateTime(XmlTarihOku(text(issueDate)).date());
    int notes = 0;
    each(root, cbc("Note"), [&](pugi::xml_node note) {
        // Blank notes count towards the 30 although they are not kept: with two blanks among the
        // first 30, at most 28 notes are taken.
        if (++notes <= 30 && !text(note).trimmed().isEmpty())
            d.notes.append(text(note));
    });
    d.supplier = partyOf(at(root, {cac(invoice ? "AccountingSupplierParty" : "DespatchSupplierParty"), cac("Party")}));
    // This is the customer's second PartyIdentification; a customer with one gives an empty text.
    d.customerSecondId = text(at(
        nth(at(root, {cac(invoice ? "AccountingCustomerParty" : "DeliveryCustomerParty"), cac("Party")}),
            cac("PartyIdentification"), 2),
        {cbc("ID")}));
    if (invoice) {
        const pugi::xml_node means = at(root, {cac("PaymentMeans")});
        d.dueDate = optionalDate(at(means, {cbc("PaymentDueDate")}));
        d.paymentNote = text(at(means, {cbc("InstructionNote")}));
        d.paymentCode = text(at(means, {cbc("PaymentMeansCode")}));
        // The subtotals of all TaxTotal elements go into one list in document order, and
        // subtotalRate and subtotalAmount rely on that order. They stay texts, so a percent or
        // amount that is no number does no harm until someone asks for it.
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
        // A despatch time without a date is put on the issue day. despatchDate itself stays
        // invalid in that case, so the fallback reaches the time alone.
        const QDateTime despatchDay = d.despatchDate.isValid() ? d.despatchDate : d.issueDate;
        d.despatchTime = dateAndTime(despatchDay, at(despatch, {cbc("ActualDespatchTime")}));
    }
    int n = 0;
    each(root, cac(invoice ? "InvoiceLine" : "DespatchLine"), [&](pugi::xml_node element) {
        // Counts from 1, as the line number in the error messages does.
        ++n;
        // The names on the left follow the order of the steps in the array; change both together.
        const auto [quantity, amount, item, price, tax] =
            firstOf(element, std::array{cbc(invoice ? "InvoicedQuantity" : "DeliveredQuantity"),
                                        cbc("LineExtensionAmount"), cac("Item"), cac("Price"), cac("TaxTotal")});
        // A line without an Item passes an empty node, and its name and both codes come out empty.
        const auto [name, buyers, sellers] =
            firstOf(item, std::array{cbc("Name"), cac("BuyersItemIdentification"), cac("SellersItemIdentification")});
        const pugi::xml_node priceAmount = at(price, {cbc("PriceAmount")});
        // The quantity is required for both kinds, price and amount just for an invoice; a
        // waybill's price may be missing and is then 0. The rate is that of the line's first
        // TaxSubtotal, and its 0 tells the draft to use the document's rate.
        ReceivedLine line{
            .buyersCode = text(at(buyers, {cbc("ID")})),
            .sellersCode = text(at(sellers, {cbc("ID")})),
            .name = text(name),
            .unitCode = QString::fromUtf8(quantity.attribute("unitCode").value()),
            .quantity = lineNumber(quantity, n, invoice ? "InvoicedQuantity" : "DeliveredQuantity"),
            .price = invoice ? lineNumber(priceAmount, n, "PriceAmount") : lenientAt(priceAmount),
            .amount = invoice ? lineNumber(amount, n, "LineExtensionAmount") : 0,
            .vat = lenientAt(at(tax, {cac("TaxSubtotal"), cbc("Percent")})),
        };
        d.lines.append(std::move(line));
    });
    return d;
}

double subtotalRate(const ReceivedDocument &document, const QString &typeCode, int n)
{
    // Here `n` is a position in the whole list, and the subtotal there must be of the type asked
    // for. With types 0015 and 4080, asking for 0015 at 2 gives 0, as does a position past the
    // end.
    if (n < 1 || n > document.subtotals.size() || document.subtotals[n - 1].typeCode != typeCode)
        return 0;
    return lenientNumber(document.subtotals[n - 1].percent);
}

double subtotalAmount(const ReceivedDocument &document, const QString &typeCode, int n)
{
    for (qsizetype p = 0; p < std::min<qsizetype>(6, document.subtotals.size()); ++p) {
        // Unlike subtotalRate, this counts the subtotals of the type alone, within the first six.
        // With types 0015, 4080, 0015, 4080, the second 4080 is the fourth entry; one in seventh
        // place is not seen.
        if (document.subtotals[p].typeCode == typeCode && --n == 0)
            return lenientNumber(document.subtotals[p].amount);
    }
    return 0;
}

} // namespace vexa::edocuments
