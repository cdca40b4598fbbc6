/*
 * Shows the ALTTEKTANIM records in a card form that leaves listing, editing and posting to its
 * base class. The form adds two steps of its own: a new record is filled by newAlternativeLayout,
 * and a record about to be posted goes through checkLayoutPosition. Both work on the form's dSet
 * with its session.
 */
#include "quotations/texts/tfalttektanim.h"

#include "quotations/texts/alternativelayouts.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/cardopening.h"
#include "platform/data/memorydataset.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString LayoutTable = u"ALTTEKTANIM"_s;

} // namespace

Tfalttektanim::Tfalttektanim(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"falttektanim"_s);
    setWindowTitle(u"Alternatif Teklif Tanımları"_s);
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

void Tfalttektanim::MasterShow()
{
    // Set before the base MasterShow runs, so that it finds the table, module right and screen
    // code in place.
    cTblName = LayoutTable;
    cmodul = u"M_TNM_ALTTEKTANIM"_s;
    objkod = u"1395"_s;
    TfBaseFormDBM::MasterShow();
}

void Tfalttektanim::dSetNewRecord()
{
    newAlternativeLayout(session(), dSet);
}

void Tfalttektanim::dSetBeforePostCheck()
{
    // The base checks run first; if they throw, the position is not checked.
    TfBaseFormDBM::dSetBeforePostCheck();
    checkLayoutPosition(session(), dSet);
}

AlternativeLayoutsOpening AlternativeLayoutsOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(AlternativeLayoutsOpening{.lsorgu = call.lsorgu, .lyeni = call.lyeni, .csorgu = call.csorgu});
}

Tfalttektanim *alttektanimAc(core::Session &session, const AlternativeLayoutsOpening &opening)
{
    return framework::openCard<Tfalttektanim>(session, LayoutTable, u"Alternatif Teklim Tanımları"_s, opening.lsorgu, opening.lyeni,
                                              opening.csorgu, [](Tfalttektanim &) {});
}

} // namespace vexa::quotations
