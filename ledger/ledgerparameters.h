#pragma once

#include "core/checks/checkmodeparameter.h"
#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

#include <array>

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

/// The options of a posting run, each preset to the item of its parameter's
/// text: the item's place in its list, -1 for a text that is none of them.
/// How the records are grouped into vouchers: ten days, a day, one by one.
inline const core::ChoiceParameter<int> PostingPeriod{
    .key = u"MUHENT_PER"_s,
    .items = {{u"On Günlük Fiş Oluştur"_s, 0}, {u"Günlük Fiş Oluştur"_s, 1}, {u"Birebir Fiş Oluştur"_s, 2}},
    .otherwise = -1};
/// Whether a voucher's lines of one account and cost centre are merged.
inline const core::ChoiceParameter<int> PostingMergesLines{
    .key = u"MUHENT_SAT"_s, .items = {{u"Evet"_s, 0}, {u"Hayır"_s, 1}}, .otherwise = -1};
/// Whether lines are grouped by their currency and rate.
inline const core::ChoiceParameter<int> PostingGroupsCurrencies{
    .key = u"MUHENT_DOV"_s, .items = {{u"Hayır"_s, 0}, {u"Evet"_s, 1}}, .otherwise = -1};
/// The parts a posted line's text is made of, in order.
inline const std::array<core::TextParameter, 6> LineTextParts{
    core::TextParameter{u"MUHENT_ACIK1"_s, core::StoredText::Trimmed}, core::TextParameter{u"MUHENT_ACIK2"_s, core::StoredText::Trimmed},
    core::TextParameter{u"MUHENT_ACIK3"_s, core::StoredText::Trimmed}, core::TextParameter{u"MUHENT_ACIK4"_s, core::StoredText::Trimmed},
    core::TextParameter{u"MUHENT_ACIK5"_s, core::StoredText::Trimmed}, core::TextParameter{u"MUHENT_ACIK6"_s, core::StoredText::Trimmed}};
/// The account, cost centre and text of a posted line that parameters give.
struct LineParameters
{
    core::TextParameter account;
    core::TextParameter costCentre;
    core::TextParameter text;
};
/// An invoice's extra amounts KKEG1 … KKEG3; the first also takes a VAT
/// adjustment on the debit side.
inline const std::array<LineParameters, 3> ExtraAmountLines{
    LineParameters{{u"KKEG1_MH"_s}, {u"KKEG1_MM"_s}, {u"KKEG1_MA"_s}},
    LineParameters{{u"KKEG2_MH"_s}, {u"KKEG2_MM"_s}, {u"KKEG2_MA"_s}},
    LineParameters{{u"KKEG3_MH"_s}, {u"KKEG3_MM"_s}, {u"KKEG3_MA"_s}}};
/// An invoice's VAT adjustment on the credit side.
inline const LineParameters CreditVatAdjustmentLine{{u"KKEGL1_MH"_s}, {u"KKEGL1_MM"_s}, {u"KKEGL1_MA"_s}};

void declareLedgerParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::ledger::parameters
