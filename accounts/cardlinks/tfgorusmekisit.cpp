#include "accounts/cardlinks/tfgorusmekisit.h"

#include "accounts/card/accountcardrefresh.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QCloseEvent>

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
    dSet.events().onNewRecord = [this](platform::Dataset &row) { row.fieldByName(ContactAccount).setValue(cKodu); };
}

void Tfgorusmekisit::MasterShow()
{
    cTblName = ContactTable;
    objkod = QStringLiteral("0141");
    TfBaseFormDBM::MasterShow();
}

void Tfgorusmekisit::FormClose(QCloseEvent &event)
{
    // After the base, so that a restriction saved on closing is listed too.
    TfBaseFormDBM::FormClose(event);
    if (AccountCardRefresh *card = accountCardRefreshOf(SenderForm)) {
        try {
            card->Kisit_Refresh();
        } catch (...) {
        }
    }
}

Tfgorusmekisit *gorusmekisitAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                               const QString &cKodu, const QString &cActivePage, const QString &cModul,
                               QObject *senderForm)
{
    const platform::SqlCondition listed =
        cKodu.isEmpty() ? csorgu : csorgu && platform::SqlCondition::equals(ContactAccount, cKodu);
    return framework::openCard<Tfgorusmekisit>(session, ContactTable, QStringLiteral("Kısıt Bilgileri"), lsorgu, lyeni, listed,
                                               [&](Tfgorusmekisit &form) {
                                                   form.SenderForm = senderForm;
                                                   form.cKodu = cKodu;
                                                   form.cActivePage = cActivePage;
                                                   form.cmodul = cModul;
                                               });
}

} // namespace vexa::accounts
