#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include "treasury/treasurycardopening.h"

namespace vexa::treasury {

/// "Kasa Kartları": the cash desks (KASAM, "0078", right M_KASA_KART),
/// locked while edited; a desk that cash lines name is not deleted
/// (cash/cashdesks.h).
class TfKasam final : public framework::TfBaseFormDBM
{
public:
    explicit TfKasam(core::Session &session, QWidget *parent = nullptr);

    /// The code a new desk opens with (the definition-form dispatcher's).
    QString FDefDeger;

    void MasterShow() override;
    void dSetNewRecord();
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
};

/// `kasamAc` (menu "200503"): the list narrowed by `csorgu` and the user's
/// authorisation codes.
TfKasam *kasamAc(core::Session &session, const TreasuryCardOpening &opening);

} // namespace vexa::treasury
