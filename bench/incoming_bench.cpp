// A received e-invoice of 2,000 lines read into its draft, on SQLite and on
// PostgreSQL:
//
// - ReadReceivedDocument: readReceivedDocument, the document loaded under
//   its limits, flattened into its lines, its values found by their
//   namespaced paths, the supplier, items and units looked up, the draft's
//   three record sets filled and priced by FisHesapla.
// - BarePugixml: the same document parsed by pugixml and walked by its
//   prefixed names, the same lines flattened, the same values read into
//   plain structs, the same lookups (each once) on the raw driver with the
//   dictionary's and parameters' reads, and the lines priced by the totals
//   engine's pure function.
//
// The set-up checks that the two read the same stock codes, units and net
// amounts.

#include "bench/benchmain.h"
#include "bench/benchsize.h"
#include "bench/bulkinsert.h"
#include "bench/edocumentbench.h"
#include "bench/rawstatements.h"
#include "bench/rawsteps.h"
#include "bench/workstation.h"
#include "core/settings/formats.h"
#include "edocuments/incoming/incomingdraft.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "invoicing/totals/documenttotals.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstring>
#include <optional>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Database;
using bench::itemCode;

namespace {

// Builds one UBL invoice in memory, fills a database with the supplier, items and mappings it
// refers to, and times two readers over the same bytes. fill has to run before registerFor, which
// reads the invoice once by each way and aborts on a difference before registering the timings.
// Runs carries the workstation and the XML that both timed loops share. In the bare way the tree
// is flattened to text lines first, then read into PlainDraft, then matched to stock and priced.
const int Lines = bench::scaled(2000);
// Covers the three ranges of item numbers the invoice can reach: 0 to 99 by the buyer's code, 100
// to 199 by the supplier's code, 200 to 299 by name.
constexpr int Items = 300;
// Both written into the XML and passed to readReceivedDocument, so the document and the call name
// the same id.
const QString Uuid = u"5A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_s;

// The tax number given to TEDARIK is the one in the invoice's supplier party. The account is found
// by it, and the mappings hang on that account through STOKDEFM, so changing one without the
// others leaves the mapped lines unmatched.
void fill(Database &db)
{
    platform::Transaction tx(db);
    db.exec(u"INSERT INTO KART (KODU, FIRMA, VNUMARA) VALUES ('TEDARIK', 'Tedarik Sanayi A.Ş.', '5555555555')"_s);
    // Cleared first so that the unit lookups meet only the codes filled in next.
    db.exec(u"DELETE FROM STOKBIRIMEF"_s);
    bench::fillUnitCodes(db);
    bench::fillItems(db, Items, u"Ürün %1"_s);
    db.exec(u"INSERT INTO STOKDEFM (FISNO, KODU) VALUES (1, 'TEDARIK')"_s);
    bench::BulkInsert mapped(db, u"INSERT INTO STOKDEFH (REFNO, FISNO, STOKKOD, STOKKODK, KACIKLAMA) VALUES"_s,
                             u"(?, 1, ?, ?, ?)"_s);
    // Two mappings a round, under odd and even REFNO so they don't collide. For n = 5, row 11 maps
    // code T-5 to itemCode(105) and row 12 maps the name "Ad 5" to itemCode(205).
    for (int n = 0; n < 100; ++n) {
        mapped.add({2 * n + 1, itemCode(100 + n), u"T-%1"_s.arg(n), QString()});
        mapped.add({2 * n + 2, itemCode(200 + n), QString(), u"Ad %1"_s.arg(n)});
    }
    mapped.finish();
    tx.commit();
}

/// The received invoice: every fourth line named by the buyer's code, by
/// the supplier's mapped code, by its mapped name, or by nothing known.
QByteArray receivedInvoice()
{
    QByteArray x;
    // The namespace macro is a string literal, joined to its neighbours by the preprocessor's
    // rules for adjacent literals. The tax and monetary totals here are fixed texts and don't
    // follow from the lines below.
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns=\"" VEXA_UBL_NAMESPACE "Invoice-2\" xmlns:cac=\"" VEXA_UBL_NAMESPACE
         "CommonAggregateComponents-2\" xmlns:cbc=\"" VEXA_UBL_NAMESPACE "CommonBasicComponents-2\" xmlns:ext=\"" VEXA_UBL_NAMESPACE
         "CommonExtensionComponents-2\">\n<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent><Imza "
         "xmlns=\"urn:vexa:bench\"/></ext:ExtensionContent></ext:UBLExtension></ext:UBLExtensions>\n"
         "<cbc:UBLVersionID>2.1</cbc:UBLVersionID>\n<cbc:ID>TED2025000000123</cbc:ID>\n<cbc:UUID>" +
         Uuid.toLatin1() + "</cbc:UUID>\n<cbc:IssueDate>2025-03-10</cbc:IssueDate>\n<cbc:Note>Not</cbc:Note>\n"
         "<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification><cbc:ID schemeID=\"VKN\">5555555555</cbc:ID>"
         "</cac:PartyIdentification><cac:PartyName><cbc:Name>Tedarik Sanayi A.Ş.</cbc:Name></cac:PartyName>"
         "</cac:Party></cac:AccountingSupplierParty>\n"
         "<cac:TaxTotal><cbc:TaxAmount currencyID=\"TRY\">100</cbc:TaxAmount><cac:TaxSubtotal>"
         "<cbc:TaxAmount currencyID=\"TRY\">100</cbc:TaxAmount><cbc:Percent>20</cbc:Percent><cac:TaxCategory><cac:TaxScheme>"
         "<cbc:TaxTypeCode>0015</cbc:TaxTypeCode></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal>\n"
         "<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"TRY\">500</cbc:LineExtensionAmount>"
         "<cbc:TaxExclusiveAmount currencyID=\"TRY\">500</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount "
         "currencyID=\"TRY\">600</cbc:TaxInclusiveAmount></cac:LegalMonetaryTotal>\n";
    const char *units[] = {"C62", "KGM", "MTR"};
    for (int n = 0; n < Lines; ++n) {
        // Quantities cycle through 1 to 7 and prices through 2.5 to 12.5. For n = 3 that is 4 at
        // 5.5, so a line amount of 22. The rate is 10 on every fifth line and 20 on the others.
        const QByteArray quantity = QByteArray::number(1 + n % 7), price = QByteArray::number(2.5 + n % 11);
        x += "<cac:InvoiceLine>\n<cbc:ID>" + QByteArray::number(n + 1) + "</cbc:ID>\n<cbc:InvoicedQuantity unitCode=\"" +
             units[n % 3] + "\">" + quantity + "</cbc:InvoicedQuantity>\n<cbc:LineExtensionAmount currencyID=\"TRY\">" +
             QByteArray::number((1 + n % 7) * (2.5 + n % 11)) +
             "</cbc:LineExtensionAmount>\n<cac:TaxTotal><cac:TaxSubtotal><cbc:Percent>" + (n % 5 ? "20" : "10") +
             "</cbc:Percent></cac:TaxSubtotal></cac:TaxTotal>\n<cac:Item>\n";
        switch (n % 4) {
        // Found at the first attempt: the buyer's code is a stock code itself.
        case 0:
            x += "<cbc:Name>Ürün</cbc:Name><cac:BuyersItemIdentification><cbc:ID>" + itemCode(n % 100).toLatin1() +
                 "</cbc:ID></cac:BuyersItemIdentification>\n";
            break;
        // The buyer's code is unknown, so the lookup has to go on to the supplier's code: for n =
        // 5, YOK-5 fails and T-5 leads to itemCode(105).
        case 1:
            x += "<cbc:Name>Eşya</cbc:Name><cac:BuyersItemIdentification><cbc:ID>YOK-" + QByteArray::number(n % 50) +
                 "</cbc:ID></cac:BuyersItemIdentification><cac:SellersItemIdentification><cbc:ID>T-" +
                 QByteArray::number(n % 100) + "</cbc:ID></cac:SellersItemIdentification>\n";
            break;
        // The supplier's code has no mapping and the name does: for n = 6, Z-6 fails and "Ad 6"
        // leads to itemCode(206).
        case 2:
            x += "<cbc:Name>Ad " + QByteArray::number(n % 100) + "</cbc:Name><cac:SellersItemIdentification><cbc:ID>Z-" +
                 QByteArray::number(n % 100) + "</cbc:ID></cac:SellersItemIdentification>\n";
            break;
        // No codes and an unmapped name, so the line ends with the placeholder stock code.
        default:
            x += "<cbc:Name>Bilinmeyen " + QByteArray::number(n % 50) + "</cbc:Name>\n";
        }
        x += "</cac:Item>\n<cac:Price><cbc:PriceAmount currencyID=\"TRY\">" + price +
             "</cbc:PriceAmount></cac:Price>\n</cac:InvoiceLine>\n";
    }
    x += "</Invoice>\n";
    return x;
}

struct Runs
{
    explicit Runs(Database &db)
        : workstation(db)
    {
        core::Formats &f = workstation.session.slot<core::Formats>();
        bench::setDocumentFormats(f);
    }
    bench::Workstation workstation;
    QByteArray xml = receivedInvoice();
};

edocuments::IncomingDraft draftOf(Runs &runs)
{
    return edocuments::readReceivedDocument(runs.workstation.session, edocuments::ReceivedKind::Invoice, runs.xml, Uuid,
                                            u"Alış"_s, u"D1"_s);
}

// The draft is built and destroyed within each iteration, so both are timed. Handing the record
// count to DoNotOptimize keeps the result in use.
void readDocument(benchmark::State &state, Runs &runs)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(draftOf(runs).qStokHar->recordCount());
    state.SetItemsProcessed(state.iterations() * Lines);
}

