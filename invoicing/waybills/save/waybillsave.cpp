/*
 * Prepares a waybill for storing and, once its lines are written, brings the records that depend
 * on them up to date. prepare refuses, checks and completes the document in memory, beforeWrite
 * settles the number and tests for an invoice again, and linesWritten deals with serials,
 * counterparts, prices, device cards, deliveries and balances. All of them work on the same
 * StockDocument, held by reference together with the session, so both must outlive the
 * WaybillSave. The flag lFatFisNoKont switches the invoice tests on or off.
 */
#include "invoicing/waybills/save/waybillsave.h"

#include "invoicing/devices/devicecards.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/slips/cardprices.h"
#include "invoicing/slips/derivedlines.h"
#include "invoicing/slips/slipchecks.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/counters/generatednames.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "documents/deliveries/deliveryguard.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/query.h"
#include "platform/db/turkishtext.h"
#include "stock/checks/stockchecks.h"
#include "stock/serials/serialnumbers.h"
#include "stock/stockmessages.h"

#include <QHash>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;

namespace {

const documents::DocumentLink Link = documents::DocumentLink::Waybill;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString fieldText(const Dataset &d, const QString &field)
{
    return d.fieldByName(field).asString();
}

double fieldNumber(const Dataset &d, const QString &field)
{
    return d.fieldByName(field).asFloat();
}

/// An item and unit as STOKBIRIM's columns compare them, joined with a tab.
QString factorKey(const QString &item, const QString &unit)
{
    // Both parts are folded the same way when the factors are stored and when they are looked up,
    // so a difference in spelling that the folding removes does not lose a factor. The tab keeps
    // "AB" with "C" apart from "A" with "BC".
    return platform::turkish::comparisonKey(item) + u'\t' + platform::turkish::comparisonKey(unit);
}

/// The factor of each (item, unit) the lines name, from STOKBIRIM in one
/// read, by factorKey.
QHash<QString, double> unitFactors(core::Session &s, const Dataset &lines)
{
    // Item codes are collected once each, as spelled. Two spellings of one item merely add a
    // second placeholder, since the result is keyed by the folded form.
    QStringList items;
    QSet<QString> seen;
    const int item = lines.fieldByName(u"STOKKOD"_s).index();
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const QString code = lines.valueAt(recNo, item).toString();
        if (!seen.contains(code)) {
            seen.insert(code);
            items << code;
        }
    }
    // Without items the query would end in an empty IN list, which is not valid SQL, so the empty
    // table is returned at once.
    QHash<QString, double> factors;
    if (items.isEmpty())
        return factors;
    QStringList placeholders;
    platform::SqlParams values;
    for (int i = 0; i < items.size(); ++i) {
        // Three distinct items give ":S0, :S1, :S2", with values bound under the same names
        // without the colon.
        placeholders << u":S"_s + QString::number(i);
        values.append({u"S"_s + QString::number(i), items.at(i)});
    }
    platform::Query q(s.DBConn, u"SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM WHERE STOKKOD IN ("_s
                                    + placeholders.join(u", "_s) + u") ORDER BY STOKKOD, BIRIM"_s);
    q.exec(values);
    while (q.next()) {
        bool isNumber = false;
        // The factor is read as text and a decimal comma becomes a point, so "2,5" gives 2.5. A
        // value that is no number is left out, and completeLines then falls back to 1. If two rows
        // fold to the same key, the later one in the query's order stays.
        const double factor = q.value(2).toString().replace(u',', u'.').toDouble(&isNumber);
        if (isNumber)
            factors.insert(factorKey(q.value(0).toString(), q.value(1).toString()), factor);
    }
    return factors;
}

} // namespace


// Returns a key only when FATFISNO is positive and STKFIS still has that row. A waybill whose
// invoice has been deleted therefore counts as not invoiced, and callers need only test for a
// result above 0.
double storedInvoiceOf(core::Session &session, double fisNo)
{
    const double invoice =
        session.DBConn.scalar(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}}).toDouble();
    if (invoice <= 0)
        return 0;
    return session.DBConn.scalar(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, invoice}}).toInt()
                   > 0
               ? invoice
               : 0;
}

