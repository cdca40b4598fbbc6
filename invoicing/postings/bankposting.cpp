/*
 * Writes and removes the bank side of a closed invoice: a bank movement and the account row that
 * settles the invoice, tied together by BREFNO. A payment is never updated in place; the old pair
 * is removed and a new one is written under a new key, which the caller stores in KAPBREFNO to
 * find it at the next save.
 */
#include "invoicing/postings/bankposting.h"

#include "invoicing/postings/invoicerow.h"

#include "accounts/movements/accountmovements.h"
#include "core/counters/keys.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "treasury/bank/bankmovements.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

// Writing and removing share this link, so the rows removed are those that were written for the
// same BREFNO.
accounts::MovementSource bankSource(double brefno)
{
    return accounts::MovementSource::linked(u"B"_s, u"BREFNO"_s, brefno);
}

} // namespace

void removeBankPayment(core::Session &session, double brefno)
{
    // A header without a payment holds 0, which must not reach the deletes.
    if (brefno <= 0)
        return;
    treasury::BankMovements(session).deleteRow(brefno);
    accounts::AccountMovements(session).remove(bankSource(brefno));
}

double bankaharupd(core::Session &session, const platform::Dataset &header)
{
    // When cariharupd calls, it has already removed the payment and set KAPBREFNO to 0, so this
    // does nothing; it matters for a header that still holds a key.
    removeBankPayment(session, header.fieldByName(u"KAPBREFNO"_s).asFloat());
    const QString bank = header.fieldByName(u"BKODU"_s).asString();
    if (bank.trimmed().isEmpty())
        return 0;

    const bool goodsOut = header.fieldByName(u"GC"_s).asString() == QLatin1String("C");
    // The key is taken before either row is written because both need it.
    const double brefno = core::NoAl(session, u"BREFNO"_s, u"BANKAH"_s, u"BREFNO"_s);
    const QDateTime date = header.fieldByName(u"TARIH"_s).asDateTime();
    treasury::BankMovement movement;
    movement.BREFNO = brefno;
    movement.TARIH = date.isValid() ? QDateTime(date.date(), QTime(0, 0)) : date;
    movement.BKODU = bank;
    movement.HESTUR = goodsOut ? u"BCHS"_s : u"ACHS"_s;
    movement.TUTAR = header.fieldByName(u"GENTOPC"_s).asFloat();
    movement.TUTARTL = header.fieldByName(u"GENTOP"_s).asFloat();
    movement.DOVKOD = slipCurrency(session, header);
    movement.ISLEMTUR = goodsOut ? u"35"_s : u"36"_s;
    movement.ACIKLAMA = header.fieldByName(u"ACIKLAMA"_s).asString();
    movement.EVRAK = header.fieldByName(u"EVRAKNO"_s).asString();
    movement.KA = u"F"_s;
    movement.BA = goodsOut ? u"B"_s : u"A"_s;
    movement.OZELKOD = header.fieldByName(u"OK1"_s).asString();
    treasury::BankMovements(session).insertRow(movement);

    // For a sale (GC "C") the bank movement is "B" and this row "A", opposite the invoice's own
    // "B", so the account is settled.
    accounts::AccountMovement settling = invoiceRow(session, header, u"("_s);
    settling.BA = settlingSide(header);
    accounts::AccountMovements(session).replace(bankSource(brefno), {settling});
    return brefno;
}

} // namespace vexa::invoicing
