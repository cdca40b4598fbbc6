#pragma once

#include "accounts/balances/balanceconditions.h"

namespace vexa::framework {
class ConditionPage;
}

namespace vexa::accounts {

/// The conditions both balance lists' pages hold, read by the names their
/// query blocks give them: the code range Edit1–Edit2, the period
/// aDateEdit1–aDateEdit2, the card's special codes Edit3–Edit5, the
/// movement's special code edtcharokod, the three free conditions on the
/// card (fldname, fldname2, fldname3), "Min.Tutar TL" aCalcEdit1,
/// "Borç/Alacak" Edit6 and "Bakiyesiz" Edit8. "Min.Tutar TL" is taken as its
/// absolute value, which the page then shows.
BalanceConditions takeBalanceConditions(const framework::ConditionPage &page);

} // namespace vexa::accounts
