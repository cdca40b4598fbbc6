/*
 * Supplies the shipment board's two maintenance windows by handing fixed descriptions to the
 * shared stage card and card field forms, which do the work. The openers take table and title from
 * the same descriptions as the windows, and registerShipmentWindows makes them and the board
 * itself reachable by name.
 */
#include "orders/shipment/tfsevkstep.h"

#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "framework/forms/cardopening.h"
#include "orders/shipment/tfsevkiyattakip.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

const QString Right = u"M_TNM_SEVKSTEPEKR"_s;
// The last value names the opener registered below for the card fields; the two spellings must
// stay equal.
const quotations::StageWindow Stages{u"SEVKSTEP"_s, u"fSevkStep"_s, u"Aktivite Aşama Giriş"_s, u"0088"_s, Right, u"SevkStephAc"_s};
// Takes the same right as the stages, so whoever may edit one may edit the other.
const quotations::CardFieldWindow Fields{u"SEVKSTEPH"_s, u"fSevkSteph"_s, u"Ekip Takip Detay Bilgi"_s, u"0089"_s,
                                         Right,          u"SEVKSTEPHNO"_s, u"EKIPMHNO"_s};

} // namespace

TfSevkStep::TfSevkStep(core::Session &session, QWidget *parent)
    : StageCard(session, Stages, parent)
{
}

TfSevkSteph::TfSevkSteph(core::Session &session, QWidget *parent)
    : CardFieldsForm(session, Fields, parent)
{
}

TfSevkStep *SevkStepAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<TfSevkStep>(session, Stages.table, Stages.title, opening);
}

TfSevkSteph *SevkStephAc(core::Session &session, const core::PlainOpening &opening)
{
    return framework::openPlainCard<TfSevkSteph>(session, Fields.table, Fields.title, opening);
}

void registerShipmentWindows(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"SevkiyatTakipAc"_s, &SevkiyatTakipAc);
    openers.registerOpener(u"SevkStepAc"_s, &SevkStepAc);
    openers.registerOpener(u"SevkStephAc"_s, &SevkStephAc);
}

} // namespace vexa::orders
