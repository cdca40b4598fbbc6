/*
 * Turns the arguments of an opener call into the card's opening and builds from it the condition
 * for the rows the card lists.
 */
#include "treasury/bank/bankmovementlist.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/rights/rights.h"
#include "treasury/bank/bankkinds.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

BankMovementOpening BankMovementOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(BankMovementOpening{.lKK = a.flag(u"lKK"_s), .csorgu = call.csorgu});
}

platform::SqlCondition bankMovementCondition(core::Session &session, const BankMovementOpening &opening)
{
    const platform::SqlCondition kinds(creditCardKindCondition());
    // Negating the credit-card list puts a row whose code is outside the table, such as 57, in the
    // bank mode.
    return opening.csorgu && core::YetkiKoduFiltre(session, QString()) && core::KasaKoduFiltre(session, QString())
           && (opening.lKK ? kinds : !kinds);
}

} // namespace vexa::treasury
