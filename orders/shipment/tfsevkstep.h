#pragma once

#include "quotations/boards/tftekstep.h"
#include "quotations/boards/tfteksteph.h"

namespace vexa::core {
class Registry;
struct PlainOpening;
} // namespace vexa::core

namespace vexa::orders {

/// "Aktivite Aşama Giriş": the shipment board's stages (SEVKSTEP, "0088",
/// right M_TNM_SEVKSTEPEKR), on the boards' stage card: a new stage is a
/// column with a dark blue grid and near-white rows, the colours show as
/// swatches, "Detay Sahaları" (F8) opens the card fields.
class TfSevkStep final : public quotations::StageCard
{
public:
    explicit TfSevkStep(core::Session &session, QWidget *parent = nullptr);
};

/// "Ekip Takip Detay Bilgi": every card field of the shipment board
/// (SEVKSTEPH, "0089"), a new one keyed from the counter "SEVKSTEPHNO";
/// it takes the stage window's right.
class TfSevkSteph final : public quotations::CardFieldsForm
{
public:
    explicit TfSevkSteph(core::Session &session, QWidget *parent = nullptr);
};

/// `SevkStepAc` (menu "331704") and `SevkStephAc`; the filter dialog
/// cancelled: nullptr.
TfSevkStep *SevkStepAc(core::Session &session, const core::PlainOpening &opening);
TfSevkSteph *SevkStephAc(core::Session &session, const core::PlainOpening &opening);

/// Registers the board's and its stage windows' openers.
void registerShipmentWindows(core::Registry &registry);

} // namespace vexa::orders
