#include "framework/codelists/codechangepermission.h"

#include "core/messages/messageservice.h"
#include "core/parameters/parameters.h"
#include "platform/abort.h"

namespace vexa::framework {

void requireCodeChangeAllowed(core::Session &session)
{
    if (core::parameterText(core::ParlOku(session, QStringLiteral("OKODCHNGE"))).trimmed() != QLatin1String("H"))
        return;
    core::UyariGoster(QStringLiteral("Bu bilgiler üzerinde işlem yapamazsınız"));
    throw platform::Abort();
}

} // namespace vexa::framework
