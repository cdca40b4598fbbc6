/*
 * Lists the waybills of one account that can still go onto an invoice, lets the user mark them,
 * and hands the stock lines of the marked ones to that invoice. readPickableWaybills fills an
 * in-memory dataset from IRSM, irssecim flips the mark of its current row, markedWaybills turns
 * the marks into a list of keys, and moveWaybillLines takes such a list and rewrites STOKHAR. The
 * marks live in the dataset alone; the database changes only in moveWaybillLines, which opens no
 * transaction of its own.
 */
#include "invoicing/waybillpick/waybillpick.h"

#include "invoicing/invoicingmessages.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

using platform::Dataset;
using platform::FieldType;
using platform::SqlCondition;

namespace {

// A freshly listed row carries a blank, neither of these two. The tests compare with Marked alone,
// so a blank counts as unmarked and the first toggle gives "E".
const QString Marked = u"E"_s;
const QString Unmarked = u"H"_s;

QVariantList kindValues(const QString &invoiceKind)
{
    QVariantList values;
    for (const QString &kind : pickableKinds(invoiceKind))
        values << kind;
    return values;
}

} // namespace

// The comparison is exact, so any other spelling falls through to the last return and yields just
// the kind itself. The list is never empty, which gives the IN condition built from it at least
// one value.
QStringList pickableKinds(const QString &invoiceKind)
{
    if (invoiceKind == u"Satış"_s)
        return {invoiceKind, u"Konsinye çıkış"_s, u"Numune çıkış"_s};
    if (invoiceKind == u"Alış"_s)
        return {invoiceKind, u"Konsinye giriş"_s, u"Numune giriş"_s};
    return {invoiceKind};
}

void readPickableWaybills(core::Session &session, platform::MemoryDataset &rows, const WaybillPickFilter &filter)
{
    // The fields are dropped and defined again on each call, so one dataset can be refilled for
    // other dates without adding a field twice.
    rows.close();
    rows.clearFields();
    rows.addField(u"OKUNDU"_s, FieldType::Text, 1);
    rows.addField(u"TISKONTO"_s, FieldType::Float);
    rows.addField(u"FISNO"_s, FieldType::Float);
    rows.addField(u"KODU"_s, FieldType::Text, 20);
    rows.addField(u"TARIH"_s, FieldType::DateTime);
    rows.addField(u"EVRAKNO"_s, FieldType::Text, 30);
    rows.addField(u"OK1"_s, FieldType::Text, 50);
    rows.addField(u"ACIKLAMA"_s, FieldType::Text, 100);
    rows.addField(u"GENTOP"_s, FieldType::Float);
    rows.addField(u"DOVKOD"_s, FieldType::Text, 10);
    rows.addField(u"GENTOPC"_s, FieldType::Float);
    rows.open();

    SqlCondition where = SqlCondition::equals(u"KODU"_s, filter.account)
                         && SqlCondition(u"COALESCE(FATFISNO, 0) = 0"_s)
                         && SqlCondition::in(u"FISTURU"_s, kindValues(filter.invoiceKind));
    if (filter.from.isValid())
        where = where && SqlCondition(u"TARIH >= :TARIH1"_s, {{u"TARIH1"_s, filter.from.startOfDay()}});
    // The upper bound is the start of the following day and is itself excluded, so a waybill with
    // a time on the last day still counts: with `to` at 5 March, 5 March 23:59 is listed and 6
    // March 00:00 is not.
    if (filter.to.isValid())
        where = where && SqlCondition(u"TARIH < :TARIH2"_s, {{u"TARIH2"_s, filter.to.addDays(1).startOfDay()}});
    // Each discount is coalesced on its own, since a single null would make the whole sum null and
    // hide the other discounts from the test in irssecim.
    platform::Query q(session.DBConn,
                      u"SELECT COALESCE(FISKONTO, 0) + COALESCE(FISKONTO2, 0) + COALESCE(FISKONTO3, 0) + "
                      "COALESCE(FISKONTO4, 0) + COALESCE(FISKONTO5, 0) + COALESCE(SISKONTO, 0) AS TISKONTO, FISNO, KODU, "
                      "TARIH, EVRAKNO, OK1, ACIKLAMA, GENTOP, DOVKOD, GENTOPC FROM IRSM"_s
                          + where.where() + u" ORDER BY TARIH, FISNO"_s);
    q.bind(where.params()).exec();
    rows.disableControls();
    while (q.next()) {
        rows.append();
        rows.fieldByName(u"OKUNDU"_s).setValue(u" "_s);
        // These names serve both as result columns and as dataset fields; a further column has to
        // be added to the field definitions, the SELECT and this list alike.
        for (const char *name : {"TISKONTO", "FISNO", "KODU", "TARIH", "EVRAKNO", "OK1", "ACIKLAMA", "GENTOP", "DOVKOD",
                                 "GENTOPC"})
            rows.fieldByName(QLatin1String(name)).setValue(q.value(QLatin1String(name)));
        rows.post();
    }
    rows.enableControls();
    rows.first();
}

