#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::accounts {

struct BalanceConditions;

/// "Bakiye Listesi (Dövizli)": every account the conditions (query block
/// SORCBAKIYE) select with its debit or credit balance in each currency
/// column and its net local balance, in list design "L_CARIBAKIYE". What a
/// listing reads is currencyBalanceStatement's.
class Tfsorcbakiye : public framework::ListReportWindow
{
public:
    explicit Tfsorcbakiye(core::Session &session, QWidget *parent = nullptr);

    /// The conditions as the page holds them; "Min.Tutar TL" becomes its
    /// absolute value.
    BalanceConditions conditions() const;

protected:
    void SorguAc() override;
};

} // namespace vexa::accounts
