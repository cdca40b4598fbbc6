/*
 * Edits one fault-code list of a stock card, the rows being in the base class's dSet. MasterShow
 * opens the code list and binds it as a lookup, so that each row shows its code's description. New
 * rows take the card and the list from the form; a post is refused for an undefined code, and a
 * delete for one that service tickets use.
 */
#include "stock/subitems/tfstokarzkod.h"

#include "core/dictionary/virtualfields.h"
#include "core/messages/refusal.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/widgets/dblabel.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "stock/subitems/subitems.h"
#include "stock/subitems/subitemsmessages.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

struct Tfstokarzkod::Private
{
    explicit Private(core::Session &session)
        : codes(session.DBConn)
    {
    }
    /// The code list's fault codes, which XACIKLAMA looks up.
    platform::QueryDataset codes;
    // Declared after codes and so destroyed before it: the binding holds a pointer to that
    // dataset. dSet belongs to the base class and outlives both.
    framework::LookupFields lookups;
};

Tfstokarzkod::Tfstokarzkod(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokarzkod"_s);
    setWindowTitle(u"Stok Arıza Kodları"_s);
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

Tfstokarzkod::~Tfstokarzkod() = default;

void Tfstokarzkod::MasterShow()
{
    cTblName = u"STOKARZKOD"_s;
    objkod = u"0416"_s;
    // The codes come from the shared group FaultCodeGroup, not from cfalan: a row of list
    // "STARZKOD1" still looks its code up under "STARZKOD".
    d->codes.setSql(u"SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN = :FALAN"_s, {{u"FALAN"_s, FaultCodeGroup}});
    d->codes.open();
    core::LookupField description;
    description.dataset = &dSet;
    description.name = u"XACIKLAMA"_s;
    description.size = 30;
    description.label = u"Arıza Kod Açıklaması"_s;
    // The row's STARZKOD is matched with OKOD in the code list, and that row's ACIKLAMA becomes
    // XACIKLAMA.
    description.keyFields = {u"STARZKOD"_s};
    description.lookupDataset = &d->codes;
    description.lookupKeyFields = {u"OKOD"_s};
    description.resultField = u"ACIKLAMA"_s;
    d->lookups.bind({description});
    // Comes after the table name, the object code and the lookup are set, so that the base class
    // starts with all three.
    TfBaseFormDBM::MasterShow();
    // Beside the code, which the screen places at 115,38.
    auto *label = new framework::DbLabel(TopLevelComponent);
    label->setObjectName(u"lblXACIKLAMA"_s);
    label->setGeometry(325, 40, 220, 21);
    label->link().bind(&dSet, description.name);
    // Qt keeps a child hidden when it is added to a parent already on screen, so the label has to
    // be shown explicitly.
    label->show();
}

void Tfstokarzkod::dSetNewRecord()
{
    dSet.fieldByName(u"STOKKOD"_s).setValue(cStokKod);
    dSet.fieldByName(u"FALAN"_s).setValue(cfalan);
}

void Tfstokarzkod::dSetBeforePostCheck()
{
    // Asks the database rather than the codes dataset, which may still hold the list as it was
    // when the window opened.
    if (!isFaultCodeDefined(*conn, dSet.fieldByName(u"STARZKOD"_s).asString()))
        core::refuse(*conn, messages::FaultCodeUndefined);
    // A code added to the code list since the window opened shows its
    // description.
    d->codes.close();
    d->codes.open();
}

void Tfstokarzkod::dSetBeforeDeleteCheck()
{
    // A row still being inserted is not stored yet, so it can be dropped without the ticket query.
    // For a stored row the query goes by code alone: a ticket naming the code blocks the delete
    // whichever card the ticket is for.
    if (dSet.state() != platform::Dataset::State::Insert
        && isFaultCodeUsed(*conn, dSet.fieldByName(u"STARZKOD"_s).asString()))
        core::refuse(*conn, messages::FaultCodeInUse);
}

FaultCodeOpening FaultCodeOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(FaultCodeOpening{.lsorgu = call.lsorgu,
                                      .lyeni = call.lyeni,
                                      .csorgu = call.csorgu,
                                      .cStokKod = a.text(u"cStokKod"_s),
                                      .cfalan = a.text(u"cfalan"_s),
                                      .cModul = a.text(u"cModul"_s)});
}

Tfstokarzkod *stokarzkodAc(core::Session &session, const FaultCodeOpening &opening)
{
    // The caller chooses lsorgu here, whereas stokaltAc passes false in its place.
    return framework::openCard<Tfstokarzkod>(session, u"STOKARZKOD"_s, u"Stok Arıza Kodları"_s, opening.lsorgu,
                                             opening.lyeni, opening.csorgu, [&](Tfstokarzkod &form) {
                                                 form.cStokKod = opening.cStokKod;
                                                 form.cfalan = opening.cfalan;
                                                 // Set directly, since this window's MasterShow does
                                                 // not assign cmodul.
                                                 form.cmodul = opening.cModul;
                                             });
}

} // namespace vexa::stock
