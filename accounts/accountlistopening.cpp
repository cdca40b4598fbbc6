/*
 * Turns an opener call into the account code and sender a window starts from, passing both through
 * OpenerArguments::checked().
 */
#include "accounts/accountlistopening.h"

#include "core/openers/openerarguments.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

AccountListOpening AccountListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(AccountListOpening{.cKodu = a.text(u"cKodu"_s), .sender = call.sender});
}

} // namespace vexa::accounts
