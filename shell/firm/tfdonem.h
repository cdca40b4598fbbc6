#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::shell {

/// "Dönem Tanımları": the firm's accounting periods (DONEM). A save is
/// refused, inside its transaction under the periods' lock, when the period
/// would end before it starts, be a second active one or share a day with
/// another; after a save or a delete the session reloads its active period,
/// so its bounds follow without a new login.
class Tfdonem final : public framework::TfBaseFormDBM
{
public:
    explicit Tfdonem(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    /// A new period starts today and inactive.
    void dSetNewRecord();
    void btniptalClick() override;

protected:
    void recordSaved() override;
};

/// Opens the period card on its list.
Tfdonem *donem1Ac(core::Session &session);

} // namespace vexa::shell
