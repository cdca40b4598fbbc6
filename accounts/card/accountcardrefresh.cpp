/*
 * Resolves a sending object to its account card through framework::senderFormAs.
 */
#include "accounts/card/accountcardrefresh.h"

#include "framework/forms/windowhost.h"

namespace vexa::accounts {

AccountCardRefresh *accountCardRefreshOf(QObject *sender)
{
    return framework::senderFormAs<AccountCardRefresh>(sender);
}

} // namespace vexa::accounts
