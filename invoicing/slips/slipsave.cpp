/*
 * Turns a slip as entered into rows that agree with one another, first in the open datasets and
 * then in the database. In prepare() header values flow down into the lines, the re-total turns
 * the lines into header totals, and those totals set each line's part of the expenses.
 * linesWritten() then hands the same datasets to the postings, prices and stock guards, so it
 * relies on prepare() having run and on the lines being stored. The steps share one document, and
 * the loops that edit its lines return to the record they started from.
 */
#include "invoicing/slips/slipsave.h"

#include "invoicing/devices/devicecards.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingparameters.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/postings/accountposting.h"
#include "invoicing/slips/cardprices.h"
#include "invoicing/slips/derivedlines.h"
#include "invoicing/slips/slipchecks.h"
#include "invoicing/totals/datasettotals.h"

#include "core/counters/generatednames.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "documents/deliveries/deliveryguard.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/query.h"
#include "stock/checks/stockchecks.h"
#include "stock/prices/prices.h"
#include "stock/serials/serialnumbers.h"
#include "stock/stockmessages.h"
#include "treasury/rates/rates.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::Field;

namespace {

// Spaces alone count as blank, so a field holding only spaces is filled from the header like an
// empty one.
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

/// A line field that takes the header's value always (`always`), or only
/// when the line's is blank; either way only a header value that is not
/// blank.
void takeFromHeader(const Dataset &header, Dataset &line, const QString &field, bool always)
{
    const QString value = fieldText(header, field);
    if (!isBlank(value) && (always || isBlank(fieldText(line, field))))
        line.fieldByName(field).setValue(value);
}

} // namespace

// The session and the document are held by reference, so both must outlive the SlipSave that owns
// this.
struct SlipSave::Private
{
    Private(core::Session &s, StockDocument &doc)
        : session(s)
        , document(doc)
        , derived(s)
    {
    }

    core::Session &session;
    StockDocument &document;
    DerivedLines derived;
};

SlipSave::SlipSave(core::Session &session, StockDocument &document)
    : d(std::make_unique<Private>(session, document))
{
}

// Defaulted here and not in the header, because unique_ptr can destroy Private only where the type
// is complete.
SlipSave::~SlipSave() = default;

QString SlipSave::table() const
{
    return u"STKFIS"_s;
}

framework::LineTable SlipSave::lineTable() const
{
    return StockDocument::lineTable();
}

// The order carries the results: the lines must be complete before they are totalled,
// shareExpenses() divides by the TOPTUTAR the re-total wrote, and refuseUnsaveable() reads the
// GENTOPC it left. A step moved ahead of retotal() would work on the figures of the previous
// totalling.
void SlipSave::prepare()
{
    StockDocument &doc = d->document;
    core::Session &s = d->session;
    checkSlipBeforeSave(s, doc);
    completeLines();
    doc.retotal();
    shareExpenses();
    refuseUnsaveable();

    Dataset &header = doc.header;
    // NoChange marks the writes that follow as the document's own, not as entries by the user.
    const NoChangeScope quiet(doc.NoChange);
    header.fieldByName(u"AKTAR"_s).setValue(QString());
    header.fieldByName(u"AKTAR2"_s).setValue(QString());
    // Given only when blank, so a slip saved again keeps the reference it has.
    if (isBlank(fieldText(header, u"TAKIPREFNO"_s)))
        header.fieldByName(u"TAKIPREFNO"_s).setValue(core::ZamanliAdAl(s, fieldText(header, u"KODU"_s)));
}

