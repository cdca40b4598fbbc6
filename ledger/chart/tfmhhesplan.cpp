/*
 * Sets up the chart of accounts' card on top of CodeTreeCard, which does the checking of saves and
 * deletions. What is added here is the account tree, the defaults of a new account, the name
 * column for the event log and two menu items that open reports on the current account. The opener
 * copies the call's arguments onto the card.
 */
#include "ledger/chart/tfmhhesplan.h"

#include "core/unavailable/notyetavailable.h"
#include "framework/forms/cardopening.h"
#include "framework/widgets/actiontrigger.h"
#include "ledger/reports/tfmhhesapozeti.h"
#include "ledger/reports/tfmhmuavindefteri_sorgu.h"
#include "framework/forms/menuitems.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

// The opener passes this name, while the card takes its table from CodeTree::accounts(); the two
// must stay the same.
const QString Table = u"MHHESAPPLAN"_s;

} // namespace

TfMhHesPlan::TfMhHesPlan(core::Session &session, QWidget *parent)
    : CodeTreeCard(session, CodeTree::accounts(), parent)
{
    setObjectName(u"fMhHesPlan"_s);
    setWindowTitle(u"Hesap Planı"_s);
    HesapEkstre1 = framework::addMenuItem(*this, *ppMenu, u"Hesap Ekstre  "_s, u"HesapEkstre1"_s,
                                          QKeySequence(Qt::Key_F8), &TfMhHesPlan::HesapEkstre1Click);
    HesapOzeti1 = framework::addMenuItem(*this, *ppMenu, u"Hesap Özeti"_s, u"HesapOzeti1"_s, QKeySequence(Qt::Key_F9),
                                         &TfMhHesPlan::HesapOzeti1Click);
}

void TfMhHesPlan::MasterShow()
{
    // Both values are set before the base class's MasterShow runs, so that they are in place while
    // it opens the card.
    objkod = u"1250"_s;
    cmodul = u"M_MUH_HPLAN"_s;
    CodeTreeCard::MasterShow();
}

void TfMhHesPlan::HesapEkstre1Click()
{
    // The code comes from the list's current record, not from the fields being edited; with no
    // record the click does nothing.
    if (const QString code = currentCode(); !code.isEmpty())
        mhMuavinDefteri_SorguAc(session(), {.cHesapKodu = code});
}

// The account summary comes with the ledger's summaries.

void TfMhHesPlan::HesapOzeti1Click()
{
    if (!currentCode().isEmpty())
        mhHesapOzetiAc(session(), currentCode());
}

void TfMhHesPlan::newRecordDefaults()
{
    // The base class calls this from the dataset's new-record event, so a record started by any
    // route gets these values.
    dSet.fieldByName(u"AKTIF"_s).setValue(u"E"_s);
    dSet.fieldByName(u"HESAPTURU"_s).setValue(u"2"_s);
    dSet.fieldByName(u"HESAPTIPI"_s).setValue(u"99"_s);
    dSet.fieldByName(u"ALT"_s).setValue(u"X"_s);
}

QString TfMhHesPlan::nameColumn() const
{
    return u"HESAPADI"_s;
}

TfMhHesPlan *mhHesPlanAc(core::Session &session, const CodeTreeCardOpening &opening)
{
    return framework::openCard<TfMhHesPlan>(session, Table, u"Hesap Planı"_s, opening.lsorgu, opening.lyeni, opening.csorgu,
                                            [&](TfMhHesPlan &form) {
                                                form.cActivePage = opening.cActivePage;
                                                // CodeTreeCard::MasterShow reads this code to decide
                                                // whether to start a new record, so it must be set
                                                // before that runs.
                                                form.FDefDeger = opening.FDefDeger;
                                            });
}

} // namespace vexa::ledger
