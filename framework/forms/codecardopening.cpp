/*
 * Builds a code card's arguments from an opener call; the finished struct passes through `checked`
 * once `DefDeger` has been read.
 */
#include "framework/forms/codecardopening.h"

#include "core/openers/openerarguments.h"

using namespace Qt::StringLiterals;

namespace vexa::framework {

CodeCardOpening CodeCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(CodeCardOpening{
        .lsorgu = call.lsorgu, .lyeni = call.lyeni, .csorgu = call.csorgu, .DefDeger = a.text(u"DefDeger"_s)});
}

} // namespace vexa::framework
