/*
 * Keeps the further phone numbers of an account in KARTTELEFON: a form to add or change one, the
 * functions that open it, and a delete that works without the form. karttelefonAc puts the account
 * and the calling card on the form; a new row then takes its key and account from dSetNewRecord.
 * Every save goes through dSetBeforePostCheck, which refuses an empty or repeated number, and
 * closing makes the card read its numbers again.
 */
#include "accounts/cardlinks/tfkarttelefon.h"

#include "accounts/accountsmessages.h"
#include "accounts/card/accountcardrefresh.h"
#include "core/counters/keys.h"
#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/definitions/editmask.h"
#include "framework/forms/cardopening.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

const QString PhoneTable = QStringLiteral("KARTTELEFON");
const QString RefNo = QStringLiteral("REFNO");
const QString PhoneAccount = QStringLiteral("KODU");
const QString Phone = QStringLiteral("TELEFON");

/// Whether account `kodu` holds `telefon` in a row other than `refno`.
bool heldElsewhere(core::Session &session, const QString &kodu, const QString &telefon, double refno)
{
    // Leaving out the row's own REFNO lets an unchanged number be saved again. If row 7 of account
    // C1 holds a number, saving row 7 counts 0 and passes, while row 9 of C1 with the same number
    // counts 1 and is refused. Another account may hold the number too, since KODU is part of the
    // test.
    return session.DBConn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM KARTTELEFON WHERE KODU = :KODU AND TELEFON = :TELEFON "
                                      "AND REFNO <> :REFNO"),
                       {{PhoneAccount, kodu}, {Phone, telefon}, {RefNo, refno}})
               .toInt()
           > 0;
}

} // namespace

Tfkarttelefon::Tfkarttelefon(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fkarttelefon"));
    setWindowTitle(QStringLiteral("Cari Kart Telefon Bilgileri"));
    // Kodu is still empty while the constructor runs; dSetNewRecord reads it only when a row is
    // started.
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void Tfkarttelefon::MasterShow()
{
    cTblName = PhoneTable;
    objkod = QStringLiteral("1440");
    TfBaseFormDBM::MasterShow();
    // The mask comes from the session's TelFormat setting, so the form of a phone number is not
    // fixed in this code.
    framework::setEditMask(*this, dSet, {Phone}, session().slot<core::Formats>().TelFormat);
    // Hidden after the base MasterShow, so that nothing it does to the buttons brings them back.
    btnyeni->setVisible(false);
    btniptal->setVisible(false);
}

void Tfkarttelefon::dSetNewRecord()
{
    // The key is needed before the first save, because the check for repeated numbers compares
    // REFNO even for a new row.
    dSet.fieldByName(RefNo).setValue(core::NoAl(session(), QStringLiteral("KARTTELEFONREFNO"), PhoneTable, RefNo));
    dSet.fieldByName(PhoneAccount).setValue(Kodu);
}

void Tfkarttelefon::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // A number emptied in its masked edit is the mask's literals alone.
    framework::clearMaskLiterals(dSet, {Phone});
    // Read only after the mask's literals are cleared; otherwise an emptied number would still
    // look filled.
    const QString telefon = dSet.fieldByName(Phone).asString();
    // Trimming serves this test alone. The number is compared and saved as it was typed.
    if (telefon.trimmed().isEmpty()) {
        core::UyariGoster(messages::MissingInformation);
        throw platform::Abort();
    }
    // Changing a number is checked as adding one: either would list it twice.
    if (heldElsewhere(session(), dSet.fieldByName(PhoneAccount).asString(), telefon, dSet.fieldByName(RefNo).asFloat())) {
        core::UyariGoster(messages::RecordExists);
        throw platform::Abort();
    }
}

void Tfkarttelefon::FormClose(QCloseEvent &event)
{
    TfBaseFormDBM::FormClose(event);
    // The card's list is a convenience: a card that cannot re-read it is left as it is.
    if (AccountCardRefresh *card = accountCardRefreshOf(SenderForm)) {
        // Errors from the card stop here, since the phone row itself does not depend on the
        // refresh.
        try {
            card->digertelefon_refresh();
        } catch (...) {
        }
    }
}

PhoneOpening PhoneOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // Unlike the other values, the page arrives as a number under its own name and is turned into
    // the form's text later, in karttelefonAc.
    return a.checked(PhoneOpening{.lsorgu = call.lsorgu,
                                  .lyeni = call.lyeni,
                                  .csorgu = call.csorgu,
                                  .cKodu = a.text(u"cKodu"_s),
                                  .cModul = a.text(u"cModul"_s),
                                  .nActivePage = a.number<int>(u"nActivePage"_s),
                                  .SenderForm = call.sender});
}

Tfkarttelefon *karttelefonAc(core::Session &session, const PhoneOpening &opening)
{
    return framework::openCard<Tfkarttelefon>(
        session, PhoneTable, QStringLiteral("Cari Kart Telefon Bilgileri"), opening.lsorgu, opening.lyeni, opening.csorgu,
        [&](Tfkarttelefon &form) {
            form.Kodu = opening.cKodu;
            form.cmodul = opening.cModul;
            // The form expects the page as text: 1 becomes "1", and any other number becomes an
            // empty string.
            form.cActivePage = opening.nActivePage == 1 ? QStringLiteral("1") : QString();
            form.SenderForm = opening.SenderForm;
        });
}

bool deleteFurtherPhone(core::Session &session, const QString &cmodul, double refno)
{
    // The right is tested before the question, so a user without it is not asked to confirm a
    // delete he may not make.
    if (!core::IslemYetkisi(session, cmodul, QStringLiteral("DEL"), core::Notify::Show))
        return false;
    // Any answer other than Evet, including a closed dialog, leaves the row alone.
    if (core::MesajGoster(messages::RecordWillBeDeleted, QStringLiteral("Dikkat"), core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return false;
    // REFNO alone selects the row, so the caller must pass the key of the row shown and not its
    // position in the list.
    session.DBConn.exec(QStringLiteral("DELETE FROM KARTTELEFON WHERE REFNO = :REFNO"), {{RefNo, refno}});
    return true;
}

} // namespace vexa::accounts
