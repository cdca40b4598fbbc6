/*
 * Gates changes by exception: a permitted session simply returns, while a refused one is warned
 * and platform::Abort leaves the caller's remaining steps unrun.
 */
#include "framework/codelists/codechangepermission.h"

#include "core/messages/messageservice.h"
#include "framework/frameworkparameters.h"
#include "platform/abort.h"

namespace vexa::framework {

void requireCodeChangeAllowed(core::Session &session)
{
    if (parameters::CodesChangeable.read(session))
        return;
    core::UyariGoster(QStringLiteral("Bu bilgiler üzerinde işlem yapamazsınız"));
    throw platform::Abort();
}

} // namespace vexa::framework
