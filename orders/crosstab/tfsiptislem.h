#pragma once

#include "framework/forms/codecardopening.h"
#include "framework/forms/tfbaseformdbm.h"

namespace vexa::orders {

/// "Sipariş Üretim Takibi İşlem Kodları": the order tracking's step codes
/// (SIPTISLEM, screen "0103", right M_SIPTISLEM), the steps of a product
/// group in their ISLEMSIRA order.
class Tfsiptislem final : public framework::TfBaseFormDBM
{
public:
    explicit Tfsiptislem(core::Session &session, QWidget *parent = nullptr);

    /// A product group the card opens a new step of, in the entry page.
    QString DefDeger;

    void MasterShow() override;
};

/// Opens the step codes (`siptislemAc`, menu "331722"): with `lsorgu` the
/// filter dialog "Sipariş Üretim Takibi İşlem Kodları" first (cancelled: no
/// card, nullptr); `DefDeger` starts a new step of that product group.
Tfsiptislem *siptislemAc(core::Session &session, const framework::CodeCardOpening &opening);

} // namespace vexa::orders
