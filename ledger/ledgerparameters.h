#pragma once

#include "core/checks/checkmodeparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the ledger reads (docs/conventions.md,
/// "Parameters").
namespace vexa::ledger::parameters {

using namespace Qt::StringLiterals;

/// The chart of accounts' lookup shows the balances.
inline const core::FlagParameter ChartShowsAmounts{.key = u"MUH_F6B"_s, .on = u"Evet"_s, .off = u"Hayır"_s};
/// The ledger account of the cash movements.
inline const core::TextParameter CashAccount{u"MUH_KASAKODU"_s};
/// The zero-filled width of the vouchers' running numbers; 0 fills none.
inline const core::IntParameter VoucherNumberWidth{u"MHEVRCHRSAY"_s};
/// What changing a record posted to the ledger does (MuhasebeFisKontrol,
/// the account movements).
inline const core::CheckModeParameter PostedRecordCheck{u"MUH_ENT_KONT"_s};

/// The order a voucher's lines are stored in: "Hesap+Tutar+Açıklama",
/// "Hesap+Açıklama+Tutar", "Hesap Kodu"; anything else keeps the entry order.
inline const core::TextParameter VoucherLineOrder{u"MUH_FISSIRA"_s};
/// The voucher's print shows the lines under their main accounts too.
inline const core::FlagParameter PrintUnderMainAccounts{.key = u"MUH_FISBAS_UST"_s, .on = u"Evet"_s, .off = u"Hayır"_s};
/// "Grup olarak": with the above, one summed row per main account.
inline const core::TextParameter PrintMainAccountGroups{u"MUH_FISBAS_GRP"_s};
/// How the workbook import makes lines: "1.Yöntem" one line per row,
/// "2.Yöntem" a debit and a credit line.
inline const core::TextParameter WorkbookImportMethod{u"MUH_FISAKTAR"_s};

void declareLedgerParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::ledger::parameters