/// What the bare read keeps of a line.
struct PlainLine
{
    QString buyers, sellers, name, unitCode, stock, unit;
    double quantity = 0, price = 0, amount = 0, vat = 0;
};

struct PlainDraft
{
    QStringList memo;
    QString number, issueDate, supplierName, supplierId, account;
    double taxTotal = 0, lineExtension = 0, taxExclusive = 0, taxInclusive = 0, firstRate = 0;
    QList<PlainLine> lines;
    invoicing::DocumentTotals totals;
};

// Gives the name after its last colon: "cbc:ID" becomes "ID", and "Invoice" stays whole. The
// pointer leads into the parsed document's own memory and must not outlive it.
const char *localName(pugi::xml_node node)
{
    const char *colon = std::strrchr(node.name(), ':');
    return colon ? colon + 1 : node.name();
}

// True for an element whose single child is text or CDATA. An empty element has no child, and
// pugixml's default parsing drops text made only of white space, so neither yields a line.
bool isText(pugi::xml_node node)
{
    const pugi::xml_node only = node.first_child();
    return only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata);
}

// Attributes come before the value, in this fixed order, and empty ones are left out. A tax amount
// of 100 gives "...TaxAmount.currencyID=TRY", then "...TaxAmount=100". The order counts, because
// registerFor compares the whole list.
void addLine(QStringList &memo, const QString &key, pugi::xml_node value)
{
    for (const char *attribute : {"currencyID", "unitCode"})
        if (const pugi::xml_attribute a = value.attribute(attribute); a && *a.value())
            memo << key + u'.' + QLatin1StringView(attribute) + u'=' + QString::fromUtf8(a.value());
    memo << key + u'=' + QString::fromUtf8(value.child_value());
}

