#pragma once

#include "ledger/statements/accountamounts.h"
#include "ledger/statements/pastperiodbalances.h"

namespace vexa::ledger::statements {

/// The amounts of a past period's account lines (MHGECMISH): whatever the
/// amount type, a row takes the balance BORC − ALACAK of its main accounts
/// signed by its character; none for a character that gives no sign.
class PastPeriodAmounts : public AccountAmounts
{
public:
    PastPeriodAmounts(platform::Database &db, double fisNo);

    std::optional<double> amount(const QString &first, const QString &last, const QString &character,
                                 const QString &type) override;

private:
    QMap<QString, PastPeriodBalance> m_balances;
};

} // namespace vexa::ledger::statements
