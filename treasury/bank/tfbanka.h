#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include "treasury/treasurycardopening.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::treasury {

/// "Banka Hesap Kartları": the bank account cards (BANKA) of one kind, "B"
/// bank accounts and "R" bank-loan accounts on screen "0074", "K" credit
/// cards on "0072" (bank/bankcards.h holds their rules).
class Tfbanka final : public framework::TfBaseFormDBM
{
public:
    explicit Tfbanka(core::Session &session, QWidget *parent = nullptr);

    /// The kind the form works on.
    QString FcBK;
    /// The code a new card opens with (the definition-form dispatcher's).
    QString FDefDeger;

    void MasterShow() override;
    void bankaNewRecord();
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    /// "Banka Ekstre" (F5): the statement of the current card.
    void BankaEkstre1Click();
    /// "&Hesap Özeti" (F8): the account summary of the current card.
    void HesapOzeti1Click();
};

/// The arguments of `bankaAc`: the kind `cBK` and the treasury card's own.
struct BankCardOpening
{
    QString cBK;
    TreasuryCardOpening card;

    static BankCardOpening fromCall(const core::OpenerCall &call);
};

/// `bankaAc` (menu "200203" "B", "200303" "K", "200403" "R"): the cards of
/// the kind, `csorgu` narrowing them further; with the query flag the
/// kind's filter dialog first (cancelled: nullptr).
Tfbanka *bankaAc(core::Session &session, const BankCardOpening &opening);

} // namespace vexa::treasury
