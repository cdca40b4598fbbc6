#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct PlainOpening;
}

namespace vexa::orders {

/// "Kargo Takibi": the cargo shipments (KARGO, "0986", right M_KARGO). A
/// new one is dated on the working date, "Gönderilen Kargo" paid in
/// advance ("Peşin Ödeme"), open and unpaid, keyed from "KARGOREFNO".
class TfKargo final : public framework::TfBaseFormDBM
{
public:
    explicit TfKargo(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    void dSetNewRecord();
};

/// `kargoAc` (menu "3218", with the filter dialog first; cancelled: nullptr).
TfKargo *kargoAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::orders
