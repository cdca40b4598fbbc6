/*
 * Turns a generic opener call into the argument struct the treasury cards share: the flags,
 * condition, page and sender come straight from the call, while FDefDeger is looked up by name
 * among its arguments.
 */
#include "treasury/treasurycardopening.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

TreasuryCardOpening TreasuryCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The struct is built first, so FDefDeger has already been read when checked runs.
    return a.checked(TreasuryCardOpening{.lsorgu = call.lsorgu,
                                         .lyeni = call.lyeni,
                                         .csorgu = call.csorgu,
                                         .cActivePage = call.cActivePage,
                                         .FDefDeger = a.text(u"FDefDeger"_s),
                                         .SenderForm = call.sender});
}

} // namespace vexa::treasury
