/*
 * Moves cash from one desk to another by writing two lines into KASAH, one out and one in. A
 * CashTransfer starts in newCashTransfer, has its local amounts kept in step by the two change
 * functions, and goes to KasaVirman, which checks it, builds both lines and stores them in one
 * transaction. Its messages are shown before that transaction opens or after it has ended.
 */
#include "treasury/cash/cashtransfer.h"

#include "core/messages/messageservice.h"
#include "core/rights/period.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cash/cashlines.h"
#include "treasury/cash/cashlinesave.h"
#include "treasury/rowvalues.h"
#include "treasury/treasurymessages.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

bool local(core::Session &session, const QString &currency)
{
    return currency == session.slot<core::Formats>().DovKod1;
}

CashLine transferLine(const CashTransfer &transfer, const QString &description)
{
    CashLine line;
    // Kind "K" has no link column, so KasaHarEkle's default Replace deletes nothing for it. KREFNO
    // stays 0, which gives each line a new key.
    line.kind = u"K"_s;
    line.HTARIH = transfer.HTARIH;
    line.ICINSI = u"N"_s;
    line.CEVRAK = transfer.CEVRAK;
    line.CACIKLAMA = description;
    line.YETKIKODU = transfer.YETKIKODU;
    return line;
}

bool checked(core::Session &session, const CashTransfer &transfer)
{
    if (!core::DonemKontrol(session, transfer.HTARIH) ||
        !core::YetkiKoduKontrol(session, transfer.YETKIKODU, core::Notify::Show) ||
        !KasaKoduKontrol(session, transfer.CKASAKOD, core::Notify::Show) ||
        !KasaKoduKontrol(session, transfer.GKASAKOD, core::Notify::Show))
        return false;
    // Needed because KasaKoduKontrol passes an empty code, which KasaHarEkle would store as desk
    // "KASA"; an empty currency would likewise become DovKod1.
    const bool blank = transfer.CKASAKOD.trimmed().isEmpty() || transfer.GKASAKOD.trimmed().isEmpty() ||
                       transfer.CDOVKOD.trimmed().isEmpty() || transfer.GDOVKOD.trimmed().isEmpty();
    const bool zero = transfer.CTUTAR == 0 || transfer.CTUTARTL == 0 || transfer.GTUTAR == 0 ||
                      transfer.GTUTARTL == 0 || !transfer.HTARIH.isValid();
    if (blank || zero) {
        core::MesajGoster(messages::MissingInformation, messages::WarningCaption, core::MesajTipi::Tamam);
        return false;
    }
    return true;
}

} // namespace

CashTransfer newCashTransfer(core::Session &session)
{
    CashTransfer transfer;
    transfer.HTARIH = platform::civilDateTime(session.Bugun);
    // GKASAKOD stays empty, and checked() refuses the transfer until it is filled.
    transfer.CKASAKOD = firstCashDesk(session);
    transfer.CDOVKOD = session.slot<core::Formats>().DovKod1;
    transfer.GDOVKOD = transfer.CDOVKOD;
    transfer.YETKIKODU = defaultRightCode(session);
    return transfer;
}

// With both sides local, 100 in CTUTAR fills CTUTARTL, GTUTAR and GTUTARTL with 100. With only the
// outgoing side local, the incoming amounts are left alone; with a foreign outgoing currency
// nothing is copied.
void outgoingAmountChanged(core::Session &session, CashTransfer &transfer)
{
    if (!local(session, transfer.CDOVKOD))
        return;
    transfer.CTUTARTL = transfer.CTUTAR;
    if (local(session, transfer.GDOVKOD)) {
        transfer.GTUTAR = transfer.CTUTAR;
        transfer.GTUTARTL = transfer.CTUTARTL;
    }
}

void incomingAmountChanged(core::Session &session, CashTransfer &transfer)
{
    if (local(session, transfer.GDOVKOD))
        transfer.GTUTARTL = transfer.GTUTAR;
}

bool KasaVirman(core::Session &session, CashTransfer &transfer)
{
    if (!checked(session, transfer))
        return false;
    // Brings the local amounts in line once more before they are stored, and changes the caller's
    // transfer. It runs after checked(), so a local amount still at 0 has already been refused.
    if (local(session, transfer.CDOVKOD))
        transfer.CTUTARTL = transfer.CTUTAR;
    if (local(session, transfer.GDOVKOD))
        transfer.GTUTARTL = transfer.GTUTAR;
    // "Virman " takes 7 of the 50 characters, so 43 remain for the user's text.
    const QString description = QString(u"Virman "_s + transfer.CACIKLAMA).left(50);

    CashLine outgoing = transferLine(transfer, description);
    outgoing.KASAKOD = transfer.CKASAKOD;
    outgoing.BA = u"B"_s;
    outgoing.TUTAR = transfer.CTUTAR;
    outgoing.TUTARTL = transfer.CTUTARTL;
    outgoing.DOVKOD = transfer.CDOVKOD;
    outgoing.ISLEMTUR = u"02"_s;
    CashLine incoming = transferLine(transfer, description);
    incoming.KASAKOD = transfer.GKASAKOD;
    incoming.BA = u"A"_s;
    incoming.TUTAR = transfer.GTUTAR;
    incoming.TUTARTL = transfer.GTUTARTL;
    incoming.DOVKOD = transfer.GDOVKOD;
    incoming.ISLEMTUR = u"01"_s;
    try {
        // Inside the transaction KasaHarEkle throws its failure instead of
        // telling it: the message waits until the lines are rolled back.
        platform::Transaction tx(session.DBConn);
        // The returned keys need no test, since 0 never comes back inside a transaction. If the
        // second call throws, the commit is skipped and the first line goes too.
        KasaHarEkle(session, outgoing);
        KasaHarEkle(session, incoming);
        tx.commit();
    } catch (const platform::UserError &failure) {
        core::MesajGoster(failure.text(), failure.caption().isEmpty() ? messages::WarningCaption : failure.caption(),
                          core::MesajTipi::Tamam);
        core::MesajGoster(messages::TransferNotWritten, messages::WarningCaption, core::MesajTipi::Tamam);
        return false;
    } catch (const platform::DbError &failure) {
        // KasaHarEkle passes its database errors on as UserError, so a DbError comes from opening
        // or committing the transaction itself.
        core::MesajGoster(messages::CashLineFailed + u"\n\n"_s + failure.text(), u"Hata"_s, core::MesajTipi::Tamam);
        core::MesajGoster(messages::TransferNotWritten, messages::WarningCaption, core::MesajTipi::Tamam);
        return false;
    }
    core::MesajGoster(messages::TransferWritten, messages::WarningCaption, core::MesajTipi::Tamam);
    return true;
}

} // namespace vexa::treasury