// Copies header values into each line in two ways: the identifying fields overwrite whatever the
// line holds, while most of the others only fill a gap. Without an open, filled line dataset it
// does nothing.
void SlipSave::completeLines()
{
    StockDocument &doc = d->document;
    const Dataset &header = doc.header;
    Dataset &lines = doc.lines;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const NoChangeScope quiet(doc.NoChange);
    const platform::HeldControls held(lines);
    const QString &kind = doc.fisTuru();
    const bool depotTransfer = kind == QLatin1String("Depo Transfer");
    const bool shelfTransfer = kind == QLatin1String("Raf Transfer");
    const bool production = kind == u"Üretim işlem"_s;
    const int current = lines.recNo();
    for (lines.first(); !lines.eof(); lines.next()) {
        lines.edit();
        // These tie the line to its slip and are overwritten on each save, so a changed date or
        // kind in the header reaches lines entered before the change.
        for (const char *name : {"GC", "TARIH", "FISTURU", "FISNO", "KODU"})
            lines.fieldByName(QLatin1String(name)).setValue(header.fieldByName(QLatin1String(name)).value());
        // In a depot transfer the header's depots replace the line's own; in other kinds a line
        // may name a different depot and keep it. The shelves below follow the same rule for a
        // shelf transfer.
        for (const char *name : {"DEPOKOD", "DEPOKODK"})
            takeFromHeader(header, lines, QLatin1String(name), depotTransfer);
        for (const char *name : {"RAFKODU", "RAFKODUK"})
            takeFromHeader(header, lines, QLatin1String(name), shelfTransfer);
        lines.fieldByName(u"KAYNAK"_s).setValue(u"F"_s);
        // FOZELKOD takes its value from a header field of another name, OK1. Here and for ADRESKOD
        // the header value is copied even when it is blank too.
        if (isBlank(fieldText(lines, u"FOZELKOD"_s)))
            lines.fieldByName(u"FOZELKOD"_s).setValue(header.fieldByName(u"OK1"_s).value());
        if (isBlank(fieldText(lines, u"ADRESKOD"_s)))
            lines.fieldByName(u"ADRESKOD"_s).setValue(header.fieldByName(u"ADRESKOD"_s).value());
        // A reference below 1 counts as none. Such a line takes the header's production reference,
        // and its description is replaced: slip 125 described as "Kesim" gives "125 nolu Kesim". A
        // line with its own reference keeps both. The cast to qint64 prints the slip number
        // without decimals.
        if (production && fieldNumber(lines, u"UREFNO"_s) < 1) {
            lines.fieldByName(u"UREFNO"_s).setValue(header.fieldByName(u"UREFNO"_s).value());
            lines.fieldByName(u"ACIKLAMA"_s)
                .setValue(QString(QString::number(qint64(fieldNumber(header, u"FISNO"_s))) + u" nolu "_s + fieldText(header, u"ACIKLAMA"_s)));
        }
        for (const char *name : {"LOTNO", "ITHKODU"})
            takeFromHeader(header, lines, QLatin1String(name), false);
        // Project numbers below 1 mean no project, so a header without one leaves the line alone.
        if (fieldNumber(lines, u"PRJNO"_s) < 1 && fieldNumber(header, u"PRJNO"_s) > 0)
            lines.fieldByName(u"PRJNO"_s).setValue(header.fieldByName(u"PRJNO"_s).value());
        lines.post();
    }
    lines.setRecNo(current);
}

/// masrafhesap: each line's share of the header's two expenses, by its
/// local amount, from the totals as they now stand.
void SlipSave::shareExpenses()
{
    StockDocument &doc = d->document;
    const Dataset &header = doc.header;
    Dataset &lines = doc.lines;
    if (!lines.isActive() || lines.isEmpty())
        return;
    double expense1 = fieldNumber(header, u"MASRAF1"_s);
    double expense2 = fieldNumber(header, u"MASRAF2"_s);
    // With VAT included, the expenses are brought down to their net, because TOPTUTAR holds them
    // net in that case: 120 at a default rate of 20 becomes 120 / 1.2 = 100.
    if (parameters::ExpensesIncludeVat.read(d->session)) {
        expense1 /= 1 + doc.defaultVat() / 100.0;
        expense2 /= 1 + doc.defaultVat() / 100.0;
    }
    // TOPTUTAR counts the expenses as well as the lines, so they are taken off to leave the lines'
    // gross in local currency. With lines of 600 and 400 and an expense of 100, TOPTUTAR is 1100,
    // the base 1000, and the shares are 60 and 40.
    const double base = fieldNumber(header, u"TOPTUTAR"_s) - expense1 - expense2;
    const int carDec = d->session.slot<core::Formats>().CarDec;
    const auto share = [&](double expense) {
        // Reads TUTARTL from the current record, so it has to be called inside the loop. A base of
        // 0 gives shares of 0 in place of a division by zero.
        return base != 0 ? core::Yuvarla(carDec, expense / base * fieldNumber(lines, u"TUTARTL"_s)) : 0.0;
    };
    const NoChangeScope quiet(doc.NoChange);
    const platform::HeldControls held(lines);
    const int current = lines.recNo();
    for (lines.first(); !lines.eof(); lines.next()) {
        const double first = share(expense1), second = share(expense2);
        // A line that already has its shares is neither edited nor posted; the loop header still
        // moves on to the next record.
        if (first == fieldNumber(lines, u"MASRAF1"_s) && second == fieldNumber(lines, u"MASRAF2"_s))
            continue;
        lines.edit();
        lines.fieldByName(u"MASRAF1"_s).setValue(first);
        lines.fieldByName(u"MASRAF2"_s).setValue(second);
        lines.post();
    }
    lines.setRecNo(current);
}

