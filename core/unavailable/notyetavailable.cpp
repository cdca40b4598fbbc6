/*
 * Keeps one warning text and shows it through UyariGoster, so the wording can also be used alone.
 */
#include "core/unavailable/notyetavailable.h"

#include "core/messages/messageservice.h"

using namespace Qt::StringLiterals;

namespace vexa::core {

QString notYetAvailableText()
{
    return u"Bu bölüm henüz kullanılamıyor"_s;
}

void notYetAvailable()
{
    UyariGoster(notYetAvailableText());
}

} // namespace vexa::core
