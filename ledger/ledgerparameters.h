#pragma once

#include "core/checks/checkmodeparameter.h"
#include "core/parameters/choiceparameter.h"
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

/// The order a voucher's lines are stored in, after their side.
enum class VoucherLineOrder { Entry, AccountAmountText, AccountTextAmount, Account };
inline const core::ChoiceParameter<VoucherLineOrder> LineOrder{
    .key = u"MUH_FISSIRA"_s,
    .items = {{u"Hesap+Tutar+Açıklama"_s, VoucherLineOrder::AccountAmountText},
              {u"Hesap+Açıklama+Tutar"_s, VoucherLineOrder::AccountTextAmount},
              {u"Hesap Kodu"_s, VoucherLineOrder::Account}},
    .text = core::StoredText::Trimmed};
/// The voucher's print shows the lines under their main accounts too.
inline const core::FlagParameter PrintUnderMainAccounts{.key = u"MUH_FISBAS_UST"_s, .on = u"Evet"_s, .off = u"Hayır"_s};
/// With the above, one summed row per main account.
inline const core::FlagParameter PrintMainAccountGroups{.key = u"MUH_FISBAS_GRP"_s, .on = u"Grup olarak"_s,
                                                        .off = u"Satır satır"_s};
/// How the workbook import makes lines of a row.
enum class WorkbookImport { None, OneLine, DebitAndCreditLines };
inline const core::ChoiceParameter<WorkbookImport> WorkbookImportMethod{
    .key = u"MUH_FISAKTAR"_s,
    .items = {{u"1.Yöntem"_s, WorkbookImport::OneLine}, {u"2.Yöntem"_s, WorkbookImport::DebitAndCreditLines}},
    .text = core::StoredText::Trimmed};

void declareLedgerParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::ledger::parameters
