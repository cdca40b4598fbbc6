/*
 * Adds a check to the bank card guards that counts the slips naming the card in BKODU and refuses
 * when there is at least one. Slips of every kind and date count, since the query filters on
 * nothing else.
 */
#include "invoicing/postings/bankcardguard.h"

#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankmessages.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

void registerBankCardGuard(core::Registry &registry)
{
    registry.part<treasury::BankCardUsers>().guards.push_back([](core::Session &session, const QString &bankCode) {
        if (session.DBConn
                .scalar(u"SELECT COUNT(*) FROM STKFIS WHERE BKODU = :BKODU"_s, {{u"BKODU"_s, bankCode}})
                .toLongLong()
            > 0)
            core::refuse(session, treasury::messages::BankCardHasMovements, u"Uyarı"_s);
    });
}

} // namespace vexa::invoicing
