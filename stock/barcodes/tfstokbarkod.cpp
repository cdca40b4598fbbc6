/*
 * Edits the STOKBARKOD rows through a dataset form, with rules of its own on new, changed and
 * deleted rows. An opener call becomes a BarcodeOpening, which stokbarkodAc turns into a list
 * condition and into the cStokKod and cmodul of the form. dSetNewRecord later reads that cStokKod,
 * so the card that narrows the list is also the one new rows get.
 */
#include "stock/barcodes/tfstokbarkod.h"

#include "core/messages/refusal.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "platform/data/field.h"
#include "stock/barcodes/barcodes.h"
#include "stock/barcodes/barcodesmessages.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

Tfstokbarkod::Tfstokbarkod(core::Session &session, QWidget *parent)
    : TfBaseFormDBM(session, parent)
{
    setObjectName(u"fstokbarkod"_s);
    setWindowTitle(u"Stok Barkod"_s);
    dSet.events().onNewRecord = [this](platform::Dataset &) { dSetNewRecord(); };
}

Tfstokbarkod::~Tfstokbarkod() = default;

void Tfstokbarkod::MasterShow()
{
    // Table name and object code are in place before the base MasterShow runs.
    cTblName = u"STOKBARKOD"_s;
    objkod = u"0408"_s;
    TfBaseFormDBM::MasterShow();
}

// Reads cStokKod when the row is created, not when the window is built, because stokbarkodAc sets
// it after construction. Opened without a card, the row starts with an empty STOKKOD.
void Tfstokbarkod::dSetNewRecord()
{
    dSet.fieldByName(u"STOKKOD"_s).setValue(cStokKod);
}

void Tfstokbarkod::dSetBeforePostCheck()
{
    if (!isUnitOfCard(*conn, dSet.fieldByName(u"STOKKOD"_s).asString(), dSet.fieldByName(u"BIRIM"_s).asString()))
        core::refuse(*conn, messages::BarcodeUnitUndefined);
}

void Tfstokbarkod::dSetBeforeDeleteCheck()
{
    // A row still being inserted is not stored yet, so dropping it is not checked, even if the
    // barcode typed in it is one already used elsewhere.
    if (dSet.state() != platform::Dataset::State::Insert && isBarcodeUsed(*conn, dSet.fieldByName(u"STBARKOD"_s).asString()))
        core::refuse(*conn, messages::BarcodeInUse);
}

BarcodeOpening BarcodeOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(BarcodeOpening{.lsorgu = call.lsorgu,
                                    .lyeni = call.lyeni,
                                    .csorgu = call.csorgu,
                                    .cStokKod = a.text(u"cStokKod"_s),
                                    .cModul = a.text(u"cModul"_s)});
}

Tfstokbarkod *stokbarkodAc(core::Session &session, const BarcodeOpening &opening)
{
    platform::SqlCondition condition = opening.csorgu;
    // Trimming serves the blank test alone; the comparison takes the code as passed. A blank card
    // leaves csorgu as the whole condition, while card A1 gives csorgu AND STOKKOD = A1.
    if (!opening.cStokKod.trimmed().isEmpty())
        condition = condition && platform::SqlCondition::equals(u"STOKKOD"_s, opening.cStokKod);
    return framework::openCard<Tfstokbarkod>(session, u"STOKBARKOD"_s, u"Stok Barkod"_s, opening.lsorgu, opening.lyeni,
                                             condition, [&](Tfstokbarkod &form) {
                                                 form.cStokKod = opening.cStokKod;
                                                 form.cmodul = opening.cModul;
                                             });
}

} // namespace vexa::stock
