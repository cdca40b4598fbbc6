#include "treasury/bank/bankcardlock.h"

#include "core/messages/refusal.h"
#include "platform/db/database.h"
#include "treasury/bank/bankmessages.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

QString bankCardLockName(const QString &code)
{
    return u"BANKA:"_s + code.trimmed();
}

void lockBankCards(platform::Database &connection, QStringList codes)
{
    for (QString &code : codes)
        code = code.trimmed();
    codes.removeAll(QString());
    std::ranges::sort(codes);
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (const QString &code : codes)
        connection.lockUntilTransactionEnds(bankCardLockName(code));
    for (const QString &code : codes)
        if (connection.scalar(u"SELECT COUNT(*) FROM BANKA WHERE BKODU = :BKODU"_s, {{u"BKODU"_s, code}}).toLongLong()
            == 0)
            core::refuse(connection, messages::BankCodeMissing);
}

} // namespace vexa::treasury