// Depth first, in document order. The prefix is passed down unchanged, so a key holds the top
// element, the direct parent and the element, not the full path: the rate under
// TaxTotal/TaxSubtotal becomes "Invoice.TaxTotal.TaxSubtotal.Percent=20".
void flatten(QStringList &memo, const QString &prefix, pugi::xml_node node)
{
    for (pugi::xml_node x = node.first_child(); x; x = x.next_sibling()) {
        if (x.type() != pugi::node_element)
            continue;
        if (isText(x))
            addLine(memo, prefix + QString::fromUtf8(localName(node)) + u'.' + QString::fromUtf8(localName(x)), x);
        flatten(memo, prefix, x);
    }
}

// A missing node has an empty value in pugixml, so it gives 0, as does text that is not a number.
// A caller can't tell these from a written zero.
double num(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value()).toDouble();
}

QString txt(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value());
}

PlainDraft bareRead(bench::RawConnection &raw, const QByteArray &xml)
{
    PlainDraft d;
    pugi::xml_document document;
    // load_buffer works on its own copy, so the same bytes can be parsed in each iteration.
    // Without parse_doctype pugixml would skip a DOCTYPE silently and the loop below would have
    // nothing to find.
    if (!document.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_doctype))
        qFatal("the received invoice does not parse");
    for (pugi::xml_node each = document.first_child(); each; each = each.next_sibling())
        if (each.type() == pugi::node_doctype)
            qFatal("a DTD");
    const pugi::xml_node root = document.child("Invoice");
    // Text directly under the root is keyed by the root's first child, whatever that is. Here it
    // is UBLExtensions, so the version becomes "Invoice.UBLExtensions.UBLVersionID=2.1".
    const QString first = QString::fromUtf8(localName(root.first_child()));
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (isText(c))
            addLine(d.memo, u"Invoice."_s + first + u'.' + QString::fromUtf8(localName(c)), c);
        flatten(d.memo, u"Invoice."_s + QString::fromUtf8(localName(c)) + u'.', c);
    }
    // child() compares the prefixed name literally and looks only at direct children, so these
    // paths hold for the prefixes receivedInvoice writes. A missing step gives a null node, and
    // the chain ends in empty text or 0.
    d.number = txt(root.child("cbc:ID"));
    d.issueDate = txt(root.child("cbc:IssueDate"));
    const pugi::xml_node party = root.child("cac:AccountingSupplierParty").child("cac:Party");
    d.supplierName = txt(party.child("cac:PartyName").child("cbc:Name"));
    d.supplierId = txt(party.child("cac:PartyIdentification").child("cbc:ID"));
    const pugi::xml_node tax = root.child("cac:TaxTotal");
    d.taxTotal = num(tax.child("cbc:TaxAmount"));
    d.firstRate = num(tax.child("cac:TaxSubtotal").child("cbc:Percent"));
    const pugi::xml_node totals = root.child("cac:LegalMonetaryTotal");
    d.lineExtension = num(totals.child("cbc:LineExtensionAmount"));
    d.taxExclusive = num(totals.child("cbc:TaxExclusiveAmount"));
    d.taxInclusive = num(totals.child("cbc:TaxInclusiveAmount"));
    for (pugi::xml_node l = root.child("cac:InvoiceLine"); l; l = l.next_sibling("cac:InvoiceLine")) {
        const pugi::xml_node item = l.child("cac:Item"), quantity = l.child("cbc:InvoicedQuantity");
        PlainLine line;
        line.buyers = txt(item.child("cac:BuyersItemIdentification").child("cbc:ID"));
        line.sellers = txt(item.child("cac:SellersItemIdentification").child("cbc:ID"));
        line.name = txt(item.child("cbc:Name"));
        line.unitCode = QString::fromUtf8(quantity.attribute("unitCode").value());
        line.quantity = num(quantity);
        line.price = num(l.child("cac:Price").child("cbc:PriceAmount"));
        line.amount = num(l.child("cbc:LineExtensionAmount"));
        line.vat = num(l.child("cac:TaxTotal").child("cac:TaxSubtotal").child("cbc:Percent"));
        d.lines.append(std::move(line));
    }

    // The results of these dictionary and parameter reads are dropped; they are made for their
    // cost alone.
    for (const char *table : {"KART", "STKFIS", "STOKHAR"})
        bench::rawDictionary(raw, QLatin1String(table));
    const QString parameter = u"SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"_s;
    raw.readAll(parameter, {{u"PARKOD"_s, u"KDV"_s}});
    raw.readAll(parameter, {{u"PARKOD"_s, u"MASRAFKDV"_s}});
    // Must precede the mapping lookups, which capture the draft by reference and bind this
    // account.
    d.account = raw.scalar(u"SELECT KODU FROM KART WHERE VNUMARA = :VNUMARA ORDER BY KODU"_s,
                           {{u"VNUMARA"_s, d.supplierId}})
                    .toString();
    // An empty optional means there is no such item, while an optional holding empty text means an
    // item without a unit. The maps live for one read, so each iteration pays for its lookups
    // anew.
    QHash<QString, std::optional<QString>> stock;
    QHash<QString, QString> byCode, byName, units;
    // Misses are stored too, so an unknown code is asked for once. The value is returned as a copy
    // and does not depend on later insertions into the map.
    const auto stockUnit = [&](const QString &code) {
        auto found = stock.constFind(code);
        if (found == stock.cend()) {
            std::optional<QString> unit;
            raw.run(u"SELECT BIRIM FROM STOK WHERE STOKKOD = :STOKKOD"_s, {{u"STOKKOD"_s, code}},
                    [&unit](const bench::RawRow &row) { unit = row.text(0); });
            found = stock.insert(code, unit);
        }
        return *found;
    };
    // The column name is put into the SQL text and comes from literals in this function; the value
    // is bound. Each column has its own cache, since the same text may be both a code and a name.
    // An empty answer is cached as well.
    const auto mapped = [&](QHash<QString, QString> &cache, const char *column, const QString &value) {
        auto found = cache.constFind(value);
        if (found == cache.cend())
            found = cache.insert(value, raw.scalar(u"SELECT H.STOKKOD FROM STOKDEFH H INNER JOIN STOKDEFM M ON M.FISNO = "
                                                   "H.FISNO WHERE M.KODU = :KODU AND H.%1 = :VALUE ORDER BY H.REFNO"_s
                                                       .arg(QLatin1String(column)),
                                                   {{u"KODU"_s, d.account}, {u"VALUE"_s, value}})
                                            .toString());
        return *found;
    };
    QList<invoicing::TotalsLine> priced;
    priced.reserve(d.lines.size());
    for (PlainLine &line : d.lines) {
        // The first match wins: a buyer's code that exists, then the supplier's code, then the
        // name. The unknown buyer's code falls through because the optional is tested, not the
        // unit in it.
        if (!line.buyers.isEmpty() && stockUnit(line.buyers))
            line.stock = line.buyers;
        else if (!line.sellers.isEmpty())
            line.stock = mapped(byCode, "STOKKODK", line.sellers);
        if (line.stock.isEmpty() && !line.name.isEmpty())
            line.stock = mapped(byName, "KACIKLAMA", line.name);
        if (line.stock.isEmpty())
            line.stock = u"XXX"_s;
        auto unit = units.constFind(line.unitCode);
        if (unit == units.cend())
            unit = units.insert(line.unitCode,
                                raw.scalar(u"SELECT BIRIM FROM STOKBIRIMEF WHERE BIRIMEF = :BIRIMEF ORDER BY BIRIM"_s,
                                           {{u"BIRIMEF"_s, line.unitCode}})
                                    .toString());
        line.unit = *unit;
        // The unit code's own mapping goes first and the item's unit is the fallback. The
        // placeholder is kept out, as it stands for no item to look up.
        if (line.unit.isEmpty() && line.stock != u"XXX")
            line.unit = stockUnit(line.stock).value_or(QString());
        if (line.unit.isEmpty())
            line.unit = u"XXX"_s;
        invoicing::TotalsLine t;
        t.MIKTAR = line.quantity;
        t.FIYAT = line.price;
        t.DOVKOD = u"TL"_s;
        t.DOVKUR = 1;
        // A rate of 0, which is also what a missing one reads as, takes the first rate of the
        // document's tax total. The bench's lines all carry 10 or 20 and keep their own.
        t.KDV = line.vat ? line.vat : d.firstRate;
        priced << t;
    }
    // The rounding has to agree with the formats set in Runs, since registerFor compares net
    // amounts without a tolerance.
    invoicing::TotalsSettings settings;
    settings.quantityDecimals = 2;
    settings.priceDecimals = 4;
    settings.amountDecimals = 2;
    settings.currencies = {u"TL"_s, u"D"_s, u"E"_s, u"S"_s};
    settings.defaultVat = 20;
    settings.typeCode = u"03"_s;
    invoicing::TotalsHeader header;
    header.DOVKOD = u"TL"_s;
    d.totals = invoicing::documentTotals(header, priced, settings);
    return d;
}

