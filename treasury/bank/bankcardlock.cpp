#include "treasury/bank/bankcardlock.h"

#include "core/messages/refusal.h"
#include "platform/db/database.h"
#include "platform/db/turkishtext.h"
#include "treasury/bank/bankmessages.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

QString bankCardLockName(const QString &code)
{
    // Codes compare without regard to case (the Turkish pairs): two spellings
    // of one card take one lock.
    return u"BANKA:"_s + platform::turkish::toUpper(code.trimmed());
}

void lockBankCards(platform::Database &connection, QStringList codes)
{
    for (QString &code : codes)
        code = code.trimmed();
    codes.removeAll(QString());
    // A voucher names its card on every line: each is looked up once.
    codes.removeDuplicates();
    QStringList names;
    for (const QString &code : std::as_const(codes))
        names.append(bankCardLockName(code));
    names.sort();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names))
        connection.lockUntilTransactionEnds(name);
    for (const QString &code : codes)
        if (connection.scalar(u"SELECT COUNT(*) FROM BANKA WHERE BKODU = :BKODU"_s, {{u"BKODU"_s, code}}).toLongLong()
            == 0)
            core::refuse(connection, messages::BankCodeMissing);
}

} // namespace vexa::treasury
