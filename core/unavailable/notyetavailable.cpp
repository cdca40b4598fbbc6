#include "core/unavailable/notyetavailable.h"

#include "core/messages/messageservice.h"

namespace vexa::core {

void notYetAvailable()
{
    UyariGoster(QStringLiteral("Bu bölüm henüz kullanılamıyor"));
}

} // namespace vexa::core
