#pragma once

#include "platform/report/pagemodel.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

struct BankStatementRange;

/// "Hesap Özeti" of the card `bankCode` (account `hesapNo`, currency
/// `currency`): its six rows of debit, credit and balance and their totals
/// (bank/bankcards.h, bankSummary).
platform::report::PageModel bankSummaryPages(core::Session &session, const QString &bankCode, const QString &hesapNo,
                                             const QString &currency);

/// "Banka Ekstre": per bank and currency its heading, the balance carried
/// in, the lines with their running balance and "Listelenen Kayıt :" with
/// the totals (bank/bankcards.h, bankStatement).
platform::report::PageModel bankStatementPages(core::Session &session, const BankStatementRange &range);

} // namespace vexa::treasury