struct WaybillSave::Private
{
    Private(core::Session &s, StockDocument &doc)
        : session(s)
        , document(doc)
        , counterparts(s, Link)
    {
    }

    core::Session &session;
    StockDocument &document;
    DerivedLines counterparts;
};

WaybillSave::WaybillSave(core::Session &session, StockDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

WaybillSave::~WaybillSave() = default;

QString WaybillSave::table() const
{
    return u"IRSM"_s;
}

framework::LineTable WaybillSave::lineTable() const
{
    return StockDocument::lineTable(DocumentRecord::Waybill);
}

/// The stored waybill's invoice is read afresh: a waybill read before it
/// was invoiced on another workstation is refused too.
void WaybillSave::refuseInvoiced()
{
    // With the flag off, a waybill can be saved although its invoice exists. faturaGecis depends
    // on this: its save stamps the header with an invoice that is already in STKFIS.
    if (!lFatFisNoKont)
        return;
    const Dataset &header = d->document.header;
    const double fisNo = fieldNumber(header, u"FISNO"_s);
    // Either source is enough to refuse: the waybill as stored in IRSM, or the FATFISNO held in
    // the header in memory, which may differ from the stored one. In both cases the invoice must
    // still exist.
    if (storedInvoiceOf(d->session, fisNo) > 0
        || (isInvoicedWaybill(fieldNumber(header, u"FATFISNO"_s))
            && d->session.DBConn
                       .scalar(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :FISNO"_s,
                               {{u"FISNO"_s, fieldNumber(header, u"FATFISNO"_s)}})
                       .toInt()
                   > 0))
        core::refuse(d->session, messages::WaybillInvoiced);
}

void WaybillSave::prepare()
{
    StockDocument &doc = d->document;
    core::Session &s = d->session;
    refuseInvoiced();
    // The risk is checked on the totals as they will be stored; completing
    // the lines changes none of their amounts.
    doc.retotal();
    checkWaybillBeforeSave(s, doc);
    completeLines();
    // The serial dataset may not have been opened yet; the count below needs its rows.
    if (!doc.serials.isActive())
        doc.serials.open();
    if (!stock::serialCountsMatch(stock::SerialKey::Refno, doc.serials, doc.lines, stock::SerialLines::All))
        core::refuse(s, stock::messages::SerialCountDiffers);

    Dataset &header = doc.header;
    const NoChangeScope quiet(doc.NoChange);
    header.fieldByName(u"AKTAR"_s).setValue(QString());
    header.fieldByName(u"AKTAR2"_s).setValue(QString());
    // The name is drawn only while the field is blank, so a waybill keeps the same one through
    // later saves.
    if (isBlank(fieldText(header, u"TAKIPREFNO"_s)))
        header.fieldByName(u"TAKIPREFNO"_s).setValue(core::ZamanliAdAl(s, fieldText(header, u"KODU"_s)));
}

// Copies the header's values onto each line in memory, fills the blanks a line may leave to the
// header, and sets its unit factor. It does nothing when there are no lines.
void WaybillSave::completeLines()
{
    StockDocument &doc = d->document;
    const Dataset &header = doc.header;
    Dataset &lines = doc.lines;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const QHash<QString, double> factors = unitFactors(d->session, lines);
    const auto line = [&lines](const char *name) -> platform::Field & {
        return lines.fieldByName(QLatin1String(name));
    };
    const auto ofHeader = [&header](const char *name) { return header.fieldByName(QLatin1String(name)).value(); };
    // The fields and the header's values are looked up once for all lines;
    // the header does not change while its lines are completed.
    struct Given
    {
        // The reference stays bound to the dataset's field while the loop moves on, so setValue
        // writes to whichever line is current.
        platform::Field &field;
        QVariant value;
    };
    std::vector<Given> given;
    for (const char *name : {"GC", "TARIH", "FISTURU", "KODU"})
        given.push_back({line(name), ofHeader(name)});
    given.push_back({line("IFISNO"), ofHeader("FISNO")});
    // In a line, IFISNO holds the waybill's key and FISNO the invoice's. With no invoice in the
    // header FISNO is set to 0, the value by which moveWaybillLines recognises a line as free.
    given.push_back({line("FISNO"), fieldNumber(header, u"FATFISNO"_s) > 0 ? ofHeader("FATFISNO") : QVariant(0)});
    given.push_back({line("KAYNAK"), u"I"_s});
    given.push_back({line("MD"), u"M"_s});
    // A blank depot, target depot or batch of a line takes the header's.
    std::vector<Given> whenBlank;
    // A blank value of the header is left out here, so it replaces nothing; ADRESKOD is added
    // without that test, but like the others it is only written to a line whose own is blank.
    for (const char *name : {"DEPOKOD", "DEPOKODK", "LOTNO"})
        if (const QVariant value = ofHeader(name); !isBlank(value.toString()))
            whenBlank.push_back({line(name), value});
    whenBlank.push_back({line("ADRESKOD"), ofHeader("ADRESKOD")});
    platform::Field &item = line("STOKKOD");
    platform::Field &unit = line("BIRIM");
    platform::Field &factor = line("BCARPAN");

    const NoChangeScope quiet(doc.NoChange);
    const platform::HeldControls held(lines);
    // The loop walks the cursor through all lines, so the user's position is noted here and
    // restored afterwards.
    const int current = lines.recNo();
    for (lines.first(); !lines.eof(); lines.next()) {
        lines.edit();
        for (Given &g : given)
            g.field.setValue(g.value);
        for (Given &g : whenBlank)
            if (isBlank(g.field.asString()))
                g.field.setValue(g.value);
        // The factor is set anew on each save, whatever the line held before; an item and unit
        // without a usable STOKBIRIM row get 1.
        factor.setValue(factors.value(factorKey(item.asString(), unit.asString()), 1.0));
        lines.post();
    }
    lines.setRecNo(current);
}

void WaybillSave::beforeWrite()
{
    const Dataset &header = d->document.header;
    core::Session &s = d->session;
    // Under the numbering lock of IRSM, taken first: another workstation's
    // invoicing or number of the meantime is seen, and none comes after.
    d->document.takeDocumentNumber();
    if (lFatFisNoKont && storedInvoiceOf(s, fieldNumber(header, u"FISNO"_s)) > 0)
        core::refuse(s, messages::WaybillInvoiced);
}

// Expects the lines to be stored already and the header's FISNO to be final, because the steps
// below find the waybill's lines by that key.
void WaybillSave::linesWritten()
{
    StockDocument &doc = d->document;
    core::Session &s = d->session;
    const double fisNo = fieldNumber(doc.header, u"FISNO"_s);
    {
        const NoChangeScope quiet(doc.NoChange);
        stock::SeriNoKaydet(s, stock::SerialKey::Refno, doc.serials, doc.lines, 0, stock::SerialLines::All);
    }
    // The counterparts of an earlier save are removed before new ones are written, so a repeated
    // save does not double them and a changed depot leaves no old ones behind.
    d->counterparts.remove(fisNo);
    d->counterparts.depotransferupd(doc);
    writePurchasePrices(s, doc.header, doc.lines, Link, parameters::WaybillPurchasePriceToCard.read(s));
    makeDeviceCards(s, doc.header, doc.lines, DeviceCardSource::Waybill);
    // The waybill's own lines count towards deliveries and requests here (OwnLines::Counted), the
    // reverse of its deletion, where they are excluded.
    documents::guardOrderDeliveries(s, Link, fisNo);
    documents::TalepKarsilamaGuncelle(s, Link, documents::OwnLines::Counted, fisNo);
    // Last: the balances count what the deliveries left reserved.
    stock::guardStockBalances(s, platform::SqlCondition::equals(u"IFISNO"_s, fisNo));
}

} // namespace vexa::invoicing