bool irssecim(Dataset &rows)
{
    if (!rows.isActive() || rows.isEmpty())
        return false;
    if (rows.fieldByName(u"TISKONTO"_s).asFloat() > 0) {
        core::UyariGoster(messages::DiscountedWaybill);
        return false;
    }
    // A row without a positive key is passed over silently, as moveWaybillLines finds a waybill by
    // its key.
    if (rows.fieldByName(u"FISNO"_s).asFloat() <= 0)
        return false;
    platform::Field &mark = rows.fieldByName(u"OKUNDU"_s);
    const QString next = mark.asString() == Marked ? Unmarked : Marked;
    rows.edit();
    mark.setValue(next);
    rows.post();
    return true;
}

// Rows are read by record number, which starts at 1, so the current row stays where the user left
// it. An inactive dataset gives an empty list.
QList<double> markedWaybills(const Dataset &rows)
{
    QList<double> keys;
    if (!rows.isActive())
        return keys;
    const int mark = rows.fieldByName(u"OKUNDU"_s).index();
    const int key = rows.fieldByName(u"FISNO"_s).index();
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        if (rows.valueAt(recNo, mark).toString() == Marked)
            keys << rows.valueAt(recNo, key).toDouble();
    return keys;
}

// Works in two passes: the first checks every waybill and works out its shift, the second updates
// the lines. `shifts`, `numbers` and `waybills` share one index.
void moveWaybillLines(core::Session &session, double invoice, const QList<double> &waybills)
{
    platform::Database &db = session.DBConn;
    platform::Query state(db, u"SELECT W.EVRAKNO, COALESCE(W.FATFISNO, 0) AS FATFISNO, (SELECT COUNT(*) FROM STOKHAR S "
                              "WHERE S.IFISNO = W.FISNO AND COALESCE(S.FISNO, 0) <> 0 AND S.FISNO <> :INVOICE) AS TAKEN, "
                              "(SELECT MIN(COALESCE(S.SIRANO, 0)) FROM STOKHAR S WHERE S.IFISNO = W.FISNO) AS FIRSTLINE, "
                              "(SELECT MAX(COALESCE(S.SIRANO, 0)) FROM STOKHAR S WHERE S.IFISNO = W.FISNO) AS LASTLINE "
                              "FROM IRSM W WHERE W.FISNO = :FISNO"_s);
    // Each waybill's lines follow the invoice's and the waybills before
    // it, in their own order: its line numbers shifted past the last.
    double last = db.scalar(u"SELECT MAX(COALESCE(SIRANO, 0)) FROM STOKHAR WHERE FISNO = :FISNO"_s,
                            {{u"FISNO"_s, invoice}})
                      .toDouble();
    QList<double> shifts;
    QStringList numbers;
    for (const double waybill : waybills) {
        state.bind(u"INVOICE"_s, invoice).bind(u"FISNO"_s, waybill).exec();
        const bool found = state.next();
        const QString number = found ? state.text(u"EVRAKNO"_s).trimmed() : QString();
        // A waybill without a document number is named by its key in a refusal, written without
        // decimals.
        numbers << (number.isEmpty() ? QString::number(waybill, 'f', 0) : number);
        if (!found || state.number(u"FATFISNO"_s) > 0 || state.number(u"TAKEN"_s) > 0)
            throw platform::UserError(numbers.last() + messages::PickedWaybillInvoiced);
        // With the invoice's last line at 4 and a waybill numbered 1 to 3, the shift is 4 + 1 - 1
        // = 4: its lines become 5 to 7 and `last` 7. A next waybill numbered 2 to 5 is shifted by
        // 6, to 8 to 11.
        const double shift = last + 1 - state.number(u"FIRSTLINE"_s);
        shifts << shift;
        last = state.number(u"LASTLINE"_s) + shift;
    }
    // Only lines no other invoice holds move: of two invoices taking one
    // waybill at once the second finds its lines moved once the first has
    // committed (PostgreSQL tests the line again as the first left it) and
    // moves none, and the invoice's save rolls back with whatever it moved.
    platform::Query move(db, u"UPDATE STOKHAR SET FISNO = :FISNO, SIRANO = COALESCE(SIRANO, 0) + :SHIFT "
                             "WHERE IFISNO = :IFISNO AND (COALESCE(FISNO, 0) = 0 OR FISNO = :FISNO)"_s);
    for (qsizetype i = 0; i < waybills.size(); ++i) {
        move.exec({{u"FISNO"_s, invoice}, {u"SHIFT"_s, shifts.at(i)}, {u"IFISNO"_s, waybills.at(i)}});
        if (move.rowsAffected() <= 0)
            throw platform::UserError(numbers.at(i) + messages::PickedWaybillInvoiced);
    }
}

} // namespace vexa::invoicing
