/*
 * Reads a past period's lines and folds them into one debit and credit sum per main account.
 */
#include "ledger/statements/pastperiodbalances.h"

#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QString mainAccountOf(const QString &accountCode)
{
    // A code without "." comes back whole.
    return accountCode.section(u'.', 0, 0);
}

QMap<QString, PastPeriodBalance> pastPeriodBalances(platform::Database &db, double fisNo)
{
    QMap<QString, PastPeriodBalance> balances;
    platform::Query q(db, u"SELECT HESAPKODU, BORC, ALACAK FROM MHGECMISH WHERE FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, fisNo}});
    while (q.next()) {
        // The first line of an account inserts a zero balance: 100.01 with 50 and 100.02 with 30
        // give 80 under 100.
        PastPeriodBalance &b = balances[mainAccountOf(q.text(u"HESAPKODU"_s))];
        b.BORC += q.number(u"BORC"_s);
        b.ALACAK += q.number(u"ALACAK"_s);
    }
    return balances;
}

} // namespace vexa::ledger