void SlipSave::refuseUnsaveable()
{
    StockDocument &doc = d->document;
    core::Session &s = d->session;
    const Dataset &header = doc.header;
    Dataset &lines = doc.lines;
    const core::Formats &formats = s.slot<core::Formats>();
    // The total is judged at the session's CarDec decimals. GENTOPC is the figure the re-total in
    // prepare() has just written.
    if (fieldText(header, u"KAPALIFAT"_s) == QLatin1String("E") && core::roundedSign(formats.CarDec, fieldNumber(header, u"GENTOPC"_s)) == 0)
        core::refuse(s, messages::ClosedInvoiceWithoutTotal);
    if (!lines.isActive() || lines.isEmpty())
        return;
    // A line read or added without the line check would be booked as local.
    const QString local = formats.DovKod1.trimmed();
    // The two columns are looked up once, and the loop reads by record number, so the current
    // record moves only for a line that is refused.
    const int currency = lines.fieldByName(u"DOVKOD"_s).index();
    const int rate = lines.fieldByName(u"DOVKUR"_s).index();
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const QString code = lines.valueAt(recNo, currency).toString().trimmed();
        // A line passes without a currency, with the local one in either letter case, or with a
        // rate other than 0. The rest are refused, because the totals take a rate of 0 as no
        // conversion: 100 in a foreign currency would stand as 100 local.
        if (code.isEmpty() || code.compare(local, Qt::CaseInsensitive) == 0 || lines.valueAt(recNo, rate).toDouble() != 0)
            continue;
        // Moving to the line first puts the user on it and lets the STOKKOD read below come from
        // it.
        lines.setRecNo(recNo);
        if (doc.selectColumn)
            doc.selectColumn(u"DOVKUR"_s);
        // Record numbers start at 1 and linePlace() counts from 0, hence the subtraction: record 3
        // is passed as 2 and shown as "3. satır".
        core::refuse(s, linePlace(recNo - 1, fieldText(lines, u"STOKKOD"_s)) + u": "_s + code + messages::NoRateForLine);
    }
    if (!stock::serialCountsMatch(stock::SerialKey::Refno, doc.serials, lines, stock::SerialLines::All))
        core::refuse(s, stock::messages::SerialCountDiffers);
}

void SlipSave::testDocumentNumber()
{
    // Slips that are not of an invoice kind skip the second numbering and keep the number they
    // have.
    if (isInvoiceKind(fieldText(d->document.header, u"FISTURU"_s)))
        d->document.takeDocumentNumber();
}

void SlipSave::linesWritten()
{
    StockDocument &doc = d->document;
    core::Session &s = d->session;
    // The slip number is the key by which the derived rows, the order deliveries and the stock
    // balances of this save are found.
    const double fisNo = fieldNumber(doc.header, u"FISNO"_s);
    {
        // The inner block limits NoChange to the storing of the serials; the steps after it run
        // without this scope.
        const NoChangeScope quiet(doc.NoChange);
        stock::SeriNoKaydet(s, stock::SerialKey::Refno, doc.serials, doc.lines, 0, stock::SerialLines::All);
    }
    // The previous save's derived rows go once, so the product line of an
    // assembly does not take away the counter lines written before it.
    d->derived.remove(fisNo);
    d->derived.depotransferupd(doc);
    cariharupd(s, doc.header);
    if (isAssemblyKind(doc.fisTuru()))
        d->derived.montajupd(doc);
    stampWaybills();
    writePurchasePrices(s, doc.header, doc.lines, documents::DocumentLink::Slip, parameters::PurchasePriceToCard.read(s));
    priceProducedItem();
    makeDeviceCards(s, doc.header, doc.lines, DeviceCardSource::Invoice);
    documents::guardOrderDeliveries(s, documents::DocumentLink::Slip, fisNo);
    // Last: the balances count what the deliveries left reserved.
    stock::guardStockBalances(s, platform::SqlCondition::equals(u"FISNO"_s, fisNo));
}

