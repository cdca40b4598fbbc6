/*
 * Ties the cash desk card to the general card form: it names the table, module and object code,
 * and passes defaults, save checks and delete checks to the functions of the cash desk rules.
 * kasamAc opens the form and hands it the values that MasterShow later reads.
 */
#include "treasury/cash/tfkasam.h"

#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "treasury/cash/cashdesks.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const QString Kasam = u"KASAM"_s;
const QString DesksTitle = u"Kasa Kartları"_s;

} // namespace

TfKasam::TfKasam(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fKasam"_s);
    setWindowTitle(DesksTitle);
    // Hooked in the constructor, so it is in place before MasterShow can open a new record.
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void TfKasam::MasterShow()
{
    cTblName = Kasam;
    cmodul = u"M_KASA_KART"_s;
    objkod = u"0078"_s;
    TfBaseFormDBM::MasterShow();
    // The editor is searched for by field name; a screen without YETKIKODU, or with another kind
    // of control there, is left as it is.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(session()));
    if (FDefDeger.isEmpty())
        return;
    openNewRecordWith(u"KASAKOD"_s, FDefDeger);
}

void TfKasam::dSetNewRecord()
{
    newCashDesk(session(), dSet);
}

void TfKasam::dSetBeforePostCheck()
{
    // The general checks run before those of the cash desk.
    TfBaseFormDBM::dSetBeforePostCheck();
    checkCashDeskSave(session(), dSet, session().registry().part<CashDeskLedgerCheck>(), this);
}

void TfKasam::dSetBeforeDeleteCheck()
{
    TfBaseFormDBM::dSetBeforeDeleteCheck();
    checkCashDeskDelete(session(), dSet.fieldByName(u"KASAKOD"_s).asString());
}

TfKasam *kasamAc(core::Session &session, const TreasuryCardOpening &opening)
{
    const platform::SqlCondition condition = opening.csorgu && core::YetkiKoduFiltre(session, {});
    // FDefDeger is read only in MasterShow, so it takes effect only when set before that.
    return framework::openCard<TfKasam>(session, Kasam, DesksTitle, false, opening.lyeni, condition, [&](TfKasam &form) {
        form.cActivePage = opening.cActivePage;
        form.FDefDeger = opening.FDefDeger;
    });
}

} // namespace vexa::treasury
