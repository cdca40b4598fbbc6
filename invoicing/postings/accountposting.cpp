/*
 * Brings the account rows of a slip in line with its header at each save. The old bank payment is
 * removed first and the header's payment keys are reset; then the invoice row, and for a closed
 * invoice without a bank the cash row, replace the stored ones under their old keys. A closed
 * invoice with a bank is settled through bankaharupd instead, so at most one of KAPCREFNO and
 * KAPBREFNO ends up non-zero.
 */
#include "invoicing/postings/accountposting.h"

#include "invoicing/postings/bankposting.h"
#include "invoicing/postings/invoicerow.h"

#include "accounts/movements/accountmovements.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/query.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

/// The kinds that post to the account; transfers, production and counts do not.
const QStringList PostingKinds{u"Alış"_s,           u"Satış"_s,          u"İade alınan"_s,    u"İade verilen"_s,
                               u"Konsinye giriş"_s, u"Konsinye çıkış"_s, u"Gider Faturası"_s, u"Gelir Faturası"_s};

void setIfDifferent(platform::Dataset &header, const QString &field, const QVariant &value)
{
    // An equal value is not assigned again, so a save that changes nothing leaves the field
    // untouched.
    platform::Field &f = header.fieldByName(field);
    if (f.value() != value)
        f.setValue(value);
}

/// The keys of the slip's stored invoice row and cash row (0 for none), so
/// that the rows a save keeps keep their keys and ledger vouchers.
struct StoredKeys
{
    double invoice = 0;
    double cash = 0;
};

StoredKeys storedKeys(core::Session &session, double fisno)
{
    StoredKeys keys;
    // Ordering by CREFNO and filling a key only while it is 0 makes the lowest key of each sort
    // win: invoice rows 10 and 12 with cash row 11 give invoice 10 and cash 11.
    platform::Query q(session.DBConn,
                      u"SELECT CREFNO, ICINSI FROM CARIHAR WHERE KA = 'F' AND FISNO = :FISNO ORDER BY CREFNO"_s);
    q.exec({{u"FISNO"_s, fisno}});
    while (q.next()) {
        double &key = q.text(u"ICINSI"_s) == QLatin1String("N") ? keys.cash : keys.invoice;
        if (key == 0)
            key = q.number(u"CREFNO"_s);
    }
    return keys;
}

} // namespace

void cariharupd(core::Session &session, platform::Dataset &header)
{
    const double fisno = header.fieldByName(u"FISNO"_s).asFloat();
    const auto source = accounts::MovementSource::linked(u"F"_s, u"FISNO"_s, fisno);
    // This must run while KAPBREFNO still holds the old key, which is reset to 0 further down. It
    // also runs for slips that no longer post, so their former payment goes too.
    removeBankPayment(session, header.fieldByName(u"KAPBREFNO"_s).asFloat());
    const bool closed = header.fieldByName(u"KAPALIFAT"_s).asString() == QLatin1String("E");
    if (!closed) {
        setIfDifferent(header, u"KAPALIFAT"_s, u"H"_s);
        // An open invoice has no payment, so its bank is cleared; byBank is read after this and
        // sees the cleared value.
        setIfDifferent(header, u"BKODU"_s, QString());
    }
    // The payment written below gives its key; none, none stays.
    setIfDifferent(header, u"KAPBREFNO"_s, 0.0);
    setIfDifferent(header, u"KAPCREFNO"_s, 0.0);

    QList<accounts::AccountMovement> rows;
    const bool posts = !header.fieldByName(u"KODU"_s).asString().trimmed().isEmpty()
                       && PostingKinds.contains(header.fieldByName(u"FISTURU"_s).asString().trimmed());
    // The keys are read before replace rewrites the rows; a first save finds none and passes 0.
    const StoredKeys stored = posts ? storedKeys(session, fisno) : StoredKeys{};
    const bool byBank = !header.fieldByName(u"BKODU"_s).asString().trimmed().isEmpty();
    if (posts) {
        accounts::AccountMovement invoice = invoiceRow(session, header, u"("_s);
        invoice.CREFNO = stored.invoice;
        invoice.BA = invoiceSide(header);
        invoice.KASAKOD = header.fieldByName(u"KASAKOD"_s).asString();
        rows.append(invoice);
        // The cash row carries the same totals as the invoice row on the opposite side, so the two
        // cancel out on the account.
        if (closed && !byBank) {
            accounts::AccountMovement cash = invoiceRow(session, header, u"(Kapalı Fatura - "_s);
            cash.CREFNO = stored.cash;
            cash.ICINSI = u"N"_s;
            cash.BA = settlingSide(header);
            cash.KASAKOD = invoice.KASAKOD;
            // The cash line the account movements write takes them from its row.
            cash.YETKIKODU = header.fieldByName(u"YETKIKODU"_s).asString();
            rows.append(cash);
        }
    }
    // This is called even when the list is empty, so a slip that lost its account or changed to a
    // kind that does not post goes through the same replacement.
    const QList<double> keys = accounts::AccountMovements(session).replace(source, rows);
    // The returned keys follow the order of the rows: index 0 is the invoice and index 1 the cash
    // row, so the invoice must be appended first.
    if (rows.size() > 1)
        setIfDifferent(header, u"KAPCREFNO"_s, keys.at(1));
    else if (posts && closed && byBank)
        setIfDifferent(header, u"KAPBREFNO"_s, bankaharupd(session, header));
}

} // namespace vexa::invoicing
