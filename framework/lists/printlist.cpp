#include "framework/lists/printlist.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/lists/designseed.h"

namespace vexa::framework {

bool RaporListesiAc(core::Session &session, const PrintListRequest &request)
{
    // A copy, so that the opener may replace the registration while it runs.
    const PrintListOpener opener = session.registry().part<PrintList>().opener;
    if (!opener) {
        core::UyariGoster(QStringLiteral("Rapor listesi kullanılamıyor"));
        return false;
    }
    seedDesigns(session, request.FRkodu, request.FcSecDiz);
    opener(session, request);
    return true;
}

} // namespace vexa::framework
