#pragma once

#include "framework/forms/tfbaseformdbm.h"
#include "treasury/treasurycardopening.h"

namespace vexa::treasury {

/// "Masraf Merkezi Kartları": the expense codes (KASAMASRAF, "0065", right
/// M_MASRAFKOD); a code is never under itself (expenses/expensecodes.h).
class Tfmasrafmer final : public framework::TfBaseFormDBM
{
public:
    explicit Tfmasrafmer(core::Session &session, QWidget *parent = nullptr);

    QString FDefDeger;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
};

/// "İş Avansı": the job advances (MASRAFAVANS, "1402", right M_MASRAFAVANS).
class TfMasrafAvans final : public framework::TfBaseFormDBM
{
public:
    explicit TfMasrafAvans(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    void dSetNewRecord();
    void dSetTUTARChange();
    void dSetBeforePostCheck() override;
};

/// "Masraf Girişi": one expense line (MASRAFH, "1403", right M_MASRAFYONET),
/// opened by the management window on the line it names; "Banka" is not a
/// payment method here.
class TfMasrafGirisTek final : public framework::TfBaseFormDBM
{
public:
    explicit TfMasrafGirisTek(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    void dSetTUTARChange();
    void dSetBeforePostCheck() override;
};

/// `masrafmerAc` (menu "200504"): a given FDefDeger opens a new code.
Tfmasrafmer *masrafmerAc(core::Session &session, const TreasuryCardOpening &opening);
/// `MasrafAvansAc` (menu "201102", in query mode: the filter dialog "İş
/// Avansı" first; cancelled: nullptr).
TfMasrafAvans *MasrafAvansAc(core::Session &session, const TreasuryCardOpening &opening);
/// `MasrafGirisTekAc`: the entry page of the line `csorgu` selects, no New
/// button.
TfMasrafGirisTek *MasrafGirisTekAc(core::Session &session, const TreasuryCardOpening &opening);

} // namespace vexa::treasury
