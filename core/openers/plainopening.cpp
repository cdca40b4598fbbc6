/*
 * Copies the five shared fields out of a call. The temporary reader is asked for no name before
 * checked() runs, so a single entry in extras is enough to throw.
 */
#include "core/openers/plainopening.h"

#include "core/openers/openerarguments.h"

namespace vexa::core {

PlainOpening PlainOpening::fromCall(const OpenerCall &call)
{
    return OpenerArguments(call).checked(PlainOpening{.lsorgu = call.lsorgu,
                                                      .lyeni = call.lyeni,
                                                      .csorgu = call.csorgu,
                                                      .cActivePage = call.cActivePage,
                                                      .sender = call.sender});
}

} // namespace vexa::core
