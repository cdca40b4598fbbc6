/*
 * Edits the gateway accounts in the standard table form and hands the password to a separate item
 * that follows the record's life. The form tells that item when a record is new, loaded, about to
 * be posted, saved or cancelled. In the four overrides that do this the base class runs first, so
 * an exception thrown there leaves the item untouched.
 */
#include "messaging/sms/tfsmshesap.h"

#include "messaging/sealedpassworditem.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/cardopening.h"
#include "platform/data/memorydataset.h"

namespace vexa::messaging {

namespace {

// Shared by MasterShow and smshesapAc, so the form and its opener name the same table.
const QString Table = QStringLiteral("SMS");

} // namespace

struct Tfsmshesap::Private
{
    SealedPasswordItem password;
};

Tfsmshesap::Tfsmshesap(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(Private{SealedPasswordItem(*this, QStringLiteral("SMSPASS"))}))
{
    setObjectName(QStringLiteral("fsmshesap"));
    setWindowTitle(QStringLiteral("SMS Hesapları"));
    // A new record has no override here, so the item hears of it through the dataset's event.
    dSet.events().onNewRecord = [this](platform::Dataset &) { d->password.newRecord(); };
}

Tfsmshesap::~Tfsmshesap() = default;

void Tfsmshesap::MasterShow()
{
    // These are set before the base MasterShow runs, so that it finds them in place.
    objkod = QStringLiteral("0911");
    cTblName = Table;
    cmodul = QStringLiteral("M_TNM_SMS");
    TfBaseFormDBM::MasterShow();
    resize(520, 300);
}

void Tfsmshesap::loadEntryRecord()
{
    TfBaseFormDBM::loadEntryRecord();
    d->password.loaded();
}

void Tfsmshesap::dSetBeforePostCheck()
{
    TfBaseFormDBM::dSetBeforePostCheck();
    d->password.beforePost();
}

void Tfsmshesap::recordSaved()
{
    TfBaseFormDBM::recordSaved();
    d->password.saved();
}

void Tfsmshesap::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    d->password.cancelled();
}

Tfsmshesap *smshesapAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openCard<Tfsmshesap>(session, Table, QStringLiteral("SMS Hesapları"), opening.lsorgu, opening.lyeni,
                                           opening.csorgu, [](Tfsmshesap &) {});
}

void registerSmsAccounts(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("smshesapAc"), &smshesapAc);
}

} // namespace vexa::messaging
