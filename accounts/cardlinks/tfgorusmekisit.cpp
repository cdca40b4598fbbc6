/*
 * Form for the activity restrictions of an account, kept in GORUSMEKISIT, and the functions that
 * open it. fromCall turns an opener call into a RestrictionOpening; gorusmekisitAc narrows the
 * list to the account and hands the same account to the form, which writes it into new rows. On
 * closing, the form asks the card it came from to read its restrictions again.
 */
#include "accounts/cardlinks/tfgorusmekisit.h"

#include "accounts/card/accountcardrefresh.h"
#include "core/openers/openerarguments.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

namespace vexa::accounts {

namespace {

const QString ContactTable = QStringLiteral("GORUSMEKISIT");
const QString ContactAccount = QStringLiteral("KODU");

} // namespace

Tfgorusmekisit::Tfgorusmekisit(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(QStringLiteral("fgorusmekisit"));
    setWindowTitle(QStringLiteral("Aktivite Kısıt"));
    // The lambda reads cKodu when a row is started, not when the form is built, so the value
    // gorusmekisitAc sets later is the one written.
    dSet.events().onNewRecord = [this](platform::Dataset &row) { row.fieldByName(ContactAccount).setValue(cKodu); };
}

void Tfgorusmekisit::MasterShow()
{
    // Both values must be in place before the base MasterShow, which opens the form for them.
    cTblName = ContactTable;
    objkod = QStringLiteral("0141");
    TfBaseFormDBM::MasterShow();
}

void Tfgorusmekisit::FormClose(QCloseEvent &event)
{
    // After the base, so that a restriction saved on closing is listed too.
    TfBaseFormDBM::FormClose(event);
    if (AccountCardRefresh *card = accountCardRefreshOf(SenderForm)) {
        // The restrictions are already dealt with at this point, so an error in the card's refresh
        // is dropped and the form still closes.
        try {
            card->Kisit_Refresh();
        } catch (...) {
        }
    }
}

RestrictionOpening RestrictionOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The struct is filled from the call first and then passed through checked as a whole.
    return a.checked(RestrictionOpening{.lsorgu = call.lsorgu,
                                        .lyeni = call.lyeni,
                                        .csorgu = call.csorgu,
                                        .cKodu = a.text(u"cKodu"_s),
                                        .cActivePage = call.cActivePage,
                                        .cModul = a.text(u"cModul"_s),
                                        .SenderForm = call.sender});
}

Tfgorusmekisit *gorusmekisitAc(core::Session &session, const RestrictionOpening &opening)
{
    const QString &cKodu = opening.cKodu;
    // The account is added to the caller's condition and does not replace it: with cKodu "C1" and
    // a condition on one REFNO, a row must meet both. With an empty cKodu the caller's condition
    // stands alone.
    const platform::SqlCondition listed =
        cKodu.isEmpty() ? opening.csorgu : opening.csorgu && platform::SqlCondition::equals(ContactAccount, cKodu);
    return framework::openCard<Tfgorusmekisit>(session, ContactTable, QStringLiteral("Kısıt Bilgileri"), opening.lsorgu,
                                               opening.lyeni, listed, [&](Tfgorusmekisit &form) {
                                                   form.SenderForm = opening.SenderForm;
                                                   // The account used to narrow the list is also the
                                                   // one given to new rows, so a row added here belongs
                                                   // to the list it was added from.
                                                   form.cKodu = cKodu;
                                                   form.cActivePage = opening.cActivePage;
                                                   form.cmodul = opening.cModul;
                                               });
}

} // namespace vexa::accounts
