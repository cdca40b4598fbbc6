/*
 * Runs the entry form for mail accounts on top of TfBaseFormDBM. mailaccountAc opens it and fills
 * in the owner and the calling card; new records take their key and defaults in dSetNewRecord. The
 * password is left to a SealedPasswordItem, which has to hear of each step of a record's life:
 * new, loaded, before post, saved and cancelled. The overrides therefore run the base step first
 * and then pass it on.
 */
#include "messaging/tfmailaccount.h"

#include "messaging/sealedpassworditem.h"

#include "core/counters/keys.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QCloseEvent>
#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace vexa::messaging {

namespace {

const QString Table = QStringLiteral("MAILACCOUNT");
const QString Password = QStringLiteral("POP3PASS");

} // namespace

// Kept out of the header, so users of the form need not know SealedPasswordItem; the destructor is
// defined in this file because the type is complete only here.
struct Tfmailaccount::Private
{
    SealedPasswordItem password;
};

Tfmailaccount::Tfmailaccount(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(Private{SealedPasswordItem(*this, Password)}))
{
    setObjectName(QStringLiteral("fmailaccount"));
    setWindowTitle(QStringLiteral("E-Posta Hesabı"));
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

Tfmailaccount::~Tfmailaccount() = default;

void Tfmailaccount::MasterShow()
{
    // Table and screen code are set before the base class's MasterShow, so that they are in place
    // while it runs.
    cTblName = Table;
    objkod = QStringLiteral("0110");
    TfBaseFormDBM::MasterShow();
    resize(520, 420);
}

void Tfmailaccount::dSetNewRecord()
{
    dSet.fieldByName(QStringLiteral("REFNO"))
        .setValue(core::NoAl(session(), QStringLiteral("MAILACCOUNT_REFNO"), Table, QStringLiteral("REFNO")));
    // The owner is read at this moment, so FcUser must be set before a new record begins.
    dSet.fieldByName(QStringLiteral("KNO")).setValue(FcUser);
    dSet.fieldByName(QStringLiteral("POP3PORT")).setValue(110);
    dSet.fieldByName(QStringLiteral("SMTPPORT")).setValue(25);
    dSet.fieldByName(QStringLiteral("SMTPLOGIN")).setValue(QStringLiteral("H"));
    dSet.fieldByName(QStringLiteral("MAILCOPY")).setValue(QStringLiteral("H"));
    d->password.newRecord();
}

void Tfmailaccount::loadEntryRecord()
{
    TfBaseFormDBM::loadEntryRecord();
    d->password.loaded();
}

void Tfmailaccount::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    // Comes last before the post, so the password is put into the buffer only once the base checks
    // have passed without throwing.
    d->password.beforePost();
}

void Tfmailaccount::recordSaved()
{
    TfBaseFormDBM::recordSaved();
    d->password.saved();
}

void Tfmailaccount::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    d->password.cancelled();
}

void Tfmailaccount::FormClose(QCloseEvent &event)
{
    // The base class may refuse the close; the event is then not accepted and the card hears
    // nothing. userCard turns null by itself if the card is destroyed first. The queued call runs
    // from the event loop, after this handler has returned.
    TfBaseFormDBM::FormClose(event);
    // The card's list is a convenience: a card that cannot refresh it is left as it is.
    if (event.isAccepted() && userCard)
        QMetaObject::invokeMethod(userCard, "MailAccountRefresh", Qt::QueuedConnection);
}

MailAccountOpening MailAccountOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(MailAccountOpening{.lyeni = call.lyeni,
                                        .FcUser = a.text(u"FcUser"_s),
                                        .csorgu = call.csorgu,
                                        .cActivePage = call.cActivePage,
                                        .cModul = a.text(u"cModul"_s),
                                        .userCard = call.sender});
}

Tfmailaccount *mailaccountAc(core::Session &session, const MailAccountOpening &opening)
{
    // The lambda carries the caller's values into the form; FcUser among them is what
    // dSetNewRecord writes to KNO.
    return framework::openCard<Tfmailaccount>(session, Table, QStringLiteral("E-Posta Hesapları"), false, opening.lyeni,
                                              opening.csorgu, [&](Tfmailaccount &form) {
                                                  form.FcUser = opening.FcUser;
                                                  form.userCard = opening.userCard;
                                                  form.cmodul = opening.cModul;
                                                  form.cActivePage = opening.cActivePage;
                                              });
}

} // namespace vexa::messaging