/// A production consumption slip prices the item its production
/// reference produced: the sum of its lines' prices in the produced line's
/// currency at the slip's date.
void SlipSave::priceProducedItem()
{
    StockDocument &doc = d->document;
    core::Session &s = d->session;
    const Dataset &header = doc.header;
    // Applies only to the outgoing side of a production, and only while the parameter asks for it;
    // otherwise the produced line's price stays as stored.
    if (doc.fisTuru() != u"Üretim işlem"_s || fieldText(header, u"GC"_s) != QLatin1String("C")
        || !parameters::ProductionCostToProduct.read(s))
        return;
    // Of several produced lines under one reference, the one with the lowest REFNO is priced. If
    // nothing has been produced yet, the method ends without a change.
    platform::Query produced(s.DBConn, u"SELECT REFNO, DOVKOD, MIKTAR, DOVKUR FROM STOKHAR "
                                       "WHERE UREFNO = :UREFNO AND GC = 'G' ORDER BY REFNO LIMIT 1"_s);
    produced.exec({{u"UREFNO"_s, fieldNumber(header, u"UREFNO"_s)}});
    if (!produced.next())
        return;
    const double key = produced.number(u"REFNO"_s);
    const QString currency = produced.text(u"DOVKOD"_s);
    const double quantity = produced.number(u"MIKTAR"_s);
    const double rate = produced.number(u"DOVKUR"_s);
    // The values are copied into locals above, so the query can be closed before the update uses
    // the same connection.
    produced.finish();

    const Dataset &lines = doc.lines;
    const QDate day = header.fieldByName(u"TARIH"_s).asDateTime().date();
    const int price = lines.fieldByName(u"FIYAT"_s).index();
    const int lineCurrency = lines.fieldByName(u"DOVKOD"_s).index();
    double cost = 0;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        cost += treasury::DovizCevir(s, lines.valueAt(recNo, lineCurrency).toString(), currency, true, day,
                                     lines.valueAt(recNo, price).toDouble(), {});
    // A missing or negative rate counts as 1, which makes the local figures equal those in the
    // line's currency.
    const double local = rate > 0 ? rate : 1.0;
    // The produced line is updated in the table by its key, and its net figures are set equal to
    // its gross ones. A cost of 50, a quantity of 10 and a rate of 30 give TUTAR 500, TUTARTL
    // 15000 and NETFIYAT 1500.
    s.DBConn.exec(u"UPDATE STOKHAR SET FIYAT = :C, TUTAR = :TUTAR, NETFIYATD = :C, NETTUTARD = :TUTAR, "
                  "TUTARTL = :TUTARTL, NETTUTAR = :TUTARTL, NETFIYAT = :NETFIYAT WHERE REFNO = :REFNO"_s,
                  {{u"C"_s, cost},
                   {u"TUTAR"_s, quantity * cost},
                   {u"TUTARTL"_s, quantity * cost * local},
                   {u"NETFIYAT"_s, cost * local},
                   {u"REFNO"_s, key}});
}

/// Each waybill the lines came from is marked invoiced by this slip.
void SlipSave::stampWaybills()
{
    const StockDocument &doc = d->document;
    const Dataset &lines = doc.lines;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const int waybill = lines.fieldByName(u"IFISNO"_s).index();
    // The list keeps the order of the lines while the set drops repeats: lines from waybills 7, 7
    // and 9 lead to two updates. A key of 0 or less means the line came from no waybill.
    QList<double> waybills;
    QSet<double> seen;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo) {
        const double key = lines.valueAt(recNo, waybill).toDouble();
        if (key > 0 && !seen.contains(key)) {
            seen.insert(key);
            waybills << key;
        }
    }
    if (waybills.isEmpty())
        return;
    // Prepared once and run for each waybill with the header's present values, so saving the slip
    // again refreshes the date and number on the waybills its lines still name.
    platform::Query stamp(d->session.DBConn, u"UPDATE IRSM SET FATFISNO = :FATFISNO, FTARIH = :FTARIH, FATURANO = :FATURANO "
                                             "WHERE FISNO = :FISNO"_s);
    for (const double key : waybills)
        stamp.exec({{u"FATFISNO"_s, doc.header.fieldByName(u"FISNO"_s).value()},
                    {u"FTARIH"_s, doc.header.fieldByName(u"TARIH"_s).value()},
                    {u"FATURANO"_s, doc.header.fieldByName(u"EVRAKNO"_s).value()},
                    {u"FISNO"_s, key}});
}

} // namespace vexa::invoicing