void bareDocument(benchmark::State &state, Runs &runs)
{
    // Opened once ahead of the loop, so connecting is not timed.
    bench::RawConnection raw(runs.workstation.session.DBConn);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRead(raw, runs.xml).lines.size());
    state.SetItemsProcessed(state.iterations() * Lines);
}

void registerFor(const char *backend, Database &db)
{
    // Shared and handed on to registerTimed, so the workstation and the XML are not bound to this
    // function's scope.
    auto runs = std::make_shared<Runs>(db);
    const edocuments::IncomingDraft draft = draftOf(*runs);
    bench::RawConnection raw(runs->workstation.session.DBConn);
    const PlainDraft bare = bareRead(raw, runs->xml);
    if (draft.documentLines != bare.memo)
        qFatal("%s: the bare read flattens other lines", backend);
    const platform::Dataset &lines = *draft.qStokHar;
    // Comes before the loop because the loop indexes the bare lines and their totals by the
    // draft's record count.
    if (lines.recordCount() != bare.lines.size() || bare.totals.failure)
        qFatal("%s: the bare read gives %lld lines against %d", backend, qlonglong(bare.lines.size()), lines.recordCount());
    const int stock = lines.fieldByName(u"STOKKOD"_s).index(), unit = lines.fieldByName(u"BIRIM"_s).index(),
              net = lines.fieldByName(u"NETTUTAR"_s).index();
    for (int n = 0; n < lines.recordCount(); ++n) {
        const PlainLine &line = bare.lines[n];
        if (lines.valueAt(n + 1, stock).toString() != line.stock || lines.valueAt(n + 1, unit).toString() != line.unit
            || lines.valueAt(n + 1, net).toDouble() != bare.totals.lines[n].NETTUTAR)
            qFatal("%s: line %d reads %s %s %g against the bare %s %s %g", backend, n + 1,
                   qPrintable(lines.valueAt(n + 1, stock).toString()), qPrintable(lines.valueAt(n + 1, unit).toString()),
                   lines.valueAt(n + 1, net).toDouble(), qPrintable(line.stock), qPrintable(line.unit),
                   bare.totals.lines[n].NETTUTAR);
    }
    bench::registerTimed(backend, runs,
                         {{"Receive/BarePugixml", bareDocument}, {"Receive/ReadReceivedDocument", readDocument}});
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runOnBothBackends(argc, argv, fill, registerFor, bench::FirmContent::Schema);
}
